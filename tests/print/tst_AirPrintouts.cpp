// The printouts of the air annex as golden text, from a statement filled the way the windows fill
// it: the Table A header with its permit texts whole, the fuels, the substances of a source in code
// order, the sums by commune kept apart by commune and in Polish order, Tables B, C (grouped by
// fuel, rates as copied into the fee rows) and D (the whole statement, each engine type named once).
// One PDF per family as text, and the registry of a statement's printouts.

#include "air/PrtAir.h"
#include "app/AllPrintouts.h"
#include "platform/Decimal.h"
#include "platform/data/NumberFormat.h"
#include "platform/report/GoldenText.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportRenderer.h"
#include "print/AirPrintFixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The keys a printout is opened with.
struct Keys {
    // Each field is the key one printout family is opened with: the statement for the header, the
    // commune sums and Table D, then an installation, a source, and the places of Tables B and C.
    // prepare fills all five from the fixture, while noRowsNoReport fills them with keys that have
    // no rows.
    int zId = 0, ildId = 0, zwsId = 0, ltbId = 0, ltcId = 0;
};

// One printout family under test. golden names the golden text, the data row of golden and the
// lookup key of caseIndex. caption and orientation are what the prepared report must carry, and
// make builds the printout with only the one key of Keys it reads.
struct Case {
    const char* golden;
    const char* caption;
    QPageLayout::Orientation orientation;
    std::function<std::unique_ptr<TbcPrint>(Connection&, const Keys&)> make;
};

// Builds T on the connection and lets set apply its key, then hands it back as the TbcPrint base
// so every case's make has the same signature.
template <class T, class Set> std::unique_ptr<TbcPrint> Make(Connection& cn, Set set) {
    auto p = std::make_unique<T>(cn);
    set(*p);
    return p;
}

// Built once on first use. An entry's position is the index that golden_data, prepare and
// caseIndex pass around, and every loop over Cases (golden, headingsWhole, noRowsNoReport) takes a
// new entry in without further change.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"air_tabela_a_naglowek", "Tabela A - Nagłówek", QPageLayout::Landscape,
         [](Connection& cn, const Keys& k) {
             // The header is opened by the statement key, as are the commune sums and Table D
             // below; the fuels take an installation, the source table a source, and Tables B and
             // C their places.
             return Make<TprtGpTabelaANag>(cn, [&](auto& p) { p.SetZest(k.zId); });
         }},
        {"air_tabela_a_gminy",
         "Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych gminach ",
         QPageLayout::Portrait,
         [](Connection& cn, const Keys& k) {
             return Make<TprtGpTabelaAGm>(cn, [&](auto& p) { p.SetZest(k.zId); });
         }},
        {"air_tabela_a_paliwa", "Tabela A - Charakterystyka paliw", QPageLayout::Portrait,
         [](Connection& cn, const Keys& k) {
             // The fuels are per installation; prepare passes the fixture's ildKotlownia here.
             return Make<TprtGpTabelaAChrPlw>(cn, [&](auto& p) { p.SetInstalacja(k.ildId); });
         }},
        {"air_tabela_a_zrodlo", "Tabela A - Opłaty dla źródła powst. substancji", QPageLayout::Landscape,
         [](Connection& cn, const Keys& k) {
             return Make<TprtGpTabelaAOplDlaZr>(cn, [&](auto& p) { p.SetZrodlo(k.zwsId); });
         }},
        {"air_tabela_b", "Wydruk Tabeli B", QPageLayout::Portrait,
         [](Connection& cn, const Keys& k) {
             return Make<TprtTabelaB>(cn, [&](auto& p) { p.SetLokalizacja(k.ltbId); });
         }},
        {"air_tabela_c", "Wydruk Tabeli C", QPageLayout::Portrait,
         [](Connection& cn, const Keys& k) {
             return Make<TprtTabelaC>(cn, [&](auto& p) { p.SetLokalizacja(k.ltcId); });
         }},
        {"air_tabela_d", "Wydruk Tabeli D", QPageLayout::Portrait,
         [](Connection& cn, const Keys& k) {
             return Make<TprtTabelaD>(cn, [&](auto& p) { p.SetZest(k.zId); });
         }},
    };
    return cases;
}

