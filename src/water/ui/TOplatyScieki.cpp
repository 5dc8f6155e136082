/*
 * Windows for the fees on sewage put into waters or the ground. The main master-detail window
 * lists the statement's sewage receivers with their sewage-code rows. Extra tabs show the
 * receiver's cooling water and saline water fields and its rain-water fee rows. A location dialog
 * edits one receiver, and a second master-detail dialog edits one code row with its indicator fee
 * rows. Every window works on the queries held by the shared SewageDischarge object. Each action
 * first commits the window's editors, then runs one SewageDischarge operation through
 * RunDataCommand. A window's lists must be bound with BindDataSets before it is used, as
 * openCodeDialog does before exec.
 */
#include "water/ui/TOplatyScieki.h"

#include "dict/TdmfDict.h"
#include "dict/TrLokalizacja.h"
#include "dict/ui/TKodyRdzScLW.h"
#include "dict/ui/TWybLokIAdr.h"
#include "entities/ui/TbcPozwolenia.h"
#include "forms/DataHelpers.h"
#include "forms/ui/FillIdNameCombo.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/DataSourceLink.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/IdComboBinding.h"
#include "print/ui/TbcPrintDlg.h"
#include "statements/TdmfZest.h"
#include "water/PrtScieki.h"
#include "water/SewageDischarge.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds a line edit bound to `field` of `source` and names it "edt_" plus the field, so each
// editor can be found by name. A non-empty `hint` becomes the tooltip; an empty one leaves none.
// Read-only edits are used for values the fee code computes.
QLineEdit* BoundEdit(QWidget* parent, DataSource& source, const QString& field, bool readOnly = false,
                     const QString& hint = QString()) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt_") + field);
    FieldBinding::bind(edit, source, field);
    if (readOnly)
        edit->setReadOnly(true);
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    return edit;
}

// Adds a print entry: what is being typed in the window is taken in, then the printout opens for
// the current rows when they have what it needs.
template <class Window>
void AddPrintout(PrintDropDown* button, const QString& caption, Window* window, SewageDischarge& sewage,
                 SewagePrintout which) {
    // The lambda holds `sewage` by reference, so the SewageDischarge must outlive the window.
    // Editors are committed first, so values still being typed reach the row before the printout
    // is built. If the commit fails, the command fails, or MakeSewagePrintout leaves `printout`
    // empty, no dialog opens.
    QObject::connect(button->addPrintout(caption), &QAction::triggered, window, [window, &sewage, which] {
        std::unique_ptr<TbcPrint> printout;
        if (window->commitEditors() &&
            RunDataCommand([&] { printout = MakeSewagePrintout(sewage, which); }) && printout)
            ShowPrintDialog(std::move(printout), window);
    });
    button->showButton();
}

} // namespace

