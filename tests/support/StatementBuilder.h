/*
 * Builds a full statement through one TdmfZest data module. Its air, water, sewage, waste and
 * summary parts come from content<T>() and are driven through their queries and commands.
 * statement() inserts the entity, the air and water permits (key 9001) and two acts (9001, 9002)
 * by direct SQL. It then posts the statement row at rate year 1002. The later sections select
 * those keys and rates of year 1002, so statement() must run first, as everything() does.
 * Quantities are mostly typed with setText as decimal-comma strings, the way a grid cell receives
 * them.
 */
#pragma once

// A statement with every fee table filled, entered through the statement module's lists and
// commands the way the windows enter them: the entity with its acts, Table A installations with
// fuels, sources and substances, Tables B, C and D, underground and surface intakes, a sewage
// receiver with cooling, saline, code and rain fees, a storage site with stored, mixed and removed
// waste, and a collective summary with "Pobierz kwoty" and a typed item. Used by the statement file
// tests and benchmark.

#include "air/TdmfZestAir.h"
#include "forms/DataHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QSqlQuery>

class StatementBuilder {
public:
    // dm_ is built on the same connection that the direct inserts use.
    explicit StatementBuilder(Connection& cn) : cn_(cn), dm_(cn) {}

    // Gives callers the data module whose queries hold the built statement.
    TdmfZest& dm() { return dm_; }

