// The printouts of the waste annex over one statement: annex 5, Table A of each site and the sums by
// commune as golden text, Table A as PDF text, the approval and the permit each described by its
// own status, a long table continuing with its head on the next page, the print entries saving
// pending edits first, and the registry listing the waste printouts of the statement.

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
#include "waste/PrtOdpady.h"
#include "waste/TdmfZestOdpady.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test gets a new database, created at schema version 7 and filled by the fixture in init,
// then dropped in cleanup. This keeps rows one test inserts or edits from reaching another.
class TestWastePrintouts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void golden_data();
    void golden();
    void tableAAsPdf();
    void actsDescribedByTheirOwnStatus();
    void longTableRepeatsItsHead();
    void noRowsNoReport();
    void entriesSaveFirstAndNeedASite();
    void statementPrintoutsListed();

private:
    Connection& cn() { return db_->connection(); }
    std::unique_ptr<TbcPrint> make(const QString& which);
    // An empty list stands for a printout that had no rows, since Prepare returned false.
    static QStringList Lines(TbcPrint& printout) {
        PreparedReport report;
        if (!printout.Prepare(&report))
            return {};
        return report.dump();
    }

    std::unique_ptr<TestDatabase> db_;
    WaterWasteFixture fixture_;
};

void TestWastePrintouts::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    fixture_.fill(*db_);
}

void TestWastePrintouts::cleanup() {
    db_.reset();
}

// "zal5", "gminy" or "site:<skod_id>".
std::unique_ptr<TbcPrint> TestWastePrintouts::make(const QString& which) {
    if (which == QLatin1String("zal5")) {
        auto p = std::make_unique<TprtZal5Nag>(cn());
        p->SetZestawienie(5001);
        // The entity, year and half-year as the statement names them.
        SetStatementHead(*p, cn(), 5001);
        return p;
    }
    if (which == QLatin1String("gminy"))
        return MakeWasteCommuneSums(cn(), 5001);
    // Anything else is read as "site:<skod_id>". The text after the first ':' gives the site, so
    // "site:8003" gives 8003, and a text with no number there gives 0.
    auto p = std::make_unique<TprtOdpdTabelaA>(cn());
    p->SetSkladowisko(which.section(QLatin1Char(':'), 1).toInt());
    return p;
}

void TestWastePrintouts::golden_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::newRow("odpady_zalacznik_5") << "zal5"
                                        << "Załącznik nr 5 - Nagłówek";
    // Approval missing, permit there; waste stored both ways; nothing removed.
    QTest::newRow("odpady_tabela_a_8001") << "site:8001"
                                          << "Tabela A";
    // Both acts there; waste removed.
    QTest::newRow("odpady_tabela_a_8002") << "site:8002"
                                          << "Tabela A";
    // Neither act required.
    QTest::newRow("odpady_tabela_a_8003") << "site:8003"
                                          << "Tabela A";
    // Two sites in the urban commune give one line; the rural commune of the same name its own.
    QTest::newRow("odpady_gminy") << "gminy"
                                  << "Tabela A - Suma opłat za składowanie odpadów w poszczególnych gminach ";
}

void TestWastePrintouts::golden() {
    QFETCH(QString, which);
    QFETCH(QString, caption);
    std::unique_ptr<TbcPrint> printout = make(which);
    PreparedReport report;
    QVERIFY(printout->Prepare(&report));
    QCOMPARE(report.caption, caption);
    // The data tag names the golden text, so the tags must match the golden files.
    COMPARE_GOLDEN(report.dump(), QString::fromLatin1(QTest::currentDataTag()));
    if (qEnvironmentVariableIsSet("OSTOJA_PRINT_OUT")) // to look at it
        QVERIFY(WriteReportPdf(report, qEnvironmentVariable("OSTOJA_PRINT_OUT") + QLatin1Char('/') +
                                           QString::fromLatin1(QTest::currentDataTag()) +
                                           QStringLiteral(".pdf")));
    // The last line must be the footer of the last page, with both counts equal.
    QCOMPARE(report.dump().last(), QStringLiteral("%1|page-footer|Strona %1 z %1").arg(report.pageCount()));
}

