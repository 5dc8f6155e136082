/*
 * The program's main window holds child windows in a multiple-document area, created by class name
 * through a window registry. Its menus are built from named commands, and its status panel shows
 * the signed-in user once sign-in, started on first activation, has succeeded. Options carries the
 * callbacks that reach outside the window (sign-in, user name, administrator check, backup file
 * dialog, what happens when sign-in fails); the constructor fills in any left empty.
 * OpenChildWindow limits how many children of one class are open and otherwise brings the oldest
 * forward. The active child's menus are merged into the main bar, and the Window menu is rebuilt
 * to list the open children.
 */
#include "app/ui/TMain.h"

#include "app/AdminKey.h"
#include "app/AppInfo.h"
#include "app/AppUser.h"
#include "app/TFileVersionInfo.h"
#include "app/ui/TLogin.h"
#include "app/ui/TbcAboutBoxDb.h"
#include "app/ui/WindowRegistry.h"
#include "platform/Messages.h"
#include "platform/data/DatabaseBackup.h"
#include "platform/ui/DataCommand.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Stays in the status panel until firstActivation replaces it with the signed-in user's name.
const char kNotSignedIn[] = "Użytkownik: nie zalogowany";

} // namespace

TMain::TMain(Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)),
      registry_(options_.registry ? options_.registry : &WindowRegistry::Instance()),
      mdiArea_(new QMdiArea(this)), statusPanel_(new QLabel(QString::fromUtf8(kNotSignedIn), this)) {
    // Only callbacks left empty in Options get these defaults, so a caller can replace any one of
    // them.
    if (!options_.signIn)
        options_.signIn = [this] { return SignInAtStartupOrAsk(this); };
    if (!options_.userName)
        options_.userName = [] {
            // One blank between the names; none left over when the first name is empty.
            const QStringList names{SignedInUser().firstName.trimmed(), SignedInUser().lastName.trimmed()};
            // The pattern "." matches any string of at least one character, so only empty names
            // drop out: {"", "B"} becomes "B" and not " B".
            return names.filter(QRegularExpression(QStringLiteral("."))).join(QLatin1Char(' '));
        };
    if (!options_.isAdministrator)
        options_.isAdministrator = [] { return SignedInAdministrator(); };
    if (!options_.backupFileName)
        options_.backupFileName = [this](const QString& suggested) {
            // The default asks the user for the file, starting at the suggested path; cancelling
            // returns an empty string, which backupDatabase treats as "do nothing".
            return QFileDialog::getSaveFileName(this, QStringLiteral("Kopia zapasowa bazy danych"), suggested,
                                                QStringLiteral("Kopia zapasowa bazy danych (*.fbk)"));
        };
    if (!options_.signInFailed)
        options_.signInFailed = [] { QCoreApplication::exit(1); };

    setCentralWidget(mdiArea_);
    statusBar()->addWidget(statusPanel_, 1);

    // In administrator mode the suffix follows this trailing blank, so two blanks stand before it.
    QString caption = AppInfo::ShortName() + QStringLiteral(" - ") + AppInfo::Title() + QLatin1Char(' ');
    QString keyError;
    // administratorMode_ is set only for Mode::On; an unreadable key shows its error and the
    // program goes on outside administrator mode.
    switch (AdminKey::ReadMode(options_.programFolder, &keyError)) {
    case AdminKey::Mode::On:
        administratorMode_ = true;
        caption += QStringLiteral(" (TRYB ADMINISTRATORA)");
        break;
    case AdminKey::Mode::Unreadable:
        ShowStandardError(keyError);
        break;
    case AdminKey::Mode::Off:
        break;
    }
    // fitCaption compares the current title against caption_ and rebuilds titles from it.
    caption_ = caption;
    setWindowTitle(caption);
    // The help file sits beside the executable with its base name and a .chm extension, e.g.
    // /opt/p/prog gives /opt/p/prog.chm.
    helpFile_ = QFileInfo(QCoreApplication::applicationFilePath()).path() + QLatin1Char('/') +
                QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                QStringLiteral(".chm");

    buildMenus();
    // Each activation swaps in the new child's menus and rebuilds the Window list. fitCaption is
    // deferred to the event loop so it runs after the activation has finished.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        mergeChildMenus(window);
        refreshWindowMenu();
        QTimer::singleShot(0, this, &TMain::fitCaption);
    });
    resize(1024, 720);
}

TMain::~TMain() {
    // Children closing with the window must not reach the menus being destroyed.
    disconnect(mdiArea_, nullptr, this, nullptr);
}

