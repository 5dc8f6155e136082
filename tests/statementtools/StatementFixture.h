/*
 * Builds one fully filled statement through the statement module's content parts, the way the
 * windows do, for the statement tool tests. setUp runs the steps in their needed order:
 * setUpDatabase makes the database, entity 2001 and permits 3001–3004; addStatement creates the
 * module on first use and appends the statement; fill then fills air, water, sewage, waste and the
 * collective summary. Every filler reaches its tables through dm, and the amounts it looks up
 * depend on dm's rate year, so dm must exist before fill. tearDown and disconnect drop the module
 * before the database whose connection it was built on.
 */
#pragma once

// A statement with every fee table filled, built the way the windows build it: through the content
// parts of the statement module, on a fresh version-7 database. The entity and every place lie in one
// commune; every permit is bound and valid for the half-year; the collective summary of the
// voivodeship is made and filled ("Pobierz kwoty"). Nothing in it is a finding of the check.

#include "air/TdmfZestAir.h"
#include "forms/DataHelpers.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QSqlQuery>
#include <QStringList>

#include <memory>

class StatementFixture {
public:
    // Passed as z_rok_id and z_rok_st_opl_id (years) and z_pr_id (half-years); setUp uses the
    // second half of 2011 at the 2011 rates.
    static constexpr int k2011 = 1001, k2012 = 1002;
    static constexpr int kFirstHalf = 100, kSecondHalf = 101;

