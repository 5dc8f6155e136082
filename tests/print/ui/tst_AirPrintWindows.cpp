// The print entries of the air windows and the annex 2 window: each opens the print dialog of its
// printout with the rows of what is current, after saving what is being typed; Table D prints the
// statement whatever engine type is current; the annex 2 window lists the voivodeships and places
// and prints the head of the current voivodeship's annex.

#include "air/ui/TGpTabelaA.h"
#include "air/ui/TTabelaD.h"
#include "dict/TdmfDict.h"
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
