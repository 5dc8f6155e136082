// The main window: caption and administrator key, menu commands, one window per class, the window
// menu, merged child menus, first activation and closing.

#include "app/ui/TMain.h"
#include "app/ui/TbcAboutBoxDb.h"
#include "app/ui/WindowRegistry.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text the first line of the key file must hold for administrator mode. The rows of
// captionFollowsTheKeyFile_data show that blanks around it and any later lines are ignored, and
// that case matters.
const char kKeyText[] = "Ostoja: klucz administratora 2026";

// A child window that may refuse to close.
class FakeChild : public QMainWindow {
public:
    // The one menu added here lets windowMenuAndMergedChildMenu watch the main window merge a
    // child's menu into its own bar and take it out again.
    explicit FakeChild(const QString& title) {
        setWindowTitle(title);
        menuBar()->addMenu(QStringLiteral("&Słownik"));
    }
    // While true, closeEvent ignores the event, so the child stays open and closing the main
    // window has to fail; closingAsksEveryChild turns it on and off.
    bool refuseClose = false;

protected:
    // A QCloseEvent arrives accepted, so when refuseClose is false the child closes as usual.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose)
            event->ignore();
    }
};

// Collects the texts of the visible top-level menu bar entries in their order. Hidden entries are
// skipped, so the lists compared in the tests hold only the menus a user would see.
QStringList MenuBarTitles(QMainWindow& window) {
    QStringList titles;
    for (QAction* a : window.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

} // namespace

class TestTMain : public QObject {
    Q_OBJECT
private slots:
    void registryHoldsTheMenuClasses();
    void captionFollowsTheKeyFile_data();
    void captionFollowsTheKeyFile();
    void menuCommands_data();
    void menuCommands();
    void commandsWithoutWindowsAreDisabled();
    void oneWindowPerClassRestoredInItsState_data();
    void oneWindowPerClassRestoredInItsState();
    void windowMenuAndMergedChildMenu();
    void tiling_data();
    void tiling();
    void newChildFitsTheArea();
    void captionWithMaximizedChild();
    void firstActivationSignsIn();
    void failedSignInEndsTheProgram();
    void closingAsksEveryChild();
    void usersCommandForAdministratorsOnly();
    void backupCommandForAdministratorsOnly();
    void aboutBoxHidesAnEmptyVersion();

private:
    TMain::Options options(WindowRegistry* registry, const QString& folder = QString());
};

// Builds Options with stubs: sign-in always succeeds, a fixed user name, always administrator, and
// a failed sign-in does nothing. Each test then overrides only the member it is about.
TMain::Options TestTMain::options(WindowRegistry* registry, const QString& folder) {
    TMain::Options o;
    o.programFolder = folder;
    o.registry = registry;
    o.signIn = [] { return true; };
    o.userName = [] { return QStringLiteral("Jan Kowalski"); };
    o.isAdministrator = [] { return true; };
    o.signInFailed = [] {};
    return o;
}

// Besides the class count, checks that setFactory decides how a class is built and that create
// names the made window after its class, since FakeChild sets no object name. A class that has no
// factory in this registry gives null.
void TestTMain::registryHoldsTheMenuClasses() {
    WindowRegistry registry;
    QCOMPARE(registry.classNames().size(), 28);
    for (const char* name : {"TAppUsers", "TZestawienia", "TSoScTD", "TWspRoznOdpd", "TSoTG", "TSzPozZestZb"})
        QVERIFY2(registry.holds(QString::fromLatin1(name)), name);
    registry.setFactory("TLataZest", [] { return new FakeChild("Lata zestawień"); });
    // The made window has no parent, so the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<QMainWindow> made(registry.create("TLataZest"));
    QCOMPARE(made->objectName(), QStringLiteral("TLataZest"));
    QVERIFY(!registry.create("TPolrocza"));
}

void TestTMain::captionFollowsTheKeyFile_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no key file
    QTest::addColumn<bool>("administrator");
    const QByteArray key(kKeyText);
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("the key") << key << true;
    // Leading blanks, a trailing blank, CRLF and a second line around the key still give
    // administrator mode.
    QTest::newRow("blanks and further lines") << "  " + key + " \r\nsomething else\n" << true;
    QTest::newRow("other text") << QByteArray("Ostoja") << false;
    QTest::newRow("key on the second line") << "\n" + key << false;
    QTest::newRow("key with a changed letter") << QByteArray("ostoja: klucz administratora 2026") << false;
}