// The detail texts of the report, page by page.
QStringList Details(const PreparedReport& report) {
    // Dump lines carry page, band and text separated by '|', as in "1|detail|brak pozwolenia".
    // Field 1 picks the band, and section(2) keeps everything after the second '|', so a text that
    // itself holds '|' stays whole. Page numbers are dropped, so the texts of all pages come back
    // in dump order.
    QStringList texts;
    for (const QString& line : report.dump())
        if (line.section(QLatin1Char('|'), 1, 1) == QLatin1String("detail"))
            texts << line.section(QLatin1Char('|'), 2);
    return texts;
}

} // namespace

// The fixture is set up and filled once for the whole class, so every test reads the same
// statement; the one test that adds a row deletes it again right after use.
class TestAirPrintouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        f_.setUp();
        f_.fill();
    }
    void cleanupTestCase() { f_.tearDown(); }

    void golden_data();
    void golden();
    void headingsWhole();
    void permitTextsPrintedWhole();
    void sumsByCommuneKeepCommunesApart();
    void substancesInCodeOrder();
    void ratesAsCopiedIntoTheFeeRows();
    void tableDWholeStatementEngineNamedOnce();
    void pdfText_data();
    void pdfText();
    void noRowsNoReport();
    void statementPrintoutsRegistered();

private:
    // Opens the case at index with the fixture's keys: the statement, ildKotlownia, zwsK1 and the
    // places of Tables B and C. A printout without rows only warns and returns the empty report,
    // so the caller's own checks are the ones that fail.
    PreparedReport prepare(int index) {
        const Keys keys{f_.zId, f_.ildKotlownia, f_.zwsK1, f_.ltbId, f_.ltcId};
        std::unique_ptr<TbcPrint> p = Cases().at(size_t(index)).make(f_.cn(), keys);
        PreparedReport report;
        if (!p->Prepare(&report))
            qWarning("no rows");
        return report;
    }
    // Linear search by golden name; an unknown name gives -1, which makes Cases().at in prepare
    // throw std::out_of_range.
    int caseIndex(const char* golden) const {
        for (size_t i = 0; i < Cases().size(); ++i)
            if (qstrcmp(Cases()[i].golden, golden) == 0)
                return int(i);
        return -1;
    }
    AirPrintFixture f_;
};

void TestAirPrintouts::golden_data() {
    QTest::addColumn<int>("index");
    // Each row is tagged with its golden name and carries only the index into Cases.
    for (size_t i = 0; i < Cases().size(); ++i)
        QTest::newRow(Cases()[i].golden) << int(i);
}

void TestAirPrintouts::golden() {
    QFETCH(int, index);
    const Case& c = Cases().at(size_t(index));
    const PreparedReport report = prepare(index);
    QVERIFY(report.pageCount() > 0);
    QCOMPARE(report.caption, QString::fromUtf8(c.caption));
    QCOMPARE(report.orientation, c.orientation);
    // The golden text is the whole dump, page, band and text of every cell, so any change in
    // wording, band or page break shows up here.
    COMPARE_GOLDEN(report.dump(), QString::fromLatin1(c.golden));
    if (qEnvironmentVariableIsSet("OSTOJA_PRINT_OUT")) // to look at it
        WriteReportPdf(report, qEnvironmentVariable("OSTOJA_PRINT_OUT") + QLatin1Char('/') +
                                   QString::fromLatin1(c.golden) + QStringLiteral(".pdf"));
    // The last dump line must be the footer of the last page with both counts equal. For example,
    // a two-page report ends in "2|page-footer|Strona 2 z 2", so the footer carries the final page
    // total.
    QCOMPARE(report.dump().last(), QStringLiteral("%1|page-footer|Strona %1 z %1").arg(report.pageCount()));
}

