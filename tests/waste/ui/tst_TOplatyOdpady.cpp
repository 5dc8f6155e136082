// The waste window on a version-7 database: opened from the statement window's waste button, its
// captions and print entries, the site's data and waste pages disabled without a commune, waste types
// picked in the statement's rate year, "Odpady składowe" only on a saved row with its dialog, the
// refusal of a second row of one type shown to the user, and confirmed deletion of removed waste.

#include "dict/TdmfDict.h"
#include "dict/ui/TWybRdzOdpd.h"
#include "forms/ui/PrintDropDown.h"
#include "platform/data/Connection.h"
#include "platform/ui/DataGrid.h"
#include "print/TbcPrint.h"
#include "print/ui/TbcPrintDlg.h"
#include "statements/TdmfZest.h"
#include "statements/ui/StatementContentWindows.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "support/WhenModal.h"
#include "waste/TdmfZestOdpady.h"
#include "waste/ui/TOdpadySkladowe.h"
#include "waste/ui/TOplatyOdpady.h"
#include "waste/ui/TSklOdpdNag.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// Builds a QString from a Latin-1 literal; every name and decimal text passed to it here is plain
// ASCII, so nothing is lost in the conversion.
QString N(const char* name) {
    return QString::fromLatin1(name);
}

// The id that init writes into z_rok_st_opl_id. pickerYearIsTheRateYear expects the picker to be
// fixed to this id, and it reads the unit rate from the so_tabela_l row whose sotl_rok_id is this
// same value.
constexpr int k2011 = 1001;

// Moves the picker's lists to a waste type, group first.
void GoTo(TdmfDict& dict, const QString& typeCode) {
    // The lookups go one level at a time, by the first two characters, then the first five, then
    // the whole code. For "10 01 05" that is "10", then "10 01", then "10 01 05". QVERIFY returns
    // from GoTo on a failed level, so the later levels are not tried.
    QVERIFY(dict.qrySoTlGrupy()->locate(N("sotl_kod"), typeCode.left(2)));
    QVERIFY(dict.qrySoTlPodgrupy()->locate(N("sotl_kod"), typeCode.left(5)));
    QVERIFY(dict.qrySoTlRodzaje()->locate(N("sotl_kod"), typeCode));
}

} // namespace

// init gives each test a fresh version-7 database, a global dictionary, scripted message boxes and
// a statement data module holding one posted statement. cleanup removes them in the reverse order.
class TestTOplatyOdpady : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registeredOnTheWasteButton();
    void captionsAndPrintEntries();
    void printEntryOpensTheSitesTable();
    void pagesFollowTheCommune();
    void pickerYearIsTheRateYear();
    void duplicateTypeIsShown();
    void componentsOnlyOnASavedRow();
    void removedWasteDeletionIsConfirmed();
    void legalStatusPickListWalksTheRows();

private:
    Connection& cn() { return db_->connection(); }
    int scalar(const QString& sql) { return db_->scalar(sql); }
    // A saved site of the statement in the first commune.
    void addSite();
    // Creates a non-modal window, binds it to the statement's waste content and shows it. Tests
    // that need a site call addSite before this.
    TOplatyOdpady* openWindow();
    // Picks the waste type in the picker that `command` opens.
    bool pick(QAction* command, const QString& code);

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TdmfDict> dict_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
    // The statement data module. odpady_ is taken from its content in init, so odpady_ is only
    // used while dm_ exists.
    std::unique_ptr<TdmfZest> dm_;
    TdmfZestOdpady* odpady_ = nullptr;
    // A QPointer, so cleanup's delete sees null if the window has already been destroyed, and does
    // nothing when no window was opened.
    QPointer<TOplatyOdpady> window_;
};

void TestTOplatyOdpady::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    dict_ = std::make_unique<TdmfDict>(db_->connection());
    // Sets the global dictionary pointer that the code under test reads. cleanup clears it before
    // dict_ is destroyed.
    dmfDict = dict_.get();
    // Records every message box shown (shown, log) and answers questions from `answers` instead of
    // waiting for a user.
    messages_ = std::make_unique<ScopedScriptedMessages>();
    dm_ = std::make_unique<TdmfZest>(db_->connection());
    odpady_ = &dm_->content<TdmfZestOdpady>();
    // Adds a current subject (pdm_f_aktualny 1) in the lowest commune id. The statement posted
    // below refers to it by id 2001.
    cn().run(
        QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_regon, "
                       "pdm_telefon_faks, pdm_f_aktualny) SELECT 2001, MIN(gm_id), 'Huta', 'ul. Hutnicza 1', "
                       "'271234567', '32 123 45 67', 1 FROM gminy"));
    // The statement applies the rates of 2011, not those of the first active year.
    Query& z = *dm_->qryZest();
    // The statement row is posted here, so it has the z_id that addSite binds to its site rows.
    z.open();
    z.insert();
    z.fieldByName(N("z_pdm_id")).setValue(2001);
    z.fieldByName(N("z_rok_st_opl_id")).setValue(k2011);
    z.post();
}