// `dsD1` is the data source of the rain-water fee rows. It is separate from the base class's
// master `dsM` and detail `dsD`, which BindDataSets sets to the receivers and the code rows.
TOplatyScieki::TOplatyScieki(SewageDischarge& sewage, QWidget* parent)
    : TbclDlgMD_T1(parent), dsD1(new DataSource(this)), sewage_(sewage) {
    setObjectName(QStringLiteral("TOplatyScieki"));
    setWindowTitle(QStringLiteral("Opłaty za wprowadzanie ścieków do wód lub do ziemi"));
    lblMaster()->setText(QStringLiteral("Lista odbiorników ścieków"));
    lblDetail()->setText(QStringLiteral("Odbiornik ścieków"));

    DataGrid* g = grdM();
    g->addColumn(QStringLiteral("osc_nazwa"), QStringLiteral("Nazwa"));
    g->addColumn(QStringLiteral("osc_adres"), QStringLiteral("Adres"));
    g->addColumn(QStringLiteral("gm_nazwa"), QStringLiteral("Gmina"));
    g->addColumn(QStringLiteral("pow_nazwa"), QStringLiteral("Powiat"));
    g->addColumn(QStringLiteral("woj_nazwa"), QStringLiteral("Województwo"));
    g->addColumn(QStringLiteral("rzgw_nazwa"), QStringLiteral("RZGW"));
    g->addColumn(QStringLiteral("osc_kwota"), QStringLiteral("Kwota [zł]"));
    g->addColumn(QStringLiteral("osc_id"), QStringLiteral("Nr sys."));
    masterCommands().addPost(QStringLiteral("P&ost"), QStringLiteral("Zapisz w bazie danych"));
    masterCommands().addCancel(QStringLiteral("&Cancel"), QStringLiteral("Anuluj zmiany "));
    masterCommands().fillToolBar(tbMaster());
    masterCommands().setSearchAvailable(false);
    masterCommands().actSearch->setVisible(false);
    // Each pair becomes one entry of the master print menu, in this order. Table C on its own is
    // offered only on the rain-water page's menu.
    const std::pair<const char*, SewagePrintout> printouts[] = {
        {"Załącznik nr 4 - Nagłówek", SewagePrintout::Zal4Nag},
        {"Tabela A - Nagłówek", SewagePrintout::TabelaANag},
        {"Tabela A", SewagePrintout::TabelaA},
        {"Tabela A - Suma opłat w poszczególnych gminach", SewagePrintout::TabelaAGm},
        {"Tabela B - Nagłówek", SewagePrintout::TabelaBNag},
        {"Tabela B", SewagePrintout::TabelaB},
        {"Tabela B - Suma opłat w poszczególnych gminach", SewagePrintout::TabelaBGm},
        {"Tabela C - Nagłówek", SewagePrintout::TabelaCNag},
        {"Tabela C - Suma opłat w poszczególnych gminach", SewagePrintout::TabelaCGm},
        {"Tabela D - Nagłówek", SewagePrintout::TabelaDNag},
        {"Tabela D", SewagePrintout::TabelaD},
        {"Tabela D - Suma opłat w poszczególnych gminach", SewagePrintout::TabelaDGm}};
    for (const auto& [caption, which] : printouts)
        AddPrintout(btnMPrint(), QString::fromUtf8(caption), this, sewage_, which);

    // Inserted at positions 1 and 2 of the detail layout, so the receiver panel comes first and
    // the "Opłaty" label follows it, both after the layout's first item.
    pnlOdbiornik_ = buildReceiverPanel();
    detailLayout()->insertWidget(1, pnlOdbiornik_);
    detailLayout()->insertWidget(2, new QLabel(QStringLiteral("Opłaty "), pnlDetail()));

    // Page "Ścieki": the code rows, edited in their dialog.
    pcDetail()->setTabText(0, QStringLiteral("Ścieki"));
    ListCommands& d = detailCommands();
    d.actSearch->setVisible(false);
    d.setSearchAvailable(false);
    grdD()->addColumn(QStringLiteral("kta_kod"), QStringLiteral("Kod rodzaju ścieku"));
    grdD()->addColumn(QStringLiteral("kta_ilosc"), QStringLiteral("Ilość [m3]"));
    grdD()->addColumn(QStringLiteral("kta_kwota"), QStringLiteral("Opłata [zł]"));
    grdD()->addColumn(QStringLiteral("kta_id"), QStringLiteral("Nr sys."));
    // Code rows are not edited in the grid. A double click goes through actDPoprawExecute, the
    // same path as the edit command, so the row is put into editing before the code dialog opens.
    grdD()->setInPlaceEditing(false);
    connect(grdD(), &QAbstractItemView::doubleClicked, this, [this] { actDPoprawExecute(); });
    AddPrintout(btnDPrint(), QStringLiteral("Tabela A"), this, sewage_, SewagePrintout::TabelaA);

    pcDetail()->addTab(buildCoolingPage(), QStringLiteral("Wody chłodnicze"));
    // Cleared here and then set by buildRainPage on the next line. BindDataSets and
    // actMDodajExecute call through this pointer without a null check, so the rain page must be
    // built in the constructor.
    rainCommands_ = nullptr;
    pcDetail()->addTab(buildRainPage(), QStringLiteral("Wody opadowe i roztopowe"));
    pcDetail()->addTab(buildSalinePage(), QStringLiteral("Wody zasolone"));

    // The link follows the master source's data set, current row and state. On any of these
    // changes, updateState enables or disables the receiver panel and the tabs for the row now
    // current.
    auto* link = new DataSourceLink(*dsM, this);
    for (auto signal :
         {&DataSourceLink::dataSetChanged, &DataSourceLink::currentChanged, &DataSourceLink::stateChanged})
        connect(link, signal, this, [this] { updateState(); });
}

