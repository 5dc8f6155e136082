// Copying a statement with every fee table filled to the next half-year: the new statement's period,
// state and rate year, its structure equal to the old one's with every quantity and amount at 0 and
// every rate taken from the new rate year, the old statement unchanged row for row and in its file; rate rows
// missing in the new year left out and listed; refusals, and a failure half-way that leaves nothing.

#include "platform/data/DataError.h"
#include "statementfile/StatementFileWriter.h"
#include "statementtools/CopyStatementToNextPeriod.h"
#include "statementtools/StatementFixture.h"
#include "statementtools/StatementRows.h"

#include <QDate>
#include <QtTest>

// Qt Test class for CopyStatementToNextPeriod. Each slot builds its own data through the fixture,
// and cleanup tears it down, so one slot's copies never meet another's.
class TestCopyStatement : public QObject {
    Q_OBJECT
private slots:
    // Runs after every slot and data row. There is no init, so each slot calls setUp or
    // setUpDatabase itself.
    void cleanup() { f_.tearDown(); }

    void nextPeriod_data();
    void nextPeriod();
    void copyKeepsStructureAndClearsQuantities();
    void ratesOfTheNewYear();
    void rowWithoutRateInTheNewYearIsLeftOut();
    void refused_data();
    void refused();
    void failureLeavesNothing();

private:
    Connection& cn() { return f_.cn(); }
    // Runs sql with one bound parameter and returns the first column of the first row. With no row
    // it returns an invalid QVariant, which converts to 0 or an empty string.
    QVariant value(const QString& sql, const QVariant& param) {
        QSqlQuery q = cn().run(sql, {param});
        return q.next() ? q.value(0) : QVariant();
    }

    StatementFixture f_;
};

void TestCopyStatement::nextPeriod_data() {
    QTest::addColumn<int>("rokId");
    QTest::addColumn<int>("prId");
    QTest::addColumn<int>("nextRokId");
    QTest::addColumn<int>("nextPrId");
    QTest::addColumn<int>("rateYear");
    // As the tags show, prId 101 rolls over to 100 of the next year key, and 100 moves to 101 in
    // the same year. The rate year follows the new year when that year has rates.
    QTest::newRow("II/2011 → I/2012 takes 2012 rates") << 1001 << 101 << 1002 << 100 << 1002;
    QTest::newRow("I/2011 → II/2011 keeps 2011 rates") << 1001 << 100 << 1001 << 101 << 1001;
    // 2013 without rates of its own: the newest year with rates.
    QTest::newRow("II/2012 → I/2013 takes the newest rates") << 1002 << 101 << 1003 << 100 << 1002;
}

void TestCopyStatement::nextPeriod() {
    QFETCH(int, rokId);
    QFETCH(int, prId);
    QFETCH(int, nextRokId);
    QFETCH(int, nextPrId);
    QFETCH(int, rateYear);
    // Only the dictionary data is set up here; the statement is added below for the row's own
    // period.
    f_.setUpDatabase();
    // Gives the last row a following year to move to.
    cn().execute(QStringLiteral("INSERT INTO lata (rok_id, rok_nazwa, rok_f_aktualny, rok_lp, rok_f_st_op) "
                                "VALUES (1003, 2013, 1, 30, 0)"));
    const int zId = f_.addStatement(rokId, prId, rokId);
    // FindNextPeriod is checked on its own first, so a wrong period shows up apart from a failed
    // copy.
    const NextPeriod next = FindNextPeriod(cn(), zId);
    QCOMPARE(next.rokId, nextRokId);
    QCOMPARE(next.prId, nextPrId);
    QCOMPARE(next.rokStOplId, rateYear);

    // Called without a rate year, unlike in refused.
    const CopyResult copy = CopyStatementToNextPeriod(cn(), zId);
    QSqlQuery z = cn().run(
        QStringLiteral(
            "SELECT z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, z_rok_st_opl_id, z_notatka FROM "
            "zestawienia WHERE z_id = ?"),
        {copy.zId});
    QVERIFY(z.next());
    QCOMPARE(z.value(0).toInt(), nextRokId);
    QCOMPARE(z.value(1).toInt(), nextPrId);
    QCOMPARE(z.value(2).toInt(), 2001);
    QCOMPARE(z.value(3).toInt(), 100); // "w przygotowaniu"
    // The creation date must be the day the test runs.
    QCOMPARE(z.value(4).toDate(), QDate::currentDate());
    QCOMPARE(z.value(5).toInt(), rateYear);
    // Only the opening is fixed; copyKeepsStructureAndClearsQuantities compares the full text.
    QVERIFY(copy.description.startsWith(QStringLiteral("Zestawienie za ")));
    // No rate row may be left out for these periods.
    QVERIFY(copy.leftOut.isEmpty());
}