void TestAirPrintouts::headingsWhole() {
    // Every column heading inside its frame: no word wider than the column, no line below it.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (size_t i = 0; i < Cases().size(); ++i) {
        const PreparedReport report = prepare(int(i));
        for (const PreparedPage& page : report.pages)
            for (const PreparedCell& c : page.cells) {
                // Only cells of the column-header band are checked.
                if (c.band != BandKind::ColumnHeader)
                    continue;
                const QString what = QStringLiteral("%1: %2").arg(QLatin1String(Cases()[i].golden), c.text);
                // The usable width is the cell width less the padding on both sides; for example,
                // a 30-wide cell with padding 1 leaves 28.
                const double room = c.rect.width() - 2 * ReportCellPadding;
                for (const QString& word : c.text.split(blanks, Qt::SkipEmptyParts))
                    QVERIFY2(MeasureTextWidth(report.fontFamily, c.font, word) <= room, qPrintable(what));
                // The whole heading laid out in that room, plus top and bottom padding, must fit
                // the cell's height, with 0.01 allowed for floating-point rounding.
                QVERIFY2(MeasureTextHeight(report.fontFamily, c.font, room, c.text, true) +
                                 2 * ReportCellPadding <=
                             c.rect.height() + 0.01,
                         qPrintable(what));
            }
    }
}

// The header of Table A must print each permit text as one whole cell, however long.
void TestAirPrintouts::permitTextsPrintedWhole() {
    const PreparedReport report = prepare(caseIndex("air_tabela_a_naglowek"));
    const QString description = QStringLiteral(
        "Numer: OŚ.6224.17.2011.ZB/ZM-2012/popr.; Data wydania: 15.03.2011; Organ wydający: Marszałek "
        "Województwa Łódzkiego, Departament Rolnictwa i Ochrony Środowiska, Wydział Pozwoleń Zintegrowanych "
        "i "
        "Emisji Gazów;");
    // Keeps the test text over 200 characters, so the check below covers a long text.
    QVERIFY(description.size() > 200);
    const QStringList details = Details(report);
    // contains on a QStringList needs an exact, whole element, so a shortened or split text fails.
    QVERIFY(details.contains(description));
    QVERIFY(details.contains(QStringLiteral("od 01.04.2011 do 31.03.2021")));
    // The other act statuses print too: one act not required, one missing.
    QVERIFY(details.contains(QStringLiteral("pozwolenie niewymagane")));
    QVERIFY(details.contains(QStringLiteral("brak pozwolenia")));
    // The row grows with the text, its other cells with it.
    for (const PreparedCell& cell : report.pages[0].cells)
        if (cell.text == description) {
            // The long text must have made its row taller than 12 units.
            QVERIFY(cell.rect.height() > 12);
            // Every detail cell starting at the same top is in the same row and must end at the
            // same bottom, so its neighbours are stretched along with the text.
            for (const PreparedCell& other : report.pages[0].cells)
                if (other.band == BandKind::Detail && qFuzzyCompare(other.rect.top(), cell.rect.top()))
                    QCOMPARE(other.rect.bottom(), cell.rect.bottom());
        }
}

void TestAirPrintouts::sumsByCommuneKeepCommunesApart() {
    const PreparedReport report = prepare(caseIndex("air_tabela_a_gminy"));
    const QStringList details = Details(report);
    // Lp., commune, sum: Łowicz urban and rural apart, the urban one with both its installations,
    // the Polish order (Ł before Z before Ż).
    QStringList communes;
    // Details come in triples (Lp., commune, sum) from index 0, so communes sit at 1, 4, 7, 10 and
    // sums at 2, 5, 8, 11. Four communes give twelve details, and any other detail cell would
    // shift them.
    for (int i = 1; i < details.size(); i += 3)
        communes << details.at(i);
    QCOMPARE(communes, (QStringList{QStringLiteral("Łowicz (gm. m.)"), QStringLiteral("Łowicz (gm. w.)"),
                                    QStringLiteral("Zgierz (gm. m.)"), QStringLiteral("Żyrardów (gm. m.)")}));
    Decimal total;
    for (int i = 2; i < details.size(); i += 3) {
        double v = 0;
        QVERIFY(ParseNumber(details.at(i), &v));
        // Each printed sum is parsed back from its displayed format and added as a Decimal.
        total = total + Decimal::fromVariant(v);
    }
    const Decimal stored = Decimal::fromVariant(
        f_.value(QStringLiteral("SELECT SUM(ild_kwota) FROM instalacje_dzialalnosci WHERE ild_z_id = %1")
                     .arg(f_.zId)));
    // The printed sums must add up to the fee total of all installations of the statement,
    // compared as text.
    QCOMPARE(total.toString(), stored.toString());
    // The summary band on page 1 shows that same total in the printout's number format.
    QVERIFY(
        report.dump().contains(QStringLiteral("1|summary|") + FormatNumber(stored, QStringLiteral("0.00,"))));
    const Decimal lowiczM = Decimal::fromVariant(
        f_.value(QStringLiteral("SELECT SUM(ild_kwota) FROM instalacje_dzialalnosci WHERE ild_gm_id = %1")
                     .arg(f_.gmLowiczM)));
    // The first sum belongs to the first commune, Łowicz urban. It must equal the sum over every
    // installation of that commune, which shows both its installations are counted under it.
    QCOMPARE(details.at(2), FormatNumber(lowiczM, QStringLiteral("0.00,")));
}