void TestTMain::captionFollowsTheKeyFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, administrator);
    QTemporaryDir dir;
    // For an empty content no file is written at all, so the "no file" row tests a missing key
    // file, not an empty one.
    if (!content.isEmpty()) {
        QFile key(dir.filePath("arvo-administrator.key"));
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(content);
    }
    WindowRegistry registry;
    // The program folder is the temporary directory with a trailing '/'. The key file written
    // above is looked for in it.
    TMain main(options(&registry, dir.path() + '/'));
    // The administrator suffix is appended after this trailing space. The administrator caption
    // therefore reads "…środowiska  (TRYB ADMINISTRATORA)", with two spaces. Before anyone signs
    // in, the status shows no user.
    const QString base = QStringLiteral("Ostoja - Opłaty za korzystanie ze środowiska ");
    QCOMPARE(main.windowTitle(), administrator ? base + " (TRYB ADMINISTRATORA)" : base);
    QCOMPARE(main.administratorMode(), administrator);
    QCOMPARE(main.statusText(), QStringLiteral("Użytkownik: nie zalogowany"));
}

void TestTMain::menuCommands_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("visible");
    // Each row holds the action's object name, its text with the '&' mnemonic, its shortcut as
    // portable text ("" when there is none) and whether it is visible. actTest is the one hidden
    // row.
    QTest::newRow("exit") << "actExit"
                          << "Za&kończ"
                          << "" << true;
    QTest::newRow("cut") << "actCut"
                         << "Wy&tnij"
                         << "Ctrl+X" << true;
    QTest::newRow("select all") << "actSelectAll"
                                << "Zazn&acz wszystko"
                                << "Ctrl+A" << true;
    QTest::newRow("statements") << "actZestawienia"
                                << "Zestawienia"
                                << "" << true;
    QTest::newRow("rights") << "actUprawnienia"
                            << "&Uprawnienia "
                            << "" << true;
    QTest::newRow("users") << "actAppUsers"
                           << "&Użytkownicy"
                           << "" << true;
    QTest::newRow("engines") << "actRdzSilnikow"
                             << "Rodzaje &silników"
                             << "" << true;
    QTest::newRow("waste coefficients") << "actWspRoznOdpd"
                                        << "Współczynnki różnicujące"
                                        << "" << true;
    QTest::newRow("table D") << "actSoScTD"
                             << "Tabela D"
                             << "" << true;
    QTest::newRow("password") << "actChangePassword"
                              << "Zmień &hasło"
                              << "" << true;
    QTest::newRow("tile one above another") << "actTileHorizontal"
                                            << "Ułóż obok siebie p&ionowo"
                                            << "" << true;
    QTest::newRow("tile side by side") << "actTileVertical"
                                       << "Ułóż obok siebie p&oziomo"
                                       << "" << true;
    QTest::newRow("first login") << "actPierwszeLogowanie"
                                 << "Pierwsze &logowanie "
                                 << "" << true;
    QTest::newRow("about") << "actAboutBox"
                           << "&O programie"
                           << "" << true;
    QTest::newRow("test") << "actTest"
                          << "Test ..."
                          << "" << false;
}