void TestCopyStatement::copyKeepsStructureAndClearsQuantities() {
    // setUp fills every fee table, unlike setUpDatabase.
    f_.setUp();
    const QStringList before = StatementRows(cn(), f_.zId);
    // The export is taken before the copy, to show the copy leaves the old statement's file as it
    // was.
    const QByteArray exportedBefore = ExportStatement(cn(), f_.zId);
    const CopyResult copy = CopyStatementToNextPeriod(cn(), f_.zId);
    // The description names the new half-year, the new key and the rate year.
    QCOMPARE(copy.description,
             QStringLiteral("Zestawienie za I półrocze 2012 (Nr sys. %1), stawki roku 2012").arg(copy.zId));
    QCOMPARE(copy.leftOut, QStringList());
    QCOMPARE(StatementRows(cn(), f_.zId), before);
    // The old statement's file is the same, byte for byte.
    QCOMPARE(ExportStatement(cn(), f_.zId), exportedBefore);

    // The same rows in every table, but for the summaries, which are made anew for the new amounts.
    const QString difference = StructureDifference(cn(), f_.zId, copy.zId);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Nothing measured and nothing charged in the new half-year.
    const struct {
        const char* table;
        const char* columns;
    } cleared[] = {
        {"instalacje_dzialalnosci", "ild_kwota"},
        {"zrodla_wprow_subst", "zws_oplata"},
        {"oplaty_ta", "ota_wielkosc_emisji + ota_oplata"},
        {"lokalizacje_tb", "ltb_kwota"},
        {"oplaty_tb", "otb_illosc + otb_kwota"},
        {"lokalizacja_tc", "ltc_kwota"},
        {"oplaty_tc", "otc_zuzycie_paliwa + otc_kwota"},
        {"oplaty_td", "otd_zuzycie_paliwa + otd_kwota"},
        {"ujecia_wody", "uw_kwota + uw_pbrw_razem + uw_pbrw_scieki + uw_j_bzt5_il"},
        {"oplaty_pw", "opw_ilosc + opw_kwota"},
        {"odbiorniki_sc", "osc_kwota + osc_chl_ilosc + osc_chl_oplata + osc_chls_ilosc + osc_chls_oplata"},
        {"kody_ta", "kta_ilosc + kta_kwota"},
        {"oplaty_za_wsk_ta", "owta_zawartosc + owta_kwota"},
        {"oplaty_opady_roztopy", "oor_powierzchnia + oor_oplata"},
        {"skladowiska_odpd", "skod_oplata"},
        {"odpady", "odpd_masa + odpd_liczba_dob + odpd_oplata"},
        {"odpady_skladowe", "odpdsk_masa"},
    };
    // Each expression adds up a row's quantities and amounts. ContentSum totals it over the copy's
    // rows, with nulls as 0, and the total must be exactly 0. The table name is the failure
    // message.
    for (const auto& c : cleared)
        QVERIFY2(ContentSum(cn(), copy.zId, c.table, c.columns) == 0, c.table);

    // What describes the places stays: permits, fuels, boilers, coefficients, water quality.
    QCOMPARE(
        value(QStringLiteral("SELECT ild_pwgp_id FROM instalacje_dzialalnosci WHERE ild_z_id = ?"), copy.zId)
            .toInt(),
        3001);
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT chplw_zuzycie FROM charakterystyki_paliw INNER JOIN instalacje_dzialalnosci ON "
                  "ild_id = chplw_ild_id WHERE ild_z_id = ?"),
              copy.zId)
            .toString(),
        QStringLiteral("120 Mg"));
    QCOMPARE(value(QStringLiteral(
                       "SELECT MAX(otc_liczba_kotlow) FROM oplaty_tc INNER JOIN lokalizacja_tc ON ltc_id = "
                       "otc_ltc_id WHERE ltc_z_id = ?"),
                   copy.zId)
                 .toInt(),
             2);
    QCOMPARE(value(QStringLiteral(
                       "SELECT COUNT(*) FROM oplaty_pw INNER JOIN ujecia_wody ON uw_id = opw_uw_id WHERE "
                       "uw_z_id = ? AND opw_wsp_rozn = 0.5"),
                   copy.zId)
                 .toInt(),
             2);
    QCOMPARE(value(QStringLiteral("SELECT MIN(uw_j_bzt5_st) FROM ujecia_wody WHERE uw_z_id = ?"), copy.zId)
                 .toDouble(),
             2.5);
    // Two intakes must keep both their status and their permit key.
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(*) FROM ujecia_wody WHERE uw_z_id = ? AND uw_spw_id = 101 AND "
                             "uw_1_pwp_id = 3002"),
              copy.zId)
            .toInt(),
        2);
    QCOMPARE(value(QStringLiteral("SELECT osc_chls_stezenie FROM odbiorniki_sc WHERE osc_z_id = ?"), copy.zId)
                 .toDouble(),
             800.0);
    QCOMPARE(
        value(QStringLiteral("SELECT skod_dcodpd_zezwolenie_id FROM skladowiska_odpd WHERE skod_z_id = ?"),
              copy.zId)
            .toInt(),
        3004);
}

