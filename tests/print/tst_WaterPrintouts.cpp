// The printouts of the water-withdrawal and sewage annexes over one statement: each as golden text,
// one PDF per family as text, the rates of Tables B and D taken from the statement's rate year, the
// coefficient and the rates each fee was computed with, the sums by commune keeping the two communes
// of one name apart, no rows giving no report, the print entries saving pending edits and opening
// only with what they need, and the registry listing every printout of the statement.

#include "WaterWasteFixture.h"
#include "app/AllPrintouts.h"
#include "platform/data/Query.h"
#include "platform/report/GoldenText.h"
#include "platform/report/ReportRenderer.h"
#include "print/StatementPrintouts.h"
#include "statements/StatementHead.h"
#include "statements/TdmfZest.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "water/PrtPoborWody.h"
#include "water/PrtScieki.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using MakePrintout = std::function<std::unique_ptr<TbcPrint>(Connection&)>;
// Lets a std::function factory be a QTest data column. The data functions run before init creates
// the database, so a row holds only keys, and the printout is built on the current connection
// inside the test.
Q_DECLARE_METATYPE(MakePrintout)

namespace {

// A factory for a printout keyed by a statement.
template <class Printout> MakePrintout ForStatement(int zId) {
    return [zId](Connection& cn) {
        auto p = std::make_unique<Printout>(cn);
        p->SetZestawienie(zId);
        return std::unique_ptr<TbcPrint>(std::move(p));
    };
}

// A factory for a printout keyed by an intake.
template <class Printout> MakePrintout ForIntake(int uwId) {
    return [uwId](Connection& cn) {
        auto p = std::make_unique<Printout>(cn);
        p->SetUjecie(uwId);
        return std::unique_ptr<TbcPrint>(std::move(p));
    };
}

// Sewage Table A is opened by one kta row.
MakePrintout TableA(int ktaId) {
    return [ktaId](Connection& cn) {
        auto p = std::make_unique<TprtScTabelaA>(cn);
        p->SetKod(ktaId);
        return std::unique_ptr<TbcPrint>(std::move(p));
    };
}

// Sewage Table C is opened by one receiver.
MakePrintout TableC(int oscId) {
    return [oscId](Connection& cn) {
        auto p = std::make_unique<TprtScTabelaC>(cn);
        p->SetOdbiornik(oscId);
        return std::unique_ptr<TbcPrint>(std::move(p));
    };
}

// Annex 4 needs the statement head as well as its key.
MakePrintout Annex4(int zId) {
    return [zId](Connection& cn) {
        auto p = std::make_unique<TprtZal4Nag>(cn);
        p->SetZestawienie(zId);
        // The entity, year and half-year as the statement names them.
        SetStatementHead(*p, cn, zId);
        return std::unique_ptr<TbcPrint>(std::move(p));
    };
}

// An empty list stands for a printout that had no rows.
QStringList Lines(TbcPrint& printout) {
    PreparedReport report;
    if (!printout.Prepare(&report))
        return {};
    return report.dump();
}

} // namespace

// As with the waste tests, each test runs on a new version-7 database filled in init and dropped
// in cleanup, so edits in one test cannot reach another.
class TestWaterPrintouts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void golden_data();
    void golden();
    void pdfText_data();
    void pdfText();
    void ratesOfTheStatementsRateYear_data();
    void ratesOfTheStatementsRateYear();
    void communeSumsKeepCommunesApart_data();
    void communeSumsKeepCommunesApart();
    void noRowsNoReport_data();
    void noRowsNoReport();
    void sewageEntriesSaveFirstAndNeedTheirRows();
    void intakeEntryPrintsTheCurrentIntake();
    void statementPrintoutsListed();

private:
    Connection& cn() { return db_->connection(); }
    // Builds the printout on this test's connection and returns its dump.
    QStringList lines(const MakePrintout& make) {
        std::unique_ptr<TbcPrint> p = make(cn());
        return Lines(*p);
    }

    std::unique_ptr<TestDatabase> db_;
    WaterWasteFixture fixture_;
};

void TestWaterPrintouts::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    fixture_.fill(*db_);
}

void TestWaterPrintouts::cleanup() {
    db_.reset();
}