void TestAirPrintouts::substancesInCodeOrder() {
    const QStringList details = Details(prepare(caseIndex("air_tabela_a_zrodlo")));
    // Substances end with their code in brackets, and indexOf gives -1 when one is absent. Code 3
    // must come before code 12, which a text order would reverse, since "12" sorts before "3".
    const int three = int(details.indexOf(QRegularExpression(QStringLiteral(".* \\[3\\]$"))));
    const int twelve = int(details.indexOf(QRegularExpression(QStringLiteral(".* \\[12\\]$"))));
    QVERIFY(three >= 0 && twelve > three);
}

void TestAirPrintouts::ratesAsCopiedIntoTheFeeRows() {
    // The rate tables rose by 1000 after the fee rows were made: the rate column shows the rates
    // copied into the rows, row by row.
    struct Table {
        const char* golden;
        double rateColumn; // its left edge on the paper
        const char* rates;
    };
    // Table C's rows are chosen by its place and Table D's by the statement. Each query orders
    // them as the printout lists them: fuel by fuel for C, engine then fuel for D, with the fee
    // row id last.
    for (const Table& t :
         {Table{"air_tabela_c", 132,
                "SELECT otc_stawka_jedn FROM oplaty_tc INNER JOIN stawki_tc ON stc_id = "
                "otc_stc_id INNER JOIN paliwa_kotlow ON plwk_id = stc_plwk_id WHERE "
                "otc_ltc_id = %1 ORDER BY plwk_lp, plwk_id, stc_poz_wydr, otc_id"},
          Table{"air_tabela_d", 147,
                "SELECT otd_stawka_jedn FROM oplaty_td INNER JOIN stawki_silnik_paliwo ON "
                "ssp_id = otd_ssp_id INNER JOIN rodzaje_silnikow ON rds_id = ssp_rds_id INNER "
                "JOIN rodzaje_paliw_silnik ON rps_id = ssp_rps_id WHERE otd_z_id = %1 ORDER BY "
                "rds_poz_wydruku, rds_id, rps_poz_wydruku, otd_id"}}) {
        const PreparedReport report = prepare(caseIndex(t.golden));
        QStringList printed;
        // The rate column is found by the left edge of its detail cells, 132 for C and 147 for D,
        // within 0.01. A layout change that moves the column leaves printed short, and the
        // comparison fails.
        for (const PreparedPage& page : report.pages)
            for (const PreparedCell& cell : page.cells)
                if (cell.band == BandKind::Detail && qAbs(cell.rect.left() - t.rateColumn) < 0.01)
                    printed << cell.text;
        QStringList copied;
        // The const char* golden is compared by content through QByteArray, which picks the Table
        // C place or the statement as the key filled into the query.
        QSqlQuery q = f_.cn().run(
            QString::fromLatin1(t.rates).arg(t.golden == QByteArray("air_tabela_c") ? f_.ltcId : f_.zId));
        // Each stored rate is formatted as the printout formats it, so the two lists compare as
        // text, row by row.
        while (q.next())
            copied << FormatNumber(Decimal::fromVariant(q.value(0)), QStringLiteral("0.00####,"));
        QCOMPARE(printed, copied);
    }
}