void TestCopyStatement::ratesOfTheNewYear() {
    f_.setUp();
    // The copy is made with the default rate year, and every query below checks it against rate
    // year key 1002.
    const CopyResult copy = CopyStatementToNextPeriod(cn(), f_.zId);
    // Each fee row refers to a rate row of 2012 and carries its rate.
    const char* const wrongRate[] = {
        "SELECT COUNT(*) FROM oplaty_ta INNER JOIN zrodla_wprow_subst ON zws_id = ota_zws_id INNER JOIN "
        "instalacje_dzialalnosci ON ild_id = zws_ild_id INNER JOIN so_tabela_g ON sotg_id = ota_sotg_id "
        "WHERE "
        "ild_z_id = ? AND (sotg_rok_id <> 1002 OR ota_jedn_staw_opl <> sotg_jedn_st_opl)",
        "SELECT COUNT(*) FROM oplaty_tb INNER JOIN lokalizacje_tb ON ltb_id = otb_ltb_id INNER JOIN "
        "stawki_tb ON "
        "stb_id = otb_stb_id WHERE ltb_z_id = ? AND (stb_rok_id <> 1002 OR otb_stawka_jedn <> stb_stawka OR "
        "otb_nazwa <> stb_nazwa_oplaty)",
        "SELECT COUNT(*) FROM oplaty_tc INNER JOIN lokalizacja_tc ON ltc_id = otc_ltc_id INNER JOIN "
        "stawki_tc ON "
        "stc_id = otc_stc_id WHERE ltc_z_id = ? AND (stc_rok_id <> 1002 OR otc_stawka_jedn <> stc_stawka)",
        "SELECT COUNT(*) FROM oplaty_td INNER JOIN stawki_silnik_paliwo ON ssp_id = otd_ssp_id WHERE "
        "otd_z_id = ? "
        "AND (ssp_rok_id <> 1002 OR otd_stawka_jedn <> ssp_stawka)",
        "SELECT COUNT(*) FROM oplaty_pw INNER JOIN ujecia_wody ON uw_id = opw_uw_id WHERE uw_z_id = ? AND "
        "opw_jedn_stawka_opl IS DISTINCT FROM (SELECT spw_stawka FROM stawki_pw WHERE spw_rok_id = 1002 AND "
        "spw_tuw_id = uw_tuw_id AND spw_nazwa = opw_nazwa)",
        "SELECT COUNT(*) FROM oplaty_opady_roztopy INNER JOIN odbiorniki_sc ON osc_id = oor_osc_id INNER "
        "JOIN "
        "so_tabela_d ON sotd_id = oor_sotd_id WHERE osc_z_id = ? AND (sotd_rok_id <> 1002 OR oor_jedn_st_opl "
        "<> "
        "sotd_kwota)",
        "SELECT COUNT(*) FROM odpady INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id INNER JOIN "
        "so_tabela_l "
        "ON sotl_id = odpd_sotl_id WHERE skod_z_id = ? AND (sotl_rok_id <> 1002 OR (odpd_tsodpd_id = 100 AND "
        "odpd_jedn_st_opl <> sotl_jedn_st_opl))",
        "SELECT COUNT(*) FROM odpady_skladowe INNER JOIN odpady ON odpd_id = odpdsk_odpd_id INNER JOIN "
        "skladowiska_odpd ON skod_id = odpd_skod_id INNER JOIN so_tabela_l ON sotl_id = odpdsk_sotl_id WHERE "
        "skod_z_id = ? AND (sotl_rok_id <> 1002 OR odpdsk_jedn_st_opl <> sotl_jedn_st_opl)",
    };
    // Each query counts the copy's fee rows whose rate row is of another year, or whose copied
    // rate or name differs; any count above 0 fails with the query as the message. The oplaty_pw
    // query uses IS DISTINCT FROM, so a row with no 2012 rate, where the subquery yields null,
    // also counts. The odpady query checks the rate only for kind 100; the mixed kind is checked
    // against its components below.
    for (const char* sql : wrongRate)
        QVERIFY2(value(QString::fromLatin1(sql), copy.zId).toInt() == 0, sql);
    // Figures of the 2012 tables: Table B item 1 at 5,46 zł/Mg; the cooling water at +30 °C at 0,62 zł;
    // BZT5 of the sewage indicators at the 2012 rate.
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT otb_stawka_jedn FROM oplaty_tb INNER JOIN lokalizacje_tb ON ltb_id = otb_ltb_id "
                  "INNER JOIN stawki_tb ON stb_id = otb_stb_id WHERE ltb_z_id = ? AND stb_poz_wydruku = 1"),
              copy.zId)
            .toDouble(),
        5.46);
    QCOMPARE(
        value(QStringLiteral("SELECT osc_chl_jedn_st_opl FROM odbiorniki_sc WHERE osc_z_id = ?"), copy.zId)
            .toDouble(),
        0.62);
    // The copy must recreate all 16 indicator rows.
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT COUNT(*) FROM oplaty_za_wsk_ta INNER JOIN kody_ta ON kta_id = owta_kta_id INNER "
                  "JOIN odbiorniki_sc ON osc_id = kta_osc_id WHERE osc_z_id = ?"),
              copy.zId)
            .toInt(),
        16);
    // The mixed waste takes the highest rate of its components in the new year.
    QCOMPARE(value(QStringLiteral(
                       "SELECT odpd_jedn_st_opl - (SELECT MAX(odpdsk_jedn_st_opl) FROM odpady_skladowe WHERE "
                       "odpdsk_odpd_id = odpd_id) FROM odpady INNER JOIN skladowiska_odpd ON skod_id = "
                       "odpd_skod_id WHERE skod_z_id = ? AND odpd_tsodpd_id = 101"),
                   copy.zId)
                 .toDouble(),
             0.0);
}