// The two combos write the chosen id into osc_ros_id and osc_spwsc_id of the current receiver. The
// permit fields are read-only and change only through the insert and remove buttons, which call
// SewageDischarge.
QWidget* TOplatyScieki::buildReceiverPanel() {
    auto* panel = new QWidget(pnlDetail());
    panel->setObjectName(QStringLiteral("pnlOdbiornik"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* form = new QFormLayout;
    auto* kind = new QComboBox(panel);
    kind->setObjectName(QStringLiteral("cbRodzajOdbiornika"));
    kind->setToolTip(QStringLiteral("Rodzaj odbiornika ścieków"));
    FillIdNameCombo(kind, *dmfDict->qryRdzOdbiornikowSc(), QStringLiteral("ros_id"), 0,
                    QStringLiteral("ros_nazwa"));
    IdComboBinding::bind(kind, *dsM, QStringLiteral("osc_ros_id"), QStringLiteral("ros_nazwa"));
    form->addRow(QStringLiteral("Rodzaj odbiornika:"), kind);
    auto* status = new QComboBox(panel);
    status->setObjectName(QStringLiteral("cbStatusPozwolenia"));
    status->setToolTip(QStringLiteral("Status pozwolenia wodnoprawnego"));
    FillIdNameCombo(status, *dmfDict->qryStatusyPozwolenWpSc(), QStringLiteral("spwsc_id"), 0,
                    QStringLiteral("spwsc_nazwa"));
    IdComboBinding::bind(status, *dsM, QStringLiteral("osc_spwsc_id"), QStringLiteral("spwsc_nazwa"));
    form->addRow(QStringLiteral("Status pozwolenia:"), status);
    layout->addLayout(form);

    auto* group = new QGroupBox(QStringLiteral("Pozwolenie wodnoprawne/zintegrowane"), panel);
    auto* g = new QFormLayout(group);
    g->addRow(QStringLiteral("Nr:"), BoundEdit(group, *dsM, QStringLiteral("pwp_numer"), true));
    g->addRow(QStringLiteral("Data obowiązywania od"),
              BoundEdit(group, *dsM, QStringLiteral("pwp_term_obow_0"), true));
    g->addRow(QStringLiteral("do"), BoundEdit(group, *dsM, QStringLiteral("pwp_term_obow_1"), true));
    g->addRow(QStringLiteral("Organ wyd.:"), BoundEdit(group, *dsM, QStringLiteral("pwp_organ_wyd"), true));
    auto* buttons = new QHBoxLayout;
    auto* insert = new QPushButton(QStringLiteral("Wstaw"), group);
    insert->setObjectName(QStringLiteral("btnWstawPozw"));
    insert->setToolTip(QStringLiteral("Wstaw pozwolenie wodnoprawne"));
    auto* remove = new QPushButton(QStringLiteral("Usuń"), group);
    remove->setObjectName(QStringLiteral("btnUsunPozw"));
    remove->setToolTip(QStringLiteral("Usuń z formularza pozwolenie wodnoprawne"));
    buttons->addWidget(insert);
    buttons->addWidget(remove);
    g->addRow(buttons);
    layout->addWidget(group, 1);
    connect(insert, &QPushButton::clicked, this, [this] {
        Query* r = sewage_.qryOdbSc();
        // Without an open, non-empty receiver list there is no row to bind a permit to, so the
        // button does nothing.
        if (!r->isActive() || r->isEmpty())
            return;
        // The statement's z_pdm_id and the receiver's current osc_pwp_id go to the permit picker.
        // The callback receives the picked row in `permits` and hands it to WstawPozwolenie inside
        // a data command.
        const int pdmId = int(sewage_.dm().qryZest()->fieldByName(QStringLiteral("z_pdm_id")).asInteger());
        WybierzPozwolenieWp(
            pdmId, int(r->fieldByName(QStringLiteral("osc_pwp_id")).asInteger()), this,
            [this](const Query& permits) { RunDataCommand([&] { sewage_.WstawPozwolenie(permits); }); });
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { RunDataCommand([&] { sewage_.UsunPozwolenie(); }); });
    return panel;
}

// All fields of this page live on the master receiver row, not on a separate list. Unit rate and
// fee are read-only and are filled only when the recalculation runs.
QWidget* TOplatyScieki::buildCoolingPage() {
    auto* page = new QWidget(pcDetail());
    page->setObjectName(QStringLiteral("tsChlodnicze"));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Ilość [1\u00a0000 m3]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chl_ilosc")));
    form->addRow(QStringLiteral("Temp. wody [C]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chl_temp_sc"), false,
                           QStringLiteral("Temperatura wody chłodniczej [C]")));
    form->addRow(QStringLiteral("Temp. odb. [C]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chl_temp_odb"), false,
                           QStringLiteral("Temperatura odbiornika [C]")));
    form->addRow(QStringLiteral("Jedn. st. opłaty [zł]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chl_jedn_st_opl"), true));
    form->addRow(QStringLiteral("Wysokość opłaty [zł]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chl_oplata"), true));
    btnPrzeliczChl_ = new QPushButton(QStringLiteral("Przelicz"), page);
    btnPrzeliczChl_->setObjectName(QStringLiteral("btnPrzeliczChl"));
    btnPrzeliczChl_->setToolTip(QStringLiteral("Przelicz ponownie opłatę za wprowadzanie wody chłodniczej"));
    form->addRow(btnPrzeliczChl_);
    connect(btnPrzeliczChl_, &QPushButton::clicked, this, [this] {
        // The commit must come first, so the quantity and temperatures just typed are in the row
        // when PrzeliczChlodnicze reads it. If the commit fails, nothing is recalculated.
        if (commitEditors())
            RunDataCommand([&] { sewage_.PrzeliczChlodnicze(); });
    });
    return page;
}

