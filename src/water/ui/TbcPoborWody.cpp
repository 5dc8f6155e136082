/*
 * Builds the window for one type of water intake: a grid of intakes bound to dsM, two tab pages
 * bound field by field to the current intake, and a grid of fee rows bound to dsD. Commands reach
 * the WaterWithdrawal model through RunDataCommand, and their results show up in the bound
 * queries. updateState is the single place that enables the detail, the data pages and the two fee
 * actions. It runs on each change of the intake data source, after binding and after the commands
 * that add or edit intakes. BindDataSets attaches the intake query and the type's fee query after
 * construction. The two subclasses fix the intake type and add a printout, and TUjecieWody is the
 * dialog that edits an intake's name, water board and location.
 */
#include "water/ui/TbcPoborWody.h"

#include "dict/TdmfDict.h"
#include "dict/TrLokalizacja.h"
#include "dict/ui/TWspRoznPwLW.h"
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
#include "water/PrtPoborWody.h"
#include "water/WaterWithdrawal.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Creates a line edit bound to one field of the source and names it "edt_" plus the field, so
// uw_adres gives edt_uw_adres. The field is converted to a QString before the call returns, so
// callers may pass the data of a temporary byte array.
QLineEdit* BoundEdit(QWidget* parent, DataSource& source, const char* field, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(field));
    FieldBinding::bind(edit, source, QString::fromLatin1(field));
    if (readOnly)
        edit->setReadOnly(true);
    return edit;
}

} // namespace

