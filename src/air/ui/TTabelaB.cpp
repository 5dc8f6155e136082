/*
 * Builds the modal Table B window. The master grid lists places of petrol reloading, the detail
 * grid their fee rows per operation, and an edit below shows the current place's total. Fee rows
 * cannot be added, corrected or deleted here; their quantities change in the grid or through the
 * litre-to-megagram converter. Places are added and changed with the location picker, which writes
 * the commune to ltb_gm_id and the address to ltb_adres.
 */
#include "air/ui/TTabelaB.h"

#include "air/PrtAir.h"
#include "air/TdmfZestAir.h"
#include "air/ui/AirWindowParts.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/FieldBinding.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

TTabelaB::TTabelaB(TdmfZestAir& air, QWidget* parent) : TbclDlgMD_T1(parent), air_(air) {
    setObjectName(QStringLiteral("TTabelaB"));
    setWindowTitle(QStringLiteral("Tabela B - Przeładunek benzyn silnikowych"));
    lblMaster()->setText(QStringLiteral("Lokalizacja przeładunku"));
    lblDetail()->setText(QStringLiteral("Opłaty"));
    pcDetail()->setTabText(0, QStringLiteral("Opłaty"));

    grdM()->addColumn(QStringLiteral("ltb_adres"));
    grdM()->addColumn(QStringLiteral("gm_nazwa"));
    grdM()->addColumn(QStringLiteral("pow_nazwa"));
    grdM()->addColumn(QStringLiteral("woj_nazwa"));
    grdM()->addColumn(QStringLiteral("ltb_kwota"));
    grdM()->addColumn(QStringLiteral("ltb_id"));
    btnMPrint()->setToolTip(QStringLiteral("Wydruk Tabeli B"));
    AirWindowParts::ConnectPrintout(
        btnMPrint()->addPrintout(QStringLiteral("Tabela B"), QStringLiteral("Wydruk Tabeli B")), this,
        [this] { return SavePending(); },
        [this] {
            // The printout is for the current place's ltb_id, or 0 when there is none, read after
            // the pending edits are saved.
            return PrintoutFor(air_.zest().connection(), &TprtTabelaB::SetLokalizacja,
                               AirWindowParts::CurrentKey(air_.qryLokTB(), QStringLiteral("ltb_id")));
        });
    btnMPrint()->showButton();

    grdD()->addColumn(QStringLiteral("otb_nazwa"));
    grdD()->addColumn(QStringLiteral("otb_illosc"));
    grdD()->addColumn(QStringLiteral("otb_sk_red_emisji"));
    grdD()->addColumn(QStringLiteral("otb_stawka_jedn"));
    grdD()->addColumn(QStringLiteral("otb_kwota"));
    grdD()->addColumn(QStringLiteral("otb_id"));
    AirWindowParts::HideRowCommands(detailCommands());
    // The converter works on otb_illosc of the current fee row. Like Post in Table A, it goes in
    // ahead of the last two detail toolbar actions.
    actPrzeliczL2Mg_ = AirWindowParts::AddConverterCommand(detailCommands(), pnlDetail(), grdD(),
                                                           air.qryOplTB(), QStringLiteral("otb_illosc"));
    tbDetail()->insertAction(tbDetail()->actions().value(tbDetail()->actions().size() - 2), actPrzeliczL2Mg_);

    auto* total = new QLabel(QStringLiteral("Wysokość opłaty ogółem [zł]:"), this);
    edtKwota_ = new QLineEdit(this);
    edtKwota_->setObjectName(QStringLiteral("edtKwotaOgolem"));
    edtKwota_->setToolTip(QStringLiteral("Kwota opłat ogółem dla Tabeli B"));
    edtKwota_->setAlignment(Qt::AlignRight);
    // Bound to the current place's ltb_kwota, so it shows the same total as the master column and
    // follows the current place.
    FieldBinding::bind(edtKwota_, *dsM, QStringLiteral("ltb_kwota"));
    bottomLayout()->insertWidget(0, total);
    bottomLayout()->insertWidget(1, edtKwota_);
}

void TTabelaB::actMDodajExecute() {
    AirWindowParts::AddPlace(masterCommands(), *air_.qryLokTB(), QStringLiteral("ltb_gm_id"),
                             QStringLiteral("ltb_adres"), this);
    // After adding, the saved new place is current with its own fee list, so the detail commands
    // are refreshed.
    detailCommands().updateActions();
}

void TTabelaB::actMPoprawExecute() {
    AirWindowParts::ChangePlace(masterCommands(), *air_.qryLokTB(), QStringLiteral("ltb_gm_id"),
                                QStringLiteral("ltb_adres"), this);
}

void TTabelaB::Pokaz(TdmfZestAir& air, QWidget* parent) {
    auto* w = new TTabelaB(air, parent);
    // Places become the master list and their fee rows the detail list before the modal run.
    w->BindDataSets(&air, air.qryLokTB(), air.qryOplTB());
    w->exec();
}