void TestTMain::menuCommands() {
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, visible);
    WindowRegistry registry;
    TMain main(options(&registry));
    // Looks the action up by its object name. An unknown name gives null and fails the QVERIFY.
    QAction* a = main.action(action);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut().toString(), shortcut);
    QCOMPARE(a->isVisible(), visible);
    // With no child open the bar holds exactly these six menus, whichever action the row checks.
    QCOMPARE(MenuBarTitles(main),
             (QStringList{"&Plik", "&Edycja", "&Kartoteki", "&Ustawienia", "&Okno", "&Pomoc"}));
}

// Only classes with a factory in the registry get enabled commands. actLataZest has one,
// actZestawienia and actPrzeglRodzajOdpadu do not. Triggering a disabled command must open no
// window.
void TestTMain::commandsWithoutWindowsAreDisabled() {
    WindowRegistry registry;
    registry.setFactory("TLataZest", [] { return new FakeChild("Lata zestawień"); });
    TMain main(options(&registry));
    QVERIFY(main.action("actLataZest")->isEnabled());
    QVERIFY(!main.action("actZestawienia")->isEnabled());
    QVERIFY(!main.action("actPrzeglRodzajOdpadu")->isEnabled());
    main.action("actZestawienia")->trigger();
    QVERIFY(main.mdiArea()->subWindowList().isEmpty());
}

void TestTMain::oneWindowPerClassRestoredInItsState_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("maximized");
    // The maximized column is the state each class's window opens and is restored in: TZestawienia
    // maximized, TLataZest normal.
    QTest::newRow("statements") << "actZestawienia"
                                << "TZestawienia" << true;
    QTest::newRow("years") << "actLataZest"
                           << "TLataZest" << false;
}

void TestTMain::oneWindowPerClassRestoredInItsState() {
    QFETCH(QString, action);
    QFETCH(QString, className);
    QFETCH(bool, maximized);
    WindowRegistry registry;
    // Counts factory calls over all three classes, so a second trigger of the same command can be
    // shown not to build a second window.
    int made = 0;
    for (const QString& name :
         {QStringLiteral("TZestawienia"), QStringLiteral("TLataZest"), QStringLiteral("TPolrocza")})
        registry.setFactory(name, [&made, name] {
            ++made;
            return new FakeChild(name);
        });
    TMain main(options(&registry));
    main.show();
    main.action("actPolrocza")->trigger();
    main.action(action)->trigger();
    // Two factory calls: one for TPolrocza and one for the class under test.
    QCOMPARE(made, 2);
    QMdiSubWindow* window = main.mdiArea()->activeSubWindow();
    QCOMPARE(window->widget()->objectName(), className);
    QCOMPARE(window->isMaximized(), maximized);

    // The window is minimised and another is made active. Triggering the command again must reuse
    // this window: no new factory call, still two children, this one active again and restored to
    // its class's own state.
    window->showMinimized();
    main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().first());
    main.action(action)->trigger();
    QCOMPARE(made, 2);
    QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(main.mdiArea()->activeSubWindow(), window);
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->isMaximized(), maximized);
}

void TestTMain::windowMenuAndMergedChildMenu() {
    WindowRegistry registry;
    registry.setFactory("TLataZest", [] { return new FakeChild("Lata zestawień"); });
    TMain main(options(&registry));
    main.show();
    // Cascade stays disabled while there are no children, is enabled once one opens, and is
    // disabled again after all have closed.
    QAction* cascade = main.action("actCascade");
    QVERIFY(!cascade->isEnabled());
    main.action("actLataZest")->trigger();
    QVERIFY(cascade->isEnabled());
    // The child's "&Słownik" menu is merged in after "&Edycja" and before "&Kartoteki".
    QCOMPARE(MenuBarTitles(main),
             (QStringList{"&Plik", "&Edycja", "&Słownik", "&Kartoteki", "&Ustawienia", "&Okno", "&Pomoc"}));
    // In the merged bar, index 5 is "&Okno" (0 Plik, 1 Edycja, 2 Słownik, 3 Kartoteki, 4
    // Ustawienia). Emitting aboutToShow makes it list the open children, so the last entry ends
    // with the child's title.
    QMenu* windowMenu = main.menuBar()->actions().at(5)->menu();
    emit windowMenu->aboutToShow();
    QVERIFY(windowMenu->actions().last()->text().endsWith("Lata zestawień"));

    main.mdiArea()->closeAllSubWindows();
    // Closed subwindows are deleted later. Flushing the deferred deletes lets the main window see
    // the child gone before the action and menu bar are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cascade->isEnabled());
    QCOMPARE(MenuBarTitles(main),
             (QStringList{"&Plik", "&Edycja", "&Kartoteki", "&Ustawienia", "&Okno", "&Pomoc"}));
}