// tuwId selects the type-specific parts: the RZGW coefficient column, the short rate caption and
// the kind-of-withdrawal combo exist only for kTuwPowierzchniowa. The coefficient picker is also
// limited to this type.
TbcPoborWody::TbcPoborWody(WaterWithdrawal& water, int tuwId, QWidget* parent)
    : TbclDlgMD_T1(parent), water_(water), tuwId_(tuwId) {
    setObjectName(QStringLiteral("TbcPoborWody"));
    lblMaster()->setText(QStringLiteral("Lista ujęć wody"));

    // --- master list
    DataGrid* g = grdM();
    g->addColumn(QStringLiteral("uw_nazwa"), QStringLiteral("Nazwa"));
    g->addColumn(QStringLiteral("uw_adres"), QStringLiteral("Adres"));
    g->addColumn(QStringLiteral("gm_nazwa"), QStringLiteral("Gmina"));
    g->addColumn(QStringLiteral("pow_nazwa"), QStringLiteral("Powiat"));
    g->addColumn(QStringLiteral("woj_nazwa"), QStringLiteral("Województwo"));
    g->addColumn(QStringLiteral("rzgw_nazwa"), QStringLiteral("RZGW"));
    g->addColumn(QStringLiteral("uw_kwota"), QStringLiteral("Kwota"));
    g->addColumn(QStringLiteral("uw_id"), QStringLiteral("Nr sys."));
    // Only post and cancel go on the master toolbar, and search is both disabled and hidden;
    // adding and editing an intake go through the actMDodajExecute and actMPoprawExecute
    // overrides.
    masterCommands().addPost(QStringLiteral("Zapisz w bazie danych"),
                             QStringLiteral("Zapisz w bazie danych"));
    masterCommands().addCancel(QStringLiteral("Anuluj zmiany "), QStringLiteral("Anuluj zmiany "));
    masterCommands().fillToolBar(tbMaster());
    masterCommands().setSearchAvailable(false);
    masterCommands().actSearch->setVisible(false);

    // --- intake data pages, above the fee rows
    pcDane_ = new QTabWidget(pnlDetail());
    pcDane_->setObjectName(QStringLiteral("pcDane"));
    auto* dataPage = new QWidget(pcDane_);
    auto* qualityPage = new QWidget(pcDane_);
    pcDane_->addTab(dataPage, QStringLiteral("Dane ujęcia"));
    pcDane_->addTab(qualityPage, QStringLiteral("Jakość pobranej wody"));
    // Position 1 in the detail layout depends on the widgets the base class already placed there;
    // the two pages are filled only after the tab widget exists.
    detailLayout()->insertWidget(1, pcDane_);
    buildDataPage(dataPage);
    buildQualityPage(qualityPage);

    // --- fee rows: generated, never added or deleted one by one
    pcDetail()->setTabText(0, QStringLiteral("Opłaty "));
    ListCommands& d = detailCommands();
    // Fee rows cannot be added, edited as records, deleted or searched; the only way to create
    // them is actGenerujOplaty_.
    for (QAction* a : {d.actDodaj, d.actPopraw, d.actAUUsun, d.actSearch})
        a->setVisible(false);
    d.setSearchAvailable(false);
    actWspRozn_ = ListCommands::MakeAction(
        pnlDetail(), QStringLiteral("actWspRozn"), QStringLiteral("Wsp. różnicujący"),
        QStringLiteral("Wybierz współczynnik różnicujący"), QKeySequence(Qt::CTRL | Qt::Key_J));
    tbDetail()->addAction(actWspRozn_);
    actGenerujOplaty_ = ListCommands::MakeAction(
        pnlDetail(), QStringLiteral("actGenerujOplaty"), QStringLiteral("Generuj opłaty"),
        QStringLiteral("Generuj opłaty ujęcia, które ich nie ma"), QKeySequence());
    tbDetail()->addAction(actGenerujOplaty_);
    // Does nothing while the detail is disabled (no commune) or the fee list is missing, closed or
    // empty. Pending cell edits are flushed before the picker opens. The picker is limited to this
    // intake type, and the value is read from the record it leaves current, then handed to
    // UstawWspRozn.
    connect(actWspRozn_, &QAction::triggered, this, [this] {
        Query* fees = dsD->dataSet();
        if (!tsDetail()->isEnabled() || !fees || !fees->isActive() || fees->isEmpty())
            return;
        commitEditors();
        TWspRoznPwLW picker(*dmfDict, this);
        picker.setTypUjecia(tuwId_);
        if (!picker.ExecPicker())
            return;
        const double value = dmfDict->qryWspRoznPw()->fieldByName(QStringLiteral("wrpw_wartosc")).asFloat();
        RunDataCommand([&] { water_.UstawWspRozn(value); });
    });
    // Generation stops if the pending edits cannot be saved. updateState runs afterwards, so the
    // action turns off once the list has rows.
    connect(actGenerujOplaty_, &QAction::triggered, this, [this] {
        if (!commitEditors())
            return;
        RunDataCommand([&] { water_.DodajOplatyUjecia(); });
        updateState();
    });
    // Of these columns, only opw_ilosc is left editable, so it is the single cell the in-place
    // editing below can change.
    grdD()->addColumn(QStringLiteral("opw_nazwa"), QStringLiteral("Kod opłaty"), ColumnReadOnly);
    grdD()->addColumn(QStringLiteral("opw_ilosc"), QStringLiteral("Ilość [m3]"));
    grdD()->addColumn(QStringLiteral("opw_wsp_rozn"), QStringLiteral("Wsp. różnicujący"), ColumnReadOnly);
    const int board = grdD()->addColumn(QStringLiteral("opw_wsp_rozn_rzgw"),
                                        QStringLiteral("Wsp. różn. RZGW"), ColumnReadOnly);
    grdD()->setColumnVisible(board, tuwId == kTuwPowierzchniowa);
    grdD()->addColumn(QStringLiteral("opw_jedn_stawka_opl"), QStringLiteral("Jedn. st. opł. [zł]"),
                      ColumnReadOnly);
    grdD()->addColumn(QStringLiteral("opw_stawka_oplaty"),
                      tuwId == kTuwPowierzchniowa ? QStringLiteral("Stawka opł. [zł]")
                                                  : QStringLiteral("Stawka opłaty [zł]"),
                      ColumnReadOnly);
    grdD()->addColumn(QStringLiteral("opw_kwota"), QStringLiteral("Wysokość opłaty [zł]"), ColumnReadOnly);
    grdD()->addColumn(QStringLiteral("opw_id"), QStringLiteral("Nr sys."), ColumnReadOnly);
    grdD()->setInPlaceEditing(true);

    // The window follows the current intake: its data and fee rows only once it has a commune.
    auto* link = new DataSourceLink(*dsM, this);
    for (auto signal :
         {&DataSourceLink::dataSetChanged, &DataSourceLink::currentChanged, &DataSourceLink::stateChanged})
        connect(link, signal, this, [this] { updateState(); });
}

