// The print entries of the air windows and the annex 2 window: each opens the print dialog of its
// printout with the rows of what is current, after saving what is being typed (in a field or in a
// grid cell still open); Table D prints the
// statement whatever engine type is current; the annex 2 window lists the voivodeships and places
// and prints the head of the current voivodeship's annex.

#include "air/ui/TGpTabelaA.h"
#include "air/ui/TTabelaB.h"
#include "air/ui/TTabelaC.h"
#include "air/ui/TTabelaD.h"
#include "dict/TdmfDict.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/DataGrid.h"
#include "print/AirPrintFixture.h"
#include "print/TbcPrint.h"
#include "print/ui/TbcPrintDlg.h"
#include "statements/ui/StatementContentWindows.h"
#include "statements/ui/TZal2.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// Triggers the entry and answers the caption of the print dialog it opened and whether its preview
// was enabled (empty when no dialog came).
std::pair<QString, bool> PrintDialogOf(QAction* entry) {
    std::pair<QString, bool> seen;
    WhenModal<TbcPrintDlg>(
        [&](TbcPrintDlg& dlg) {
            seen = {dlg.windowTitle(), dlg.btnPreview()->isEnabled() && dlg.btnPrint()->isEnabled()};
            dlg.reject();
        },
        [&] { entry->trigger(); });
    return seen;
}

// Triggers the entry and answers the detail lines of the report its print dialog would print.
QStringList PrintedRows(QAction* entry) {
    QStringList rows;
    WhenModal<TbcPrintDlg>(
        [&](TbcPrintDlg& dlg) {
            PreparedReport report;
            if (dlg.printout().Prepare(&report))
                rows = report.dump().filter(QStringLiteral("|detail|"));
            dlg.reject();
        },
        [&] { entry->trigger(); });
    return rows;
}

// Opens the editor of the grid's first row in the field's column and types the text, leaving the
// editor open.
void TypeIntoOpenCell(DataGrid* grid, const QString& field, const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOfField(field)));
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
}

QAction* Entry(PrintDropDown* button, const QString& caption) {
    for (QAction* a : button->printMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

class TestAirPrintWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableAEntriesSaveTypingFirst();
    void tablesBCDSaveTypingFirst_data();
    void tablesBCDSaveTypingFirst();
    void tableDPrintsTheWholeStatement();
    void annex2Window();

private:
    AirPrintFixture f_;
    std::unique_ptr<TdmfDict> dict_;
};

void TestAirPrintWindows::init() {
    f_.setUp();
    f_.fill();
    dict_ = std::make_unique<TdmfDict>(f_.cn());
    dmfDict = dict_.get();
}

void TestAirPrintWindows::cleanup() {
    RegisterContentWindow(ContentButton::Zalacznik2, {});
    dmfDict = nullptr;
    dict_.reset();
    f_.tearDown();
}

void TestAirPrintWindows::tableAEntriesSaveTypingFirst() {
    auto* w = new TGpTabelaA(*f_.air);
    w->BindDataSets(f_.air, f_.air->qryInstDz(), f_.air->qryChrPlw());
    w->show();
    QVERIFY(f_.air->qryInstDz()->locate(QStringLiteral("ild_id"), f_.ildKotlownia));
    // Typed and not yet saved: the printout shows it all the same.
    auto* device = w->findChild<QLineEdit*>(QStringLiteral("edtUrzOchr"));
    QVERIFY(device);
    device->setFocus();
    device->selectAll();
    QTest::keyClicks(device, QStringLiteral("multicyklon"));
    const std::pair<QString, bool> header =
        PrintDialogOf(Entry(w->btnMPrint(), QStringLiteral("Tabela A - Nagłówek")));
    QCOMPARE(header.first, QStringLiteral("Tabela A - Nagłówek"));
    QVERIFY(header.second);
    QCOMPARE(f_.value(QStringLiteral("SELECT ild_rdz_urz_ochr FROM instalacje_dzialalnosci WHERE ild_id = %1")
                          .arg(f_.ildKotlownia))
                 .toString(),
             QStringLiteral("multicyklon"));
    struct Expected {
        PrintDropDown* button;
        const char* entry;
        const char* caption;
    };
    for (const Expected& e :
         {Expected{w->btnMPrint(), "Tabela A - Suma opłat w poszczególnych gminach",
                   "Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych gminach "},
          Expected{w->btnDPrint(), "Charakterystyka paliw", "Tabela A - Charakterystyka paliw"},
          Expected{w->btnZrPrint(), "Opłaty dla źródła powstawania substancji",
                   "Tabela A - Opłaty dla źródła powst. substancji"}}) {
        const std::pair<QString, bool> seen = PrintDialogOf(Entry(e.button, QString::fromUtf8(e.entry)));
        QCOMPARE(seen.first, QString::fromUtf8(e.caption));
        QVERIFY2(seen.second, e.entry);
    }
    w->close();
}

void TestAirPrintWindows::tablesBCDSaveTypingFirst_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sql");
    QTest::newRow("B") << "B"
                       << "Tabela B"
                       << "otb_illosc"
                       << "SELECT otb_illosc FROM oplaty_tb WHERE otb_ltb_id = %1 ORDER BY otb_id ROWS 1";
    QTest::newRow("C")
        << "C"
        << "Tabela C"
        << "otc_zuzycie_paliwa"
        << "SELECT otc_zuzycie_paliwa FROM oplaty_tc INNER JOIN stawki_tc ON stc_id = otc_stc_id "
           "INNER JOIN paliwa_kotlow ON plwk_id = stc_plwk_id WHERE otc_ltc_id = %1 "
           "ORDER BY plwk_lp, stc_poz_wydr, otc_id ROWS 1";
    QTest::newRow("D") << "D"
                       << "Tabela D"
                       << "otd_zuzycie_paliwa"
                       << "SELECT otd_zuzycie_paliwa FROM oplaty_td WHERE otd_id = %1";
}