void TestTMain::tiling_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stacked"); // one above another, or side by side
    // In the "pionowo" row actTileHorizontal stacks full-width tiles one above another. In the
    // "poziomo" row actTileVertical sets full-height tiles side by side.
    QTest::newRow("pionowo") << "actTileHorizontal" << true;
    QTest::newRow("poziomo") << "actTileVertical" << false;
}

void TestTMain::tiling() {
    QFETCH(QString, action);
    QFETCH(bool, stacked);
    WindowRegistry registry;
    // Three children are opened, and the first is then minimised.
    for (const char* name : {"TLataZest", "TPolrocza", "TRzgw"})
        registry.setFactory(name, [name] { return new FakeChild(QString::fromLatin1(name)); });
    TMain main(options(&registry));
    main.resize(900, 700);
    main.show();
    for (const char* a : {"actLataZest", "actPolrocza", "actRzgw"})
        main.action(a)->trigger();
    main.mdiArea()->subWindowList().first()->showMinimized(); // a minimised child keeps its place
    main.action(action)->trigger();

    QList<QMdiSubWindow*> tiled = main.mdiArea()->subWindowList();
    // subWindowList is in creation order, so the first entry is the TLataZest window minimised
    // above, and the rest are the two tiles.
    QMdiSubWindow* minimized = tiled.takeFirst();
    QVERIFY(minimized->isMinimized());
    // The tiles leave the minimised child's row free.
    const QRect area = main.mdiArea()->viewport()->rect().adjusted(0, 0, 0, -minimized->height());
    QCOMPARE(tiled.size(), 2);
    // Tracks the edge reached so far. Each tile must start where the previous one ended, and
    // together they must fill the free area exactly. For example, stacked tiles of heights h1 and
    // h2 have tops 0 and h1 and sum to the area's height.
    int covered = 0;
    for (QMdiSubWindow* w : tiled) {
        const QRect g = w->geometry();
        QVERIFY(area.contains(g));
        if (stacked) {
            QCOMPARE(g.width(), area.width());
            QCOMPARE(g.top(), covered);
            covered += g.height();
        } else {
            QCOMPARE(g.height(), area.height());
            QCOMPARE(g.left(), covered);
            covered += g.width();
        }
    }
    QCOMPARE(covered, stacked ? area.height() : area.width());
    // When OSTOJA_SCREENSHOTS names a folder, a picture of each row is saved there as tiled-<data
    // tag>.png. The short wait lets painting settle first.
    if (const QByteArray dir = qgetenv("OSTOJA_SCREENSHOTS"); !dir.isEmpty()) {
        QTest::qWait(200);
        main.grab().save(
            QStringLiteral("%1/tiled-%2.png").arg(QString::fromLocal8Bit(dir), QTest::currentDataTag()));
    }
}

