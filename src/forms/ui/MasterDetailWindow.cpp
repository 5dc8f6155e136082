/*
 * Builds the common frame of the master-detail dialogs: a vertical splitter with the master panel
 * (caption strip, toolbar, grid over dsM) above the detail panel (caption strip, tab widget), and
 * a bottom row holding "Zamknij". A concrete window fills in the pure virtual hooks (detail
 * sources, detail grid, first-show setup) and calls createDetailCommands once it has a detail
 * source. Until then commandsD_ and tbDetail_ are null, and SavePending and showEvent check
 * commandsD_ before using it. Both command sets are given commitEditors as their hook for pending
 * typing. Every close passes through done, which posts master then details and keeps the window
 * open when a post is refused.
 */
#include "forms/ui/MasterDetailWindow.h"

#include "forms/DataHelpers.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/FieldBinding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The bold, framed caption label at the head of each panel; autoFillBackground is needed for the
// Mid background role to be painted at all.
QLabel* CaptionStrip(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Mid);
    label->setForegroundRole(QPalette::BrightText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

} // namespace

// dsM is a Qt child of the window, so it is deleted with it; the master grid and the master
// commands are both bound to it here.
MasterDetailWindow::MasterDetailWindow(const QString& printHint, QWidget* parent)
    : QDialog(parent), dsM(new DataSource(this)), printHint_(printHint) {
    // The dialog deletes itself once closed, so a caller must not use its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Master Detail Dialog DB "));
    setSizeGripEnabled(true);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);

    pnlMaster_ = new QWidget(splitter_);
    pnlMaster_->setObjectName(QStringLiteral("pnlMaster"));
    masterLayout_ = new QVBoxLayout(pnlMaster_);
    masterLayout_->setContentsMargins(0, 0, 0, 0);
    masterLayout_->setSpacing(2);
    lblMaster_ = CaptionStrip(pnlMaster_, QStringLiteral("lblMaster"));
    tbMaster_ = ListCommands::MakeToolBar(pnlMaster_, QStringLiteral("tbMaster"));
    grdM_ = new DataGrid(*dsM, pnlMaster_);
    grdM_->setObjectName(QStringLiteral("grdM"));
    // The master grid is read-only; rows change only through the commands.
    grdM_->setInPlaceEditing(false);
    masterLayout_->addWidget(lblMaster_);
    masterLayout_->addWidget(tbMaster_);
    masterLayout_->addWidget(grdM_, 1);

    commandsM_ = new ListCommands(*dsM, pnlMaster_, QStringLiteral("actM"));
    // The hook commits every grid of the window, detail grids included, not only the master grid.
    commandsM_->commitEditors = [this] { return commitEditors(); };
    commandsM_->setSearchAvailable(false);
    // For the master, Dodaj and Popraw do nothing unless a concrete window overrides the two
    // handlers.
    connect(commandsM_->actDodaj, &QAction::triggered, this, [this] { actMDodajExecute(); });
    connect(commandsM_->actPopraw, &QAction::triggered, this, [this] { actMPoprawExecute(); });
    commandsM_->fillToolBar(tbMaster_);
    tbMaster_->addSeparator();
    btnMPrint_ = new PrintDropDown(printHint_, tbMaster_);
    btnMPrint_->setObjectName(QStringLiteral("btnMPrint"));

    pnlDetail_ = new QWidget(splitter_);
    pnlDetail_->setObjectName(QStringLiteral("pnlDetail"));
    detailLayout_ = new QVBoxLayout(pnlDetail_);
    detailLayout_->setContentsMargins(0, 0, 0, 0);
    detailLayout_->setSpacing(2);
    lblDetail_ = CaptionStrip(pnlDetail_, QStringLiteral("lblDetail"));
    pcDetail_ = new QTabWidget(pnlDetail_);
    pcDetail_->setObjectName(QStringLiteral("pcDetail"));
    detailLayout_->addWidget(lblDetail_);
    detailLayout_->addWidget(pcDetail_, 1);

    splitter_->addWidget(pnlMaster_);
    splitter_->addWidget(pnlDetail_);
    // The two lists share the height evenly, however many rows either holds.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);

    btnZamknij_ = new QPushButton(QStringLiteral("Zamknij"), this);
    btnZamknij_->setObjectName(QStringLiteral("btnZamknij"));
    // accept goes through the overridden done, so "Zamknij" also saves pending edits and can be
    // refused.
    connect(btnZamknij_, &QPushButton::clicked, this, &QDialog::accept);
    bottomLayout_ = new QHBoxLayout;
    bottomLayout_->addStretch(1);
    bottomLayout_->addWidget(btnZamknij_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter_, 1);
    layout->addLayout(bottomLayout_);
    resize(760, 560);
}