// The grid is laid out as follows: the permit status form spans columns 0 and 1 of row 0, the two
// permit groups sit side by side in row 1, and the quantities group fills column 2 across both
// rows.
void TbcPoborWody::buildDataPage(QWidget* page) {
    auto* layout = new QGridLayout(page);
    auto* permitForm = new QFormLayout;
    auto* status = new QComboBox(page);
    status->setObjectName(QStringLiteral("cbStatus"));
    FillIdNameCombo(status, *dmfDict->qryStatusyPozwolenWp(), QStringLiteral("spw_id"), 0,
                    QStringLiteral("spw_nazwa"));
    IdComboBinding::bind(status, *dsM, QStringLiteral("uw_spw_id"), QString());
    permitForm->addRow(QStringLiteral("Pozwolenie wodnoprawne/zintegrowane:"), status);
    permitForm->addRow(QStringLiteral("Uzasadnienie braku pozwolenia:"),
                       BoundEdit(page, *dsM, "uw_pwp_uzasad"));
    if (tuwId_ == kTuwPowierzchniowa) {
        auto* kind = new QComboBox(page);
        kind->setObjectName(QStringLiteral("cbRodzajPoboru"));
        FillIdNameCombo(kind, *dmfDict->qryRodzajUwPow(), QStringLiteral("rdzuwpw_id"), 0,
                        QStringLiteral("rdzuwpw_nazwa"));
        IdComboBinding::bind(kind, *dsM, QStringLiteral("uw_rdzuwpw_id"), QString());
        permitForm->addRow(QStringLiteral("Rodzaj poboru wody:"), kind);
    }
    layout->addLayout(permitForm, 0, 0, 1, 2);
    // For each of the two permit slots the fields are built from a prefix: n = 2 gives "pwp2_" and
    // fields such as pwp2_pwp_numer. These fields are read-only, so the permit can change only
    // through the buttons below. n is captured by value because the lambdas outlive the loop.
    for (int n = 1; n <= 2; ++n) {
        auto* group = new QGroupBox(QStringLiteral("Pozwolenie %1").arg(n), page);
        auto* form = new QFormLayout(group);
        const QByteArray prefix = QByteArrayLiteral("pwp") + QByteArray::number(n) + '_';
        form->addRow(QStringLiteral("Nr:"), BoundEdit(group, *dsM, (prefix + "pwp_numer").constData(), true));
        form->addRow(QStringLiteral("Data obowiązywania od"),
                     BoundEdit(group, *dsM, (prefix + "pwp_term_obow_0").constData(), true));
        form->addRow(QStringLiteral("do"),
                     BoundEdit(group, *dsM, (prefix + "pwp_term_obow_1").constData(), true));
        form->addRow(QStringLiteral("Organ wyd.:"),
                     BoundEdit(group, *dsM, (prefix + "pwp_organ_wyd").constData(), true));
        auto* buttons = new QHBoxLayout;
        auto* insert = new QPushButton(QStringLiteral("Wstaw pozwolenie wodnoprawne"), group);
        auto* remove = new QPushButton(QStringLiteral("Usuń z formularza pozwolenie wodnoprawne"), group);
        insert->setObjectName(QStringLiteral("btnWstawPozw%1").arg(n));
        remove->setObjectName(QStringLiteral("btnUsunPozw%1").arg(n));
        buttons->addWidget(insert);
        buttons->addWidget(remove);
        form->addRow(buttons);
        connect(insert, &QPushButton::clicked, this, [this, n] { choosePermit(n); });
        connect(remove, &QPushButton::clicked, this,
                [this, n] { RunDataCommand([&] { water_.UsunPozwolenie(n); }); });
        layout->addWidget(group, 1, n - 1);
    }
    auto* quantities = new QGroupBox(QStringLiteral("Ilość pobranej wody [m3]"), page);
    auto* q = new QFormLayout(quantities);
    q->addRow(QStringLiteral("Inny:"), BoundEdit(quantities, *dsM, "uw_pbrw_inny"));
    q->addRow(QStringLiteral("Pobór ogólny:"), BoundEdit(quantities, *dsM, "uw_pbrw_sp_z_og_pbr"));
    q->addRow(QStringLiteral("Zakupiona:"), BoundEdit(quantities, *dsM, "uw_pbrw_w_zakupiona"));
    q->addRow(QStringLiteral("Ścieki:"), BoundEdit(quantities, *dsM, "uw_pbrw_scieki"));
    // The total is shown read-only and is not typed in here.
    q->addRow(QStringLiteral("Razem:"), BoundEdit(quantities, *dsM, "uw_pbrw_razem", true));
    // Gives every edit in the quantities group the same minimum width.
    for (QLineEdit* edit : quantities->findChildren<QLineEdit*>())
        edit->setMinimumWidth(130);
    layout->addWidget(quantities, 0, 2, 2, 1);
}