void TestWaterPrintouts::golden_data() {
    QTest::addColumn<MakePrintout>("make");
    QTest::addColumn<QString>("caption");
    // Tags name the golden texts; intake 4002 is one without a permit.
    QTest::newRow("woda_podziemna") << ForIntake<TprtPoborWodyPodZ>(4001) << "Pobór wody podziemnej";
    QTest::newRow("woda_podziemna_bez_pozwolenia")
        << ForIntake<TprtPoborWodyPodZ>(4002) << "Pobór wody podziemnej";
    QTest::newRow("woda_powierzchniowa") << ForIntake<TprtPoborWodyPow>(4003) << "Pobór wody powierzchniowej";
    QTest::newRow("scieki_zalacznik_4") << Annex4(5001) << "Załącznik nr 4 - Nagłówek";
    QTest::newRow("scieki_tabela_a_naglowek")
        << ForStatement<TprtScTabelaANag>(5001) << "Tabela A - Nagłówek";
    QTest::newRow("scieki_tabela_b_naglowek")
        << ForStatement<TprtScTabelaBNag>(5001) << "Tabela B - Nagłówek";
    QTest::newRow("scieki_tabela_c_naglowek")
        << ForStatement<TprtScTabelaCNag>(5001) << "Tabela C - Nagłówek";
    QTest::newRow("scieki_tabela_d_naglowek")
        << ForStatement<TprtScTabelaDNag>(5001) << "Tabela D - Nagłówek";
    QTest::newRow("scieki_tabela_a") << TableA(7001) << "Tabela A";
    QTest::newRow("scieki_tabela_b") << ForStatement<TprtScTabelaB>(5001) << "Tabela B";
    QTest::newRow("scieki_tabela_c") << TableC(6001) << "Tabela C";
    QTest::newRow("scieki_tabela_d") << ForStatement<TprtScTabelaD>(5001) << "Tabela D";
}

void TestWaterPrintouts::golden() {
    QFETCH(MakePrintout, make);
    QFETCH(QString, caption);
    std::unique_ptr<TbcPrint> printout = make(cn());
    PreparedReport report;
    // Every row here must have rows to print.
    QVERIFY(printout->Prepare(&report));
    QCOMPARE(report.caption, caption);
    COMPARE_GOLDEN(report.dump(), QString::fromLatin1(QTest::currentDataTag()));
    if (qEnvironmentVariableIsSet("OSTOJA_PRINT_OUT")) // to look at it
        QVERIFY(WriteReportPdf(report, qEnvironmentVariable("OSTOJA_PRINT_OUT") + QLatin1Char('/') +
                                           QString::fromLatin1(QTest::currentDataTag()) +
                                           QStringLiteral(".pdf")));
    // The last line must be the footer of the last page, with both counts equal.
    QCOMPARE(report.dump().last(), QStringLiteral("%1|page-footer|Strona %1 z %1").arg(report.pageCount()));
}

void TestWaterPrintouts::pdfText_data() {
    QTest::addColumn<MakePrintout>("make");
    QTest::addColumn<QStringList>("expected");
    // Each row gives a factory and snippets that must appear in the PDF text.
    QTest::newRow("surface_water") << ForIntake<TprtPoborWodyPow>(4003)
                                   << QStringList{"TABELA B",
                                                  "POBÓR WODY POWIERZCHNIOWEJ ŚRÓDLĄDOWEJ",
                                                  "(RZGW)",
                                                  "Jednostkowa",
                                                  "0,0312",
                                                  "93,60",
                                                  "Wysokość opłaty ogółem [zł]",
                                                  "Strona 1 z 1"};
    QTest::newRow("sewage_table_a") << TableA(7001)
                                    << QStringList{"TABELA A", "Wprowadzane", "Wskaźniki",   "12500,75",
                                                   "40,00",    "43,00",       "Strona 1 z 1"};
}

