/*
 * Implements a dictionary list window that doubles as a modal picker. The grid, the DataSourceLink
 * and the ListCommands are all bound to dsMain; the link's signals drive updateActions, which
 * refreshes the commands and the "&Wybierz" button. As a picker, exec switches on picker mode,
 * stops delete-on-close and runs a local event loop; done stores the result and closes, and
 * closeEvent or the destructor quits the loop. A file-wide list of live browsers lets the
 * destructor leave a shared query open while another browser still lists it. The first show runs
 * showing, and every close asks closeQuery.
 */
#include "forms/ui/TbcDictBrowser.h"

#include "forms/ui/ListCommands.h"
#include "forms/ui/TSearchDLG.h"
#include "platform/ui/CentreOnMainWindow.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/DataSourceLink.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/WindowTeardown.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Browsers alive now: a dictionary's query is shared by its window and its picker.
QList<const TbcDictBrowser*>& LiveBrowsers() {
    // Filled by the constructor and emptied by the destructor; it holds one pointer for each
    // browser alive.
    static QList<const TbcDictBrowser*> browsers;
    return browsers;
}

} // namespace

// The browser registers itself before anything else, so the destructor's scan can see every other
// live browser.
TbcDictBrowser::TbcDictBrowser(QWidget* parent) : QMainWindow(parent), dsMain(new DataSource(this)) {
    LiveBrowsers().append(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The link reports changes of dsMain's data set, current row, state and record, connected to
    // updateActions at the end of the constructor.
    link_ = new DataSourceLink(*dsMain, this);
    grid_ = new DataGrid(*dsMain, this);
    grid_->setObjectName(QStringLiteral("grdMain"));

    // Navigation, "&Szukaj", "&Dodaj", "&Popraw", "&Usuń" and "&Refresh" as every list window has them.
    commands_ = new ListCommands(*dsMain, this, QStringLiteral("act"));
    commands_->commitEditors = [this] { return commitEditors(); };
    // The commands use this key to come back to the same row after a refresh.
    commands_->keyField = [this] { return refreshKeyField(); };
    // These members are the same QAction objects as the commands' own, so enabling one affects the
    // toolbar, the menu and the grid menu together.
    actFirst = commands_->actFirst;
    actPrior = commands_->actPrior;
    actNext = commands_->actNext;
    actLast = commands_->actLast;
    actSearch = commands_->actSearch;
    actDodaj = commands_->actDodaj;
    actPopraw = commands_->actPopraw;
    actAUUsun = commands_->actAUUsun;
    actRefresh = commands_->actRefresh;
    // Built through makeAction, like the commands' actions, so its shortcut answers only inside
    // this window.
    actUstawAktywny = makeAction(QStringLiteral("actUstawAktywny"), QStringLiteral("Ustaw aktywny"),
                                 QStringLiteral("Ustaw pozycję słownika na aktywną/nieaktywną"),
                                 QKeySequence(QStringLiteral("Ctrl+Alt+A")));

    // Searches in the current data set using searchData_, which a title click fills with that
    // column's caption and field.
    connect(actSearch, &QAction::triggered, this, [this] {
        if (!commitEditors())
            return;
        TSearchDLG::Search(dataSet(), searchData_, this);
        grid_->setFocus();
    });
    connect(actDodaj, &QAction::triggered, this, [this] { actDodajExecute(); });
    connect(actPopraw, &QAction::triggered, this, [this] { actPoprawExecute(); });
    connect(actUstawAktywny, &QAction::triggered, this, &TbcDictBrowser::actUstawAktywnyExecute);

    toolBar_ = addToolBar(QStringLiteral("Słownik"));
    toolBar_->setObjectName(QStringLiteral("tbMain"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The navigation buttons show icons only, while the rest of the toolbar shows text.
    for (QAction* a : {actFirst, actPrior, actNext, actLast}) {
        toolBar_->addAction(a);
        if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    toolBar_->addSeparator();
    toolBar_->addActions({actDodaj, actPopraw, actAUUsun});
    // The separator after the edit group is kept so insertEditAction can put extra actions just
    // before it, right after "&Usuń".
    toolBarEditSlot_ = toolBar_->addSeparator();
    toolBar_->addActions({actSearch, actRefresh, actUstawAktywny});

    dictMenu_ = menuBar()->addMenu(QStringLiteral("&Słownik"));
    dictMenu_->setObjectName(QStringLiteral("mnuSlownik"));
    dictMenu_->addActions({actDodaj, actPopraw, actAUUsun});
    menuEditSlot_ = dictMenu_->addSeparator();
    dictMenu_->addActions({actSearch, actRefresh, actUstawAktywny});
    dictMenu_->addSeparator();
    dictMenu_->addActions({actFirst, actPrior, actNext, actLast});

    gridMenu_ = new QMenu(this);
    gridMenu_->addAction(actPopraw);
    gridMenu_->addAction(actUstawAktywny);
    gridMenu_->addSeparator();
    gridMenu_->addAction(actAUUsun);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu_->popup(grid_->viewport()->mapToGlobal(pos)); });

    // The "&Wybierz"/"&Zrezygnuj" row stays hidden until setPickerMode(true).
    pickerPanel_ = new QWidget(this);
    btnWybierz_ = new QPushButton(QStringLiteral("&Wybierz"), pickerPanel_);
    btnZrezygnuj_ = new QPushButton(QStringLiteral("&Zrezygnuj"), pickerPanel_);
    btnZrezygnuj_->setToolTip(QStringLiteral("Zrezygnuj z wyboru"));
    auto* buttons = new QHBoxLayout(pickerPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnWybierz_);
    buttons->addWidget(btnZrezygnuj_);
    pickerPanel_->hide();
    connect(btnWybierz_, &QPushButton::clicked, this, &TbcDictBrowser::accept);
    connect(btnZrezygnuj_, &QPushButton::clicked, this, &TbcDictBrowser::reject);
    // Escape gives up a choice, as in any dialog.
    escape_ = makeAction(QStringLiteral("actZrezygnuj"), QString(), QStringLiteral("Zrezygnuj z wyboru"),
                         QKeySequence(Qt::Key_Escape));
    // Escape is enabled only in picker mode (setPickerMode), so in the plain list window it does
    // not close anything.
    escape_->setEnabled(false);
    connect(escape_, &QAction::triggered, this, &TbcDictBrowser::reject);

    auto* centralWidget = new QWidget(this);
    central_ = new QVBoxLayout(centralWidget);
    central_->setContentsMargins(2, 2, 2, 2);
    central_->addWidget(grid_, 1);
    central_->addWidget(pickerPanel_);
    setCentralWidget(centralWidget);

    // A title click makes that column the search column.
    connect(grid_, &DataGrid::titleClicked, this, &TbcDictBrowser::setSearchColumn);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { onGridDoubleClicked(); });
    for (auto signal : {&DataSourceLink::dataSetChanged, &DataSourceLink::currentChanged,
                        &DataSourceLink::stateChanged, &DataSourceLink::recordChanged})
        connect(link_, signal, this, &TbcDictBrowser::updateActions);
    // Run once before any data set is attached, so the actions start out matching the empty state.
    updateActions();
    resize(640, 420);
}

// A browser destroyed while exec is running quits the loop here; exec then sees its QPointer null
// and returns Rejected.
TbcDictBrowser::~TbcDictBrowser() {
    if (loop_)
        loop_->quit();
    // The browser removes itself first so the scan below cannot find itself; for example, with a
    // dictionary window and its picker on one query, closing the picker leaves the query open, and
    // closing the last of them closes it.
    LiveBrowsers().removeOne(this);
    DisconnectWindowFromList(this, *dsMain);
    // The list's data set is closed with its window (a pending edit is dropped), unless another
    // window still lists it.
    for (const TbcDictBrowser* other : std::as_const(LiveBrowsers()))
        if (other->dsMain->dataSet() == dsMain->dataSet())
            return;
    RunReportingLater([this] { CloseIfOpen(*dsMain); });
}

Query* TbcDictBrowser::dataSet() const {
    return dsMain->dataSet();
}

// Passing this as the owner makes each browser's shortcuts answer in that browser only.
QAction* TbcDictBrowser::makeAction(const QString& name, const QString& caption, const QString& hint,
                                    const QKeySequence& shortcut) {
    // Several browsers open side by side each answer their own keys.
    return ListCommands::MakeAction(this, name, caption, hint, shortcut);
}

// The action lands in the toolbar and the menu at the same place, before the separator that
// follows the edit group.
void TbcDictBrowser::insertEditAction(QAction* action) {
    toolBar_->insertAction(toolBarEditSlot_, action);
    dictMenu_->insertAction(menuEditSlot_, action);
}

// Each memo is sized to about four lines plus 12 pixels and is placed just above the picker row,
// so memos follow one another below the grid in call order. It is bound to the named field of
// dsMain.
QPlainTextEdit* TbcDictBrowser::addMemo(const QString& caption, const QString& fieldName) {
    auto* label = new QLabel(caption, centralWidget());
    auto* memo = new QPlainTextEdit(centralWidget());
    memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
    label->setBuddy(memo);
    const int at = central_->indexOf(pickerPanel_);
    central_->insertWidget(at, label);
    central_->insertWidget(at + 1, memo);
    FieldBinding::bind(memo, *dsMain, fieldName);
    return memo;
}

// Columns out of the grid's range are ignored, so the previous search column is kept.
void TbcDictBrowser::setSearchColumn(int column) {
    if (column < 0 || column >= grid_->gridModel().columnCount())
        return;
    searchData_.caption = grid_->columnTitle(column);
    searchData_.fieldName = grid_->columnField(column);
}

// For example, a picker over a list with FilterMode FilterAll (3) or FilterInactive (2) shows
// active rows (1); outside a picker FilterMode is returned unchanged.
int TbcDictBrowser::effectiveFilterMode() const {
    // A list without an active flag (no filter parameters) stays unfiltered in its picker form too.
    return pickerMode_ && FilterMode != FilterNone ? int(FilterActive) : FilterMode;
}

// Also refreshes the actions, since "&Wybierz" exists only for a picker.
void TbcDictBrowser::setPickerMode(bool picker) {
    pickerMode_ = picker;
    pickerPanel_->setVisible(picker);
    // In a picker a double click chooses the row instead of opening the cell.
    grid_->setEditOnDoubleClick(!picker);
    escape_->setEnabled(picker);
    updateActions();
}

// Delete-on-close is turned off so that closing inside the loop leaves the object alive for
// reading result_. A child widget gets the Dialog flag so it opens as its own window.
int TbcDictBrowser::exec() {
    setPickerMode(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (parentWidget() && !isWindow())
        setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    // The result starts as Rejected, so closing the window any other way than done counts as
    // giving up; shownOnce_ is reset so showing runs again for each exec.
    result_ = QDialog::Rejected;
    shownOnce_ = false;
    show();
    CentreOnMainWindow(this);
    // The window may be destroyed while its loop runs (its parent closed under it): then nothing of it
    // is touched again and the choice counts as given up.
    const QPointer<TbcDictBrowser> self(this);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return QDialog::Rejected;
    loop_ = nullptr;
    return result_;
}

// When closeQuery refuses the close, the window stays open and the stored result goes back to
// Rejected, so a later close by other means does not return a stale choice.
void TbcDictBrowser::done(int result) {
    result_ = result;
    if (!close())
        result_ = QDialog::Rejected;
}

// "&Wybierz" is enabled only when a data set is attached, open and has at least one row.
void TbcDictBrowser::updateActions() {
    const Query* q = dataSet();
    commands_->updateActions();
    btnWybierz_->setEnabled(q && q->isActive() && !q->isEmpty());
}

// Only this window's grid and field bindings, the memos among them, are committed, the grid first.
bool TbcDictBrowser::commitEditors() {
    return grid_->commitEditor() && FieldBinding::commitAll(this);
}

// commitFirst is false where the caller has already committed the editors; the actions are
// refreshed after every command, whether it succeeded or not.
bool TbcDictBrowser::runCommand(const std::function<void()>& command, bool commitFirst) {
    if (commitFirst && !commitEditors())
        return false;
    const bool ok = RunDataCommand(command);
    updateActions();
    return ok;
}

// Does nothing when the dictionary names no active field. The flag flips between zero and one, and
// any nonzero value counts as set, so 5 becomes 0. started records whether this call began the
// edit, so a refused post cancels only an edit the toggle itself began and leaves the user's own
// pending edit in place.
void TbcDictBrowser::actUstawAktywnyExecute() {
    if (ActiveField.isEmpty())
        return;
    if (!commitEditors())
        return;
    Query* q = dataSet();
    if (!q)
        return;
    bool started = false;
    const bool toggled = runCommand(
        [&] {
            OpenIfClosed(q);
            // An empty list has no row to mark.
            if (q->isEmpty())
                return;
            started = !q->isEditing();
            EnsureEdit(q);
            Field& flag = q->fieldByName(ActiveField);
            flag.setValue(flag.asInteger() != 0 ? 0 : 1);
        },
        false);
    // Stops when the toggle failed, when nothing is left in edit (for example an empty list), or
    // when postsActiveToggle leaves the change waiting to be saved.
    if (!toggled || !q->isEditing() || !postsActiveToggle())
        return;
    // A refused post leaves nothing pending behind a list that has no save command.
    if (!runCommand([q] { q->post(); }, false) && started)
        runCommand([q] { q->cancel(); }, false);
}

// A double click chooses only in a picker, in browse state and with a row present; otherwise the
// grid handles it as usual.
void TbcDictBrowser::onGridDoubleClicked() {
    const Query* q = dataSet();
    if (pickerMode_ && q && q->state() == DataSetState::Browse && !q->isEmpty())
        accept();
}

// Only the first show (per exec, since exec resets the flag) runs showing and gives the grid
// focus.
void TbcDictBrowser::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    RunDataCommand([this] { showing(); });
    updateActions();
    grid_->setFocus();
}

// closeQuery can refuse the close; once it is accepted, a running picker loop is quit so that exec
// returns result_.
void TbcDictBrowser::closeEvent(QCloseEvent* event) {
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (loop_)
        loop_->quit();
}