// The rain-water rows get their own command set over `dsD1`, with deletion hidden. Adding rows
// runs DodajOplatyOR, and the extra action runs PrzeliczOplatyOR; both go through
// rainCommands_->run.
QWidget* TOplatyScieki::buildRainPage() {
    auto* page = new QWidget(pcDetail());
    page->setObjectName(QStringLiteral("tsOpadowe"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    QToolBar* bar = ListCommands::MakeToolBar(page, QStringLiteral("tbOR"));
    rainCommands_ = new ListCommands(*dsD1, page, QStringLiteral("actOR"));
    rainCommands_->addPost(QStringLiteral("P&ost"), QStringLiteral("Zapisz w bazie danych"));
    rainCommands_->addCancel(QStringLiteral("&Cancel"), QStringLiteral("Anuluj zmiany"));
    // Lets the rain-water commands push the window's pending editor values through the window's
    // own commitEditors.
    rainCommands_->commitEditors = [this] { return commitEditors(); };
    rainCommands_->fillToolBar(bar);
    rainCommands_->actAUUsun->setVisible(false);
    rainCommands_->actSearch->setVisible(false);
    rainCommands_->setSearchAvailable(false);
    actPrzeliczOR_ =
        ListCommands::MakeAction(page, QStringLiteral("actPrzeliczOR"), QStringLiteral("Przelicz opłaty"),
                                 QStringLiteral("Przelicz opłaty ponownie "), QKeySequence());
    bar->addAction(actPrzeliczOR_);
    auto* print = new PrintDropDown(QStringLiteral("Wydruki z Księgi"), bar);
    AddPrintout(print, QStringLiteral("Tabela C"), this, sewage_, SewagePrintout::TabelaC);
    connect(rainCommands_->actDodaj, &QAction::triggered, this,
            [this] { rainCommands_->run([this] { sewage_.DodajOplatyOR(); }); });
    connect(rainCommands_->actPopraw, &QAction::triggered, this, [this] {
        rainCommands_->run([this] {
            // Editing starts only on an open, non-empty list, so the edit command on an empty list
            // does nothing.
            if (Query* q = dsD1->dataSet(); q && q->isActive() && !q->isEmpty())
                EnsureEdit(q);
        });
    });
    connect(actPrzeliczOR_, &QAction::triggered, this,
            [this] { rainCommands_->run([this] { sewage_.PrzeliczOplatyOR(); }); });
    layout->addWidget(bar);
    grdOR_ = new DataGrid(*dsD1, page);
    grdOR_->setObjectName(QStringLiteral("grdOR"));
    grdOR_->addColumn(QStringLiteral("sotd_poz_wydr"), QStringLiteral("Lp."), ColumnReadOnly);
    grdOR_->addColumn(QStringLiteral("sotd_nazwa"), QStringLiteral("Rodzaj terenu"), ColumnReadOnly);
    grdOR_->addColumn(QStringLiteral("oor_powierzchnia"), QStringLiteral("Powierzchnia [m2]"));
    grdOR_->addColumn(QStringLiteral("oor_jedn_st_opl"), QStringLiteral("Roczna jedn. st. opłaty [zł]"),
                      ColumnReadOnly);
    grdOR_->addColumn(QStringLiteral("oor_oplata"), QStringLiteral("Opłata [zł]"), ColumnReadOnly);
    grdOR_->addColumn(QStringLiteral("oor_id"), QStringLiteral("Nr sys."), ColumnReadOnly);
    // Column 1 is the land-type name, given extra width because the names are long; the memo below
    // also shows the whole name.
    grdOR_->setColumnWidthHint(1, 360);
    // In-grid editing is on, but every column except oor_powierzchnia is marked read-only, so only
    // the area can be typed here.
    grdOR_->setInPlaceEditing(true);
    layout->addWidget(grdOR_, 1);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("memoRodzajTerenu"));
    memo->setToolTip(QStringLiteral("Rodzaj terenu, z którego są wprowadzane ścieku do odbiornika"));
    memo->setMaximumHeight(54);
    // Shows the full sotd_nazwa of the current rain-water row. The memo is made read-only after
    // binding, so it only displays the text.
    FieldBinding::bind(memo, *dsD1, QStringLiteral("sotd_nazwa"));
    memo->setReadOnly(true);
    layout->addWidget(memo);
    return page;
}

// Works like the cooling page: the quantity and concentration are typed into the receiver row, and
// PrzeliczZasolone fills the read-only unit rate and fee.
QWidget* TOplatyScieki::buildSalinePage() {
    auto* page = new QWidget(pcDetail());
    page->setObjectName(QStringLiteral("tsZasolone"));
    auto* form = new QFormLayout(page);
    form->addRow(new QLabel(
        QStringLiteral("Wody o zawartości sumy jonów chlorków i siarczanów > 500\u00a0mg/dm3"), page));
    form->addRow(QStringLiteral("Ilość [m3]:"), BoundEdit(page, *dsM, QStringLiteral("osc_chls_ilosc")));
    form->addRow(QStringLiteral("Suma jonów chlorków i siarczanów [mg/dm3]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chls_stezenie")));
    form->addRow(QStringLiteral("Jednostkowa stawka opłat [zł]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chls_jedn_st_opl"), true));
    form->addRow(QStringLiteral("Wysokość opłaty [zł]:"),
                 BoundEdit(page, *dsM, QStringLiteral("osc_chls_oplata"), true));
    btnPrzeliczChls_ = new QPushButton(QStringLiteral("Przelicz"), page);
    btnPrzeliczChls_->setObjectName(QStringLiteral("btnPrzeliczChls"));
    btnPrzeliczChls_->setToolTip(QStringLiteral("Przelicz ponownie opłatę za wprowadzanie wody zasolonej"));
    form->addRow(btnPrzeliczChls_);
    connect(btnPrzeliczChls_, &QPushButton::clicked, this, [this] {
        // Commits first, so the typed quantity and ion sum are in the row before PrzeliczZasolone
        // recomputes.
        if (commitEditors())
            RunDataCommand([&] { sewage_.PrzeliczZasolone(); });
    });
    return page;
}

