// What lives in the air windows: the commands each offers and when they are enabled, the substance
// picker limited to the statement's rate year, "Przelicz" only while no substance is being edited,
// the converter's target and its "Wstaw wynik", the tabs of Table C, and the registration behind the
// statement window's buttons.

#include "air/AirFixture.h"
#include "air/ui/AirWindows.h"
#include "air/ui/TGpTabelaA.h"
#include "air/ui/TPrzeliczL2Mg.h"
#include "air/ui/TTabelaB.h"
#include "air/ui/TTabelaC.h"
#include "air/ui/TTabelaD.h"
#include "air/ui/TZrWprSubstTaOpl.h"
#include "dict/TdmfDict.h"
#include "dict/ui/TSoTgLW.h"
#include "dict/ui/TWybLokIAdr.h"
#include "statements/ui/StatementContentWindows.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// init and cleanup run around each slot, so every test starts from a freshly set-up fixture and a
// new dictionary.
class TestAirWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registeredBehindTheStatementButtons();
    void tableA();
    void sourceWindow();
    void tableBAndTheConverter();
    void converterTarget();
    void tablesCAndD();
    void placesThroughThePicker_data();
    void placesThroughThePicker();
    void lookAtFilledWindows();

private:
    AirFixture f_;
    std::unique_ptr<TdmfDict> dict_;
};

// The dictionary is built on the fixture's connection, so setUp has to come first. The windows
// read the dictionary through the global dmfDict, such as the status combo and the substance
// picker.
void TestAirWindows::init() {
    f_.setUp();
    dict_ = std::make_unique<TdmfDict>(f_.cn());
    dmfDict = dict_.get();
}

// Registering an empty window for each of the four buttons undoes RegisterAirWindows, so
// registrations do not carry over between tests. dmfDict is cleared before the dictionary is
// destroyed, so it never points at a dead object.
void TestAirWindows::cleanup() {
    for (const QString& b :
         {ContentButton::TabelaA, ContentButton::TabelaB, ContentButton::TabelaC, ContentButton::TabelaD})
        RegisterContentWindow(b, {});
    dmfDict = nullptr;
    dict_.reset();
    f_.tearDown();
}

// qPrintable(b) names the button whose window was not found.
void TestAirWindows::registeredBehindTheStatementButtons() {
    RegisterAirWindows();
    for (const QString& b :
         {ContentButton::TabelaA, ContentButton::TabelaB, ContentButton::TabelaC, ContentButton::TabelaD})
        QVERIFY2(bool(FindContentWindow(b)), qPrintable(b));
}

// The two sources are added after the first installation, and the test expects both of them under
// it, with the second installation having none.
void TestAirWindows::tableA() {
    f_.addInstallation(QStringLiteral("Kotłownia"));
    f_.addSource(QStringLiteral("E1"));
    f_.addSource(QStringLiteral("E2"));
    f_.addInstallation(QStringLiteral("Lakiernia"));
    auto* w = new TGpTabelaA(*f_.air);
    w->BindDataSets(f_.air, f_.air->qryInstDz(), f_.air->qryChrPlw());
    w->show();
    // Opens on the first installation with its first source, on the installation's own tab.
    QCOMPARE(f_.air->qryInstDz()->recNo(), 0);
    QCOMPARE(f_.air->qryZrWprSubst()->recNo(), 0);
    QCOMPARE(f_.air->qryZrWprSubst()->recordCount(), 2);
    QCOMPARE(w->pcDetail()->currentWidget(), w->tsInstalacja());
    QCOMPARE(w->pcDetail()->tabText(1), QStringLiteral("Charakterystyka paliw"));
    // The status pick list shows the status names, the current one selected.
    QCOMPARE(w->cmbStatus()->count(), 3);
    QCOMPARE(w->cmbStatus()->currentText(), QStringLiteral("jest"));
    // Save and cancel of the installation only while it is edited; no deletion of fuels.
    QVERIFY(!w->masterCommands().actPost->isEnabled());
    f_.air->qryInstDz()->edit();
    QVERIFY(w->masterCommands().actPost->isEnabled());
    QVERIFY(w->masterCommands().actCancel->isEnabled());
    f_.air->qryInstDz()->cancel();
    // Fuel rows offer no delete command, while sources of the installation can still be deleted.
    QVERIFY(!w->detailCommands().actAUUsun->isVisible());
    QVERIFY(w->sourceCommands().actAUUsun->isEnabled());
    // The printouts are listed and available.
    QCOMPARE(w->btnMPrint()->printMenu()->actions().size(), 2);
    for (QAction* a : w->btnMPrint()->printMenu()->actions())
        QVERIFY(a->isEnabled());
    w->close();
}