void TestAirPrintouts::tableDWholeStatementEngineNamedOnce() {
    const PreparedReport report = prepare(caseIndex("air_tabela_d"));
    // Fee rows of the whole statement, undefined rates included.
    const int rows =
        f_.value(QStringLiteral("SELECT COUNT(*) FROM oplaty_td WHERE otd_z_id = %1").arg(f_.zId)).toInt();
    const QStringList lines = report.dump();
    // One amount per fee row, the row of an undefined rate too (the amounts are the last column).
    int amounts = 0;
    // An amount cell is a detail cell whose right edge is at 200, within 0.01, across every page.
    for (const PreparedPage& page : report.pages)
        for (const PreparedCell& cell : page.cells)
            if (cell.band == BandKind::Detail && qAbs(cell.rect.right() - 200) < 0.01)
                ++amounts;
    QCOMPARE(amounts, rows);
    // The ? placeholder is bound to the statement key.
    QSqlQuery engines =
        f_.cn().run(QStringLiteral("SELECT DISTINCT rds_nazwa FROM oplaty_td INNER JOIN stawki_silnik_paliwo "
                                   "ON ssp_id = otd_ssp_id INNER "
                                   "JOIN rodzaje_silnikow ON rds_id = ssp_rds_id WHERE otd_z_id = ?"),
                    {f_.zId});
    int engineCount = 0;
    while (engines.next()) {
        ++engineCount;
        const QString name = engines.value(0).toString();
        // Each engine name must appear exactly once as a whole detail line across all pages. It is
        // escaped so any regex characters in a name match literally.
        QCOMPARE(lines
                     .filter(QRegularExpression(QStringLiteral("^\\d+\\|detail\\|") +
                                                QRegularExpression::escape(name) + QLatin1Char('$')))
                     .size(),
                 1);
    }
    // At least two engines, and more fee rows than engines, means some engine has several rows, so
    // naming it once is really put to the test.
    QVERIFY(engineCount >= 2);
    QVERIFY(rows > engineCount);
}

void TestAirPrintouts::pdfText_data() {
    // Each row gives a golden name, snippets that must appear in the PDF text, and whether the
    // page is landscape.
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("Tabela A - Nagłówek")
        << QStringLiteral("air_tabela_a_naglowek")
        << QStringList{QStringLiteral("TABELA A"),
                       QStringLiteral("CHARAKTERYSTYKA ŹRÓDEŁ POWSTAWANIA SUBSTANCJI"),
                       QStringLiteral("Nominalna moc"),
                       QStringLiteral("Kotłownia osiedlowa"),
                       QStringLiteral("2,5"),
                       QStringLiteral("Strona 1 z 1")}
        << true;
    QTest::newRow("Tabela B") << QStringLiteral("air_tabela_b")
                              << QStringList{QStringLiteral("PRZEŁADUNEK BENZYN SILNIKOWYCH"),
                                             QStringLiteral("Gmina: Łowicz (gm. m.)"),
                                             QStringLiteral("Rodzaj operacji technicznej"),
                                             QStringLiteral("1 234,567"),
                                             QStringLiteral("Wysokość opłaty ogółem [zł]"),
                                             QStringLiteral("Strona 1 z 1")}
                              << false;
}

void TestAirPrintouts::pdfText() {
    REQUIRE_POPPLER();
    QFETCH(QString, golden);
    QFETCH(QStringList, expected);
    QFETCH(bool, landscape);
    const PreparedReport report = prepare(caseIndex(golden.toLatin1().constData()));
    // The temporary directory and its PDF are removed when dir goes out of scope; the copy below
    // is what keeps one for viewing.
    QTemporaryDir dir;
    const QString path = dir.filePath(golden + QStringLiteral(".pdf"));
    QVERIFY(WriteReportPdf(report, path));
    if (qEnvironmentVariableIsSet("OSTOJA_PRINT_OUT")) // to look at it
        QFile::copy(path, qEnvironmentVariable("OSTOJA_PRINT_OUT") + QLatin1Char('/') + golden +
                              QStringLiteral(".pdf"));
    // pdftotext with -layout keeps the physical layout of the page and writes the text to standard
    // output ("-").
    const QString text =
        PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n") + text));
    const QString info = PopplerOutput(QStringLiteral("pdfinfo"), {path});
    // Author and Subject are checked in the PDF's document information.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Author:\\s+OSTOJA"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+OSTOJA"))));
    // 842 x 595 points is A4 on its side and 595 x 842 is A4 upright; the whole pdfinfo output is
    // shown on failure.
    QVERIFY2(info.contains(QRegularExpression(landscape ? QStringLiteral("Page size:\\s+842 x 595 pts")
                                                        : QStringLiteral("Page size:\\s+595 x 842 pts"))),
             qPrintable(info));
}