void TestAirPrintWindows::tablesBCDSaveTypingFirst() {
    QFETCH(QString, table);
    QFETCH(QString, entry);
    QFETCH(QString, field);
    QFETCH(QString, sql);
    TdmfZestAir* air = f_.air;
    MasterDetailWindow* window = nullptr;
    DataGrid* grid = nullptr;
    int key = 0; // of the place, or of the fee row typed into
    if (table == QLatin1String("B")) {
        auto* w = new TTabelaB(*air);
        w->BindDataSets(air, air->qryLokTB(), air->qryOplTB());
        QVERIFY(air->qryLokTB()->locate(QStringLiteral("ltb_id"), f_.ltbId));
        window = w;
        grid = w->grdD();
        key = f_.ltbId;
    } else if (table == QLatin1String("C")) {
        auto* w = new TTabelaC(*air);
        w->BindDataSets(air, air->qryLokTC(), air->qryOplTcWegiel(), air->qryOplTcKoks(),
                        air->qryOplTcDrewno(), air->qryOplTcOlej(), air->qryOplTcGaz());
        QVERIFY(air->qryLokTC()->locate(QStringLiteral("ltc_id"), f_.ltcId));
        window = w;
        grid = w->grdD(1); // coal
        key = f_.ltcId;
    } else {
        auto* w = new TTabelaD(*air);
        w->BindDataSets(air, air->qryRdS(), air->qryOplTD());
        window = w;
        grid = w->grdD();
    }
    window->show();
    TypeIntoOpenCell(grid, field, QStringLiteral("77"));
    if (table == QLatin1String("D"))
        key = int(air->qryOplTD()->fieldByName(QStringLiteral("otd_id")).asInteger());
    const QStringList rows = PrintedRows(Entry(window->btnMPrint(), entry));
    // Saved before the printout read its rows, and printed.
    QCOMPARE(f_.value(QString(sql).arg(key)).toString(), QStringLiteral("77"));
    QVERIFY2(rows.contains(QStringLiteral("1|detail|77")), qPrintable(rows.join(QLatin1Char('\n'))));
    window->close();
}

void TestAirPrintWindows::tableDPrintsTheWholeStatement() {
    // An engine type that the rate year gives no rates is current: it has no fee rows.
    f_.cn().execute(
        QStringLiteral("INSERT INTO rodzaje_silnikow (rds_id, rds_nazwa, rds_poz_wydruku, rds_f_aktualny, "
                       "rds_lp) VALUES (9001, 'Silnik doświadczalny', 99, 1, 990)"));
    auto* d = new TTabelaD(*f_.air);
    d->BindDataSets(f_.air, f_.air->qryRdS(), f_.air->qryOplTD());
    d->show();
    QVERIFY(f_.air->qryRdS()->locate(QStringLiteral("rds_id"), 9001));
    QVERIFY(f_.air->qryOplTD()->isEmpty());
    const std::pair<QString, bool> seen = PrintDialogOf(Entry(d->btnMPrint(), QStringLiteral("Tabela D")));
    QCOMPARE(seen.first, QStringLiteral("Wydruk Tabeli D"));
    QVERIFY(seen.second);
    d->close();
}

void TestAirPrintWindows::annex2Window() {
    RegisterZal2Window();
    const ContentWindow open = FindContentWindow(ContentButton::Zalacznik2);
    QVERIFY(bool(open));
    f_.dm->qryZest()->locate(QStringLiteral("z_id"), f_.zId);
    // What the window shows, looked at while it is open and checked once it is closed.
    QString caption, firstVoivodeship, printTip;
    int voivodeships = 0, places = 0;
    bool rowCommands = true;
    std::pair<QString, bool> printed;
    const bool reached = WhenModal<TZal2>(
        [&](TZal2& w) {
            caption = w.windowTitle();
            voivodeships = w.lists().qryZ2Woj()->recordCount();
            firstVoivodeship = w.lists().qryZ2Woj()->fieldByName(QStringLiteral("woj_nazwa")).asString();
            places = w.lists().qryMcaKorzSr()->recordCount();
            rowCommands =
                w.masterCommands().actDodaj->isVisible() || w.detailCommands().actAUUsun->isVisible();
            printTip = w.btnMPrint()->toolTip();
            printed = PrintDialogOf(w.actDrukZal2());
            w.reject();
        },
        [&] { open(*f_.dm, nullptr); });
    QVERIFY(reached);
    QCOMPARE(caption, QStringLiteral("Załącznik 2 - Miejsca korzystania ze środowiska ..."));
    // łódzkie (Łowicz, Zgierz) and mazowieckie (Żyrardów), in TERYT order; the places of łódzkie:
    // four installations and the places of Tables B and C.
    QCOMPARE(voivodeships, 2);
    QCOMPARE(firstVoivodeship, QStringLiteral("łódzkie"));
    QCOMPARE(places, 6);
    QVERIFY(!rowCommands);
    QCOMPARE(printTip, QStringLiteral("Wydruk ..."));
    QCOMPARE(printed.first, QStringLiteral("Załącznik 2"));
    QVERIFY(printed.second);
}

QTEST_MAIN(TestAirPrintWindows)
#include "tst_AirPrintWindows.moc"