// WhenModal runs the second lambda, here the detail "Dodaj", and handles the modal TSoTgLW with
// the first. The picker's query has to hold 67 rows, all with sotg_rok_id 1002.
void TestAirWindows::sourceWindow() {
    f_.addInstallation(QStringLiteral("Kotłownia"));
    f_.addSource(QStringLiteral("E1"));
    auto* w = new TZrWprSubstTaOpl(*f_.air);
    w->BindDataSets(f_.air, f_.air->qryZrWprSubst(), f_.air->qryOplTA());
    w->show();

    // The picker lists the substances of the statement's rate year only.
    int listed = 0;
    bool onlyThatYear = true;
    QVERIFY(WhenModal<TSoTgLW>(
        [&](TSoTgLW& picker) {
            Query& q = *dmfDict->qrySoTabelaG();
            listed = q.recordCount();
            for (q.first(); !q.eof(); q.next())
                onlyThatYear =
                    onlyThatYear && q.fieldByName(QStringLiteral("sotg_rok_id")).asInteger() == 1002;
            // The substance at print position 5 is made current before "Wybierz", and the added
            // fee row has to refer to it through sotgId(1002, 5).
            QVERIFY(q.locate(QStringLiteral("sotg_poz_wydr"), 5));
            picker.btnWybierz()->click();
        },
        [&] { w->detailCommands().actDodaj->trigger(); }));
    QCOMPARE(listed, 67);
    QVERIFY(onlyThatYear);
    Query& ota = *f_.air->qryOplTA();
    QCOMPARE(ota.recordCount(), 1);
    QCOMPARE(ota.fieldByName(QStringLiteral("ota_sotg_id")).asInteger(), f_.sotgId(1002, 5));

    // "Przelicz" only while no substance is being edited or inserted.
    QVERIFY(w->actPrzelicz()->isEnabled());
    ota.edit();
    QVERIFY(!w->actPrzelicz()->isEnabled());
    ota.cancel();
    QVERIFY(w->actPrzelicz()->isEnabled());
    w->actPrzelicz()->trigger();
    QCOMPARE(ota.state(), DataSetState::Browse);
    QVERIFY(f_.messages->shown.isEmpty());
    w->close();
}

// Adding the place by itself yields seven fee rows, and the detail offers no add, edit or delete,
// so these rows can change only through their cells and the converter.
void TestAirWindows::tableBAndTheConverter() {
    f_.addPlace(*f_.air->qryLokTB(), "ltb_gm_id", "ltb_adres", QStringLiteral("Stacja"));
    auto* w = new TTabelaB(*f_.air);
    w->BindDataSets(f_.air, f_.air->qryLokTB(), f_.air->qryOplTB());
    w->show();
    QCOMPARE(f_.air->qryOplTB()->recordCount(), 7);
    for (QAction* a :
         {w->detailCommands().actDodaj, w->detailCommands().actPopraw, w->detailCommands().actAUUsun})
        QVERIFY(!a->isVisible());
    QVERIFY(w->masterCommands().actDodaj->isEnabled());
    QCOMPARE(w->actPrzeliczL2Mg()->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));

    bool offered = false;
    QVERIFY(WhenModal<TPrzeliczL2Mg>(
        [&](TPrzeliczL2Mg& dlg) {
            // Whether the insert button is offered is read while the dialog is modal. 1000 litres
            // at the first density tab has to give 0,755000 in the result field.
            offered = dlg.btnWstaw()->isVisible() && dlg.btnWstaw()->isEnabled();
            dlg.edtLitry(0)->setText(QStringLiteral("1000"));
            QCOMPARE(dlg.edtWynik()->text(), QStringLiteral("0,755000"));
            dlg.btnWstaw()->click();
        },
        [&] { w->actPrzeliczL2Mg()->trigger(); }));
    QVERIFY(offered);
    // 0.755 Mg at 5.46 zł/Mg: 4.1223.
    QCOMPARE(f_.air->qryOplTB()->fieldByName(QStringLiteral("otb_kwota")).asDecimal(), Decimal(412, 2));
    // The window's total shows the stored amount with a decimal comma. The Browse state after it
    // shows that the insert left no pending edit.
    QCOMPARE(w->edtKwotaOgolem()->text(), QStringLiteral("4,12"));
    QCOMPARE(f_.air->qryOplTB()->state(), DataSetState::Browse);
    w->close();
}