void TestWaterPrintouts::pdfText() {
    REQUIRE_POPPLER();
    QFETCH(MakePrintout, make);
    QFETCH(QStringList, expected);
    std::unique_ptr<TbcPrint> printout = make(cn());
    PreparedReport report;
    QVERIFY(printout->Prepare(&report));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
    QVERIFY(WriteReportPdf(report, path));
    if (qEnvironmentVariableIsSet("OSTOJA_PRINT_OUT")) // to look at it
        QFile::copy(path, qEnvironmentVariable("OSTOJA_PRINT_OUT") + QLatin1Char('/') +
                              QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
    // Without -layout, pdftotext writes the text to standard output in reading order.
    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n") + text));
}

void TestWaterPrintouts::ratesOfTheStatementsRateYear_data() {
    QTest::addColumn<MakePrintout>("make");
    QTest::addColumn<QStringList>("rates");
    // The same printout on two statements with different rate years must show each year's own
    // rates.
    QTest::newRow("table B 2012") << ForStatement<TprtScTabelaB>(5001) << QStringList{"0,62", "1,25", "3,88"};
    QTest::newRow("table B 2011") << ForStatement<TprtScTabelaB>(5002) << QStringList{"0,6", "1,22", "3,78"};
    QTest::newRow("table D 2012") << ForStatement<TprtScTabelaD>(5001) << QStringList{"0,013", "0,046"};
    QTest::newRow("table D 2011") << ForStatement<TprtScTabelaD>(5002) << QStringList{"0,0127", "0,045"};
}

void TestWaterPrintouts::ratesOfTheStatementsRateYear() {
    QFETCH(MakePrintout, make);
    QFETCH(QStringList, rates);
    // The band or area columns of each receiver's row, one after the other.
    QStringList details;
    // Only detail lines are kept, with page and band cut off.
    for (const QString& line : lines(make).filter(QStringLiteral("|detail|")))
        details << line.section(QLatin1Char('|'), 2);
    const QString row = details.join(QLatin1Char(';'));
    // Joining with ';' and wrapping the expected run in ';' makes the rates match whole cells in
    // order. ";0,62;1,25;3,88;" must appear as written, and "0,6" cannot match inside "0,62".
    QVERIFY2(row.contains(QLatin1Char(';') + rates.join(QLatin1Char(';')) + QLatin1Char(';')),
             qPrintable(row));
}

void TestWaterPrintouts::communeSumsKeepCommunesApart_data() {
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("rows");
    // Receivers 6001 and 6002 share the urban commune; 6003 is in the rural one of the same name.
    QTest::newRow("A") << 0 << QStringList{"Łowicz (gm. m.)|43,00", "Wysokość opłaty ogółem [zł]|43,00"};
    // B adds up as 74,71 + 77,60 = 152,31, and D as 92,00 + 1 300,00 = 1 392,00. A and C have rows
    // only in the urban commune.
    QTest::newRow("B") << 1
                       << QStringList{"Łowicz (gm. m.)|74,71", "Łowicz (gm. w.)|77,60",
                                      "Wysokość opłaty ogółem [zł]|152,31"};
    QTest::newRow("C") << 2
                       << QStringList{"Łowicz (gm. m.)|1 041,07", "Wysokość opłaty ogółem [zł]|1 041,07"};
    QTest::newRow("D") << 3
                       << QStringList{"Łowicz (gm. m.)|92,00", "Łowicz (gm. w.)|1 300,00",
                                      "Wysokość opłaty ogółem [zł]|1 392,00"};
}

void TestWaterPrintouts::communeSumsKeepCommunesApart() {
    QFETCH(int, table);
    QFETCH(QStringList, rows);
    // The table column indexes this array, A to D.
    const SewagePrintout which[] = {SewagePrintout::TabelaAGm, SewagePrintout::TabelaBGm,
                                    SewagePrintout::TabelaCGm, SewagePrintout::TabelaDGm};
    std::unique_ptr<TbcPrint> printout = MakeSewageCommuneSums(cn(), which[table], 5001);
    QStringList got;
    QString previous;
    // A commune or total label is held until the next detail or summary text that is not a label,
    // and the two are joined as "label|value". For example, "Łowicz (gm. m.)" then "74,71" gives
    // "Łowicz (gm. m.)|74,71". Texts before any label are skipped.
    for (const QString& line : Lines(*printout)) {
        const QString text = line.section(QLatin1Char('|'), 2);
        if (line.contains(QStringLiteral("|detail|")) || line.contains(QStringLiteral("|summary|"))) {
            if (text.contains(QStringLiteral("Łowicz")) || text.startsWith(QStringLiteral("Wysokość")))
                previous = text;
            else if (!previous.isEmpty()) {
                got << previous + QLatin1Char('|') + text;
                previous.clear();
            }
        }
    }
    QCOMPARE(got, rows);
    // The same printout is prepared a second time for the golden text, named scieki_gminy_ plus
    // the tag.
    COMPARE_GOLDEN(Lines(*printout),
                   QStringLiteral("scieki_gminy_") + QString::fromLatin1(QTest::currentDataTag()));
}

void TestWaterPrintouts::noRowsNoReport_data() {
    QTest::addColumn<MakePrintout>("make");
    // Keys without rows: intake 4999, statement 5999 and kta 7999. Receiver 6002 exists but has no
    // rain rows, and statement 5002 has no sums.
    QTest::newRow("intake") << ForIntake<TprtPoborWodyPodZ>(4999);
    QTest::newRow("annex 4") << Annex4(5999);
    QTest::newRow("table head") << ForStatement<TprtScTabelaCNag>(5999);
    QTest::newRow("table A") << TableA(7999);
    QTest::newRow("table B") << ForStatement<TprtScTabelaB>(5999);
    QTest::newRow("table C without rain rows") << TableC(6002);
    QTest::newRow("table D") << ForStatement<TprtScTabelaD>(5999);
    QTest::newRow("sums by commune") << MakePrintout(
        [](Connection& cn) { return MakeSewageCommuneSums(cn, SewagePrintout::TabelaAGm, 5002); });
}

void TestWaterPrintouts::noRowsNoReport() {
    QFETCH(MakePrintout, make);
    std::unique_ptr<TbcPrint> printout = make(cn());
    PreparedReport report;
    // Prepare must return false and leave the report without pages.
    QVERIFY(!printout->Prepare(&report));
    QCOMPARE(report.pageCount(), 0);
}

void TestWaterPrintouts::sewageEntriesSaveFirstAndNeedTheirRows() {
    ScopedScriptedMessages messages;
    TdmfZest dm(cn());
    dm.qryZest()->open();
    QVERIFY(dm.qryZest()->locate(QStringLiteral("z_id"), 5001));
    SewageDischarge& sewage = dm.content<SewageDischarge>();
    Query& receivers = *sewage.qryOdbSc();
    for (Query* q : {sewage.qryOdbSc(), sewage.qryKdTA(), sewage.qryOplZaWskTA(), sewage.qryOplOR()})
        q->open();
    // The receiver without codes or rain rows: no Table A, no Table C; the others open.
    QVERIFY(receivers.locate(QStringLiteral("osc_id"), 6002));
    QVERIFY(!MakeSewagePrintout(sewage, SewagePrintout::TabelaA));
    QVERIFY(!MakeSewagePrintout(sewage, SewagePrintout::TabelaC));
    // Annex 4 and the Table D commune sums still open on receiver 6002.
    QVERIFY(MakeSewagePrintout(sewage, SewagePrintout::Zal4Nag));
    QVERIFY(MakeSewagePrintout(sewage, SewagePrintout::TabelaDGm));
    // A cooling-water quantity being typed is saved and printed.
    QVERIFY(receivers.locate(QStringLiteral("osc_id"), 6003));
    // The quantity is changed without posting.
    receivers.edit();
    receivers.fieldByName(QStringLiteral("osc_chl_ilosc")).setValue(20);
    // Building Table B must post the edit and store the recalculated cooling-water fee before
    // printing; 20 gives 155.2.
    std::unique_ptr<TbcPrint> tableB = MakeSewagePrintout(sewage, SewagePrintout::TabelaB);
    QVERIFY(tableB);
    QVERIFY(!receivers.isEditing());
    QCOMPARE(cn().selectValue(QStringLiteral("SELECT osc_chl_oplata FROM odbiorniki_sc WHERE osc_id = 6003"))
                 .toDouble(),
             155.2);
    QVERIFY(Lines(*tableB).contains(QStringLiteral("1|detail|155,20")));
    // Table A of the current code, Table C of the current rain row's receiver.
    QVERIFY(receivers.locate(QStringLiteral("osc_id"), 6001));
    QVERIFY(
        Lines(*MakeSewagePrintout(sewage, SewagePrintout::TabelaA)).contains(QStringLiteral("1|detail|a")));
    QVERIFY(Lines(*MakeSewagePrintout(sewage, SewagePrintout::TabelaC))
                .contains(QStringLiteral("1|title|Odbiornik ścieków: Bzura km 40,5, Bzura")));
    // No message came up during any of the entries.
    QCOMPARE(messages.log(), QStringList());
}

void TestWaterPrintouts::intakeEntryPrintsTheCurrentIntake() {
    TdmfZest dm(cn());
    dm.qryZest()->open();
    QVERIFY(dm.qryZest()->locate(QStringLiteral("z_id"), 5001));
    WaterWithdrawal& water = dm.content<WaterWithdrawal>();
    // The intake type picks which intakes qryUjW lists, so it is reopened after each change. The
    // printout built follows the type, as the captions show.
    water.setTypUjecia(kTuwPowierzchniowa);
    water.qryUjW()->open();
    water.qryOplUwPow()->open();
    std::unique_ptr<TprtPoborWody> printout = MakeIntakePrintout(water);
    QVERIFY(printout);
    QCOMPARE(printout->caption(), QStringLiteral("Pobór wody powierzchniowej"));
    QVERIFY(Lines(*printout).contains(QStringLiteral("1|detail|Ujęcie rzeczne Bzura")));
    water.setTypUjecia(kTuwPodziemna);
    water.qryUjW()->open();
    // Intake 4002 is a ground intake without a permit.
    QVERIFY(water.qryUjW()->locate(QStringLiteral("uw_id"), 4002));
    printout = MakeIntakePrintout(water);
    QCOMPARE(printout->caption(), QStringLiteral("Pobór wody podziemnej"));
    QVERIFY(
        Lines(*printout).contains(QStringLiteral("1|detail|pozwolenie niewymagane: pobór do 5 m3 na dobę")));
    // No intake, no printout.
    QVERIFY(dm.qryZest()->locate(QStringLiteral("z_id"), 5002));
    // Statement 5002 has no intake, so no printout is built.
    QVERIFY(!MakeIntakePrintout(water));
}

void TestWaterPrintouts::statementPrintoutsListed() {
    RegisterAllStatementPrintouts();
    QStringList names;
    // Only the names of printouts that prepare a report are kept.
    for (StatementPrintout& p : CollectStatementPrintouts(cn(), StatementPrintoutRequest{5001, 0})) {
        PreparedReport report;
        if (p.print->Prepare(&report))
            names << p.fileName;
    }
    // Each expected name must be among them, and other names may be there too.
    for (const char* name :
         {"Pobór wody podziemnej - Studnia S-1, ul. Wodna 5",
          "Pobór wody podziemnej - Studnia S-2, ul. Polna 1",
          "Pobór wody powierzchniowej - Ujęcie rzeczne Bzura, Bzura km 41,2",
          "Ścieki - Załącznik nr 4 - Nagłówek", "Ścieki - Tabela A - Nagłówek",
          "Ścieki - Tabela A - Bzura km 40,5, Bzura, kod a",
          "Ścieki - Tabela A - Suma opłat za wprowadzanie ścieków w poszczególnych gminach",
          "Ścieki - Tabela B - Nagłówek", "Ścieki - Tabela B",
          "Ścieki - Tabela B - Suma opłat w poszczególnych gminach", "Ścieki - Tabela C - Nagłówek",
          "Ścieki - Tabela C - Bzura km 40,5, Bzura",
          "Ścieki - Tabela C - Suma opłat w poszczególnych gminach", "Ścieki - Tabela D - Nagłówek",
          "Ścieki - Tabela D", "Ścieki - Tabela D - Suma opłat w poszczególnych gminach"})
        QVERIFY2(names.contains(QString::fromUtf8(name)),
                 qPrintable(QString::fromUtf8(name) + QStringLiteral("\n") + names.join(QLatin1Char('\n'))));
    // In the order a return is filed: the sewage annex's head before its tables.
    QVERIFY(names.indexOf(QStringLiteral("Ścieki - Załącznik nr 4 - Nagłówek")) <
            names.indexOf(QStringLiteral("Ścieki - Tabela D")));
    // A voivodeship without places of the statement lists none of them.
    const int other = db_->scalar(
        QStringLiteral("SELECT MIN(woj_id) FROM wojewodztwa WHERE woj_id <> %1").arg(fixture_.wojId));
    // The voivodeship with the smallest id other than the fixture's; none of its names may belong
    // to the sewage or water families.
    for (StatementPrintout& p : CollectStatementPrintouts(cn(), StatementPrintoutRequest{5001, other}))
        QVERIFY2(!p.fileName.startsWith(QStringLiteral("Ścieki")) &&
                     !p.fileName.startsWith(QStringLiteral("Pobór")),
                 qPrintable(p.fileName));
}

QTEST_MAIN(TestWaterPrintouts)
#include "tst_WaterPrintouts.moc"