void TestTOplatyOdpady::cleanup() {
    // The window goes first because it is bound to the data sets of dm_, which is reset below.
    delete window_;
    // Removes the registration that registeredOnTheWasteButton makes, so the next test starts with
    // no window on the waste button.
    RegisterContentWindow(ContentButton::OdpadyTabelaA, {});
    dm_.reset();
    messages_.reset();
    dmfDict = nullptr;
    dict_.reset();
    db_.reset();
}

void TestTOplatyOdpady::addSite() {
    // Writes the site straight to the table. Its id comes from the g_odpady generator, it uses the
    // lowest commune, and it belongs to the posted statement's z_id. Its status id 100 is the
    // starting value that legalStatusPickListWalksTheRows expects to change.
    cn().run(QStringLiteral("INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, "
                            "skod_wrodpd_id, skod_sdcodpd_decyzja_id, skod_sdcodpd_zezwolenie_id) SELECT "
                            "GEN_ID(g_odpady, 1), ?, MIN(gm_id), 'ul. Składowa 5', 100, 100, 101 FROM gminy"),
             {dm_->qryZest()->fieldByName(N("z_id")).value()});
}

TOplatyOdpady* TestTOplatyOdpady::openWindow() {
    window_ = new TOplatyOdpady;
    window_->BindDataSets(*odpady_);
    window_->show();
    return window_;
}

bool TestTOplatyOdpady::pick(QAction* command, const QString& code) {
    // WhenModal runs the second lambda, which triggers `command`, then runs the first on the modal
    // picker that opens. GoTo moves the dictionary lists to `code` and accept takes that type. The
    // result is whether the picker was reached at all.
    return WhenModal<TWybRdzOdpd>(
        [&](TWybRdzOdpd& picker) {
            GoTo(*dict_, code);
            picker.accept();
        },
        [command] { command->trigger(); });
}

void TestTOplatyOdpady::registeredOnTheWasteButton() {
    // FindContentWindow only returns a callable after this registration.
    RegisterWasteWindows();
    ContentWindow open = FindContentWindow(ContentButton::OdpadyTabelaA);
    QVERIFY(open);
    addSite();
    QWidget parent;
    // Opened with a parent widget, the window runs modally. The check confirms its four data
    // sources are the module's site, selective, mixed and removed-waste queries, and that it
    // starts on the site-data page and the first detail page.
    const bool reached = WhenModal<TOplatyOdpady>(
        [&](TOplatyOdpady& w) {
            QCOMPARE(w.odpady(), odpady_);
            QCOMPARE(w.dsM->dataSet(), odpady_->qrySklOdpd());
            QCOMPARE(w.dsD->dataSet(), odpady_->qryOdpd());
            QCOMPARE(w.dsD1->dataSet(), odpady_->qryOdpdNs());
            QCOMPARE(w.dsD2->dataSet(), odpady_->qryOdpdW());
            QCOMPARE(odpady_->qrySklOdpd()->recordCount(), 1);
            QCOMPARE(w.pcSklOdpd()->currentWidget(), w.tsDaneSkl());
            QCOMPARE(w.pcDetail()->currentIndex(), 0);
            // Accepting ends the modal loop, so the call to open returns and reached can be
            // checked.
            w.accept();
        },
        [&] { open(*dm_, &parent); });
    QVERIFY(reached);
}