void TestWastePrintouts::tableAAsPdf() {
    REQUIRE_POPPLER();
    std::unique_ptr<TbcPrint> printout = make(QStringLiteral("site:8001"));
    PreparedReport report;
    QVERIFY(printout->Prepare(&report));
    // Table A of a site is laid out landscape.
    QCOMPARE(report.orientation, QPageLayout::Landscape);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tabela A.pdf"));
    QVERIFY(WriteReportPdf(report, path));
    // Without -layout, pdftotext writes the text to standard output in reading order.
    const QString text = PopplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("TABELA A"), QStringLiteral("SKŁADOWANIE ODPADÓW"),
          QStringLiteral("Miejsce korzystania ze środowiska: ul. Składowa 1"),
          QStringLiteral("Odpady składowane selektywnie"), QStringLiteral("Odpady składowane nieselektywnie"),
          QStringLiteral("Odpady wydobyte"), QStringLiteral("Kod odpadów"), QStringLiteral("1 250,125"),
          QStringLiteral("33 751,25"), QStringLiteral("33 934,11"), QStringLiteral("brak pozwolenia"),
          QStringLiteral("Strona 1 z 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
}

void TestWastePrintouts::actsDescribedByTheirOwnStatus() {
    // 8001: the approval's status is "none" though a decision is bound; the permit is there.
    const QStringList lines = Lines(*make(QStringLiteral("site:8001")));
    // at > 0 means the missing-approval text was found and is not the first line. The two lines
    // after it describe the permit.
    const int at = int(lines.indexOf(QStringLiteral("1|detail|brak pozwolenia")));
    QVERIFY(at > 0);
    QCOMPARE(lines.value(at + 1),
             QStringLiteral("1|detail|Numer: OŚ.7660-4/10; Data wydania: 10.02.2010; Organ "
                            "wydający: Starosta Łowicki;"));
    QCOMPARE(lines.value(at + 2), QStringLiteral("1|detail|od 01.03.2010 do 28.02.2020"));
    // 8003: neither is required.
    QCOMPARE(
        Lines(*make(QStringLiteral("site:8003"))).count(QStringLiteral("1|detail|pozwolenie niewymagane")),
        2);
}

void TestWastePrintouts::longTableRepeatsItsHead() {
    // Adds sixty fee rows at site 8003, ids 100 to 159, each of mass 1 and fee 1.25. Each points
    // to a successive so_tabela_l row, counting up from the smallest of rate year 1002.
    for (int i = 0; i < 60; ++i)
        cn().execute(
            QStringLiteral("INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, "
                           "odpd_masa, odpd_oplata) SELECT %1, 8003, 101, MIN(sotl_id) + %2, 1, 1.25 FROM "
                           "so_tabela_l WHERE sotl_rok_id = 1002")
                .arg(100 + i)
                .arg(i));
    PreparedReport report;
    QVERIFY(make(QStringLiteral("site:8003"))->Prepare(&report));
    // Sixty rows must not fit on one page.
    QVERIFY(report.pageCount() >= 2);
    for (int p = 1; p <= report.pageCount(); ++p) {
        // Lines of page p start with "p|", and each page must hold the heading "Kod odpadów" in
        // its detail band.
        const QStringList page = report.dump().filter(QRegularExpression(QStringLiteral("^%1\\|").arg(p)));
        QVERIFY2(page.contains(QStringLiteral("%1|detail|Kod odpadów").arg(p)),
                 qPrintable(QString::number(p)));
    }
    // The rows keep their numbers across the pages; the sum is of all of them.
    QCOMPARE(report.dump().filter(QRegularExpression(QStringLiteral("\\|detail\\|60$"))).size(), 1);
    // Row number 60 above appears once, so numbering runs on across pages. The sum is 60 × 1.25 =
    // 75,00, so the rows of every page are counted.
    QCOMPARE(report.dump().filter(QRegularExpression(QStringLiteral("\\|detail\\|75,00$"))).size(), 1);
}

void TestWastePrintouts::noRowsNoReport() {
    // The lambda runs at once to give a TbcPrint pointer, since every element of the braced list
    // must have the same type. Statement 5002 has no waste rows, and site 8999 has none either.
    for (const auto& printout : {[this] {
                                     auto p = std::make_unique<TprtZal5Nag>(cn());
                                     p->SetZestawienie(5002);
                                     return std::unique_ptr<TbcPrint>(std::move(p));
                                 }(),
                                 MakeWasteCommuneSums(cn(), 5002), make(QStringLiteral("site:8999"))}) {
        PreparedReport report;
        QVERIFY(!printout->Prepare(&report));
    }
}

void TestWastePrintouts::entriesSaveFirstAndNeedASite() {
    // Records any messages shown while it lives; the empty log at the end shows none came up.
    ScopedScriptedMessages messages;
    TdmfZest dm(cn());
    dm.qryZest()->open();
    QVERIFY(dm.qryZest()->locate(QStringLiteral("z_id"), 5001));
    // The site and waste queries must be open and on site 8003 before a printout entry can read
    // the current rows.
    TdmfZestOdpady& waste = dm.content<TdmfZestOdpady>();
    for (Query* q : {waste.qrySklOdpd(), waste.qryOdpd(), waste.qryOdpdNs(), waste.qryOdpdW()})
        q->open();
    QVERIFY(waste.qrySklOdpd()->locate(QStringLiteral("skod_id"), 8003));
    // A mass being typed is saved, its fee and the site's fee follow, and Table A prints them.
    Query& stored = *waste.qryOdpd();
    QVERIFY(!stored.isEmpty());
    stored.edit();
    // The mass is changed without posting.
    stored.fieldByName(QStringLiteral("odpd_masa")).setValue(4);
    // Building the printout must post the pending edit, so the row's fee and the site's fee are
    // recalculated before the report reads them.
    std::unique_ptr<TbcPrint> table = MakeWastePrintout(waste, WastePrintout::TabelaA);
    QVERIFY(table);
    QVERIFY(!stored.isEditing());
    const QStringList lines = Lines(*table);
    // 4,000 is the new mass, and 46,44 is the fee that follows from it.
    QVERIFY2(lines.contains(QStringLiteral("1|detail|4,000")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("1|detail|46,44")));
    QVERIFY(MakeWastePrintout(waste, WastePrintout::Zal5Nag));
    QVERIFY(MakeWastePrintout(waste, WastePrintout::TabelaAGm));
    QCOMPARE(messages.log(), QStringList());
    // No site, no printout.
    QVERIFY(dm.qryZest()->locate(QStringLiteral("z_id"), 5002));
    // Statement 5002 has no sites, so none of the three printouts is built.
    for (WastePrintout which : {WastePrintout::Zal5Nag, WastePrintout::TabelaA, WastePrintout::TabelaAGm})
        QVERIFY(!MakeWastePrintout(waste, which));
}

void TestWastePrintouts::statementPrintoutsListed() {
    RegisterAllStatementPrintouts();
    QStringList names;
    // Only the waste printouts are kept, in the order the registry lists them.
    for (StatementPrintout& p :
         CollectStatementPrintouts(cn(), StatementPrintoutRequest{5001, fixture_.wojId}))
        if (p.fileName.startsWith(QStringLiteral("Odpady")))
            names << p.fileName;
    // The same address appears twice because two sites share it, so the names need not be unique.
    QCOMPARE(names,
             QStringList({"Odpady - Załącznik nr 5 - Nagłówek", "Odpady - Tabela A - Bocheń 14",
                          "Odpady - Tabela A - ul. Składowa 1", "Odpady - Tabela A - ul. Składowa 1",
                          "Odpady - Tabela A - Suma opłat za składowanie odpadów w poszczególnych gminach"}));
}

QTEST_MAIN(TestWastePrintouts)
#include "tst_WastePrintouts.moc"
