// Checking a statement before filing: the statement with every fee table filled gives no finding; the
// same statement with one problem planted gives exactly the finding of that problem, in the window
// where it is put right, on its row. Nothing is written by the check.

#include "statementtools/CheckStatement.h"
#include "statementtools/FindingText.h"
#include "statementtools/StatementFixture.h"
#include "statementtools/StatementRows.h"

#include <QtTest>

#include <functional>
#include <map>

// Qt Test class that runs CheckStatement on the statement StatementFixture builds. Each slot
// plants none, one or two problems and compares the findings with the expected kind, severity,
// window and row.
class TestCheckStatement : public QObject {
    Q_OBJECT
private slots:
    // One statement for every case; each case plants its problem in a transaction that is rolled back.
    void initTestCase() { f_.setUp(); }
    // The fixture is set up once before the first slot and torn down once after the last, so every
    // slot must leave the data as it found it, which init and cleanup see to.
    void cleanupTestCase() { f_.tearDown(); }
    // Qt calls init before every slot and before every data row of plantedProblem, so whatever
    // plant writes through cn() falls inside this transaction.
    void init() { cn().beginTransaction(); }
    // Rolling back restores the clean statement. Without it, a problem planted by one row would
    // add its finding to every later row and break the exact counts.
    void cleanup() { cn().rollback(); }

    void cleanStatementHasNoFinding();
    void plantedProblem_data();
    void plantedProblem();
    void findingNamesItsRow();

private:
    Connection& cn() { return f_.cn(); }
    // Returns the first column of the first row of sql as an int; used to read the keys a finding
    // must point at.
    int key(const QString& sql) { return cn().selectValue(sql).toInt(); }
    // The problems, each planted as a user or a later change of a dictionary would make it.
    void plant(const QString& name);

    // Owns the connection, the keys zId, gmId and wojId, and the data module dm that plant and the
    // checks use.
    StatementFixture f_;
};

void TestCheckStatement::cleanStatementHasNoFinding() {
    // The fixture must have shown no message before the check runs.
    QCOMPARE(f_.messages->shown.size(), 0);
    // The rows are taken before the check and compared after it, so a check that wrote to any
    // content table would fail here.
    const QStringList before = StatementRows(cn(), f_.zId);
    const QList<Finding> findings = CheckStatement(cn(), f_.zId);
    // Describe renders the findings as text, so a failure shows what was found.
    QVERIFY2(findings.isEmpty(), qPrintable(Describe(findings)));
    QCOMPARE(StatementRows(cn(), f_.zId), before);
}