    // The entity (REGON 271234567, seated in Śląskie) with one act of each family, and its
    // statement for the first half of 2012 at the rates of 2012; answers the statement's key.
    int statement() {
        // Entity 9001 in the commune found by its identifier; every permit and act below refers to
        // it by that key.
        cn_.run(QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_regon, "
                               "pdm_telefon_faks, pdm_f_aktualny) VALUES (9001, ?, 'Huta „Łabędy” S.A.', "
                               "'ul. Hutnicza 1', '271234567', '32 123 45 67', 1)"),
                {commune(QStringLiteral("2466011"))});
        // Air permit 9001; tableA attaches it to the first installation through
        // WstawPozwolenie(9001).
        cn_.run(QStringLiteral("INSERT INTO pozwolenia_gp (pwgp_id, pwgp_pdm_id, pwgp_numer, pwgp_data_wyd, "
                               "pwgp_organ_wyd, pwgp_term_obow_0, pwgp_term_obow_1) VALUES (9001, 9001, "
                               "'ŚR.III.6618/12/09', '2009-05-04', 'Marszałek Województwa Śląskiego', "
                               "'2009-06-01', '2019-05-31')"));
        // Water permit 9001; water() and sewage() select it by pwp_id and hand it to their
        // WstawPozwolenie.
        cn_.run(
            QStringLiteral("INSERT INTO pozwolenia_wp (pwp_id, pwp_pdm_id, pwp_numer, pwp_data_wyd, "
                           "pwp_organ_wyd, pwp_term_obow_0, pwp_term_obow_1) VALUES (9001, 9001, "
                           "'OS.6223-4/10', '2010-02-15', 'Starosta Gliwicki', '2010-03-01', '2020-02-29')"));
        // Each string is the VALUES list up to the entity key, which the INSERT appends as 9001:
        // id, kind, number, issue date, issuer and validity bounds. waste() later attaches act
        // 9001 as decision and 9002 as permit.
        const char* const acts[] = {
            "9001, 100, 'ŚR.7640/1/08', '2008-09-10', 'Wojewoda Śląski', '2008-10-01', "
            "'2018-09-30'",
            "9002, 102, 'PZ 14/2011', '2011-01-20', 'Marszałek Województwa Śląskiego', "
            "'2011-02-01', '2021-01-31'"};
        for (const char* act : acts)
            cn_.run(
                QStringLiteral("INSERT INTO decyzje_odpd (dcodpd_id, dcodpd_rdodpd_id, dcodpd_numer, "
                               "dcodpd_data_wyd, dcodpd_organ_wyd, dcodpd_term_obow_0, dcodpd_term_obow_1, "
                               "dcodpd_pdm_id) VALUES (%1, 9001)")
                    .arg(QString::fromUtf8(act)));
        // z_id is not set here. After post it is read back from the register query's current row.
        Query& z = *dm_.qryZest();
        z.open();
        z.insert();
        z.fieldByName(QStringLiteral("z_pdm_id")).setValue(9001);
        z.fieldByName(QStringLiteral("z_rok_id")).setValue(1002);
        z.fieldByName(QStringLiteral("z_pr_id")).setValue(100);
        // Rate year 1002 is the year whose rates tableA and sotl look up.
        z.fieldByName(QStringLiteral("z_rok_st_opl_id")).setValue(1002);
        // A fixed creation time keeps the statement's content the same on every run.
        z.fieldByName(QStringLiteral("z_dt_utw")).setValue(QDateTime(QDate(2012, 7, 20), QTime(0, 0)));
        z.fieldByName(QStringLiteral("z_notatka"))
            .setValue(QStringLiteral("Zestawienie za I półrocze 2012."));
        z.post();
        return int(z.fieldByName(QStringLiteral("z_id")).asInteger());
    }

    // Table A: `count` installations, each with `sources` sources of `substances` substances (items
    // 1, 2, … of the rate year); the first installation has a permit and a fuel.
    void tableA(int count, int sources, int substances) {
        // Fuel and sources are added after ild.post(), while ild still stands on the installation
        // just saved.
        TdmfZestAir& air = dm_.content<TdmfZestAir>();
        Query& ild = *air.qryInstDz();
        OpenIfClosed(&ild);
        for (int i = 0; i < count; ++i) {
            ild.append();
            ild.fieldByName(QStringLiteral("ild_rodzaj"))
                .setValue(QStringLiteral("Kotłownia K-%1").arg(i + 1));
            location(ild, "ild_gm_id", "ild_adres", QStringLiteral("2466011"),
                     QStringLiteral("ul. Piecowa %1").arg(i + 1));
            // Permit status 100 is given only to the first installation, and 101 to every other
            // one.
            ild.fieldByName(QStringLiteral("ild_spwgp_id")).setValue(i == 0 ? 100 : 101);
            if (i == 0)
                air.WstawPozwolenie(9001);
            ild.fieldByName(QStringLiteral("ild_nom_moc_cieplna")).setValue(12.5);
            ild.fieldByName(QStringLiteral("ild_rdz_urz_ochr")).setValue(QStringLiteral("elektrofiltr"));
            ild.post();
            if (i == 0) {
                Query& fuel = *air.qryChrPlw();
                OpenIfClosed(&fuel);
                fuel.append();
                fuel.fieldByName(QStringLiteral("chplw_rdz_plw")).setValue(QStringLiteral("węgiel kamienny"));
                fuel.fieldByName(QStringLiteral("chplw_zuzycie")).setValue(QStringLiteral("1200 Mg"));
                fuel.fieldByName(QStringLiteral("chplw_zaw_popiolu")).setValue(18.25);
                fuel.post();
            }
            Query& src = *air.qryZrWprSubst();
            OpenIfClosed(&src);
            for (int s = 0; s < sources; ++s) {
                src.append();
                src.fieldByName(QStringLiteral("zws_nazwa"))
                    .setValue(QStringLiteral("Emitor E%1").arg(s + 1));
                src.post();
                for (int k = 0; k < substances; ++k) {
                    // Substance k takes the rate row printed as item k+1 of year 1002.
                    const int sotg =
                        cn_.selectValue(QStringLiteral("SELECT sotg_id FROM so_tabela_g WHERE sotg_rok_id = "
                                                       "1002 AND sotg_poz_wydr = %1")
                                            .arg(k + 1))
                            .toInt();
                    // The edit below acts on qryOplTA's current row, the fee row this call added.
                    air.DodajSubstancje(sotg);
                    Query& ota = *air.qryOplTA();
                    ota.edit();
                    // Example: installation i=1, substance k=2 gives 100+74+1 = 175, typed as
                    // "175,25" with a decimal comma.
                    ota.fieldByName(QStringLiteral("ota_wielkosc_emisji"))
                        .setText(QStringLiteral("%1,25").arg(100 + 37 * k + i));
                    // Only the first substance of each source gets the protective-device
                    // efficiency 95.5.
                    if (k == 0)
                        ota.fieldByName(QStringLiteral("ota_skut_urz_ochr")).setValue(95.5);
                    ota.post();
                }
            }
        }
    }

    void tablesBCD() {
        TdmfZestAir& air = dm_.content<TdmfZestAir>();
        Query& ltb = *air.qryLokTB();
        OpenIfClosed(&ltb);
        ltb.append();
        location(ltb, "ltb_gm_id", "ltb_adres", QStringLiteral("1261011"),
                 QStringLiteral("Stacja paliw, ul. Długa 5"));
        ltb.post();
        Query& otb = *air.qryOplTB();
        OpenIfClosed(&otb);
        // After the location is posted, Table B's fee list already has rows: the first gets 12,4
        // through type(), the next 3,125 with reduction 20.
        type(otb, "otb_illosc", QStringLiteral("12,4"));
        otb.next();
        otb.edit();
        otb.fieldByName(QStringLiteral("otb_illosc")).setText(QStringLiteral("3,125"));
        otb.fieldByName(QStringLiteral("otb_sk_red_emisji")).setText(QStringLiteral("20"));
        otb.post();

        Query& ltc = *air.qryLokTC();
        OpenIfClosed(&ltc);
        ltc.append();
        location(ltc, "ltc_gm_id", "ltc_adres", QStringLiteral("2466011"),
                 QStringLiteral("Kotłownia, ul. Hutnicza 1"));
        ltc.post();
        // The first Table C row gets two boilers and 100; the last gets 12,345 through type().
        Query& otc = *air.qryOplTcAll();
        OpenIfClosed(&otc);
        otc.first();
        otc.edit();
        otc.fieldByName(QStringLiteral("otc_liczba_kotlow")).setValue(2);
        otc.fieldByName(QStringLiteral("otc_zuzycie_paliwa")).setText(QStringLiteral("100"));
        otc.post();
        otc.last();
        type(otc, "otc_zuzycie_paliwa", QStringLiteral("12,345"));

        // The first Table D fee row gets 2,4. Then qryRdS moves on, and the fee list, fetched
        // again from the module, gets 0,75 on its current row.
        air.PrzygotujTabeleD();
        Query& otd = *air.qryOplTD();
        type(otd, "otd_zuzycie_paliwa", QStringLiteral("2,4"));
        air.qryRdS()->next();
        type(*air.qryOplTD(), "otd_zuzycie_paliwa", QStringLiteral("0,75"));
    }

    void water() {
        WaterWithdrawal& w = dm_.content<WaterWithdrawal>();
        // Both intake kinds run the same steps. setTypUjecia picks the kind and feeList(tuw) gives
        // its fee list. The intake is then appended and posted, and PoZapisieNowegoUjecia follows
        // before the first two fee rows are edited.
        for (const int tuw : {kTuwPodziemna, kTuwPowierzchniowa}) {
            w.setTypUjecia(tuw);
            Query& q = *w.qryUjW();
            q.open();
            Query& fees = *w.feeList(tuw);
            fees.open();
            q.append();
            q.fieldByName(QStringLiteral("uw_nazwa"))
                .setValue(tuw == kTuwPodziemna ? QStringLiteral("Studnia S-1")
                                               : QStringLiteral("Ujęcie rzeczne"));
            location(q, "uw_gm_id", "uw_adres", QStringLiteral("2466011"), QStringLiteral("ul. Źródlana 2"));
            q.fieldByName(QStringLiteral("uw_rzgw_id")).setValue(101);
            // Only the surface intake carries uw_rdzuwpw_id.
            if (tuw == kTuwPowierzchniowa)
                q.fieldByName(QStringLiteral("uw_rdzuwpw_id")).setValue(100);
            q.fieldByName(QStringLiteral("uw_spw_id")).setValue(101);
            // A separate query opened on permit 9001 alone is what WstawPozwolenie receives.
            Query permits(cn_);
            permits.setSql(QStringLiteral("SELECT * FROM pozwolenia_wp WHERE pwp_id = 9001"));
            permits.open();
            w.WstawPozwolenie(1, permits);
            q.fieldByName(QStringLiteral("uw_pbrw_scieki")).setValue(5000);
            q.fieldByName(QStringLiteral("uw_pbrw_inny")).setValue(12.5);
            q.fieldByName(QStringLiteral("uw_j_bzt5_st")).setValue(20);
            q.fieldByName(QStringLiteral("uw_j_kadm_st")).setValue(0.5);
            q.post();
            w.PoZapisieNowegoUjecia();
            // fees.first() and fees.next() expect at least two fee rows to exist once
            // PoZapisieNowegoUjecia has run.
            fees.first();
            fees.edit();
            fees.fieldByName(QStringLiteral("opw_ilosc")).setValue(1000);
            fees.fieldByName(QStringLiteral("opw_wsp_rozn")).setValue(1.5);
            fees.post();
            fees.next();
            fees.edit();
            fees.fieldByName(QStringLiteral("opw_ilosc")).setValue(2500.125);
            fees.fieldByName(QStringLiteral("opw_wsp_rozn")).setValue(0.5);
            fees.post();
            // The fee list is closed at the end of each pass; the next pass opens the other kind's
            // list.
            fees.close();
        }
    }

    void sewage() {
        SewageDischarge& s = dm_.content<SewageDischarge>();
        Query& r = *s.qryOdbSc();
        r.open();
        // The code, indicator and rain lists are opened before the receiver is appended, so they
        // are open when PoZapisieNowegoOdbiornika and the commands below run.
        s.qryKdTA()->open();
        s.qryOplZaWskTA()->open();
        s.qryOplOR()->open();
        r.append();
        r.fieldByName(QStringLiteral("osc_nazwa")).setValue(QStringLiteral("Kłodnica"));
        location(r, "osc_gm_id", "osc_adres", QStringLiteral("2466011"), QStringLiteral("km 12+300"));
        r.fieldByName(QStringLiteral("osc_ros_id")).setValue(100);
        r.fieldByName(QStringLiteral("osc_rzgw_id")).setValue(101);
        r.fieldByName(QStringLiteral("osc_spwsc_id")).setValue(100);
        Query permits(cn_);
        permits.setSql(QStringLiteral("SELECT * FROM pozwolenia_wp WHERE pwp_id = 9001"));
        permits.open();
        s.WstawPozwolenie(permits);
        r.fieldByName(QStringLiteral("osc_chl_temp_sc")).setValue(28.5);
        r.fieldByName(QStringLiteral("osc_chl_temp_odb")).setValue(18);
        r.fieldByName(QStringLiteral("osc_chl_ilosc")).setValue(12.3456);
        r.fieldByName(QStringLiteral("osc_chls_ilosc")).setValue(1500);
        r.fieldByName(QStringLiteral("osc_chls_stezenie")).setValue(812.5);
        r.post();
        s.PoZapisieNowegoOdbiornika();
        Query& codes = *s.qryKdTA();
        // One code row 'a' with 25000 is inserted after the receiver is saved.
        codes.insert();
        codes.fieldByName(QStringLiteral("kta_kod")).setValue(QStringLiteral("a"));
        codes.fieldByName(QStringLiteral("kta_ilosc")).setValue(25000);
        codes.post();
        // GenerujOplatyWsk makes the indicator rows. Each is found by owta_wtasc_id and given its
        // content (100→12.5, 101→60, 109→0.0825). Only 101 also gets the substance amount 150.
        s.GenerujOplatyWsk();
        Query& ind = *s.qryOplZaWskTA();
        for (const auto& [wtasc, content] :
             {std::pair{100, 12.5}, std::pair{101, 60.0}, std::pair{109, 0.0825}}) {
            ind.locate(QStringLiteral("owta_wtasc_id"), wtasc);
            ind.edit();
            ind.fieldByName(QStringLiteral("owta_zawartosc")).setValue(content);
            if (wtasc == 101)
                ind.fieldByName(QStringLiteral("owta_il_subst_w_pw")).setValue(150);
            ind.post();
        }
        Query& rain = *s.qryOplOR();
        rain.first();
        // Rain and thaw area 12500,5 goes on the first row of qryOplOR.
        type(rain, "oor_powierzchnia", QStringLiteral("12500,5"));
    }

    void waste() {
        TdmfZestOdpady& o = dm_.content<TdmfZestOdpady>();
        Query& site = *o.qrySklOdpd();
        site.open();
        // The site is saved only after decision 9001 and permit 9002 are attached to it.
        site.append();
        location(site, "skod_gm_id", "skod_adres", QStringLiteral("2466011"),
                 QStringLiteral("Składowisko Łabędy"));
        site.fieldByName(QStringLiteral("skod_wrodpd_id")).setValue(100);
        Query acts(cn_);
        acts.setSql(QStringLiteral("SELECT * FROM decyzje_odpd WHERE dcodpd_id = :id"));
        acts.setParam(QStringLiteral("id"), 9001);
        acts.open();
        o.WstawDecyzje(acts);
        // The query is closed before setParam, so reopening it runs with key 9002.
        acts.close();
        acts.setParam(QStringLiteral("id"), 9002);
        acts.open();
        o.WstawZezwolenie(acts);
        site.post();
        // Stored waste 19 08 05 with mass 120,5 and hydration 35, and waste in qryOdpdNs 10 01 01
        // with 2 and 0.
        addWaste(*o.qryOdpd(), QStringLiteral("19 08 05"), QStringLiteral("120,5"), QStringLiteral("35"));
        addWaste(*o.qryOdpdNs(), QStringLiteral("10 01 01"), QStringLiteral("2"), QStringLiteral("0"));
        // Component 10 01 02 with mass 3 is added after PrzygotujSkladniki. Then removed waste 19
        // 08 05 gets stored mass 40 and removed mass 15.5.
        o.PrzygotujSkladniki();
        o.DodajSkladnik(sotl(QStringLiteral("10 01 02")));
        type(*o.qryOdpdS(), "odpdsk_masa", QStringLiteral("3"));
        o.DodajOdpad(*o.qryOdpdW(), sotl(QStringLiteral("19 08 05")));
        Query& removed = *o.qryOdpdW();
        removed.edit();
        removed.fieldByName(QStringLiteral("odpdw_masa_zesklad")).setValue(40);
        removed.fieldByName(QStringLiteral("odpdw_masa_wydob")).setValue(15.5);
        removed.post();
    }

    // The summary of the seat's voivodeship (Śląskie) with its amounts and item 1.5 typed.
    void summary() {
        TdmfZestZb& zb = dm_.content<TdmfZestZb>();
        zb.DodajZestawienie(111, QStringLiteral("śląskie"));
        // Amounts are fetched before item 1.5 is located and typed. No post follows, so that item
        // is still being edited on qryZZbPoz when summary() returns.
        zb.PobierzKwoty();
        Query& items = *zb.qryZZbPoz();
        items.locate(QStringLiteral("spzzb_lp_wydr"), QStringLiteral("1.5"));
        items.edit();
        items.fieldByName(QStringLiteral("pzzb_wys_oplaty")).setText(QStringLiteral("12,34"));
    }

    // statement() first, because the other steps use its keys; summary() last, after every fee
    // table is filled. tableA(2, 2, 3) makes 2 installations × 2 sources × 3 substances = 12 Table
    // A fee rows. The answer is the statement's z_id.
    int everything() {
        const int zId = statement();
        tableA(2, 2, 3);
        tablesBCD();
        water();
        sewage();
        waste();
        summary();
        return zId;
    }

    // Answers gm_id of the commune whose gm_identyfikator is teryt; the identifier is spliced into
    // the SQL text.
    int commune(const QString& teryt) {
        return cn_
            .selectValue(QStringLiteral("SELECT gm_id FROM gminy WHERE gm_identyfikator = '%1'").arg(teryt))
            .toInt();
    }
    // Answers the year-1002 rate row of a waste code. TRIM makes the match ignore padding stored
    // in sotl_kod.
    int sotl(const QString& kod) {
        return cn_
            .selectValue(QStringLiteral("SELECT sotl_id FROM so_tabela_l WHERE sotl_rok_id = 1002 AND "
                                        "TRIM(sotl_kod) = '%1'")
                             .arg(kod))
            .toInt();
    }