    // The database and the entity with its permits.
    void setUpDatabase() {
        // Each call starts from a new database, so a test repeating setUpDatabase gets no rows
        // left over from before.
        db_ = std::make_unique<TestDatabase>();
        db_->createAtVersion(7);
        messages = std::make_unique<ScopedScriptedMessages>();
        // The entity and every place use the lowest commune id; wojId follows it through its
        // county to the voivodeship that fillSummary needs.
        gmId = value(QStringLiteral("SELECT MIN(gm_id) FROM gminy")).toInt();
        wojId = value(QStringLiteral(
                          "SELECT pow_woj_id FROM gminy INNER JOIN powiaty ON pow_id = gm_pow_id WHERE "
                          "gm_id = %1")
                          .arg(gmId))
                    .toInt();
        // Every permit, decision and statement below refers to entity 2001, so it must be inserted
        // first.
        cn().run(
            QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_f_aktualny) "
                           "VALUES (2001, ?, 'Zakład', 'ul. Fabryczna 1', 1)"),
            {gmId});
        // Four SQL literals spliced as the tail of each VALUES list; the 2010–2015 term covers the
        // half-year II/2011, so every permit is valid.
        const QString valid = QStringLiteral("'2010-01-01', 'Marszałek', '2010-01-01', '2015-12-31'");
        cn().execute(QStringLiteral(
                         "INSERT INTO pozwolenia_gp (pwgp_id, pwgp_pdm_id, pwgp_numer, pwgp_data_wyd, "
                         "pwgp_organ_wyd, pwgp_term_obow_0, pwgp_term_obow_1) VALUES (3001, 2001, 'GP-1', ") +
                     valid + QLatin1Char(')'));
        cn().execute(
            QStringLiteral("INSERT INTO pozwolenia_wp (pwp_id, pwp_pdm_id, pwp_numer, pwp_data_wyd, "
                           "pwp_organ_wyd, pwp_term_obow_0, pwp_term_obow_1) VALUES (3002, 2001, 'WP-1', ") +
            valid + QLatin1Char(')'));
        // Two waste decisions of kinds 100 and 101; fillWaste binds 3003 as the site's decision
        // and 3004 as its permit.
        for (const auto& [id, kind, number] : {std::tuple{3003, 100, "D-1"}, std::tuple{3004, 101, "Z-1"}})
            cn().execute(
                QStringLiteral("INSERT INTO decyzje_odpd (dcodpd_id, dcodpd_pdm_id, dcodpd_rdodpd_id, "
                               "dcodpd_numer, dcodpd_data_wyd, dcodpd_organ_wyd, dcodpd_term_obow_0, "
                               "dcodpd_term_obow_1) VALUES (%1, 2001, %2, '%3', ")
                    .arg(id)
                    .arg(kind)
                    .arg(QLatin1String(number)) +
                valid + QLatin1Char(')'));
    }

    // A statement of the entity, current in the module.
    int addStatement(int rokId, int prId, int rateYear) {
        // The module is made only once; a later call reuses it, and the appended row becomes its
        // current statement.
        if (!dm)
            dm = std::make_unique<TdmfZest>(cn());
        Query& z = *dm->qryZest();
        OpenIfClosed(&z);
        z.append();
        z.fieldByName(QStringLiteral("z_pdm_id")).setValue(2001);
        z.fieldByName(QStringLiteral("z_rok_id")).setValue(rokId);
        z.fieldByName(QStringLiteral("z_pr_id")).setValue(prId);
        z.fieldByName(QStringLiteral("z_rok_st_opl_id")).setValue(rateYear);
        // z_id is read after post, so the id returned is the one the saved row got.
        z.post();
        return int(z.fieldByName(QStringLiteral("z_id")).asInteger());
    }

    // The statement of II/2011 at the 2011 rates, every fee table filled.
    void setUp() {
        setUpDatabase();
        zId = addStatement(k2011, kSecondHalf, k2011);
        fill();
    }

    // Releases in reverse order of creation, because dm holds the connection owned by db_.
    void tearDown() {
        dm.reset();
        messages.reset();
        db_.reset();
    }

    void fill() {
        fillAir();
        fillWater();
        fillSewage();
        fillWaste();
        fillSummary();
    }

    Connection& cn() { return db_->connection(); }
    QString path() const { return db_->path(); }
    // Closes the module and the connection, so that another program can open the database.
    void disconnect() {
        dm.reset();
        db_->disconnect();
    }
    QVariant value(const QString& sql) { return cn().selectValue(sql); }
    // Valid only after addStatement has created dm.
    int rateYear() { return dm->RokStOplId(); }

    // Sets a field of the current row and saves it.
    static void set(Query& q, const char* field, const QVariant& v) {
        // Edits only when not already editing, so it also finishes a row just appended and not yet
        // posted.
        if (!q.isEditing())
            q.edit();
        q.fieldByName(QString::fromLatin1(field)).setValue(v);
        q.post();
    }

    void fillAir() {
        TdmfZestAir& air = dm->content<TdmfZestAir>();
        Query& ild = *air.qryInstDz();
        OpenIfClosed(&ild);
        air.qryChrPlw()->open();
        air.qryZrWprSubst()->open();
        air.qryOplTA()->open();
        ild.append();
        ild.fieldByName(QStringLiteral("ild_rodzaj")).setValue(QStringLiteral("Kotłownia"));
        ild.fieldByName(QStringLiteral("ild_adres")).setValue(QStringLiteral("ul. Fabryczna 1"));
        ild.fieldByName(QStringLiteral("ild_gm_id")).setValue(gmId);
        // WstawPozwolenie runs on the installation already saved, and the row is posted again to
        // keep the permit binding it adds.
        ild.fieldByName(QStringLiteral("ild_spwgp_id")).setValue(100);
        ild.post();
        air.WstawPozwolenie(3001);
        ild.post();
        Query& fuel = *air.qryChrPlw();
        fuel.append();
        fuel.fieldByName(QStringLiteral("chplw_rdz_plw")).setValue(QStringLiteral("Węgiel kamienny"));
        fuel.fieldByName(QStringLiteral("chplw_zuzycie")).setValue(QStringLiteral("120 Mg"));
        fuel.post();
        Query& src = *air.qryZrWprSubst();
        src.append();
        src.fieldByName(QStringLiteral("zws_nazwa")).setValue(QStringLiteral("E1"));
        src.post();
        // Two substances by item number; the fee of the first passes the 400 zł of the section.
        for (const auto& [item, kg] : {std::pair{1, 5000}, std::pair{2, 300}}) {
            // The substance is looked up by its printed item number in the rate year's table G;
            // set then writes the emission to the fee row DodajSubstancje made current. For
            // example, item 1 gets 5000 kg and item 2 gets 300 kg.
            air.DodajSubstancje(
                value(QStringLiteral("SELECT sotg_id FROM so_tabela_g WHERE sotg_rok_id = %1 AND "
                                     "sotg_poz_wydr = %2")
                          .arg(rateYear())
                          .arg(item))
                    .toInt());
            set(*air.qryOplTA(), "ota_wielkosc_emisji", kg);
        }

        // Table B and C places: their fee rows come with them; one row of each gets a quantity.
        for (Query* places : {air.qryLokTB(), air.qryLokTC()}) {
            OpenIfClosed(places);
            // One loop fills both place tables; b selects the ltb_ or ltc_ field names.
            const bool b = places == air.qryLokTB();
            places->append();
            places->fieldByName(b ? QStringLiteral("ltb_gm_id") : QStringLiteral("ltc_gm_id")).setValue(gmId);
            places->fieldByName(b ? QStringLiteral("ltb_adres") : QStringLiteral("ltc_adres"))
                .setValue(b ? QStringLiteral("Stacja 1") : QStringLiteral("Kotłownia 2"));
            places->post();
        }
        Query& tb = *air.qryOplTB();
        OpenIfClosed(&tb);
        // Only the first fee row of each table gets a quantity; the others stay as they were
        // generated.
        tb.first();
        set(tb, "otb_illosc", 12.4);
        Query& tc = *air.qryOplTcAll();
        OpenIfClosed(&tc);
        tc.first();
        set(tc, "otc_liczba_kotlow", 2);
        set(tc, "otc_zuzycie_paliwa", 100);

        // PrzygotujTabeleD prepares the table D rows; the cursors move to the first row so that
        // set writes the fuel use there.
        air.PrzygotujTabeleD();
        air.qryRdS()->first();
        air.qryOplTD()->first();
        set(*air.qryOplTD(), "otd_zuzycie_paliwa", 2.4);
    }

    void fillWater() {
        WaterWithdrawal& ww = dm->content<WaterWithdrawal>();
        // Groundwater and surface intakes are filled in turn; setTypUjecia picks the type that
        // qryUjW and feeList(tuw) work on.
        for (const int tuw : {kTuwPodziemna, kTuwPowierzchniowa}) {
            ww.setTypUjecia(tuw);
            Query& q = *ww.qryUjW();
            q.open();
            Query& fees = *ww.feeList(tuw);
            OpenIfClosed(&fees);
            q.append();
            q.fieldByName(QStringLiteral("uw_nazwa"))
                .setValue(tuw == kTuwPodziemna ? QStringLiteral("Studnia")
                                               : QStringLiteral("Ujęcie rzeczne"));
            q.fieldByName(QStringLiteral("uw_adres")).setValue(QStringLiteral("ul. Wodna 2"));
            q.fieldByName(QStringLiteral("uw_gm_id")).setValue(gmId);
            q.fieldByName(QStringLiteral("uw_rzgw_id")).setValue(101);
            q.fieldByName(QStringLiteral("uw_spw_id")).setValue(101);
            q.fieldByName(QStringLiteral("uw_1_pwp_id")).setValue(3002);
            q.fieldByName(QStringLiteral("uw_j_bzt5_st")).setValue(2.5);
            q.post();
            // Called after the intake is posted; the first fee row it leaves then gets the rate
            // difference and the amount.
            ww.PoZapisieNowegoUjecia();
            fees.first();
            set(fees, "opw_wsp_rozn", 0.5);
            set(fees, "opw_ilosc", 20000);
        }
        // The module is left on groundwater, whatever type the loop ended on.
        ww.setTypUjecia(kTuwPodziemna);
    }

    void fillSewage() {
        SewageDischarge& sc = dm->content<SewageDischarge>();
        Query& r = *sc.qryOdbSc();
        OpenIfClosed(&r);
        sc.qryKdTA()->open();
        sc.qryOplZaWskTA()->open();
        sc.qryOplOR()->open();
        r.append();
        r.fieldByName(QStringLiteral("osc_nazwa")).setValue(QStringLiteral("Wisła"));
        r.fieldByName(QStringLiteral("osc_adres")).setValue(QStringLiteral("km 12"));
        r.fieldByName(QStringLiteral("osc_gm_id")).setValue(gmId);
        r.fieldByName(QStringLiteral("osc_rzgw_id")).setValue(101);
        r.fieldByName(QStringLiteral("osc_pwp_id")).setValue(3002);
        r.fieldByName(QStringLiteral("osc_chl_temp_sc")).setValue(30);
        r.fieldByName(QStringLiteral("osc_chl_ilosc")).setValue(2);
        r.fieldByName(QStringLiteral("osc_chls_stezenie")).setValue(800);
        r.fieldByName(QStringLiteral("osc_chls_ilosc")).setValue(1000);
        r.post();
        // Called after the receiver is posted, before its pollutant codes are entered.
        sc.PoZapisieNowegoOdbiornika();
        Query& codes = *sc.qryKdTA();
        codes.append();
        codes.fieldByName(QStringLiteral("kta_kod")).setValue(QStringLiteral("a"));
        codes.fieldByName(QStringLiteral("kta_ilosc")).setValue(10000);
        codes.post();
        // Indicator fees are generated from the code entered above; set writes the content to the
        // current indicator row.
        sc.GenerujOplatyWsk();
        set(*sc.qryOplZaWskTA(), "owta_zawartosc", 30);
        Query& rain = *sc.qryOplOR();
        // Rain water gets an area on its first fee row only.
        rain.first();
        set(rain, "oor_powierzchnia", 5000);
    }

    void fillWaste() {
        TdmfZestOdpady& w = dm->content<TdmfZestOdpady>();
        for (Query* q : {w.qrySklOdpd(), w.qryOdpd(), w.qryOdpdNs(), w.qryOdpdS(), w.qryOdpdW()})
            OpenIfClosed(q);
        Query& site = *w.qrySklOdpd();
        site.append();
        site.fieldByName(QStringLiteral("skod_gm_id")).setValue(gmId);
        site.fieldByName(QStringLiteral("skod_adres")).setValue(QStringLiteral("ul. Składowa 5"));
        site.fieldByName(QStringLiteral("skod_dcodpd_decyzja_id")).setValue(3003);
        site.fieldByName(QStringLiteral("skod_dcodpd_zezwolenie_id")).setValue(3004);
        site.post();
        // The first type goes to ordinary waste, the second to mixed waste, and the third becomes
        // a component after PrzygotujSkladniki; the query must return at least three ids, or at()
        // fails.
        const QList<int> types = wasteTypes(rateYear(), 3);
        w.DodajOdpad(*w.qryOdpd(), types.at(0));
        set(*w.qryOdpd(), "odpd_masa", 10);
        Query& mixed = *w.qryOdpdNs();
        w.DodajOdpad(mixed, types.at(1));
        set(mixed, "odpd_masa", 2);
        w.PrzygotujSkladniki();
        w.DodajSkladnik(types.at(2));
        set(*w.qryOdpdS(), "odpdsk_masa", 3);
    }

    // Waste types of a year with a rate, in catalogue order.
    QList<int> wasteTypes(int rokId, int count) {
        QList<int> ids;
        // FIRST %1 caps the rows at count, spliced into the text, while the year is bound; only
        // level-3 entries with a rate above zero are taken, ordered by sotl_lp.
        QSqlQuery q =
            cn().run(QStringLiteral("SELECT FIRST %1 sotl_id FROM so_tabela_l WHERE sotl_rok_id = ? AND "
                                    "sotl_h_poziom = 3 AND sotl_jedn_st_opl > 0 ORDER BY sotl_lp")
                         .arg(count),
                     {rokId});
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    void fillSummary() {
        TdmfZestZb& zb = dm->content<TdmfZestZb>();
        OpenIfClosed(zb.qryZZb());
        OpenIfClosed(zb.qryZZbPoz());
        // The collective summary is made for the entity's voivodeship; PobierzKwoty then fills its
        // amounts.
        zb.DodajZestawienie(wojId, QStringLiteral("województwo"));
        zb.PobierzKwoty();
    }

    std::unique_ptr<ScopedScriptedMessages> messages;
    std::unique_ptr<TdmfZest> dm;
    int zId = 0;
    int gmId = 0;
    int wojId = 0;

private:
    std::unique_ptr<TestDatabase> db_;
};