void TOplatyScieki::BindDataSets() {
    // Read in one transaction rather than one for each list.
    Connection::Transaction reading(sewage_.dm().connection());
    // Binds `dsM` to the receivers (qryOdbSc) and `dsD` to the sewage-code rows (qryKdTA), with
    // the statement data module as owner.
    TbclDlgMD_T1::BindDataSets(&sewage_.dm(), sewage_.qryOdbSc(), sewage_.qryKdTA());
    // The rain-water list is closed and opened again inside the same read transaction, so it is
    // read fresh even if it was already open.
    dsD1->setDataSet(sewage_.qryOplOR());
    RunDataCommand([this] {
        sewage_.qryOplOR()->close();
        sewage_.qryOplOR()->open();
    });
    // The commit runs whether or not the reopen succeeded, because RunDataCommand reports failures
    // by its result and does not throw.
    reading.commit();
    // Names and addresses at a readable width, so that the fee stays in view.
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("osc_nazwa")), 160);
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("osc_adres")), 180);
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("rzgw_nazwa")), 180);
    grdM()->fitColumns();
    grdD()->fitColumns();
    grdOR_->fitColumns();
    // Refreshes the enabled state of the rain-water commands for the list just reopened.
    rainCommands_->updateActions();
    // Starts on the sewage page. updateState then enables or disables the panel and the tabs for
    // the first receiver.
    pcDetail()->setCurrentIndex(0);
    updateState();
}