void TestTOplatyOdpady::captionsAndPrintEntries() {
    TOplatyOdpady* w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Opłaty za składowani odpadów"));
    QCOMPARE(w->lblMaster()->text(), QStringLiteral("Składowiska odpadów"));
    QCOMPARE(w->lblDetail()->text(), QStringLiteral("Składowisko odpadów"));
    QCOMPARE(w->lblOplaty()->text(), QStringLiteral("Opłaty "));
    // The column titles are read through the grid model's column count, so an added or dropped
    // column changes the list and fails the compare.
    QStringList titles;
    for (int c = 0; c < w->grdM()->gridModel().columnCount(); ++c)
        titles << w->grdM()->columnTitle(c);
    QCOMPARE(titles, QStringList({"Adres", "Gmina", "Powiat", "Województwo", "Opłata [zł]", "Nr sys."}));
    QStringList pages;
    for (int i = 0; i < w->pcDetail()->count(); ++i)
        pages << w->pcDetail()->tabText(i);
    QCOMPARE(pages, QStringList({"Odpady składowane selektywnie", "Odpady składowane nieselektywnie",
                                 "Opady wydobyte"}));
    // The master list hides its search command, and post and cancel carry their own text and
    // tooltip.
    QVERIFY(!w->masterCommands().actSearch->isVisible());
    QCOMPARE(w->masterCommands().actPost->text(), QStringLiteral("P&ost"));
    QCOMPARE(w->masterCommands().actCancel->toolTip(), QStringLiteral("Anuluj zmiany "));
    QCOMPARE(w->commandsW().actAUUsun->text(), QStringLiteral("Usuń"));
    // The printouts are listed and available.
    QVERIFY(w->btnMPrint()->isShown());
    QStringList entries;
    for (QAction* a : w->btnMPrint()->printMenu()->actions()) {
        entries << a->text();
        QVERIFY(a->isEnabled());
    }
    QCOMPARE(entries,
             QStringList({"Nagłówek Załącznika Nr 5", "Tabela A", "Suma opłat w poszczególnych gminach"}));
}

void TestTOplatyOdpady::printEntryOpensTheSitesTable() {
    addSite();
    TOplatyOdpady* w = openWindow();
    // Entry 1 is "Tabela A", following the order that captionsAndPrintEntries checks.
    const QList<QAction*> entries = w->btnMPrint()->printMenu()->actions();
    QString caption;
    bool preview = false;
    QVERIFY(WhenModal<TbcPrintDlg>(
        [&](TbcPrintDlg& dlg) {
            caption = dlg.printout().caption();
            preview = dlg.btnPreview()->isEnabled();
            // Closing the dialog ends its modal loop, so trigger returns and the caption and
            // preview state can be compared.
            dlg.close();
        },
        [&] { entries.at(1)->trigger(); }));
    QCOMPARE(caption, QStringLiteral("Tabela A"));
    QVERIFY(preview);
}

void TestTOplatyOdpady::pagesFollowTheCommune() {
    TOplatyOdpady* w = openWindow();
    // No site: nothing to show.
    QVERIFY(!w->pcSklOdpd()->isEnabled());
    QVERIFY(!w->pcDetail()->isEnabled());

    bool pagesWhileNew = true;
    const bool reached = WhenModal<TSklOdpdNag>(
        [&](TSklOdpdNag& record) {
            QCOMPARE(record.windowTitle(), QStringLiteral("Lokalizacja składowiska odpadów"));
            // Taken while the dialog is open, when the new site is not yet saved. Both page sets
            // must still be disabled then.
            pagesWhileNew = w->pcSklOdpd()->isEnabled() || w->pcDetail()->isEnabled();
            TrLokalizacja location;
            // Uses the lowest commune id that has a county and a voivodeship, with the names of
            // all three. This is the same commune that addSite picks with MIN(gm_id).
            QSqlQuery unit =
                cn().run(QStringLiteral("SELECT FIRST 1 gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, "
                                        "woj_nazwa FROM gminy INNER JOIN powiaty ON pow_id = gm_pow_id "
                                        "INNER JOIN wojewodztwa ON woj_id = pow_woj_id ORDER BY gm_id"));
            unit.next();
            location.gmId = unit.value(0).toInt();
            location.gmNazwa = unit.value(1).toString();
            location.powId = unit.value(2).toInt();
            location.powNazwa = unit.value(3).toString();
            location.wojId = unit.value(4).toInt();
            location.wojNazwa = unit.value(5).toString();
            location.adres = QStringLiteral("ul. Składowa 5");
            // Writes the location into the current new site row. The dialog's commune and address
            // edits must show it before saving.
            odpady_->WriteLocation(location);
            QCOMPARE(record.edtGmina()->text(), location.gmNazwa);
            QCOMPARE(record.edtAdres()->text(), location.adres);
            // Saving closes the dialog and posts the site. After that there is one row, the query
            // is in Browse, the pages are enabled and both status combos show their first values.
            record.btnZapisz()->click();
        },
        [&] { w->masterCommands().actDodaj->trigger(); });
    QVERIFY(reached);
    QVERIFY(!pagesWhileNew);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM skladowiska_odpd")), 1);
    QCOMPARE(odpady_->qrySklOdpd()->state(), DataSetState::Browse);
    QVERIFY(w->pcSklOdpd()->isEnabled());
    QVERIFY(w->pcDetail()->isEnabled());
    QVERIFY(w->cmbStatusPrawny()->isEnabled());
    QCOMPARE(w->cmbStatusPrawny()->currentText(),
             QStringLiteral("składowanie odpadów z zachowaniem wszystkich wymogów prawnych"));
    QCOMPARE(w->cmbStatusDecyzji()->currentText(), QStringLiteral("Jest"));

    // A site of a cancelled record disappears and leaves the pages as the current site has them.
    WhenModal<TSklOdpdNag>([](TSklOdpdNag& record) { record.btnAnuluj()->click(); },
                           [&] { w->masterCommands().actDodaj->trigger(); });
    QCOMPARE(odpady_->qrySklOdpd()->recordCount(), 1);
    QVERIFY(w->pcDetail()->isEnabled());
}