QString TMain::statusText() const {
    return statusPanel_->text();
}

// --- menus

QAction* TMain::command(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run) {
    // Actions belong to the main window. One with no callback is added disabled, and a named one
    // is kept in actions_ so it can be found by name later.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    else
        action->setEnabled(false);
    menu->addAction(action);
    if (!name.isEmpty())
        actions_.insert(name, action);
    return action;
}

QAction* TMain::windowCommand(QMenu* menu, const QString& name, const QString& caption,
                              const QString& className, Qt::WindowState state) {
    // Every class named in the menus must be known to the registry, even one with no factory yet;
    // the assertion is active only in debug builds.
    Q_ASSERT(registry_->holds(className));
    QAction* action =
        command(menu, name, caption, [this, className, state] { OpenChildWindow(className, state); });
    // A window that is not part of the program yet: its command waits, disabled.
    action->setEnabled(registry_->canCreate(className));
    return action;
}

QAction* TMain::registeredCommand(QMenu* menu, const QString& name, const QString& caption) {
    // The registered command is copied into the lambda, so the action does not keep a pointer into
    // the registry. With no command registered under the name, the action is added disabled.
    const WindowRegistry::Command* run = registry_->command(name);
    return command(menu, name, caption,
                   run ? std::function<void()>([this, run = *run] { run(this); }) : std::function<void()>());
}