// A child larger than the area, or placed below others, still opens wholly inside it.
void TestTMain::newChildFitsTheArea() {
    class LargeChild : public FakeChild {
    public:
        using FakeChild::FakeChild;
        QSize sizeHint() const override { return QSize(700, 1400); }
    };
    WindowRegistry registry;
    for (const char* name : {"TLataZest", "TPolrocza", "TStTblC"})
        registry.setFactory(name, [name] { return new LargeChild(QString::fromLatin1(name)); });
    TMain main(options(&registry));
    main.resize(1000, 600);
    main.show();
    // The children open in turn. Each later one, which could be placed below the earlier ones,
    // must still lie wholly inside the viewport.
    for (const char* a : {"actLataZest", "actPolrocza", "actStTblC"}) {
        main.action(a)->trigger();
        QMdiSubWindow* w = main.mdiArea()->activeSubWindow();
        QVERIFY2(main.mdiArea()->viewport()->rect().contains(w->geometry()), a);
        QCOMPARE(w->width(), w->sizeHint().width());
    }
}

void TestTMain::captionWithMaximizedChild() {
    WindowRegistry registry;
    registry.setFactory("TZestawienia", [] { return new FakeChild("Zestawienia"); });
    TMain main(options(&registry));
    main.show();
    const QString base = QStringLiteral("Ostoja - Opłaty za korzystanie ze środowiska ");
    main.action("actZestawienia")->trigger();
    QMdiSubWindow* w = main.mdiArea()->activeSubWindow();
    QVERIFY(w->isMaximized());
    // A maximised child is shown in the caption after the trimmed base, e.g. "Ostoja - Opłaty za
    // korzystanie ze środowiska - [Zestawienia]". Restoring or closing it brings back the base
    // with its trailing space. QTRY_ waits because the caption follows later events.
    QTRY_COMPARE(main.windowTitle(), base.trimmed() + " - [Zestawienia]");
    w->showNormal();
    QTRY_COMPARE(main.windowTitle(), base);
    w->showMaximized();
    QTRY_COMPARE(main.windowTitle(), base.trimmed() + " - [Zestawienia]");
    w->close();
    QTRY_COMPARE(main.windowTitle(), base);
}

void TestTMain::firstActivationSignsIn() {
    WindowRegistry registry;
    int signIns = 0;
    TMain::Options o = options(&registry);
    o.signIn = [&signIns] {
        ++signIns;
        return true;
    };
    TMain main(o);
    main.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&main, &activate);
    // Sign-in may happen only after the activation event returns, hence QTRY_VERIFY. After it, the
    // status names the user from Options and the window is maximised.
    QTRY_VERIFY(main.signedIn());
    QCOMPARE(main.statusText(), QStringLiteral("Użytkownik: Jan Kowalski"));
    QVERIFY(main.isMaximized());
    QCoreApplication::sendEvent(&main, &activate);
    // The short wait gives a second sign-in, if one were queued, time to run before the count is
    // checked.
    QTest::qWait(20);
    QCOMPARE(signIns, 1);
}

void TestTMain::failedSignInEndsTheProgram() {
    WindowRegistry registry;
    bool ended = false;
    TMain::Options o = options(&registry);
    o.signIn = [] { return false; };
    // A refused sign-in must call signInFailed and leave the status at "not signed in".
    o.signInFailed = [&ended] { ended = true; };
    TMain main(o);
    main.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&main, &activate);
    QTRY_VERIFY(ended);
    QVERIFY(!main.signedIn());
    QCOMPARE(main.statusText(), QStringLiteral("Użytkownik: nie zalogowany"));
}

void TestTMain::closingAsksEveryChild() {
    WindowRegistry registry;
    FakeChild* refusing = nullptr;
    registry.setFactory("TLataZest", [] { return new FakeChild("Lata zestawień"); });
    // The factory keeps a pointer to the child it makes, so the test can change refuseClose on it.
    registry.setFactory("TPolrocza", [&refusing] { return refusing = new FakeChild("Półrocza"); });
    TMain main(options(&registry));
    main.show();
    main.action("actLataZest")->trigger();
    main.action("actPolrocza")->trigger();
    refusing->refuseClose = true;
    // One refusing child is enough to make close fail, and then both children stay open. Once it
    // allows closing, the main window closes.
    QVERIFY(!main.close());
    QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
    refusing->refuseClose = false;
    QVERIFY(main.close());
}

