// The administrator's rate-year commands in the settings menu: a new rate year copied from 2012, the
// rates written to a folder and read back as a new year, a spoilt folder refused with the problem
// listed and the dialog left open, and the commands closed to a user who is not an administrator.

#include "app/AppUser.h"
#include "app/ui/TMain.h"
#include "app/ui/WindowRegistry.h"
#include "dict/TdmfDict.h"
#include "rates/ui/TStawkiRoku.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Each test starts from init's fresh version-7 database, scripted message boxes and a silently
// signed-in user, and cleanup tears them down in the reverse order: sign-out, then messages, then
// the database.
class TestTStawkiRoku : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsMenuCommands();
    void newYearFromTheMenu();
    void exportAndImport();
    void spoiltFolderKeepsTheDialogOpen();
    void notForOtherUsers();

private:
    // Runs one scalar SQL statement on the test database, so a test can check the rows a dialog
    // wrote without opening a dataset.
    int count(const QString& sql) { return db_->scalar(sql); }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
};

void TestTStawkiRoku::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    db_->connection();
    messages_ = std::make_unique<ScopedScriptedMessages>();
    // Sign-in comes last, after the database and the scripted messages exist; if it fails, the
    // test fails during setup.
    QVERIFY(SignInSilently());
}

void TestTStawkiRoku::cleanup() {
    ClearSignedInUser();
    messages_.reset();
    db_.reset();
}

// The main window gets a registry holding only the rate-year commands and an administrator check
// that always says yes, so the three actions must come out enabled.
void TestTStawkiRoku::settingsMenuCommands() {
    WindowRegistry registry;
    RegisterRateYearCommands(registry);
    TMain::Options o;
    o.registry = &registry;
    o.signIn = [] { return true; };
    o.isAdministrator = [] { return true; };
    TMain main(o);
    QMenu* settings = nullptr;
    // The Settings menu is found by its caption, including the accelerator ampersand; if no
    // caption matches, `settings` stays null and the QVERIFY below stops the test.
    for (QAction* a : main.menuBar()->actions())
        if (a->text() == QStringLiteral("&Ustawienia"))
            settings = a->menu();
    QVERIFY(settings);
    QStringList captions;
    // Each action must be enabled and be one of the Settings menu's own actions, and the captions
    // must come in this order.
    for (const char* name : {"actNowyRokStawek", "actImportujStawki", "actEksportujStawki"}) {
        QAction* a = main.action(QString::fromLatin1(name));
        QVERIFY2(a && a->isEnabled(), name);
        QVERIFY(settings->actions().contains(a));
        captions << a->text();
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("Nowy rok stawek…"), QStringLiteral("Importuj stawki…"),
                                    QStringLiteral("Eksportuj stawki…")}));
}

void TestTStawkiRoku::newYearFromTheMenu() {
    // An open list of rate years shows the new one at once.
    TdmfDict dict(db_->connection());
    dmfDict = &dict;
    // The rate-year list is opened before the command runs, with 2 years; it must show 3
    // afterwards with no reopen in between.
    dict.qryLataStOpl()->open();
    QCOMPARE(dict.qryLataStOpl()->recordCount(), 2);
    WindowRegistry registry;
    RegisterRateYearCommands(registry);
    // The command is looked up by its action name; a null result means registration did not add
    // it.
    const WindowRegistry::Command* run = registry.command(QStringLiteral("actNowyRokStawek"));
    QVERIFY(run);
    // WhenModal runs the first lambda on the dialog once the second lambda has started the command
    // and the dialog is shown modally.
    QVERIFY(WhenModal<TStawkiRoku>(
        [](TStawkiRoku& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Nowy rok stawek"));
            // The rate years, newest first; the year after the last one proposed.
            QCOMPARE(dialog.cmbRokZrodlowy()->count(), 2);
            QCOMPARE(dialog.cmbRokZrodlowy()->currentText(), QStringLiteral("2012"));
            QCOMPARE(dialog.spnRok()->value(), 2013);
            // In new-year mode the dialog has no folder field at all, so the pointer is null.
            QVERIFY(!dialog.edtFolder());
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        },
        [&] { (*run)(nullptr); }));
    // The single message reports 1359 copied rows; the checks below confirm the new year's row and
    // its 192 engine-and-fuel rates.
    QCOMPARE(messages_->log(),
             QStringList{
                 QStringLiteral("information|Komunikat|Utworzono rok stawek 2013 z kopią stawek roku 2012 "
                                "(wierszy: 1359). Stawki nowego roku można poprawić w oknach słowników.")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM lata WHERE rok_nazwa = 2013 AND rok_f_st_op = 1")),
             1);
    QCOMPARE(dict.qryLataStOpl()->recordCount(), 3);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM stawki_silnik_paliwo JOIN lata ON rok_id = ssp_rok_id "
                             "WHERE rok_nazwa = 2013")),
        192);
}