// A dialog built without a target hides its insert button, checked with isVisibleTo because the
// dialog is never shown. At the user density tab, 1 litre at 0,7 gives 1 × 0,7 / 1000 = 0,000700,
// and a density of 0 leaves no result and an empty field.
void TestAirWindows::converterTarget() {
    // Without a target there is nothing to insert into.
    {
        TPrzeliczL2Mg dlg;
        QVERIFY(!dlg.btnWstaw()->isVisibleTo(&dlg));
        dlg.pcGestosc()->setCurrentIndex(1);
        dlg.edtLitry(1)->setText(QStringLiteral("1000"));
        QCOMPARE(dlg.edtWynik()->text(), QStringLiteral("0,840000"));
        dlg.pcGestosc()->setCurrentIndex(2);
        dlg.edtLitry(2)->setText(QStringLiteral("1"));
        dlg.edtGestoscUzytkownika()->setText(QStringLiteral("0,7"));
        QCOMPARE(dlg.edtWynik()->text(), QStringLiteral("0,000700"));
        dlg.edtGestoscUzytkownika()->setText(QStringLiteral("0"));
        QVERIFY(!dlg.wynik().has_value());
        QVERIFY(dlg.edtWynik()->text().isEmpty());
    }
    // A target list without a current row: the insert is offered but disabled, and no row is made.
    Query& opl = *f_.air->qryOplTB();
    opl.open();
    TPrzeliczL2Mg dlg(&opl, QStringLiteral("otb_illosc"));
    QVERIFY(dlg.btnWstaw()->isVisibleTo(&dlg));
    QVERIFY(!dlg.btnWstaw()->isEnabled());
    dlg.edtLitry(0)->setText(QStringLiteral("1000"));
    dlg.btnWstaw()->click();
    QCOMPARE(opl.recordCount(), 0);
    QCOMPARE(f_.value(QStringLiteral("SELECT COUNT(*) FROM oplaty_tb")).toInt(), 0);
    // Once the list has a row, the result can go into it.
    f_.addPlace(*f_.air->qryLokTB(), "ltb_gm_id", "ltb_adres", QStringLiteral("Stacja"));
    QVERIFY(dlg.btnWstaw()->isEnabled());
}

// The five fuel tabs are compared with their exact captions, spacing included. The window opens on
// the coal tab, and grid 5 shows m3 as the unit in its first row.
void TestAirWindows::tablesCAndD() {
    f_.addPlace(*f_.air->qryLokTC(), "ltc_gm_id", "ltc_adres", QStringLiteral("Kotłownia"));
    auto* c = new TTabelaC(*f_.air);
    c->BindDataSets(f_.air, f_.air->qryLokTC(), f_.air->qryOplTcWegiel(), f_.air->qryOplTcKoks(),
                    f_.air->qryOplTcDrewno(), f_.air->qryOplTcOlej(), f_.air->qryOplTcGaz());
    c->show();
    QStringList tabs;
    for (int i = 0; i < c->pcDetail()->count(); ++i)
        tabs << c->pcDetail()->tabText(i);
    QCOMPARE(tabs, (QStringList{QStringLiteral("I.  Węglem"), QStringLiteral("II. Koksem"),
                                QStringLiteral("III.  Drewnem"), QStringLiteral("IV. Olejem"),
                                QStringLiteral("V. Paliwem gazowym")}));
    QCOMPARE(c->pcDetail()->currentIndex(), 0);
    QVERIFY(c->grdD(5)->columnOfField(QStringLiteral("clc_jm_zuz_plw")) >= 0);
    QCOMPARE(c->grdD(5)->gridModel().data(c->grdD(5)->gridModel().index(
                 0, c->grdD(5)->columnOfField(QStringLiteral("clc_jm_zuz_plw")))),
             QVariant(QStringLiteral("m3")));
    QVERIFY(!c->detailCommands().actDodaj->isVisible());
    c->close();

    // Table D is prepared before its window is bound. Neither of its lists can be extended, but it
    // has fee rows and the converter is available.
    f_.air->PrzygotujTabeleD();
    auto* d = new TTabelaD(*f_.air);
    d->BindDataSets(f_.air, f_.air->qryRdS(), f_.air->qryOplTD());
    d->show();
    QVERIFY(!d->masterCommands().actDodaj->isVisible());
    QVERIFY(!d->detailCommands().actDodaj->isVisible());
    QVERIFY(!f_.air->qryOplTD()->isEmpty());
    QVERIFY(d->actPrzeliczL2Mg()->isEnabled());
    d->close();
}