void TestTOplatyOdpady::pickerYearIsTheRateYear() {
    addSite();
    TOplatyOdpady* w = openWindow();
    int year = 0;
    bool yearLocked = false;
    // The picker that the detail page's add opens is fixed to the statement's rate year k2011, not
    // to the first active year, and its year combo is disabled.
    WhenModal<TWybRdzOdpd>(
        [&](TWybRdzOdpd& picker) {
            year = picker.fixedYear();
            yearLocked = !picker.cbxRok()->isEnabled();
            GoTo(*dict_, QStringLiteral("10 01 05"));
            picker.accept();
        },
        [&] { w->detailCommands().actDodaj->trigger(); });
    QCOMPARE(year, k2011);
    QVERIFY(yearLocked);
    // After the pick, the selective list has one posted row with the chosen code.
    Query& q = *odpady_->qryOdpd();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.state(), DataSetState::Browse);
    QCOMPARE(q.fieldByName(N("sotl_kod")).asString(), QStringLiteral("10 01 05"));
    // The unit rate is the 2011 catalogue's.
    QCOMPARE(
        q.fieldByName(N("odpd_jedn_st_opl")).asDecimal(),
        Decimal::fromVariant(cn().selectValue(QStringLiteral(
            "SELECT sotl_jedn_st_opl FROM so_tabela_l WHERE sotl_kod = '10 01 05' AND sotl_rok_id = 1001"))));
    // Here that rate is 9.67, the factor used in the fee of legalStatusPickListWalksTheRows.
    QCOMPARE(q.fieldByName(N("odpd_jedn_st_opl")).asDecimal(), *Decimal::fromText(N("9.67")));

    // The same holds for the components and the removed waste.
    QVERIFY(pick(w->commandsW().actDodaj, QStringLiteral("10 01 05")));
    QCOMPARE(odpady_->qryOdpdW()->recordCount(), 1);
    QVERIFY(messages_->shown.isEmpty());
}