// A receiver without a commune (osc_gm_id null) gets a disabled permit panel and disabled fee
// pages. An empty or closed list gets the same, so a location must be chosen in the receiver
// dialog first.
void TOplatyScieki::updateState() {
    Query* q = dsM->dataSet();
    const bool hasCommune =
        q && q->isActive() && !q->isEmpty() && !q->fieldByName(QStringLiteral("osc_gm_id")).isNull();
    pnlOdbiornik_->setEnabled(hasCommune);
    pcDetail()->setEnabled(hasCommune);
}

// A new receiver row is inserted before its dialog opens. Accepting the dialog runs
// PoZapisieNowegoOdbiornika. Any other result cancels the pending insert through CancelIfEditing,
// so no half-made row stays in the list.
void TOplatyScieki::actMDodajExecute() {
    Query* q = sewage_.qryOdbSc();
    if (!commitEditors() || !RunDataCommand([&] { q->insert(); }))
        return;
    auto* dlg = new TOdbiornikSciekow(q, this);
    if (dlg->exec() == QDialog::Accepted)
        RunDataCommand([&] { sewage_.PoZapisieNowegoOdbiornika(); });
    else
        RunDataCommand([&] { CancelIfEditing(*dsM); });
    // The current receiver may have changed, so the rain-water commands and the panel state are
    // brought up to date.
    rainCommands_->updateActions();
    updateState();
}

// Runs only on an open, non-empty list whose row could be put into editing.
void TOplatyScieki::actMPoprawExecute() {
    Query* q = sewage_.qryOdbSc();
    if (!q->isActive() || q->isEmpty() || !commitEditors() || !RunDataCommand([&] { EnsureEdit(q); }))
        return;
    auto* dlg = new TOdbiornikSciekow(q, this);
    dlg->exec();
    // The list is read again whatever the dialog returned, keeping the current row by osc_id. This
    // picks up commune, county and voivodeship names that may have changed with the location.
    RunDataCommand([&] { RefreshKeepKey(*q, QStringLiteral("osc_id")); });
    updateState();
}

// A new code row is inserted and then edited in the code dialog. If the commit or the insert
// fails, no dialog opens.
void TOplatyScieki::actDDodajExecute() {
    if (!commitEditors() || !RunDataCommand([this] { sewage_.qryKdTA()->insert(); }))
        return;
    openCodeDialog();
}

void TOplatyScieki::actDPoprawExecute() {
    Query* codes = sewage_.qryKdTA();
    if (!codes->isActive() || codes->isEmpty() || !commitEditors() ||
        !RunDataCommand([&] { EnsureEdit(codes); }))
        return;
    openCodeDialog();
}

// The dialog's lists are bound before exec. The code list's commands are refreshed afterwards,
// because the dialog may have added or changed code rows.
void TOplatyScieki::openCodeDialog() {
    auto* dlg = new TScOplZaWskTA(sewage_, this);
    dlg->BindDataSets();
    dlg->exec();
    detailCommands().updateActions();
}