void TestTStawkiRoku::exportAndImport() {
    QTemporaryDir dir;
    {
        // The block scope destroys the export dialog before the import dialog is built on the same
        // connection.
        TStawkiRoku dialog(TStawkiRoku::Mode::Eksport, db_->connection());
        // Export mode has no target-year spinner.
        QVERIFY(!dialog.spnRok());
        dialog.cmbRokZrodlowy()->setCurrentIndex(dialog.cmbRokZrodlowy()->findText(QStringLiteral("2011")));
        dialog.edtFolder()->setText(dir.path());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Only one file of the written set is checked for here.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("odpady.csv"))));
    TStawkiRoku dialog(TStawkiRoku::Mode::Import, db_->connection());
    QVERIFY(!dialog.cmbRokZrodlowy());
    // A year that is not there yet is to be created; an existing one is read into.
    QCOMPARE(dialog.spnRok()->value(), 2013);
    QVERIFY(dialog.chkNowyRok()->isChecked());
    dialog.spnRok()->setValue(2012);
    QVERIFY(!dialog.chkNowyRok()->isChecked());
    dialog.spnRok()->setValue(2014);
    QVERIFY(dialog.chkNowyRok()->isChecked());
    dialog.edtFolder()->setText(dir.path());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messages_->log().last(),
             QStringLiteral("information|Komunikat|Wczytano stawki roku 2014 (wierszy: 1358)."));
    // The 2014 year read from the folder must hold 66 rows of this table.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM so_tabela_g JOIN lata ON rok_id = sotg_rok_id WHERE "
                                  "rok_nazwa = 2014")),
             66);
}

void TestTStawkiRoku::spoiltFolderKeepsTheDialogOpen() {
    QTemporaryDir empty;
    TStawkiRoku dialog(TStawkiRoku::Mode::Import, db_->connection());
    // With no folder chosen, accept shows only the "Wybierz folder." error and the dialog stays
    // open.
    dialog.accept();
    QCOMPARE(messages_->log(), QStringList{QStringLiteral("error|Błąd|Wybierz folder.")});
    // The log is cleared so the next check counts only the message from the empty-folder import.
    messages_->shown.clear();
    dialog.edtFolder()->setText(empty.path());
    dialog.accept();
    // The result stays Rejected because the dialog was never accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(messages_->shown.size(), 1);
    const ScriptedMessages::Entry& e = messages_->shown.first();
    QCOMPARE(e.caption, QStringLiteral("Importuj stawki"));
    QVERIFY2(e.text.startsWith(QStringLiteral("gazy_pyly.csv: brak pliku w folderze")), qPrintable(e.text));
    QVERIFY(e.text.endsWith(QStringLiteral("\n\nNic nie zostało zapisane.")));
    // No rate year was added; the database still has its two years.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM lata")), 2);
}

void TestTStawkiRoku::notForOtherUsers() {
    // With nobody signed in, Run shows the administrator-only notice and nothing else.
    ClearSignedInUser();
    TStawkiRoku::Run(TStawkiRoku::Mode::Import, nullptr);
    QCOMPARE(messages_->log(),
             QStringList{QStringLiteral(
                 "information|Komunikat|Opcja jest dostępna tylko dla administratora aplikacji.")});
}

QTEST_MAIN(TestTStawkiRoku)
#include "tst_TStawkiRoku.moc"