// The place-picker test runs once for Table B and once for Table C.
void TestAirWindows::placesThroughThePicker_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("Table B") << QStringLiteral("B");
    QTest::newRow("Table C") << QStringLiteral("C");
}

// "Dodaj" of a list of places asks for the place and saves it at once (the fee rows come with it);
// giving up keeps nothing; "Popraw" changes the address through the same picker.
void TestAirWindows::placesThroughThePicker() {
    // The window, places query, address field and counting query are chosen by the table letter,
    // so the checks below run unchanged for both tables.
    QFETCH(QString, table);
    const bool b = table == QLatin1String("B");
    MasterDetailWindow* w = nullptr;
    Query* places = b ? f_.air->qryLokTB() : f_.air->qryLokTC();
    const QString address = b ? QStringLiteral("ltb_adres") : QStringLiteral("ltc_adres");
    const QString stored = b ? QStringLiteral("SELECT COUNT(*) FROM lokalizacje_tb")
                             : QStringLiteral("SELECT COUNT(*) FROM lokalizacja_tc");
    if (b) {
        auto* tb = new TTabelaB(*f_.air);
        tb->BindDataSets(f_.air, places, f_.air->qryOplTB());
        w = tb;
    } else {
        auto* tc = new TTabelaC(*f_.air);
        tc->BindDataSets(f_.air, places, f_.air->qryOplTcWegiel(), f_.air->qryOplTcKoks(),
                         f_.air->qryOplTcDrewno(), f_.air->qryOplTcOlej(), f_.air->qryOplTcGaz());
        w = tc;
    }
    w->show();

    // Rejecting the picker leaves the places query in Browse state and nothing in the database.
    QVERIFY(WhenModal<TWybLokIAdr>([](TWybLokIAdr& picker) { picker.reject(); },
                                   [&] { w->masterCommands().actDodaj->trigger(); }));
    QCOMPARE(places->state(), DataSetState::Browse);
    QCOMPARE(f_.value(stored).toInt(), 0);

    // Accepting stores the place at once, with the typed address, a commune id and its name. For
    // Table B it also brings the seven fee rows.
    QVERIFY(WhenModal<TWybLokIAdr>(
        [](TWybLokIAdr& picker) {
            picker.edtAdres()->setText(QStringLiteral("ul. Składowa 3"));
            picker.btnOK()->click();
        },
        [&] { w->masterCommands().actDodaj->trigger(); }));
    QCOMPARE(places->state(), DataSetState::Browse);
    QCOMPARE(f_.value(stored).toInt(), 1);
    QCOMPARE(places->fieldByName(address).asString(), QStringLiteral("ul. Składowa 3"));
    QVERIFY(!places->fieldByName(b ? QStringLiteral("ltb_gm_id") : QStringLiteral("ltc_gm_id")).isNull());
    QVERIFY(!places->fieldByName(QStringLiteral("gm_nazwa")).asString().isEmpty());
    if (b)
        QCOMPARE(f_.air->qryOplTB()->recordCount(), 7);

    // With one stored place, MAX returns that row's address, which is trimmed and compared with
    // the new address given through "Popraw".
    QVERIFY(WhenModal<TWybLokIAdr>(
        [](TWybLokIAdr& picker) {
            picker.edtAdres()->setText(QStringLiteral("ul. Nowa 5"));
            picker.btnOK()->click();
        },
        [&] { w->masterCommands().actPopraw->trigger(); }));
    QCOMPARE(
        f_.value(QStringLiteral("SELECT MAX(%1) FROM %2")
                     .arg(address, b ? QStringLiteral("lokalizacje_tb") : QStringLiteral("lokalizacja_tc")))
            .toString()
            .trimmed(),
        QStringLiteral("ul. Nowa 5"));
    w->close();
}


