#pragma once

// A statement whose air tables are filled the way the windows fill them, for the printouts: five
// installations in four communes (two of them called Łowicz, one urban and one rural; Zgierz and
// Żyrardów to show the Polish order), a permit whose description is some 220 characters long,
// fuels, sources with substances entered out of code order, a Table B place, a Table C place with
// coal and gas, and the statement's Table D with two engine types and a row of an undefined rate.

#include "air/AirFixture.h"

class AirPrintFixture : public AirFixture {
public:
    int gmLowiczM = 0, gmLowiczW = 0, gmZgierz = 0, gmZyrardow = 0;
    int ildKotlownia = 0, ildLakiernia = 0;
    int zwsK1 = 0;
    int ltbId = 0, ltcId = 0;

    void fill() {
        gmLowiczM = commune("Łowicz", "gm. m.");
        gmLowiczW = commune("Łowicz", "gm. w.");
        gmZgierz = commune("Zgierz", "gm. m.");
        gmZyrardow = commune("Żyrardów", "gm. m.");
        // The longest permit the columns allow: number, date and authority together some 220 characters.
        cn().execute(QStringLiteral(
            "INSERT INTO pozwolenia_gp (pwgp_id, pwgp_pdm_id, pwgp_numer, pwgp_data_wyd, pwgp_organ_wyd, "
            "pwgp_term_obow_0, pwgp_term_obow_1) VALUES (3001, 2001, 'OŚ.6224.17.2011.ZB/ZM-2012/popr.', "
            "'2011-03-15', 'Marszałek Województwa Łódzkiego, Departament Rolnictwa i Ochrony Środowiska, "
            "Wydział Pozwoleń Zintegrowanych i Emisji Gazów', '2011-04-01', '2021-03-31')"));

        ildKotlownia = installation("Kotłownia osiedlowa", "ul. Zduńska 5", gmLowiczM, 100, "2,5", "cyklon",
                                    "1 200 Mg węgla");
        air->WstawPozwolenie(3001);
        air->qryInstDz()->post();
        fuel("węgiel kamienny", "1200", "23 000", "12,5", "0,8");
        fuel("olej opałowy", "15", "42 000", "0,02", "0,1");
        zwsK1 = addSource(QStringLiteral("Kocioł K-1"));
        substance(12, "1234,5");
        substance(3, "10");
        addSource(QStringLiteral("Kocioł K-2"));
        substance(1, "2");

        ildLakiernia = installation("Lakiernia", "ul. Bolimowska 1", gmLowiczW, 102, "0", "filtr", "");
        addSource(QStringLiteral("Kabina lakiernicza"));
        substance(10, "100");
        installation("Suszarnia", "ul. Łąkowa 2", gmZyrardow, 101, "0", "", "");
        addSource(QStringLiteral("Suszarnia bębnowa"));
        substance(7, "1000");
        installation("Piekarnia", "ul. Polna 3", gmZgierz, 100, "0,5", "", "");
        addSource(QStringLiteral("Piec"));
        substance(7, "3");
        // A second installation in the urban commune: one line with both.
        installation("Magazyn", "ul. Zduńska 7", gmLowiczM, 102, "0", "", "");
        addSource(QStringLiteral("Wentylacja"));
        substance(7, "50");

        // Table B: one place, two operations with quantities.
        Query& lokB = *air->qryLokTB();
        place(lokB, "ltb_gm_id", "ltb_adres", gmLowiczM, QStringLiteral("Stacja paliw, ul. Zduńska 9"));
        ltbId = int(lokB.fieldByName(QStringLiteral("ltb_id")).asInteger());
        Query& b = *air->qryOplTB();
        if (!b.isActive())
            b.open();
        b.first();
        type(b, QStringLiteral("otb_illosc"), QStringLiteral("1234,567"));
        type(b, QStringLiteral("otb_sk_red_emisji"), QStringLiteral("90"));
        b.next();
        type(b, QStringLiteral("otb_illosc"), QStringLiteral("12,4"));

        // Table C: coal and gas in one place; the rate table changes afterwards.
        Query& lokC = *air->qryLokTC();
        place(lokC, "ltc_gm_id", "ltc_adres", gmLowiczW, QStringLiteral("Kotłownia, ul. Bolimowska 1"));
        ltcId = int(lokC.fieldByName(QStringLiteral("ltc_id")).asInteger());
        for (int fuel : {0, 4}) {
            Query& q = *air->qryOplTc(fuel);
            if (!q.isActive())
                q.open();
            q.first();
            type(q, QStringLiteral("otc_liczba_kotlow"), QStringLiteral("2"));
            type(q, QStringLiteral("otc_zuzycie_paliwa"),
                 fuel == 0 ? QStringLiteral("100") : QStringLiteral("0,5"));
        }

        // Table D: the statement's rows, two engine types with consumption, one row of a rate the year
        // does not define.
        air->PrzygotujTabeleD();
        cn().execute(QStringLiteral("UPDATE oplaty_td SET otd_zuzycie_paliwa = 2.4, otd_kwota = 168.79 WHERE "
                                    "otd_ssp_id = 478 AND "
                                    "otd_z_id = %1")
                         .arg(zId));
        cn().execute(
            QStringLiteral(
                "UPDATE oplaty_td SET otd_zuzycie_paliwa = 1.2, otd_kwota = 54.12 WHERE otd_ssp_id = 293 AND "
                "otd_z_id = %1")
                .arg(zId));
        cn().execute(QStringLiteral("INSERT INTO oplaty_td (otd_id, otd_z_id, otd_ssp_id, otd_stawka_jedn, "
                                    "otd_zuzycie_paliwa, otd_kwota) "
                                    "SELECT FIRST 1 GEN_ID(g_oplaty_td, 1), %1, ssp_id, 7.5, 1, 7.5 FROM "
                                    "stawki_silnik_paliwo WHERE "
                                    "ssp_f_zdefiniowana = 0 AND ssp_rok_id = 1002 ORDER BY ssp_id")
                         .arg(zId));
        // Rates changed after the fee rows were made: the printouts keep the rates the fees were computed
        // with.
        cn().execute(QStringLiteral("UPDATE stawki_tc SET stc_stawka = stc_stawka + 1000"));
        cn().execute(QStringLiteral("UPDATE stawki_silnik_paliwo SET ssp_stawka = ssp_stawka + 1000"));
    }