// Edits one receiver row given by `receivers`. Location fields are read-only here and change only
// through the location picker.
TOdbiornikSciekow::TOdbiornikSciekow(Query* receivers, QWidget* parent) : TbcDictItem(receivers, parent) {
    setObjectName(QStringLiteral("TOdbiornikSciekow"));
    setWindowTitle(QStringLiteral("Lokalizacja odbiornika ścieków"));
    addEdit(QStringLiteral("Nazwa:"), QStringLiteral("osc_nazwa"))
        ->setToolTip(QStringLiteral("Nazwa odbiornika ścieków"));
    auto* board = new QComboBox(this);
    board->setObjectName(QStringLiteral("cbRzgw"));
    board->setToolTip(QStringLiteral("Wybierz RZGW odbiornika ścieków"));
    FillIdNameCombo(board, *dmfDict->qryRzgw(), QStringLiteral("rzgw_id"), 0, QStringLiteral("rzgw_nazwa"));
    IdComboBinding::bind(board, *dsMain, QStringLiteral("osc_rzgw_id"), QStringLiteral("rzgw_nazwa"));
    form()->addRow(QStringLiteral("RZGW:"), board);
    auto* group = new QGroupBox(QStringLiteral("Lokalizacja odbiornika ścieków"), this);
    auto* g = new QFormLayout(group);
    g->addRow(QStringLiteral("Województwo:"), BoundEdit(group, *dsMain, QStringLiteral("woj_nazwa"), true));
    g->addRow(QStringLiteral("Powiat:"), BoundEdit(group, *dsMain, QStringLiteral("pow_nazwa"), true));
    g->addRow(QStringLiteral("Gmina:"), BoundEdit(group, *dsMain, QStringLiteral("gm_nazwa"), true));
    g->addRow(QStringLiteral("Adres:"), BoundEdit(group, *dsMain, QStringLiteral("osc_adres"), true,
                                                  QStringLiteral("Adres odbiornika ścieków")));
    auto* pick = new QPushButton(QStringLiteral("Wybierz lokalizację"), group);
    pick->setObjectName(QStringLiteral("btnWybierzLokalizacje"));
    g->addRow(pick);
    form()->addRow(group);
    // `receivers` is captured by pointer, so the query must outlive this dialog.
    connect(pick, &QPushButton::clicked, this, [this, receivers] {
        TrLokalizacja location;
        // Fills `location` from the receiver's commune id and address. The picker starts from
        // these values, which are written back only when the picker returns true.
        TdmfZest::ReadLocation(*receivers, QStringLiteral("osc_gm_id"), QStringLiteral("osc_adres"),
                               location);
        if (WybierzLokalizacjeIAdres(location, this))
            RunDataCommand([&] {
                TdmfZest::WriteLocation(*receivers, QStringLiteral("osc_gm_id"), QStringLiteral("osc_adres"),
                                        location);
            });
    });
}