void TestTMain::usersCommandForAdministratorsOnly() {
    ScopedScriptedMessages messages;
    WindowRegistry registry;
    registry.setFactory("TAppUsers", [] { return new FakeChild("Użytkownicy aplikacji"); });
    bool administrator = false;
    TMain::Options o = options(&registry);
    // isAdministrator reads the local variable by reference, so setting it to true later takes
    // effect on the next trigger.
    o.isAdministrator = [&administrator] { return administrator; };
    TMain main(o);
    main.show();
    main.action("actAppUsers")->trigger();
    // Each message is logged as kind|caption|text. A non-administrator gets this information
    // message and no window opens.
    QCOMPARE(messages.log(),
             QStringList{"information|Komunikat|Opcja jest dostępna tylko dla administratora aplikacji."});
    QVERIFY(main.mdiArea()->subWindowList().isEmpty());
    administrator = true;
    main.action("actAppUsers")->trigger();
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
}

void TestTMain::backupCommandForAdministratorsOnly() {
    ScopedScriptedMessages messages;
    TestDatabase db;
    db.createBase();
    db.connection();
    WindowRegistry registry;
    bool administrator = false;
    QString suggested;
    TMain::Options o = options(&registry);
    o.isAdministrator = [&administrator] { return administrator; };
    // Records the file name offered to the user and answers with kopia.fbk in the database's
    // folder instead.
    o.backupFileName = [&](const QString& offered) {
        suggested = offered;
        return db.folder() + QStringLiteral("kopia.fbk");
    };
    TMain main(o);
    QCOMPARE(main.action("actBackupDb")->text(), QStringLiteral("Kopia zapasowa bazy danych…"));
    main.action("actBackupDb")->trigger();
    QCOMPARE(messages.log(),
             QStringList{"information|Komunikat|Opcja jest dostępna tylko dla administratora aplikacji."});
    // A refused backup never asks for a file name.
    QVERIFY(suggested.isEmpty());

    // Clears the earlier refusal so the log below holds only the administrator's run.
    messages.shown.clear();
    administrator = true;
    main.action("actBackupDb")->trigger();
    // The offered name lies in the database's folder and carries the current date in yyyy-MM-dd
    // form. The report names the file actually chosen, and that file must not be empty.
    QCOMPARE(suggested,
             db.folder() + QStringLiteral("test-%1.fbk").arg(QDate::currentDate().toString("yyyy-MM-dd")));
    QCOMPARE(messages.log(),
             QStringList{"information|Komunikat|Zapisano kopię zapasową bazy danych w pliku: " + db.folder() +
                         "kopia.fbk"});
    QVERIFY(QFileInfo(db.folder() + QStringLiteral("kopia.fbk")).size() > 0);
}

void TestTMain::aboutBoxHidesAnEmptyVersion() {
    // An empty database version hides its label. The program version shows after "wer. ", and the
    // title keeps its trailing space.
    TbcAboutBoxDb box("1.0.0.5", QString());
    QCOMPARE(box.windowTitle(), QStringLiteral("O programie "));
    QCOMPARE(box.programVersionLabel()->text(), QStringLiteral("wer. 1.0.0.5"));
    QVERIFY(!box.programVersionLabel()->isHidden());
    QVERIFY(box.databaseVersionLabel()->isHidden());
    TbcAboutBoxDb withDatabase("1.0.0.5", "7");
    QCOMPARE(withDatabase.databaseVersionLabel()->text(), QStringLiteral("wer. bazy danych: 7"));
    QVERIFY(!withDatabase.databaseVersionLabel()->isHidden());
    QCOMPARE(withDatabase.linkLabel()->toolTip(),
             QStringLiteral("Kliknij link, aby przeglądać stronę domową producenta"));
}

// QTEST_MAIN creates a full application object, which the widgets under test need.
QTEST_MAIN(TestTMain)
#include "tst_TMain.moc"