// Not a check: with OSTOJA_SCREENSHOTS=<dir> (and a real display, QT_QPA_PLATFORM=xcb under Xvfb)
// the air windows of a filled statement are saved as pictures to look at.
void TestAirWindows::lookAtFilledWindows() {
    // Without the variable the slot is skipped, so ordinary test runs save no pictures.
    const QString dir = QString::fromLocal8Bit(qgetenv("OSTOJA_SCREENSHOTS"));
    if (dir.isEmpty())
        QSKIP("OSTOJA_SCREENSHOTS not set");
    // The helper resizes the window to 1000 × 680 unless sized is false, then shows it. It waits
    // 200 ms so the window can paint, then saves air-<name>.png in the chosen directory.
    auto grab = [&](QWidget* w, const QString& name, bool sized = true) {
        if (sized)
            w->resize(1000, 680);
        w->show();
        QTest::qWait(200);
        w->grab().save(QStringLiteral("%1/air-%2.png").arg(dir, name));
    };
    // For each of the two installations, two sources are added. After each source, three
    // substances are added (items 5, 23 and 34 of year 1002), and an emission is typed into each
    // one.
    for (const QString& kind : {QStringLiteral("Kotłownia gazowa"), QStringLiteral("Lakiernia")}) {
        f_.addInstallation(kind, 101);
        for (const QString& source : {QStringLiteral("E1 komin"), QStringLiteral("E2 wentylacja")}) {
            f_.addSource(source);
            for (int item : {5, 23, 34}) {
                QVERIFY(f_.air->DodajSubstancje(f_.sotgId(1002, item)));
                AirFixture::type(*f_.air->qryOplTA(), QStringLiteral("ota_wielkosc_emisji"),
                                 QStringLiteral("1234,56"));
            }
        }
    }
    // Making the first installation current before binding means the Table A pictures show
    // Kotłownia gazowa and its sources.
    f_.air->qryInstDz()->first();
    auto* a = new TGpTabelaA(*f_.air);
    a->BindDataSets(f_.air, f_.air->qryInstDz(), f_.air->qryChrPlw());
    grab(a, QStringLiteral("tabela-a"));
    // The second tab holds the fuel characteristics, grabbed as a separate picture.
    a->pcDetail()->setCurrentIndex(1);
    grab(a, QStringLiteral("tabela-a-paliwa"));
    auto* s = new TZrWprSubstTaOpl(*f_.air);
    s->BindDataSets(f_.air, f_.air->qryZrWprSubst(), f_.air->qryOplTA());
    grab(s, QStringLiteral("zrodlo"));
    s->close();
    a->close();

    f_.addPlace(*f_.air->qryLokTB(), "ltb_gm_id", "ltb_adres", QStringLiteral("Stacja paliw, ul. Długa 5"));
    f_.air->qryOplTB()->open();
    AirFixture::type(*f_.air->qryOplTB(), QStringLiteral("otb_illosc"), QStringLiteral("12,4"));
    auto* b = new TTabelaB(*f_.air);
    b->BindDataSets(f_.air, f_.air->qryLokTB(), f_.air->qryOplTB());
    grab(b, QStringLiteral("tabela-b"));
    b->close();

    f_.addPlace(*f_.air->qryLokTC(), "ltc_gm_id", "ltc_adres", QStringLiteral("Kotłownia, ul. Polna 2"));
    // All five fuel queries are opened, but values are typed only for coal and gas, the first and
    // the last tab.
    for (int fuel = 0; fuel < 5; ++fuel)
        f_.air->qryOplTc(fuel)->open();
    AirFixture::type(*f_.air->qryOplTcWegiel(), QStringLiteral("otc_zuzycie_paliwa"), QStringLiteral("100"));
    AirFixture::type(*f_.air->qryOplTcGaz(), QStringLiteral("otc_zuzycie_paliwa"), QStringLiteral("50000"));
    auto* c = new TTabelaC(*f_.air);
    c->BindDataSets(f_.air, f_.air->qryLokTC(), f_.air->qryOplTcWegiel(), f_.air->qryOplTcKoks(),
                    f_.air->qryOplTcDrewno(), f_.air->qryOplTcOlej(), f_.air->qryOplTcGaz());
    grab(c, QStringLiteral("tabela-c"));
    c->pcDetail()->setCurrentIndex(4);
    grab(c, QStringLiteral("tabela-c-gaz"));
    c->close();

    f_.air->PrzygotujTabeleD();
    f_.air->qryRdS()->open();
    f_.air->qryOplTD()->open();
    AirFixture::type(*f_.air->qryOplTD(), QStringLiteral("otd_zuzycie_paliwa"), QStringLiteral("2,4"));
    auto* d = new TTabelaD(*f_.air);
    d->BindDataSets(f_.air, f_.air->qryRdS(), f_.air->qryOplTD());
    grab(d, QStringLiteral("tabela-d"));
    d->close();
    // The converter is given Table D's fee list as its target, so the picture shows the insert
    // button, and it keeps its own size.
    TPrzeliczL2Mg conv(f_.air->qryOplTD(), QStringLiteral("otd_zuzycie_paliwa"));
    conv.edtLitry(0)->setText(QStringLiteral("1000"));
    grab(&conv, QStringLiteral("przelicznik"), false);
}

QTEST_MAIN(TestAirWindows)
#include "tst_AirWindows.moc"