// The master side is the current sewage-code row (qryKdTA), and the detail side is its indicator
// fee rows (qryOplZaWskTA). The rows are made by the generate button and recomputed by the
// recalculation action, not added by hand.
TScOplZaWskTA::TScOplZaWskTA(SewageDischarge& sewage, QWidget* parent)
    : TbcDlgMD_T2(parent), sewage_(sewage) {
    setObjectName(QStringLiteral("TScOplZaWskTA"));
    setWindowTitle(QStringLiteral("Opłaty za wprowadzanie ścieków o kodzie"));
    auto* kodRow = new QHBoxLayout;
    edtKod_ = new QLineEdit(pnlMaster());
    edtKod_->setObjectName(QStringLiteral("edtKod"));
    edtKod_->setToolTip(QStringLiteral("Kod rodzaju ścieku"));
    FieldBinding::bind(edtKod_, *dsM, QStringLiteral("kta_kod"));
    btnWybierzKod_ = new QPushButton(QStringLiteral("..."), pnlMaster());
    btnWybierzKod_->setObjectName(QStringLiteral("btnWybierzKod"));
    btnWybierzKod_->setToolTip(QStringLiteral("Wstaw kod rodzaju ścieku "));
    kodRow->addWidget(edtKod_);
    kodRow->addWidget(btnWybierzKod_);
    masterForm()->addRow(QStringLiteral("Kod rodzaju ścieku:"), kodRow);
    masterForm()->addRow(
        QStringLiteral("Ilość [m3]:"),
        BoundEdit(pnlMaster(), *dsM, QStringLiteral("kta_ilosc"), false,
                  QStringLiteral("Ilość ścieków wprowadzonych do odbiornika w ciągu półrocza")));
    masterForm()->addRow(QStringLiteral("Opłata [zł]:"),
                         BoundEdit(pnlMaster(), *dsM, QStringLiteral("kta_kwota"), true,
                                   QStringLiteral("Opłata za wprowadzenie do odbirnika w ciągu półrocza")));
    btnGeneruj_ = new QPushButton(QStringLiteral("Generuj opłaty"), pnlMaster());
    btnGeneruj_->setObjectName(QStringLiteral("btnGeneruj"));
    btnGeneruj_->setToolTip(QStringLiteral("Generuj opłaty dla poszczególnych wskaźników"));
    masterForm()->addRow(btnGeneruj_);
    AddPrintout(btnMPrint(), QStringLiteral("Tabela A"), this, sewage_, SewagePrintout::TabelaA);

    DataGrid* g = grdD();
    g->addColumn(QStringLiteral("wtasc_nazwa"), QStringLiteral("Wskaźnik"), ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_zawartosc"), QStringLiteral("Zawartość [mg/dm3]"));
    g->addColumn(QStringLiteral("owta_il_subst_brt"), QStringLiteral("Ilość subst. br.  [kg]"),
                 ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_il_subst_w_pw"), QStringLiteral("Ilość subst. w pob. wod. [kg]"));
    g->addColumn(QStringLiteral("owta_il_subst_nt"), QStringLiteral("Ilość subst. net. [kg]"),
                 ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_stawka_jedn"), QStringLiteral("Jedn. st. opłaty [zł]"), ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_wsp_rozn"), QStringLiteral("Wsp. różnicujący"), ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_stawka"), QStringLiteral("St. opłaty [zł] "), ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_kwota"), QStringLiteral("Wys. opłaty [zł]"), ColumnReadOnly);
    g->addColumn(QStringLiteral("owta_id"), QStringLiteral("Nr sys."), ColumnReadOnly);
    g->setColumnWidthHint(0, 200);
    g->setInPlaceEditing(true);

    ListCommands& d = detailCommands();
    // The detail list has no add, edit, delete, search or refresh commands, because its rows come
    // only from GenerujOplatyWsk.
    for (QAction* a : {d.actDodaj, d.actPopraw, d.actAUUsun, d.actSearch, d.actRefresh})
        a->setVisible(false);
    d.setSearchAvailable(false);
    actPrzelicz_ = ListCommands::MakeAction(
        pnlDetail(), QStringLiteral("actPrzelicz"), QStringLiteral("Przelicz"),
        QStringLiteral("Przelicza ponownie wartości dla wszystkich wskaźników/substancji"), QKeySequence());
    tbDetail()->addAction(actPrzelicz_);

    connect(btnWybierzKod_, &QPushButton::clicked, this, [this] {
        // KodMoznaZmienic decides whether the code may be changed at all. When it returns false,
        // the picker does not open.
        if (!sewage_.KodMoznaZmienic())
            return;
        TKodyRdzScLW picker(*dmfDict, this);
        if (!picker.ExecPicker())
            return;
        // After the picker is accepted, the chosen code is read from the dictionary list's current
        // row, trimmed of spaces, and stored by UstawKod.
        const QString kod =
            dmfDict->qryKodyRdzSc()->fieldByName(QStringLiteral("krsc_kod")).asString().trimmed();
        RunDataCommand([&] { sewage_.UstawKod(kod); });
    });
    // updateState runs even when the commit or the generation failed, so the grid's enabled state
    // always follows the rows that are there.
    connect(btnGeneruj_, &QPushButton::clicked, this, [this] {
        if (commitEditors())
            RunDataCommand([this] { sewage_.GenerujOplatyWsk(); });
        updateState();
    });
    connect(actPrzelicz_, &QAction::triggered, this, [this] {
        if (commitEditors())
            RunDataCommand([this] { sewage_.PrzeliczWsk(); });
    });
    // As in the main window, changes of the code row's data set, position or state call
    // updateState.
    auto* link = new DataSourceLink(*dsM, this);
    for (auto signal :
         {&DataSourceLink::dataSetChanged, &DataSourceLink::currentChanged, &DataSourceLink::stateChanged})
        connect(link, signal, this, [this] { updateState(); });
}

// Binds `dsM` to the code rows and `dsD` to their indicator fee rows, then sizes the columns and
// sets the initial state.
void TScOplZaWskTA::BindDataSets() {
    TbcDlgMD_T2::BindDataSets(&sewage_.dm(), sewage_.qryKdTA(), sewage_.qryOplZaWskTA());
    grdD()->fitColumns();
    updateState();
}

// Cancel is hidden while a new code row is being inserted. The fee grid is enabled only when there
// are indicator rows to edit.
void TScOplZaWskTA::updateState() {
    Query* q = dsM->dataSet();
    actMCancel()->setVisible(!(q && q->state() == DataSetState::Insert));
    Query* rows = dsD->dataSet();
    grdD()->setEnabled(rows && rows->isActive() && !rows->isEmpty());
}

// Only on a show the application asked for, not a spontaneous one from the window system, the
// indicator rows are read again. A list that is being edited is left alone, so pending edits are
// not lost.
void TScOplZaWskTA::showEvent(QShowEvent* event) {
    TbcDlgMD_T2::showEvent(event);
    if (!event->spontaneous())
        RunDataCommand([this] {
            if (Query* rows = dsD->dataSet(); rows && rows->isActive() && !rows->isEditing())
                rows->refresh();
        });
}
