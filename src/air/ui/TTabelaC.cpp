/*
 * Builds the master-detail dialog for table C. The master grid lists sites from air_.qryLokTC(),
 * and five detail tabs show the fee rows per fuel, with tab n bound to its own grid grdD(n). Pokaz
 * creates the window, binds the site query and the five fee queries in tab order, then runs it
 * modally. Adding and changing a site go through AirWindowParts helpers. The print button prints
 * table C for the current site once pending edits are saved.
 */
#include "air/ui/TTabelaC.h"

#include "air/PrtAir.h"
#include "air/TdmfZestAir.h"
#include "air/ui/AirWindowParts.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

TTabelaC::TTabelaC(TdmfZestAir& air, QWidget* parent) : TbclDlgMD_T1D5(parent), air_(air) {
    setObjectName(QStringLiteral("TTabelaC"));
    setWindowTitle(QStringLiteral("Tabela C - Wprowadznie gazów lub pyłów do powietrza "));
    lblMaster()->setText(QStringLiteral("Lokalizacja eksploatacji kotłów"));
    lblDetail()->setText(QStringLiteral("Opłaty"));

    grdM()->addColumn(QStringLiteral("ltc_adres"));
    grdM()->addColumn(QStringLiteral("gm_nazwa"));
    grdM()->addColumn(QStringLiteral("pow_nazwa"));
    grdM()->addColumn(QStringLiteral("woj_nazwa"));
    grdM()->addColumn(QStringLiteral("ltc_kwota"));
    grdM()->addColumn(QStringLiteral("ltc_id"));
    btnMPrint()->setToolTip(QStringLiteral("Wydruk tabeli C"));
    // The first callback must succeed before the printout is built; the second keys the printout
    // by the ltc_id of the current site row.
    AirWindowParts::ConnectPrintout(
        btnMPrint()->addPrintout(QStringLiteral("Tabela C"), QStringLiteral("Wydruk tabeli C")), this,
        [this] { return SavePending(); },
        [this] {
            return PrintoutFor(air_.zest().connection(), &TprtTabelaC::SetLokalizacja,
                               AirWindowParts::CurrentKey(air_.qryLokTC(), QStringLiteral("ltc_id")));
        });
    btnMPrint()->showButton();

    // The labels run in the same order as the fee queries passed to BindDataSets in Pokaz: coal,
    // coke, wood, oil, gaseous fuel.
    const char* const tabs[] = {"I.  Węglem", "II. Koksem", "III.  Drewnem", "IV. Olejem",
                                "V. Paliwem gazowym"};
    for (int n = 1; n <= 5; ++n) {
        pcDetail()->setTabText(n - 1, QString::fromUtf8(tabs[n - 1]));
        DataGrid* g = grdD(n);
        g->addColumn(QStringLiteral("otc_nazwa"));
        g->addColumn(QStringLiteral("otc_liczba_kotlow"));
        g->addColumn(QStringLiteral("otc_zuzycie_paliwa"));
        // Only the gaseous-fuel tab gets the two read-only unit columns, one after the fuel
        // consumption and one after the unit rate.
        if (n == 5)
            g->addColumn(QStringLiteral("clc_jm_zuz_plw"), QString(), ColumnReadOnly);
        g->addColumn(QStringLiteral("otc_stawka_jedn"));
        if (n == 5)
            g->addColumn(QStringLiteral("clc_jm_st_jedn_opl"), QString(), ColumnReadOnly);
        g->addColumn(QStringLiteral("otc_kwota"));
        g->addColumn(QStringLiteral("otc_id"));
    }
    AirWindowParts::HideRowCommands(detailCommands());
    pcDetail()->setCurrentIndex(0);
}

void TTabelaC::actMDodajExecute() {
    // ltc_gm_id and ltc_adres are the fields handed to the shared helper; afterwards the detail
    // actions are updated so their enabled state matches the master row that is now current.
    AirWindowParts::AddPlace(masterCommands(), *air_.qryLokTC(), QStringLiteral("ltc_gm_id"),
                             QStringLiteral("ltc_adres"), this);
    detailCommands().updateActions();
}

void TTabelaC::actMPoprawExecute() {
    AirWindowParts::ChangePlace(masterCommands(), *air_.qryLokTC(), QStringLiteral("ltc_gm_id"),
                                QStringLiteral("ltc_adres"), this);
}

void TTabelaC::Pokaz(TdmfZestAir& air, QWidget* parent) {
    auto* w = new TTabelaC(air, parent);
    w->BindDataSets(&air, air.qryLokTC(), air.qryOplTcWegiel(), air.qryOplTcKoks(), air.qryOplTcDrewno(),
                    air.qryOplTcOlej(), air.qryOplTcGaz());
    w->exec();
}