private:
    // Sets the commune and address pair that every located row in this builder carries.
    void location(Query& q, const char* communeField, const char* addressField, const QString& teryt,
                  const QString& address) {
        q.fieldByName(QString::fromLatin1(communeField)).setValue(commune(teryt));
        q.fieldByName(QString::fromLatin1(addressField)).setValue(address);
    }
    // Types a value into a field of the current row and saves it, as a grid cell does.
    static void type(Query& q, const char* field, const QString& text) {
        // A row already being inserted or edited keeps that state instead of getting a second
        // edit().
        if (!q.isEditing())
            q.edit();
        q.fieldByName(QString::fromLatin1(field)).setText(text);
        q.post();
    }
    // Adds waste of code kod at its year-1002 rate to list. It types mass and hydration into the
    // new row and sets odpd_liczba_dob to 181.
    void addWaste(Query& list, const QString& kod, const QString& mass, const QString& water) {
        dm_.content<TdmfZestOdpady>().DodajOdpad(list, sotl(kod));
        list.edit();
        list.fieldByName(QStringLiteral("odpd_masa")).setText(mass);
        list.fieldByName(QStringLiteral("odpd_stan_uwodnienia")).setText(water);
        list.fieldByName(QStringLiteral("odpd_liczba_dob")).setValue(181);
        list.post();
    }

    // cn_ is a reference, so the caller's connection must outlive the builder; dm_ is owned and
    // built on it.
    Connection& cn_;
    TdmfZest dm_;
};