void TestAirPrintouts::noRowsNoReport() {
    // Every printout for keys without rows: a statement without air content, no such place.
    const int emptyStatement = f_.zId + 1000;
    for (const Case& c : Cases()) {
        std::unique_ptr<TbcPrint> p = c.make(f_.cn(), Keys{emptyStatement, -1, -1, -1, -1});
        PreparedReport report;
        // For every case, Prepare must return false and leave the report without pages.
        QVERIFY2(!p->Prepare(&report), c.golden);
        QCOMPARE(report.pageCount(), 0);
    }
}

void TestAirPrintouts::statementPrintoutsRegistered() {
    // Registers the printout families so that CollectStatementPrintouts finds them.
    RegisterAllStatementPrintouts();
    // A collective summary of łódzkie, none of mazowieckie.
    f_.cn().execute(
        QStringLiteral("INSERT INTO zestawienia_zbiorcze (zzb_id, zzb_z_id, zzb_woj_id, zzb_kwota, "
                       "zzb_oplata_og) SELECT 7001, %1, woj_id, 0, 0 FROM wojewodztwa WHERE "
                       "woj_identyfikator = '10'")
            .arg(f_.zId));
    // A voivodeship of 0 in the request gives the printouts of every voivodeship, as the first
    // names below show both łódzkie and mazowieckie.
    std::vector<StatementPrintout> all =
        CollectStatementPrintouts(f_.cn(), StatementPrintoutRequest{f_.zId, 0});
    // The summary row is removed right after collecting, since the fixture is shared by every test
    // of the class.
    f_.cn().execute(QStringLiteral("DELETE FROM zestawienia_zbiorcze WHERE zzb_id = 7001"));
    QStringList names;
    for (const StatementPrintout& p : all)
        names << p.fileName;
    // The summary family first (per voivodeship in TERYT order: its summary, then its annex 2), then
    // the air annex in filing order.
    QCOMPARE(names.mid(0, 3), (QStringList{QStringLiteral("Zestawienie zbiorcze - łódzkie"),
                                           QStringLiteral("Załącznik 2 - łódzkie"),
                                           QStringLiteral("Załącznik 2 - mazowieckie")}));
    QVERIFY(names.contains(QStringLiteral("Tabela A - Charakterystyka paliw - ul. Zduńska 5, Łowicz")));
    QVERIFY(names.contains(QStringLiteral(
        "Tabela A - Opłaty dla źródła powst. substancji - ul. Zduńska 5, Łowicz - Kocioł K-1")));
    QVERIFY(names.contains(QStringLiteral("Wydruk Tabeli B - Stacja paliw, ul. Zduńska 9, Łowicz")));
    // The statement-wide header comes before Table D.
    QVERIFY(names.indexOf(QStringLiteral("Tabela A - Nagłówek")) <
            names.indexOf(QStringLiteral("Wydruk Tabeli D")));
    // Another voivodeship: its own annex 2 and places (Żyrardów), with the statement-wide printouts.
    std::vector<StatementPrintout> mazowieckie = CollectStatementPrintouts(
        f_.cn(),
        StatementPrintoutRequest{f_.zId, f_.value(QStringLiteral("SELECT woj_id FROM wojewodztwa WHERE "
                                                                 "woj_identyfikator = '14'"))
                                             .toInt()});
    QStringList other;
    for (const StatementPrintout& p : mazowieckie)
        other << p.fileName;
    // With a voivodeship given, the list must match exactly: its annex 2, the header, its own
    // place's fuels and source, the commune sums and Table D, with no collective summary for it.
    QCOMPARE(other,
             (QStringList{QStringLiteral("Załącznik 2 - mazowieckie"), QStringLiteral("Tabela A - Nagłówek"),
                          QStringLiteral("Tabela A - Charakterystyka paliw - ul. Łąkowa 2, Żyrardów"),
                          QStringLiteral("Tabela A - Opłaty dla źródła powst. substancji - ul. Łąkowa 2, "
                                         "Żyrardów - Suszarnia bębnowa"),
                          QStringLiteral("Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w "
                                         "poszczególnych gminach"),
                          QStringLiteral("Wydruk Tabeli D")}));
}

QTEST_MAIN(TestAirPrintouts)
#include "tst_AirPrintouts.moc"