void TestCopyStatement::rowWithoutRateInTheNewYearIsLeftOut() {
    f_.setUp();
    // The 2012 rows of the second substance, of the Table B operation with a quantity and of the
    // selectively stored waste are withdrawn.
    cn().execute(QStringLiteral(
        "UPDATE so_tabela_g SET sotg_f_aktualny = 0 WHERE sotg_rok_id = 1002 AND sotg_poz_wydr = 2"));
    // Withdraws the Table B rate at position 1, the operation that has a quantity.
    cn().execute(QStringLiteral(
        "UPDATE stawki_tb SET stb_f_aktualny = 0 WHERE stb_rok_id = 1002 AND stb_poz_wydruku = 1"));
    // The code is read from the original's kind-100 waste, so the withdrawn rate is one the copy
    // needs. It is trimmed of surrounding whitespace before it is bound and put into the expected
    // message.
    const QString wasteCode =
        value(QStringLiteral("SELECT sotl_kod FROM odpady INNER JOIN so_tabela_l ON sotl_id = "
                             "odpd_sotl_id INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id "
                             "WHERE skod_z_id = ? AND odpd_tsodpd_id = 100"),
              f_.zId)
            .toString()
            .trimmed();
    // Withdraws every 2012 rate row with that waste code.
    cn().run(QStringLiteral(
                 "UPDATE so_tabela_l SET sotl_f_aktualny = 0 WHERE sotl_rok_id = 1002 AND sotl_kod = ?"),
             {wasteCode});

    const CopyResult copy = CopyStatementToNextPeriod(cn(), f_.zId);
    // The expected text takes the substance name from the position-2 row of rate year key 1001,
    // because the 2012 row at that position is the withdrawn one.
    const QString substance =
        value(QStringLiteral("SELECT sotg_rdz_gaz_pyl FROM so_tabela_g WHERE sotg_rok_id = 1001 AND "
                             "sotg_poz_wydr = ?"),
              2)
            .toString();
    // QStringList comparison depends on order, so the lines must come as Table A, then Table B,
    // then waste.
    QCOMPARE(
        copy.leftOut,
        (QStringList{
            QStringLiteral("Tabela A, instalacja „Kotłownia”, źródło „E1”: substancja poz. 2 „%1” – nie ma w "
                           "stawkach roku 2012, pominięto.")
                .arg(substance),
            QStringLiteral(
                "Tabela B, lokalizacja „Stacja 1”: opłata „Napełnianie zbiorników z dachem stałym” – "
                "nie ma w stawkach roku 2012, pominięto."),
            QStringLiteral(
                "Składowanie odpadów, składowisko „ul. Składowa 5”: odpad %1 „%2” – nie ma w stawkach "
                "roku 2012, pominięto.")
                .arg(wasteCode,
                     value(
                         QStringLiteral(
                             "SELECT sotl_rodzaj FROM so_tabela_l WHERE sotl_rok_id = 1001 AND sotl_kod = ?"),
                         wasteCode)
                         .toString()),
        }));
    // Both lists follow ContentTables in the same order, so index i names the same table in each.
    const auto oldCounts = RowCounts(cn(), f_.zId);
    const auto newCounts = RowCounts(cn(), copy.zId);
    for (int i = 0; i < oldCounts.size(); ++i) {
        const QString& table = oldCounts.at(i).first;
        // Each of the three withdrawn rates drops exactly one row from its own table. Every other
        // table keeps its count, and the summaries are skipped.
        const int lost = table == QLatin1String("oplaty_ta") || table == QLatin1String("oplaty_tb") ||
                                 table == QLatin1String("odpady")
                             ? 1
                             : 0;
        if (table != QLatin1String("zestawienia_zbiorcze") && table != QLatin1String("pozycje_zzb"))
            QVERIFY2(newCounts.at(i).second == oldCounts.at(i).second - lost, qPrintable(table));
    }
}