MasterDetailWindow::~MasterDetailWindow() = default;

// The detail toolbar and commands exist only after this call; both print drop-downs use the same
// printHint_.
void MasterDetailWindow::createDetailCommands(DataSource& source) {
    tbDetail_ = ListCommands::MakeToolBar(pnlDetail_, QStringLiteral("tbDetail"));
    commandsD_ = new ListCommands(source, pnlDetail_, QStringLiteral("actD"));
    commandsD_->commitEditors = [this] { return commitEditors(); };
    commandsD_->setSearchAvailable(false);
    connect(commandsD_->actDodaj, &QAction::triggered, this, [this] { actDDodajExecute(); });
    connect(commandsD_->actPopraw, &QAction::triggered, this, [this] { actDPoprawExecute(); });
    commandsD_->fillToolBar(tbDetail_);
    tbDetail_->addSeparator();
    btnDPrint_ = new PrintDropDown(printHint_, tbDetail_);
    btnDPrint_->setObjectName(QStringLiteral("btnDPrint"));
}

// Commits every DataGrid among the window's descendants, stopping at the first one that refuses,
// and only then the field bindings; any refusal returns false and nothing after it is committed.
bool MasterDetailWindow::commitEditors() {
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (!grid->commitEditor())
            return false;
    return FieldBinding::commitAll(this);
}

// Opens the detail data set if needed and inserts; focus moves to the detail grid only when the
// command succeeded and the concrete window names a grid. With no data set attached it does
// nothing.
void MasterDetailWindow::actDDodajExecute() {
    Query* q = commandsD_->dataSet();
    if (!q)
        return;
    if (commandsD_->run([q] {
            OpenIfClosed(q);
            q->insert();
        }))
        if (DataGrid* grid = currentDetailGrid())
            grid->setFocus();
}

// Puts the current detail row into edit; focus is handled as for an insert.
void MasterDetailWindow::actDPoprawExecute() {
    Query* q = commandsD_->dataSet();
    if (!q)
        return;
    if (commandsD_->run([q] { EnsureEdit(q); }))
        if (DataGrid* grid = currentDetailGrid())
            grid->setFocus();
}

// Editors are committed first so that text still inside a cell editor is part of what gets posted.
bool MasterDetailWindow::SavePending() {
    if (!commitEditors())
        return false;
    const bool saved = RunDataCommand([this] {
        PostIfEditing(*dsM);
        for (DataSource* source : detailSources())
            PostIfEditing(*source);
    });
    // The actions are refreshed whatever the outcome, since a post changes the state they follow.
    commandsM_->updateActions();
    if (commandsD_)
        commandsD_->updateActions();
    return saved;
}

void MasterDetailWindow::done(int result) {
    // Nothing typed into the lists is lost by closing: it is saved, or the window stays open.
    if (!SavePending())
        return;
    QDialog::done(result);
}

// Only the first show does the setup; later shows, such as after a restore, leave the layout and
// rows alone.
void MasterDetailWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The splitter has its real height only once shown, so the halves are set here; a height of
    // 501 gives 250 and 250.
    const int half = splitter_->height() / 2;
    splitter_->setSizes({half, half});
    // The concrete window's showing runs in the same command wrapper as the saves, and the actions
    // are refreshed afterwards because it may open or move the data sets.
    RunDataCommand([this] { showing(); });
    commandsM_->updateActions();
    if (commandsD_)
        commandsD_->updateActions();
    grdM_->setFocus();
}