// Problems are looked up by name, and the names are the data tags of plantedProblem_data, so each
// tag must equal its key here character for character.
void TestCheckStatement::plant(const QString& name) {
    // The lambdas capture by reference and run only when chosen. The map is built anew on each
    // call.
    const std::map<QString, std::function<void()>> problems = {
        {QStringLiteral("permit status without a permit"),
         [&] { cn().execute(QStringLiteral("UPDATE instalacje_dzialalnosci SET ild_pwgp_id = NULL")); }},
        {QStringLiteral("permit bound, status none"),
         [&] { cn().execute(QStringLiteral("UPDATE odbiorniki_sc SET osc_spwsc_id = 101")); }},
        {QStringLiteral("approval expired before the half-year"),
         [&] {
             // Restricted to one approval row so the single expected finding is the only one
             // produced.
             cn().execute(QStringLiteral(
                 "UPDATE decyzje_odpd SET dcodpd_term_obow_1 = '2011-05-31' WHERE dcodpd_id = 3003"));
         }},
        {QStringLiteral("permit for part of the half-year"),
         [&] { cn().execute(QStringLiteral("UPDATE pozwolenia_gp SET pwgp_term_obow_1 = '2011-09-30'")); }},
        {QStringLiteral("emission 0"),
         [&] {
             // Only the lowest ota_id row is zeroed. findingNamesItsRow expects its rowKey to be
             // that same MIN(ota_id).
             cn().execute(QStringLiteral("UPDATE oplaty_ta SET ota_wielkosc_emisji = 0 WHERE ota_id = "
                                         "(SELECT MIN(ota_id) FROM oplaty_ta)"));
         }},
        {QStringLiteral("waste mass 0"),
         [&] { cn().execute(QStringLiteral("UPDATE odpady SET odpd_masa = 0 WHERE odpd_tsodpd_id = 100")); }},
        {QStringLiteral("sewage code quantity 0"),
         [&] { cn().execute(QStringLiteral("UPDATE kody_ta SET kta_ilosc = 0")); }},
        {QStringLiteral("source without substances"),
         [&] {
             // The new source takes the lowest installation key and gets no oplaty_ta rows, which
             // is the planted problem. The explicit key must not clash with a fixture key.
             cn().execute(
                 QStringLiteral("INSERT INTO zrodla_wprow_subst (zws_id, zws_ild_id, zws_nazwa, zws_oplata) "
                                "SELECT 9001, MIN(ild_id), 'E2', 0 FROM instalacje_dzialalnosci"));
         }},
        {QStringLiteral("site without waste"),
         [&] {
             // run binds zId and gmId to the two placeholders in order. The new site has no odpady
             // rows, so it is a site without waste.
             cn().run(
                 QStringLiteral("INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, "
                                "skod_wrodpd_id, skod_sdcodpd_decyzja_id, skod_sdcodpd_zezwolenie_id, "
                                "skod_oplata) SELECT 9002, ?, ?, 'ul. Pusta 1', MIN(wrodpd_id), 102, 102, 0 "
                                "FROM wsp_rozn_odpd"),
                 {f_.zId, f_.gmId});
         }},
        {QStringLiteral("Table A rate corrected after the rows"),
         [&] {
             // Raising a dictionary rate after the fee rows copied it makes the copied rate differ
             // from the dictionary, which is reported as RateChanged.
             cn().execute(
                 QStringLiteral("UPDATE so_tabela_g SET sotg_jedn_st_opl = sotg_jedn_st_opl + 1 WHERE "
                                "sotg_rok_id = 1001 AND sotg_poz_wydr = 2"));
         }},
        {QStringLiteral("Table B rate corrected after the rows"),
         [&] {
             cn().execute(
                 QStringLiteral("UPDATE stawki_tb SET stb_stawka = stb_stawka + 0.01 WHERE stb_rok_id = "
                                "1001 AND stb_poz_wydruku = 3"));
         }},
        {QStringLiteral("Table C rate corrected after the rows"),
         [&] {
             // The rate row changed is the one the lowest otc_stc_id points at, so a fee row
             // surely uses it.
             cn().execute(QStringLiteral("UPDATE stawki_tc SET stc_stawka = stc_stawka + 0.01 WHERE stc_id = "
                                         "(SELECT MIN(otc_stc_id) FROM oplaty_tc)"));
         }},
        {QStringLiteral("Table D rate corrected after the rows"),
         [&] {
             // Picks the rate row by the lowest otd_ssp_id in use, for the same reason as in Table
             // C.
             cn().execute(
                 QStringLiteral("UPDATE stawki_silnik_paliwo SET ssp_stawka = ssp_stawka + 0.01 WHERE "
                                "ssp_id = (SELECT MIN(otd_ssp_id) FROM oplaty_td)"));
         }},
        {QStringLiteral("intake permit status without a permit"),
         [&] {
             // Limited by name to one intake, so the one finding lands in the UndergroundWater
             // window.
             cn().execute(
                 QStringLiteral("UPDATE ujecia_wody SET uw_1_pwp_id = NULL WHERE uw_nazwa = 'Studnia'"));
         }},
        {QStringLiteral("intake status of two permits, one bound"),
         [&] {
             // Same restriction by name; here the expected window is SurfaceWater.
             cn().execute(
                 QStringLiteral("UPDATE ujecia_wody SET uw_spw_id = 102 WHERE uw_nazwa = 'Ujęcie rzeczne'"));
         }},
        {QStringLiteral("Table B place without fee rows"),
         [&] {
             // A place with no oplaty_tb rows and a zero amount, so the missing fee rows are the
             // only thing to find.
             cn().run(QStringLiteral("INSERT INTO lokalizacje_tb (ltb_id, ltb_z_id, ltb_gm_id, ltb_adres, "
                                     "ltb_kwota) VALUES (9003, ?, ?, 'Stacja 2', 0)"),
                      {f_.zId, f_.gmId});
         }},
        {QStringLiteral("Table C place without fee rows"),
         [&] {
             // The Table C counterpart of the place above, with its own unused key.
             cn().run(QStringLiteral("INSERT INTO lokalizacja_tc (ltc_id, ltc_z_id, ltc_gm_id, ltc_adres, "
                                     "ltc_kwota) VALUES (9004, ?, ?, 'Kotłownia 3', 0)"),
                      {f_.zId, f_.gmId});
         }},
        {QStringLiteral("Table B quantities all 0"),
         [&] { cn().execute(QStringLiteral("UPDATE oplaty_tb SET otb_illosc = 0")); }},
        {QStringLiteral("Table D consumption all 0"),
         [&] { cn().execute(QStringLiteral("UPDATE oplaty_td SET otd_zuzycie_paliwa = 0")); }},
        {QStringLiteral("rain rate corrected after the rows"),
         [&] {
             // Even a change of 0.001 in the rain rate must be caught, since the rows keep the old
             // amount.
             cn().execute(QStringLiteral("UPDATE so_tabela_d SET sotd_kwota = sotd_kwota + 0.001 WHERE "
                                         "sotd_rok_id = 1001 AND sotd_poz_wydr = 1"));
         }},
        {QStringLiteral("installation without permit after its substances"),
         [&] {
             // Both columns are set in one statement, so the installation keeps a permit status
             // with no permit. The expected result is two CoefficientChanged findings, not a
             // permit finding.
             cn().execute(
                 QStringLiteral("UPDATE instalacje_dzialalnosci SET ild_spwgp_id = 101, ild_pwgp_id = NULL"));
         }},
        {QStringLiteral("water board coefficient corrected"),
         [&] {
             // Changes a coefficient the water fee rows already carry; expected as two findings in
             // SurfaceWater.
             cn().execute(QStringLiteral(
                 "UPDATE rzgw SET rzgw_wsp_roznicujacy = rzgw_wsp_roznicujacy + 0.1 WHERE rzgw_id = 101"));
         }},
        {QStringLiteral("summary missing"),
         [&] { cn().execute(QStringLiteral("DELETE FROM zestawienia_zbiorcze")); }},
        {QStringLiteral("fee changed after \"Pobierz kwoty\""),
         [&] {
             // Changes a fee through the data module's Table B query rather than by SQL, after the
             // summary amounts were taken.
             Query& tb = *f_.dm->content<TdmfZestAir>().qryOplTB();
             // first() positions the query so set changes its first row.
             tb.first();
             StatementFixture::set(tb, "otb_illosc", 20);
         }},
        {QStringLiteral("amount typed into a mapped item"),
         [&] {
             Query& items = *f_.dm->content<TdmfZestZb>().qryZZbPoz();
             // QVERIFY here returns only from the lambda, not from plant or the slot.
             QVERIFY(items.locate(QStringLiteral("pzzb_spzzb_id"), 101));
             // edit() puts the row in edit mode before the text is set. The text uses the space
             // and decimal comma a user would type.
             items.edit();
             items.fieldByName(QStringLiteral("pzzb_wys_oplaty")).setText(QStringLiteral("1 000,00"));
         }},
        {QStringLiteral("voivodeship below the threshold"),
         [&] {
             // Adds a summary for a voivodeship key other than the fixture's; only an Information
             // finding is expected.
             QVERIFY(f_.dm->content<TdmfZestZb>().DodajZestawienie(f_.wojId + 1, QStringLiteral("inne")));
         }},
    };
    // A const map offers at(), which throws std::out_of_range for an unknown name instead of
    // planting nothing.
    problems.at(name)();
}