    int commune(const char* name, const char* kind) {
        return value(QStringLiteral("SELECT gm_id FROM gminy INNER JOIN rodzaje_jednostek_teryt ON rjt_id = "
                                    "gm_rjt_id WHERE gm_nazwa = '%1' AND rjt_skrot = '%2'")
                         .arg(QString::fromUtf8(name), QString::fromUtf8(kind)))
            .toInt();
    }

private:
    int installation(const char* kind, const char* address, int gmId, int status, const char* power,
                     const char* device, const char* use) {
        Query& q = *air->qryInstDz();
        if (!q.isActive())
            q.open();
        q.append();
        q.fieldByName(QStringLiteral("ild_rodzaj")).setValue(QString::fromUtf8(kind));
        q.fieldByName(QStringLiteral("ild_adres")).setValue(QString::fromUtf8(address));
        q.fieldByName(QStringLiteral("ild_gm_id")).setValue(gmId);
        q.fieldByName(QStringLiteral("ild_spwgp_id")).setValue(status);
        q.fieldByName(QStringLiteral("ild_nom_moc_cieplna")).setText(QString::fromUtf8(power));
        q.fieldByName(QStringLiteral("ild_rdz_urz_ochr")).setValue(QString::fromUtf8(device));
        q.fieldByName(QStringLiteral("ild_zuzycie")).setValue(QString::fromUtf8(use));
        q.post();
        return int(q.fieldByName(QStringLiteral("ild_id")).asInteger());
    }
    void fuel(const char* kind, const char* use, const char* value, const char* ash, const char* sulphur) {
        Query& q = *air->qryChrPlw();
        if (!q.isActive())
            q.open();
        q.append();
        q.fieldByName(QStringLiteral("chplw_rdz_plw")).setValue(QString::fromUtf8(kind));
        q.fieldByName(QStringLiteral("chplw_zuzycie")).setValue(QString::fromUtf8(use));
        q.fieldByName(QStringLiteral("chplw_wart_opalowa")).setValue(QString::fromUtf8(value));
        q.fieldByName(QStringLiteral("chplw_zaw_popiolu")).setText(QString::fromUtf8(ash));
        q.fieldByName(QStringLiteral("chplw_zaw_siarki")).setValue(QString::fromUtf8(sulphur));
        q.post();
    }
    void substance(int code, const char* quantity) {
        if (!air->DodajSubstancje(sotgId(1002, code)))
            qFatal("substance %d not added", code);
        type(*air->qryOplTA(), QStringLiteral("ota_wielkosc_emisji"), QString::fromUtf8(quantity));
    }
    void place(Query& places, const char* communeField, const char* addressField, int gmId,
               const QString& address) {
        if (!places.isActive())
            places.open();
        places.append();
        places.fieldByName(QString::fromLatin1(communeField)).setValue(gmId);
        places.fieldByName(QString::fromLatin1(addressField)).setValue(address);
        places.post();
    }
};