// Lays out the 17 entries of WaterWithdrawal::kIndicators. Each row has a caption, an editable
// uw_j_<name>_st edit and a read-only uw_j_<name>_il edit. Entries 0 to 8 fill columns 0 to 2 and
// entries 9 to 16 fill columns 3 to 5.
void TbcPoborWody::buildQualityPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* head1 = new QLabel(QStringLiteral("Zawartość w pobranej wodzie [mg/dm3]:"), page);
    auto* head2 = new QLabel(
        QStringLiteral(
            "Ilość substancji w pobranej wodzie, której spożycie spowodowało powstanie ścieków [kg]"),
        page);
    head1->setWordWrap(true);
    head2->setWordWrap(true);
    grid->addWidget(head1, 0, 1);
    grid->addWidget(head2, 0, 2);
    // Two columns of indicators side by side keep the page short.
    int row = 1;
    int column = 0;
    for (int i = 0; i < 17; ++i) {
        const WaterWithdrawal::Indicator& ind = WaterWithdrawal::kIndicators[i];
        // At entry 9 the second block starts at row 1 again. For example, entry 9 puts its caption
        // in column 3 and its edits in columns 4 and 5, and the first heading is repeated above
        // column 4.
        if (i == 9) {
            row = 1;
            column = 3;
            grid->addWidget(new QLabel(head1->text(), page), 0, column + 1);
        }
        QString caption = QString::fromUtf8(ind.label);
        // Entries from 6 on are indented, and a "w tym:" label row is inserted right after entry
        // 5. As a result, entries 6 to 8 sit in rows 8 to 10 of the left block.
        if (i >= 6)
            caption = QStringLiteral("   ") + caption;
        grid->addWidget(new QLabel(caption, page), row, column);
        grid->addWidget(
            BoundEdit(page, *dsM,
                      QStringLiteral("uw_j_%1_st").arg(QLatin1String(ind.name)).toLatin1().constData()),
            row, column + 1);
        grid->addWidget(
            BoundEdit(page, *dsM,
                      QStringLiteral("uw_j_%1_il").arg(QLatin1String(ind.name)).toLatin1().constData(), true),
            row, column + 2);
        ++row;
        if (i == 5)
            grid->addWidget(new QLabel(QStringLiteral("w tym:"), page), row++, column);
    }
    grid->setRowStretch(row + 1, 1);
}

// The fee query is chosen by the intake type before the transaction opens. Both queries are then
// read through the base binding inside one transaction on the model's connection. The column
// widths are fitted only after binding, when the grids have data to measure.
void TbcPoborWody::BindDataSets() {
    Query* fees = water_.feeList(tuwId_);
    // Read in one transaction rather than one for each list.
    Connection::Transaction reading(water_.dm().connection());
    TbclDlgMD_T1::BindDataSets(&water_.dm(), water_.qryUjW(), fees);
    reading.commit();
    // Names and addresses at a readable width, so that the fee stays in view.
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("uw_nazwa")), 160);
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("uw_adres")), 180);
    grdM()->setColumnWidthHint(grdM()->columnOfField(QStringLiteral("rzgw_nazwa")), 180);
    grdM()->fitColumns();
    grdD()->fitColumns();
    updateState();
}