// Each row's tag is the problem's name, which plantedProblem hands to plant, so the tag also
// serves as the key.
void TestCheckStatement::plantedProblem_data() {
    QTest::addColumn<QString>("kind");
    // Severity and window are stored as int so the columns need no meta-type for the enum types.
    // plantedProblem casts each finding's fields the same way.
    QTest::addColumn<int>("severity");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("count");
    const struct {
        const char* problem;
        QString kind;
        FindingSeverity severity;
        FindingWindow window;
        // How many findings the problem must produce; all must share this kind, severity and
        // window.
        int count;
    } rows[] = {
        {"permit status without a permit", FindingKind::PermitNotBound, FindingSeverity::Error,
         FindingWindow::TableA, 1},
        {"permit bound, status none", FindingKind::PermitNotExpected, FindingSeverity::Error,
         FindingWindow::Sewage, 1},
        {"approval expired before the half-year", FindingKind::PermitOutOfPeriod, FindingSeverity::Error,
         FindingWindow::Waste, 1},
        {"permit for part of the half-year", FindingKind::PermitOutOfPeriod, FindingSeverity::Warning,
         FindingWindow::TableA, 1},
        {"emission 0", FindingKind::ZeroQuantity, FindingSeverity::Warning, FindingWindow::TableA, 1},
        {"waste mass 0", FindingKind::ZeroQuantity, FindingSeverity::Warning, FindingWindow::Waste, 1},
        {"sewage code quantity 0", FindingKind::ZeroQuantity, FindingSeverity::Warning, FindingWindow::Sewage,
         1},
        {"source without substances", FindingKind::NoFeeRows, FindingSeverity::Warning, FindingWindow::TableA,
         1},
        {"site without waste", FindingKind::NoFeeRows, FindingSeverity::Warning, FindingWindow::Waste, 1},
        {"Table A rate corrected after the rows", FindingKind::RateChanged, FindingSeverity::Error,
         FindingWindow::TableA, 1},
        {"Table B rate corrected after the rows", FindingKind::RateChanged, FindingSeverity::Error,
         FindingWindow::TableB, 1},
        {"Table C rate corrected after the rows", FindingKind::RateChanged, FindingSeverity::Error,
         FindingWindow::TableC, 1},
        {"Table D rate corrected after the rows", FindingKind::RateChanged, FindingSeverity::Error,
         FindingWindow::TableD, 1},
        {"intake permit status without a permit", FindingKind::PermitNotBound, FindingSeverity::Error,
         FindingWindow::UndergroundWater, 1},
        {"intake status of two permits, one bound", FindingKind::PermitNotBound, FindingSeverity::Error,
         FindingWindow::SurfaceWater, 1},
        {"Table B place without fee rows", FindingKind::NoFeeRows, FindingSeverity::Warning,
         FindingWindow::TableB, 1},
        {"Table C place without fee rows", FindingKind::NoFeeRows, FindingSeverity::Warning,
         FindingWindow::TableC, 1},
        {"Table B quantities all 0", FindingKind::ZeroQuantity, FindingSeverity::Warning,
         FindingWindow::TableB, 1},
        {"Table D consumption all 0", FindingKind::ZeroQuantity, FindingSeverity::Warning,
         FindingWindow::TableD, 1},
        {"rain rate corrected after the rows", FindingKind::RateChanged, FindingSeverity::Error,
         FindingWindow::Sewage, 1},
        {"installation without permit after its substances", FindingKind::CoefficientChanged,
         FindingSeverity::Error, FindingWindow::TableA, 2},
        {"water board coefficient corrected", FindingKind::CoefficientChanged, FindingSeverity::Error,
         FindingWindow::SurfaceWater, 2},
        {"summary missing", FindingKind::SummaryMissing, FindingSeverity::Error, FindingWindow::Summary, 1},
        {"fee changed after \"Pobierz kwoty\"", FindingKind::SummaryDiffers, FindingSeverity::Warning,
         FindingWindow::Summary, 1},
        {"amount typed into a mapped item", FindingKind::SummaryDiffers, FindingSeverity::Warning,
         FindingWindow::Summary, 1},
        {"voivodeship below the threshold", FindingKind::BelowThreshold, FindingSeverity::Information,
         FindingWindow::Summary, 1},
    };
    // The values follow the column order declared above. The problem string becomes the row's tag.
    for (const auto& r : rows)
        QTest::newRow(r.problem) << r.kind << int(r.severity) << int(r.window) << r.count;
}