void TMain::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* plik = bar->addMenu(QStringLiteral("&Plik"));
    command(plik, QStringLiteral("actBackupDb"), QStringLiteral("Kopia zapasowa bazy danych…"),
            [this] { backupDatabase(); });
    plik->addSeparator();
    command(plik, QStringLiteral("actExit"), QStringLiteral("Za&kończ"), [this] { close(); });

    QMenu* edycja = bar->addMenu(QStringLiteral("&Edycja"));
    const struct {
        const char* name;
        const char* caption;
        QKeySequence keys;
        const char* slot;
    } edits[] = {{"actCut", "Wy&tnij", QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
                 {"actCopy", "&Kopiuj", QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
                 {"actPaste", "Wkl&ej", QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
                 {"actSelectAll", "Zazn&acz wszystko", QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"}};
    // Each clipboard action invokes a slot by name on the focused widget; a widget without that
    // slot is left as it is.
    for (const auto& e : edits) {
        // The slot name points to a string literal, so the captured pointer stays valid after the
        // local array is gone.
        const char* slot = e.slot;
        command(edycja, QString::fromLatin1(e.name), QString::fromUtf8(e.caption), [this, slot] {
            editCommand(slot);
        })->setShortcut(e.keys);
    }

    QMenu* kartoteki = bar->addMenu(QStringLiteral("&Kartoteki"));
    // mergeChildMenus inserts the active child's menus before this menu's action.
    kartotekiMenu_ = kartoteki->menuAction();
    windowCommand(kartoteki, QStringLiteral("actZestawienia"), QStringLiteral("Zestawienia"),
                  QStringLiteral("TZestawienia"), Qt::WindowMaximized);
    windowCommand(kartoteki, QStringLiteral("actPodmioty"), QStringLiteral("Podmioty"),
                  QStringLiteral("TPodmioty"), Qt::WindowNoState);

    QMenu* ustawienia = bar->addMenu(QStringLiteral("&Ustawienia"));
    QMenu* slowniki = ustawienia->addMenu(QStringLiteral("&Słowniki"));
    QMenu* aplikacja = slowniki->addMenu(QStringLiteral("Aplikacja"));
    // Rights are granted per user in the users window.
    command(aplikacja, QStringLiteral("actUprawnienia"), QStringLiteral("&Uprawnienia "),
            [this] { openUsers(); });
    command(aplikacja, QStringLiteral("actAppUsers"), QStringLiteral("&Użytkownicy"),
            [this] { openUsers(); });
    // Both entries open the same users window, so both are enabled only when TAppUsers can be
    // created. openUsers still checks administrator rights when triggered.
    for (const char* name : {"actUprawnienia", "actAppUsers"})
        action(QLatin1String(name))->setEnabled(registry_->canCreate(QStringLiteral("TAppUsers")));

    const Qt::WindowState normal = Qt::WindowNoState;
    QMenu* pobor = slowniki->addMenu(QStringLiteral("Pobór wody"));
    windowCommand(pobor, QStringLiteral("actRzgw"), QStringLiteral("RZGW"), QStringLiteral("TRzgw"), normal);
    windowCommand(pobor, QStringLiteral("actTypyUjWody"), QStringLiteral("&Typy ujęć wody"),
                  QStringLiteral("TTypyUjWody"), normal);
    windowCommand(pobor, QStringLiteral("actRdzUjWodyPow"), QStringLiteral("Rodzaje ujęć wody pow."),
                  QStringLiteral("TRdzUjeciaWodyPow"), normal);
    windowCommand(pobor, QStringLiteral("actStOplPobWody"), QStringLiteral("Stawki opłat za pobór wody"),
                  QStringLiteral("TStOplPobWody"), normal);
    windowCommand(pobor, QStringLiteral("actWspRoznPw"),
                  QStringLiteral("Współczynniki różnicujące dla poboru wody"), QStringLiteral("TWspRoznPw"),
                  normal);

    QMenu* gazy = slowniki->addMenu(QStringLiteral("Wprowadzanie gazów lub pyłów"));
    windowCommand(gazy, QStringLiteral("actPaliwaKotlow"), QStringLiteral("Paliwa kotłów"),
                  QStringLiteral("TPaliwaKotlow"), normal);
    windowCommand(gazy, QStringLiteral("actRdzPlwSilnik"), QStringLiteral("Rodzaje paliw silnikowych"),
                  QStringLiteral("TRdzPlwSilnik"), normal);
    windowCommand(gazy, QStringLiteral("actRdzSilnikow"), QStringLiteral("Rodzaje &silników"),
                  QStringLiteral("TRdzSilnikow"), normal);
    windowCommand(gazy, QStringLiteral("actStSilnikPaliwo"), QStringLiteral("Stawki silnik-paliwo"),
                  QStringLiteral("TStSilnikPaliwo"), Qt::WindowMaximized);
    windowCommand(gazy, QStringLiteral("actSoTG"),
                  QStringLiteral("Jednostkowe stawki opłat za gazy lub pyły wprowadzane do powietrza"),
                  QStringLiteral("TSoTG"), normal);
    windowCommand(gazy, QStringLiteral("actStTblB"), QStringLiteral("Przeładunek paliw - stawki opłat"),
                  QStringLiteral("TStTblB"), normal);
    windowCommand(gazy, QStringLiteral("actStTblC"), QStringLiteral("Gazy lub pyły z kotłów - stawki opłat"),
                  QStringLiteral("TStTblC"), normal);

    QMenu* scieki = slowniki->addMenu(QStringLiteral("Ścieki"));
    QMenu* stawki = scieki->addMenu(QStringLiteral("Stawki opłat"));
    // One command per table letter, e.g. "B" gives actSoScTB, which opens TSoScTB.
    for (const char* letter : {"A", "B", "C", "D"}) {
        const QString l = QString::fromLatin1(letter);
        windowCommand(stawki, QStringLiteral("actSoScT") + l, QStringLiteral("Tabela ") + l,
                      QStringLiteral("TSoScT") + l, normal);
    }
    windowCommand(scieki, QStringLiteral("actRdzOdbSc"), QStringLiteral("Rodzaje odbiorników ścieków"),
                  QStringLiteral("TRdzOdbSc"), normal);
    windowCommand(scieki, QStringLiteral("actStatPzwWpSc"),
                  QStringLiteral("Statusy pozwoleń wodnoprawnych dla ścieków"),
                  QStringLiteral("TStatPzwWpSc"), normal);
    windowCommand(scieki, QStringLiteral("actKodyRdzSc"), QStringLiteral("Kody rodzajów ścieków"),
                  QStringLiteral("TKodyRdzSc"), normal);
    windowCommand(scieki, QStringLiteral("actWspRoznSc"),
                  QStringLiteral("Współczynniki różnicujące dla ścieków"), QStringLiteral("TWspRoznSc"),
                  normal);
    windowCommand(scieki, QStringLiteral("actWskTaSc"), QStringLiteral("Wskaźniki Tabeli A dla ścieków"),
                  QStringLiteral("TWskTaSc"), normal);

    QMenu* odpady = slowniki->addMenu(QStringLiteral("Składowanie odpadów"));
    windowCommand(odpady, QStringLiteral("actWspRoznOdpd"), QStringLiteral("Współczynnki różnicujące"),
                  QStringLiteral("TWspRoznOdpd"), normal);
    registeredCommand(odpady, QStringLiteral("actPrzeglRodzajOdpadu"),
                      QStringLiteral("Rodzaje odpadów (przegląd)"));

    QMenu* zestawienie = slowniki->addMenu(QStringLiteral("Zestawienie"));
    windowCommand(zestawienie, QStringLiteral("actLataZest"), QStringLiteral("&Lata zestawień"),
                  QStringLiteral("TLataZest"), normal);
    windowCommand(zestawienie, QStringLiteral("actPolrocza"), QStringLiteral("&Półrocza"),
                  QStringLiteral("TPolrocza"), normal);
    windowCommand(zestawienie, QStringLiteral("actSzPozZestZb"),
                  QStringLiteral("Szablony poz. zestawienia zbiorczego"), QStringLiteral("TSzPozZestZb"),
                  Qt::WindowMaximized);

    ustawienia->addSeparator();
    registeredCommand(ustawienia, QStringLiteral("actNowyRokStawek"), QStringLiteral("Nowy rok stawek…"));
    registeredCommand(ustawienia, QStringLiteral("actImportujStawki"), QStringLiteral("Importuj stawki…"));
    registeredCommand(ustawienia, QStringLiteral("actEksportujStawki"), QStringLiteral("Eksportuj stawki…"));
    ustawienia->addSeparator();
    registeredCommand(ustawienia, QStringLiteral("actChangePassword"), QStringLiteral("Zmień &hasło"));

    windowMenu_ = bar->addMenu(QStringLiteral("&Okno"));
    // The fixed entries, separator included, are kept in windowActions_ so refreshWindowMenu can
    // tell them from the per-window entries it replaces.
    windowActions_ << command(windowMenu_, QStringLiteral("actMinimizeAll"),
                              QStringLiteral("&Minimalizuj wszystkie"),
                              [this] {
                                  for (QMdiSubWindow* w : mdiArea_->subWindowList())
                                      w->showMinimized();
                              })
                   << command(windowMenu_, QStringLiteral("actWindowClose"), QStringLiteral("&Zamknij"),
                              [this] { mdiArea_->closeActiveSubWindow(); })
                   << windowMenu_->addSeparator()
                   << command(windowMenu_, QStringLiteral("actCascade"), QStringLiteral("Ułóż &kaskadowo"),
                              [this] { mdiArea_->cascadeSubWindows(); })
                   // Horizontal tiling puts the children one above another, vertical tiling side by side.
                   << command(windowMenu_, QStringLiteral("actTileHorizontal"),
                              QStringLiteral("Ułóż obok siebie p&ionowo"),
                              [this] { tileChildren(Qt::Vertical); })
                   << command(windowMenu_, QStringLiteral("actTileVertical"),
                              QStringLiteral("Ułóż obok siebie p&oziomo"),
                              [this] { tileChildren(Qt::Horizontal); });
    // Rebuilt before each showing, so titles changed since the last activation appear correctly.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMain::refreshWindowMenu);

    QMenu* pomoc = bar->addMenu(QStringLiteral("&Pomoc"));
    command(pomoc, QStringLiteral("actUserManual"), QStringLiteral("&Podręcznik użytkownika"),
            [this] { openUserManual(); });
    registeredCommand(pomoc, QStringLiteral("actPierwszeLogowanie"), QStringLiteral("Pierwsze &logowanie "));
    pomoc->addSeparator();
    command(pomoc, QStringLiteral("actAboutBox"), QStringLiteral("&O programie"), [this] { showAboutBox(); });
    // No callback, so the action is disabled as well as hidden.
    command(pomoc, QStringLiteral("actTest"), QStringLiteral("Test ..."))->setVisible(false);

    // With no children yet, this leaves the fixed Window entries disabled.
    refreshWindowMenu();
}

void TMain::tileChildren(Qt::Orientation stacking) {
    QList<QMdiSubWindow*> windows;
    int minimized = 0; // minimised children keep their row at the bottom
    for (QMdiSubWindow* w : mdiArea_->subWindowList()) {
        // Hidden children take no part in the tiling.
        if (w->isHidden())
            continue;
        if (w->isMinimized())
            minimized = std::max(minimized, w->height());
        else
            windows << w;
    }
    const int n = int(windows.size());
    if (n == 0)
        return;
    // The strip reserved at the bottom is as tall as the tallest minimised child.
    const QRect area = mdiArea_->viewport()->rect().adjusted(0, 0, 0, -minimized);
    const bool stacked = stacking == Qt::Vertical;
    const int total = stacked ? area.height() : area.width();
    // Example: 1000 pixels for 3 windows gives 0–333, 333–666 and 666–1000, i.e. sizes 333, 333
    // and 334.
    for (int i = 0; i < n; ++i) {
        // The last one takes what the division leaves over.
        const int from = total * i / n, to = total * (i + 1) / n;
        // Restored first so that a maximised or minimised child takes the new geometry.
        windows[i]->showNormal();
        windows[i]->setGeometry(stacked ? QRect(0, from, area.width(), to - from)
                                        : QRect(from, 0, to - from, area.height()));
    }
}

void TMain::fitCaption() {
    // The caption ends with a blank; the toolkit appends a maximised child's title as " - [title]",
    // which would leave two blanks in between.
    QString wanted = caption_;
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    // The title differs from caption_ only once the toolkit has appended a child's title. Example:
    // "P - T " with a maximised "X" becomes "P - T - [X]" instead of "P - T  - [X]".
    if (active && active->isMaximized() && windowTitle() != caption_) {
        while (wanted.endsWith(QLatin1Char(' ')))
            wanted.chop(1);
        wanted += QStringLiteral(" - [%1]").arg(active->windowTitle());
    }
    // Setting the title raises WindowTitleChange, which schedules fitCaption again; this
    // comparison ends that cycle.
    if (windowTitle() != wanted)
        setWindowTitle(wanted);
}

void TMain::editCommand(const char* slot) {
    // The clipboard commands act on the edit field that has the focus.
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

// --- child windows

QMainWindow* TMain::OpenChildWindow(const QString& className, Qt::WindowState state, int limit) {
    // Children are matched by their widget's objectName against the class name, in creation order,
    // so first is the oldest open one.
    QMdiSubWindow* first = nullptr;
    int count = 0;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (window->widget() && window->widget()->objectName() == className) {
            ++count;
            if (!first)
                first = window;
        }
    }
    // Below the limit a new child is made; otherwise the oldest existing one is brought forward. A
    // class the registry cannot create yields nullptr and nothing opens.
    if (count < limit) {
        QMainWindow* child = registry_->create(className);
        if (!child)
            return nullptr;
        QMdiSubWindow* window = mdiArea_->addSubWindow(child);
        // Closing the child's frame deletes it, so the count above only sees children still open.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A child maximised or restored changes the caption.
        connect(window, &QMdiSubWindow::windowStateChanged, this,
                [this] { QTimer::singleShot(0, this, &TMain::fitCaption); });
        // The child's own menu bar is hidden; its menus appear in the main bar through
        // mergeChildMenus while it is active.
        child->menuBar()->hide();
        window->show();
        window->setWindowState(state);
        // The window's own preferred size (its grid's columns), wholly inside the area.
        if (state == Qt::WindowNoState) {
            const QSize area = mdiArea_->viewport()->size();
            const QSize size = window->sizeHint().boundedTo(area);
            const QPoint at(std::clamp(window->x(), 0, std::max(0, area.width() - size.width())),
                            std::clamp(window->y(), 0, std::max(0, area.height() - size.height())));
            window->setGeometry(QRect(at, size));
        }
        if (state == Qt::WindowMaximized)
            window->showMaximized();
        mdiArea_->setActiveSubWindow(window);
        refreshWindowMenu();
        return child;
    }
    // A minimised child is restored; a minimised request restores it to normal size, a maximised
    // request maximises it.
    if (first->isMinimized()) {
        const Qt::WindowState restored = state == Qt::WindowMinimized ? Qt::WindowNoState : state;
        if (restored == Qt::WindowMaximized)
            first->showMaximized();
        else
            first->showNormal();
    }
    mdiArea_->setActiveSubWindow(first);
    first->raise();
    first->widget()->setFocus();
    // Returns nullptr when the existing child's widget is not a main window.
    return qobject_cast<QMainWindow*>(first->widget());
}

void TMain::mergeChildMenus(QMdiSubWindow* window) {
    // QPointer skips menus already deleted together with a closed child.
    for (const QPointer<QAction>& menu : std::as_const(mergedMenus_))
        if (menu)
            menuBar()->removeAction(menu);
    mergedMenus_.clear();
    auto* child = window ? qobject_cast<QMainWindow*>(window->widget()) : nullptr;
    if (!child)
        return;
    // The active child's own menus ("&Słownik" and the like) follow "&Edycja".
    for (QAction* menu : child->menuBar()->actions()) {
        // The actions stay owned by the child; they are only shown in the main bar.
        menuBar()->insertAction(kartotekiMenu_, menu);
        mergedMenus_ << menu;
    }
}

void TMain::refreshWindowMenu() {
    // Every entry not among the fixed ones (the previous numbered list and its separator) is
    // removed and deleted later.
    for (QAction* listed : windowMenu_->actions())
        if (!windowActions_.contains(listed))
            windowMenu_->removeAction(listed), listed->deleteLater();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    // The fixed entries, separator included, are enabled only while some child is open.
    for (QAction* standard : std::as_const(windowActions_))
        standard->setEnabled(!windows.isEmpty());
    if (windows.isEmpty())
        return;
    windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // Numbered from 1 with an accelerator, e.g. "&1 " followed by the first child's title.
        auto* entry =
            windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == mdiArea_->activeSubWindow());
        // The window may have closed since the menu was built; the QPointer then reads null and
        // the entry does nothing.
        connect(entry, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (!w)
                return;
            if (w->isMinimized())
                w->showNormal();
            mdiArea_->setActiveSubWindow(w);
        });
    }
}

// --- commands

void TMain::openUsers() {
    // Rights are checked each time the command runs, not only when the menu is built.
    if (options_.isAdministrator())
        OpenChildWindow(QStringLiteral("TAppUsers"), Qt::WindowNoState);
    else
        AppMessages().information(QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
}

void TMain::backupDatabase() {
    if (!options_.isAdministrator()) {
        AppMessages().information(QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
        return;
    }
    RunDataCommand([this] {
        const ConnectionTarget target = CurrentTarget(MainConnection());
        // The suggestion sits beside the database: its base name, "-" and the date as yyyy-MM-dd,
        // then ".fbk".
        const QString suggested = QDir(QFileInfo(target.database).path())
                                      .filePath(QFileInfo(target.database).completeBaseName() +
                                                QDate::currentDate().toString(QStringLiteral("-yyyy-MM-dd")) +
                                                QStringLiteral(".fbk"));
        const QString file = options_.backupFileName(suggested);
        // An empty name means the dialog was cancelled.
        if (file.isEmpty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            // The guard restores the cursor even when BackupDatabase throws, and a throw skips the
            // success message below.
            const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            BackupDatabase(target, file);
        }
        AppMessages().information(QStringLiteral("Zapisano kopię zapasową bazy danych w pliku: ") + file);
    });
}

void TMain::openUserManual() {
    // Nothing is said when the manual or an application for it is missing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(options_.programFolder + QStringLiteral("Pomoc.doc")));
}

void TMain::showAboutBox() {
    QString schema;
    // The schema version is optional; without a callback the about box gets an empty string.
    if (options_.schemaVersion)
        schema = options_.schemaVersion();
    TbcAboutBoxDb box(TFileVersionInfo::Instance().fileVersion(), schema, this);
    box.exec();
}

// --- activation and closing

bool TMain::event(QEvent* event) {
    // The base class handles the event first; the checks below only schedule follow-up work.
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowTitleChange)
        QTimer::singleShot(0, this, &TMain::fitCaption);
    // signingIn_ keeps a second activation, e.g. one caused by the sign-in dialog closing, from
    // starting another sign-in while one is pending.
    if (event->type() == QEvent::WindowActivate && !signedIn_ && !signingIn_) {
        signingIn_ = true;
        // The window paints first; the sign-in runs from the event loop.
        QTimer::singleShot(0, this, &TMain::firstActivation);
    }
    return result;
}

void TMain::firstActivation() {
    // On failure signingIn_ is cleared before signInFailed runs, and signedIn_ stays false.
    if (!options_.signIn()) {
        signingIn_ = false;
        options_.signInFailed();
        return;
    }
    signedIn_ = true;
    signingIn_ = false;
    statusPanel_->setText(QStringLiteral("Użytkownik: ") + options_.userName());
    showMaximized();
    // Emitted only after a successful sign-in, with the user's name already shown and the window
    // maximised.
    emit signedInAtStart();
}

// A close event is sent to each child's widget as a query; the children are not closed here. A
// QCloseEvent starts accepted, so a widget whose handler does nothing counts as agreeing. Without
// force, the first refusal stops the round and returns false; with force, every child is asked and
// the result is true.
bool TMain::closeChildren(bool force) {
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (!window->widget())
            continue;
        QCloseEvent query;
        QCoreApplication::sendEvent(window->widget(), &query);
        if (!query.isAccepted() && !force)
            return false;
    }
    return true;
}

void TMain::closeEvent(QCloseEvent* event) {
    // Every child is asked first; one refusal keeps everything open.
    if (closeChildren())
        event->accept();
    else
        event->ignore();
}