void TestCopyStatement::refused_data() {
    QTest::addColumn<int>("rokId");
    QTest::addColumn<int>("prId");
    QTest::addColumn<int>("rateYear");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<QString>("message");
    // A year with no successor in the dictionary. The message names the missing year and the
    // target half-year.
    QTest::newRow("no year 2013") << 1002 << 101 << 0 << false
                                  << QStringLiteral(
                                         "W słowniku lat nie ma roku 2013. Dodaj go, aby skopiować "
                                         "zestawienie na I półrocze 2013.");
    // The first copy is made inside refused, and its key fills %1 of the message.
    QTest::newRow("copied twice") << 1001 << 101 << 0 << true
                                  << QStringLiteral(
                                         "Podmiot ma już zestawienie za I półrocze 2012 (Nr sys. %1); nie "
                                         "utworzono drugiego.");
    // Passes 999 as the rate year, and the refusal must name that key.
    QTest::newRow("not a rate year") << 1001 << 100 << 999 << false
                                     << QStringLiteral("Wybrany rok nie ma stawek opłat (Nr sys. roku 999).");
}

void TestCopyStatement::refused() {
    QFETCH(int, rokId);
    QFETCH(int, prId);
    QFETCH(int, rateYear);
    QFETCH(bool, twice);
    QFETCH(QString, message);
    f_.setUpDatabase();
    const int zId = f_.addStatement(rokId, prId, rokId);
    // Stays 0 for rows that copy only once.
    int first = 0;
    if (twice)
        first = CopyStatementToNextPeriod(cn(), zId).zId;
    // Counted after any first copy, so only the refused call must add no statement.
    const int statements = cn().selectValue(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt();
    try {
        // Passes the row's rate year, which is 0 in the first two rows.
        CopyStatementToNextPeriod(cn(), zId, rateYear);
        // Reached only when no exception was thrown.
        QFAIL("copied");
    } catch (const DataError& e) {
        QCOMPARE(e.message(), twice ? message.arg(first) : message);
    }
    // The refused call must leave the number of statements unchanged.
    QCOMPARE(cn().selectValue(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt(), statements);
}

void TestCopyStatement::failureLeavesNothing() {
    f_.setUp();
    // The original's rows and the number of statements are recorded before the copy that fails.
    const QStringList before = StatementRows(cn(), f_.zId);
    const int statements = cn().selectValue(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt();
    // The indicator rows are made last, by the sewage module: the engine refuses them.
    cn().execute(QStringLiteral("CREATE EXCEPTION e_test 'odmowa'"));
    // The trigger raises the user exception on every insert into oplaty_za_wsk_ta, so the copy
    // fails only after writing the rows that come before it.
    cn().execute(QStringLiteral(
        "CREATE TRIGGER t_test FOR oplaty_za_wsk_ta BEFORE INSERT AS BEGIN EXCEPTION e_test; END"));
    // The engine's error must reach the caller as DataError.
    QVERIFY_THROWS_EXCEPTION(DataError, CopyStatementToNextPeriod(cn(), f_.zId));
    // The copy must leave no transaction open after it fails.
    QVERIFY(!cn().inTransaction());
    QCOMPARE(cn().selectValue(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt(), statements);
    // The fixture has one installation, so a count of 1 shows that the copy's installation was
    // undone with the rest.
    QCOMPARE(cn().selectValue(QStringLiteral("SELECT COUNT(*) FROM instalacje_dzialalnosci")).toInt(), 1);
    // The original must be unchanged row for row after the failed copy.
    QCOMPARE(StatementRows(cn(), f_.zId), before);
}

// Runs the class with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCopyStatement)
#include "tst_CopyStatement.moc"