void TestCheckStatement::plantedProblem() {
    QFETCH(QString, kind);
    QFETCH(int, severity);
    QFETCH(int, window);
    QFETCH(int, count);
    // The tag is decoded as UTF-8 to match the QString keys in plant.
    plant(QString::fromUtf8(QTest::currentDataTag()));
    const QList<Finding> findings = CheckStatement(cn(), f_.zId);
    // An exact count, so one extra unrelated finding from the same plant fails the row.
    QVERIFY2(findings.size() == count, qPrintable(Describe(findings)));
    for (const Finding& f : findings) {
        // Every finding is checked, so findings of mixed kinds fail even when the count is right.
        QVERIFY2(f.kind == kind && int(f.severity) == severity && int(f.window) == window,
                 qPrintable(Describe(findings)));
        // Each finding must carry both a description and an instruction, whatever their wording.
        QVERIFY(!f.what.isEmpty() && !f.todo.isEmpty());
    }
}

// Both problems are planted in the same transaction that init opened, and both are undone by
// cleanup.
void TestCheckStatement::findingNamesItsRow() {
    plant(QStringLiteral("emission 0"));
    plant(QStringLiteral("permit status without a permit"));
    const QList<Finding> findings = CheckStatement(cn(), f_.zId);
    QCOMPARE(findings.size(), 2);
    // Errors before warnings.
    const Finding& permit = findings.at(0);
    // The exact texts, with the Polish quotation marks, are compared for the error.
    QCOMPARE(permit.where, QStringLiteral("Tabela A, instalacja „Kotłownia”"));
    QCOMPARE(permit.what, QStringLiteral("Status mówi, że pozwolenie jest, ale nie wskazano go."));
    QCOMPARE(permit.todo, QStringLiteral("Wskaż pozwolenie albo popraw status."));
    const Finding& zero = findings.at(1);
    // Only the start of the place text is fixed; what follows the position is not compared.
    QVERIFY2(zero.where.startsWith(
                 QStringLiteral("Tabela A, instalacja „Kotłownia”, źródło „E1”, substancja poz. 1 ")),
             qPrintable(zero.where));
    // The query has no WHERE, so it relies on the fixture having a single installation.
    QCOMPARE(zero.placeKey, key(QStringLiteral("SELECT ild_id FROM instalacje_dzialalnosci")));
    // placeKey, groupKey and rowKey lead from installation to source to fee row. The MIN keys name
    // the row the emission-0 plant zeroed.
    QCOMPARE(zero.groupKey, key(QStringLiteral("SELECT MIN(zws_id) FROM zrodla_wprow_subst")));
    QCOMPARE(zero.rowKey, key(QStringLiteral("SELECT MIN(ota_id) FROM oplaty_ta")));
}

// Runs the class with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCheckStatement)
#include "tst_CheckStatement.moc"