// hasCommune needs an active, non-empty intake query whose current uw_gm_id is not null.
// Generation also needs the intake in Browse state and an active, empty fee list. q->state() is
// evaluated only when hasCommune is true, and then q cannot be null.
void TbcPoborWody::updateState() {
    Query* q = dsM->dataSet();
    const bool hasCommune =
        q && q->isActive() && !q->isEmpty() && !q->fieldByName(QStringLiteral("uw_gm_id")).isNull();
    tsDetail()->setEnabled(hasCommune);
    pcDane_->setEnabled(hasCommune);
    actWspRozn_->setEnabled(hasCommune);
    // The fee list holds the intake's rows: an empty one offers their generation.
    Query* fees = dsD->dataSet();
    actGenerujOplaty_->setEnabled(hasCommune && q->state() == DataSetState::Browse && fees &&
                                  fees->isActive() && fees->isEmpty());
}

// Pending edits are saved and a new intake row is inserted before the dialog opens. If either step
// fails, no dialog opens. Accepting the dialog runs PoZapisieNowegoUjecia; any other result
// cancels the inserted row through the master data source.
void TbcPoborWody::actMDodajExecute() {
    Query* q = water_.qryUjW();
    if (!commitEditors() || !RunDataCommand([&] { q->insert(); }))
        return;
    auto* dlg = new TUjecieWody(q, this);
    if (dlg->exec() == QDialog::Accepted)
        RunDataCommand([&] { water_.PoZapisieNowegoUjecia(); });
    else
        RunDataCommand([&] { CancelIfEditing(*dsM); });
    updateState();
}

// There must be a current intake, and it is put into edit mode before the dialog opens.
// RefreshKeepKey with the uw_id key runs whether the dialog was accepted or not.
void TbcPoborWody::actMPoprawExecute() {
    Query* q = water_.qryUjW();
    if (!q->isActive() || q->isEmpty() || !commitEditors() || !RunDataCommand([&] { EnsureEdit(q); }))
        return;
    auto* dlg = new TUjecieWody(q, this);
    dlg->exec();
    RunDataCommand([&] { RefreshKeepKey(*q, QStringLiteral("uw_id")); });
    updateState();
}

// Nothing happens without a current intake. The picker receives the statement's z_pdm_id and the
// permit id already in slot n, read from uw_<n>_pwp_id, so n = 1 reads uw_1_pwp_id. The chosen
// permit query is passed to WstawPozwolenie for that slot.
void TbcPoborWody::choosePermit(int n) {
    Query* q = water_.qryUjW();
    if (!q->isActive() || q->isEmpty())
        return;
    const int pdmId = int(water_.dm().qryZest()->fieldByName(QStringLiteral("z_pdm_id")).asInteger());
    const int current = int(q->fieldByName(QStringLiteral("uw_%1_pwp_id").arg(n)).asInteger());
    WybierzPozwolenieWp(pdmId, current, this, [this, n](const Query& permits) {
        RunDataCommand([&] { water_.WstawPozwolenie(n, permits); });
    });
}

// The print dialog opens only when the pending edits are saved, the printout command succeeds and
// it returns a printout.
void TbcPoborWody::DrukujUjecie() {
    std::unique_ptr<TprtPoborWody> printout;
    if (commitEditors() && RunDataCommand([&] { printout = MakeIntakePrintout(water_); }) && printout)
        ShowPrintDialog(std::move(printout), this);
}

// The underground window adds its table printout to the print button and connects it to
// DrukujUjecie.
TPoborWodyPodz::TPoborWodyPodz(WaterWithdrawal& water, QWidget* parent)
    : TbcPoborWody(water, kTuwPodziemna, parent) {
    setObjectName(QStringLiteral("TPoborWodyPodz"));
    setWindowTitle(QStringLiteral("Pobór wody podziemnej"));
    lblDetail()->setText(QStringLiteral("Ujęcie wody podziemnej"));
    actDruk_ = btnMPrint()->addPrintout(QStringLiteral("Pobor wody podziemnej"),
                                        QStringLiteral("Wydruk Tabeli A - pobór wody podziemnej"));
    connect(actDruk_, &QAction::triggered, this, &TbcPoborWody::DrukujUjecie);
    btnMPrint()->showButton();
}

