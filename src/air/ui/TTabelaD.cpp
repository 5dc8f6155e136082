/*
 * Builds the master-detail dialog for table D, with engine types from qryRdS() as master rows and
 * their fee rows from qryOplTD() as detail. Pokaz first calls PrzygotujTabeleD, then creates the
 * window, binds both queries and runs it modally. Row commands are hidden on both grids, and the
 * master's search action is hidden too. The detail toolbar gains a converter command for the fuel
 * consumption column, and printing covers the whole statement.
 */
#include "air/ui/TTabelaD.h"

#include "air/PrtAir.h"
#include "air/TdmfZestAir.h"
#include "air/ui/AirWindowParts.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

TTabelaD::TTabelaD(TdmfZestAir& air, QWidget* parent) : TbclDlgMD_T1(parent), air_(air) {
    setObjectName(QStringLiteral("TTabelaD"));
    setWindowTitle(QStringLiteral(
        "Tabela D – Wprowadzenie gazów lub pyłów do powietrza z procesów spalania paliw w silnikach "
        "spalinowych "));
    lblMaster()->setText(QStringLiteral("Rodzaje silników"));
    lblDetail()->setText(QStringLiteral("Opłaty "));
    pcDetail()->setTabText(0, QStringLiteral("Opłaty"));

    grdM()->addColumn(QStringLiteral("rds_poz_wydruku"));
    grdM()->addColumn(QStringLiteral("rds_nazwa"));
    grdM()->addColumn(QStringLiteral("rds_id"));
    AirWindowParts::HideRowCommands(masterCommands());
    masterCommands().actSearch->setVisible(false);
    btnMPrint()->setToolTip(QStringLiteral("Wydruk tabeli D"));
    // Every fee row of the statement, whatever engine type is current (one without rows too).
    AirWindowParts::ConnectPrintout(
        btnMPrint()->addPrintout(QStringLiteral("Tabela D"), QStringLiteral("Wydruk tabeli D")), this,
        [this] { return SavePending(); },
        [this] {
            // The key is the statement's z_id, read from the statement query, not the current
            // engine type row.
            return PrintoutFor(air_.zest().connection(), &TprtTabelaD::SetZest,
                               int(air_.zest().qryZest()->fieldByName(QStringLiteral("z_id")).asInteger()));
        });
    btnMPrint()->showButton();

    grdD()->addColumn(QStringLiteral("rps_nazwa"));
    grdD()->addColumn(QStringLiteral("otd_zuzycie_paliwa"));
    grdD()->addColumn(QStringLiteral("otd_stawka_jedn"));
    grdD()->addColumn(QStringLiteral("otd_kwota"));
    grdD()->addColumn(QStringLiteral("otd_id"));
    AirWindowParts::HideRowCommands(detailCommands());
    actPrzeliczL2Mg_ = AirWindowParts::AddConverterCommand(
        detailCommands(), pnlDetail(), grdD(), air.qryOplTD(), QStringLiteral("otd_zuzycie_paliwa"));
    // The converter goes in before the second-to-last toolbar action; with fewer than two actions
    // value() returns null, and insertAction then appends it at the end.
    tbDetail()->insertAction(tbDetail()->actions().value(tbDetail()->actions().size() - 2), actPrzeliczL2Mg_);
}

void TTabelaD::BindDataSets(QObject* dataModule, Query* master, Query* detail) {
    // The fee list keeps its statement parameter: the engine types are read afresh and the fee rows
    // follow them.
    setDataModule(dataModule);
    dsM->setDataSet(master);
    dsD->setDataSet(detail);
    RunDataCommand([master, detail] {
        master->refresh();
        if (!detail->isActive())
            detail->open();
    });
    masterCommands().updateActions();
    detailCommands().updateActions();
}

void TTabelaD::Pokaz(TdmfZestAir& air, QWidget* parent) {
    // Called before the window and its bindings exist; BindDataSets then refreshes the engine
    // types and opens the fee query only if it is closed.
    air.PrzygotujTabeleD();
    auto* w = new TTabelaD(air, parent);
    w->BindDataSets(&air, air.qryRdS(), air.qryOplTD());
    w->exec();
}