void TestTOplatyOdpady::duplicateTypeIsShown() {
    addSite();
    TOplatyOdpady* w = openWindow();
    // The second pick of the same code on the mixed list is refused. One row is left, in Browse,
    // with one database row, and exactly one error is logged in the form kind|title|text.
    QVERIFY(pick(w->commandsNs().actDodaj, QStringLiteral("10 01 05")));
    QVERIFY(pick(w->commandsNs().actDodaj, QStringLiteral("10 01 05")));
    QCOMPARE(odpady_->qryOdpdNs()->recordCount(), 1);
    QCOMPARE(odpady_->qryOdpdNs()->state(), DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM odpady")), 1);
    QCOMPARE(messages_->log(),
             QStringList({QStringLiteral("error|Błąd|Odpad o kodzie 10 01 05 jest już na liście "
                                         "odpadów składowanych nieselektywnie tego składowiska.")}));
}

void TestTOplatyOdpady::componentsOnlyOnASavedRow() {
    addSite();
    TOplatyOdpady* w = openWindow();
    QAction* skladowe = w->actOdpadySkladowe();
    // The components action follows the current mixed row. It is disabled with no row, enabled on
    // a posted row, disabled while a new row is appended, and enabled again after the cancel.
    QVERIFY(!skladowe->isEnabled()); // no row
    QVERIFY(pick(w->commandsNs().actDodaj, QStringLiteral("10 01 05")));
    QVERIFY(skladowe->isEnabled());
    Query& mixed = *odpady_->qryOdpdNs();
    mixed.append();
    QVERIFY(!skladowe->isEnabled()); // a new row, not saved yet
    mixed.cancel();
    QVERIFY(skladowe->isEnabled());

    mixed.edit();
    // The mass is typed with a comma, as a user enters it, and is left unposted.
    mixed.fieldByName(N("odpd_masa")).setText(QStringLiteral("2,5"));
    const bool reached = WhenModal<TOdpadySkladowe>(
        [&](TOdpadySkladowe& dlg) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Odpady składowe odpadu składowanego nieselektywnie"));
            QVERIFY(!dlg.actMPopraw()->isVisible());
            QVERIFY(!dlg.actMPost()->isVisible());
            QVERIFY(!dlg.actMCancel()->isVisible());
            QCOMPARE(dlg.edtKod()->text(), QStringLiteral("10 01 05"));
            // The typed 2,5 was posted before the dialog opened, so the dialog shows it as 2,500,
            // read-only.
            QCOMPARE(dlg.edtMasa()->text(), QStringLiteral("2,500"));
            QVERIFY(dlg.edtMasa()->isReadOnly());
            // The mixed waste is its own first component.
            QCOMPARE(dlg.grdD()->dataSet()->recordCount(), 1);
            QCOMPARE(dlg.grdD()->dataSet()->fieldByName(N("odpdsk_masa")).asDecimal(),
                     *Decimal::fromText(N("2.5")));
            // After the reject, the mixed row is in Browse, one component row stays in the
            // database, and the components query is no longer active.
            dlg.reject();
        },
        [&] { skladowe->trigger(); });
    QVERIFY(reached);
    // The typed mass was saved before the components were made.
    QCOMPARE(mixed.state(), DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM odpady_skladowe")), 1);
    QVERIFY(!odpady_->qryOdpdS()->isActive());
}

void TestTOplatyOdpady::removedWasteDeletionIsConfirmed() {
    addSite();
    TOplatyOdpady* w = openWindow();
    QVERIFY(pick(w->commandsW().actDodaj, QStringLiteral("10 01 05")));
    // The answers are consumed in turn by the next questions. With false the row remains, and with
    // true the next delete removes it.
    messages_->answers = {false};
    w->commandsW().actAUUsun->trigger();
    // The same question text is asked before each delete.
    QCOMPARE(messages_->log(), QStringList({QStringLiteral("question|Decyzja|Usunąć bieżący zapis?")}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM odpady_wydobyte")), 1);
    messages_->answers = {true};
    w->commandsW().actAUUsun->trigger();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM odpady_wydobyte")), 0);
}

void TestTOplatyOdpady::legalStatusPickListWalksTheRows() {
    addSite();
    TOplatyOdpady* w = openWindow();
    QVERIFY(pick(w->detailCommands().actDodaj, QStringLiteral("10 01 05")));
    Query& q = *odpady_->qryOdpd();
    q.edit();
    // Mass 10 and 20 days, the first and last factors of the fee below.
    q.fieldByName(N("odpd_masa")).setText(QStringLiteral("10"));
    q.fieldByName(N("odpd_liczba_dob")).setText(QStringLiteral("20"));
    q.post();
    QComboBox* status = w->cmbStatusPrawny();
    const int index = status->findText(QStringLiteral(
        "składowania odpadów w miejscu na ten cel nieprzeznaczonym (każde inne miejsce niż legalne "
        "składowisko odpadów)"));
    QVERIFY(index >= 0);
    status->setCurrentIndex(index);
    // setCurrentIndex alone emits only currentIndexChanged in Qt. The window reacts to activated,
    // so the signal is emitted as a user's choice would emit it.
    emit status->activated(index);
    // This status sets the coefficient to 0,100. The fee is recomputed as 10 × 0.10 × 9.67 × 20 =
    // 193.40 and posted, and the site's fee equals that one row's fee.
    QCOMPARE(w->edtWspRozn()->text(), QStringLiteral("0,100"));
    // 10 × 0.10 × 9.67 × 20
    QCOMPARE(q.state(), DataSetState::Browse);
    QCOMPARE(q.fieldByName(N("odpd_oplata")).asDecimal(), *Decimal::fromText(N("193.40")));
    QCOMPARE(odpady_->qrySklOdpd()->fieldByName(N("skod_oplata")).asDecimal(),
             *Decimal::fromText(N("193.40")));
    // Closing saves the site with its status.
    w->btnZamknij()->click();
    // The site was inserted by addSite with status id 100. Closing the window posts the chosen
    // status, id 103.
    QCOMPARE(scalar(QStringLiteral("SELECT skod_wrodpd_id FROM skladowiska_odpd")), 103);
    QVERIFY(messages_->shown.isEmpty());
}

QTEST_MAIN(TestTOplatyOdpady)
#include "tst_TOplatyOdpady.moc"