// The surface window does the same with its own printout caption.
TPoborWodyPow::TPoborWodyPow(WaterWithdrawal& water, QWidget* parent)
    : TbcPoborWody(water, kTuwPowierzchniowa, parent) {
    setObjectName(QStringLiteral("TPoborWodyPow"));
    setWindowTitle(QStringLiteral("Pobór wody powierzchniowej śródlądowej"));
    lblDetail()->setText(QStringLiteral("Ujęcie wody powierzchniowej śródlądowej"));
    actDruk_ = btnMPrint()->addPrintout(QStringLiteral("Pobór wody powierzchniowej"));
    connect(actDruk_, &QAction::triggered, this, &TbcPoborWody::DrukujUjecie);
    btnMPrint()->showButton();
}

// This dialog edits the current record of the intakes query through dsMain. The board combo stores
// uw_rzgw_id and shows rzgw_nazwa. The location fields are read-only, so the commune and address
// change only through the location button.
TUjecieWody::TUjecieWody(Query* intakes, QWidget* parent) : TbcDictItem(intakes, parent) {
    setObjectName(QStringLiteral("TUjecieWody"));
    setWindowTitle(QStringLiteral("Lokalizacja ujęcia wody"));
    addEdit(QStringLiteral("Nazwa:"), QStringLiteral("uw_nazwa"))
        ->setToolTip(QStringLiteral("Nazwa ujęcia wody"));
    auto* board = new QComboBox(this);
    board->setObjectName(QStringLiteral("cbRzgw"));
    board->setToolTip(QStringLiteral("Wybierz RZGW ujęcia wody"));
    FillIdNameCombo(board, *dmfDict->qryRzgw(), QStringLiteral("rzgw_id"), 0, QStringLiteral("rzgw_nazwa"));
    IdComboBinding::bind(board, *dsMain, QStringLiteral("uw_rzgw_id"), QStringLiteral("rzgw_nazwa"));
    form()->addRow(QStringLiteral("RZGW:"), board);
    auto* group = new QGroupBox(QStringLiteral("Lokalizacja ujęcia wody"), this);
    auto* g = new QFormLayout(group);
    g->addRow(QStringLiteral("Województwo:"), BoundEdit(group, *dsMain, "woj_nazwa", true));
    g->addRow(QStringLiteral("Powiat:"), BoundEdit(group, *dsMain, "pow_nazwa", true));
    g->addRow(QStringLiteral("Gmina:"), BoundEdit(group, *dsMain, "gm_nazwa", true));
    QLineEdit* address = BoundEdit(group, *dsMain, "uw_adres", true);
    address->setToolTip(QStringLiteral("Adres ujęcia wody"));
    g->addRow(QStringLiteral("Adres:"), address);
    auto* pick = new QPushButton(QStringLiteral("Wybierz lokalizację"), group);
    pick->setObjectName(QStringLiteral("btnWybierzLokalizacje"));
    g->addRow(pick);
    form()->addRow(group);
    // The commune and address are copied from the current record into a location, changed in the
    // picker, and written back only if the picker returns true. The write runs inside
    // RunDataCommand. The lambda holds the raw intakes pointer, so the query has to outlive the
    // dialog.
    connect(pick, &QPushButton::clicked, this, [this, intakes] {
        TrLokalizacja location;
        TdmfZest::ReadLocation(*intakes, QStringLiteral("uw_gm_id"), QStringLiteral("uw_adres"), location);
        if (WybierzLokalizacjeIAdres(location, this))
            RunDataCommand([&] {
                TdmfZest::WriteLocation(*intakes, QStringLiteral("uw_gm_id"), QStringLiteral("uw_adres"),
                                        location);
            });
    });
}
