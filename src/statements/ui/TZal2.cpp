/*
 * Shows the two read-only annex 2 lists in a master-detail dialog: the voivodeships of the current
 * statement above and their places below. Pokaz builds the dialog over a Zal2Lists, points the
 * lists at the statement current in the data module, binds both queries to the master and detail
 * grids and runs the dialog modally. Printing takes the statement row from the data module and the
 * current voivodeship from the lists, and hands a TprtZal2 built from them to the print dialog.
 */
#include "statements/ui/TZal2.h"

#include "platform/data/Query.h"
#include "print/ui/TbcPrintDlg.h"
#include "statements/PrtZestZb.h"
#include "statements/TdmfZest.h"
#include "statements/ui/StatementContentWindows.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

TZal2::TZal2(TdmfZest& dm, QWidget* parent) : TbclDlgMD_T1(parent), lists_(dm) {
    setObjectName(QStringLiteral("TZal2"));
    setWindowTitle(QStringLiteral("Załącznik 2 - Miejsca korzystania ze środowiska ..."));
    lblMaster()->setText(QStringLiteral("Województwa"));
    lblDetail()->setText(QStringLiteral("Miejsca korzystania ze środowiska dla wybranego województwa"));
    pcDetail()->setTabText(0, QStringLiteral("Miejsca korzystania ze środowiska"));
    // Add, correct, delete and search are hidden and lose their shortcuts on both lists, which
    // keeps the window read only from the keyboard as well as from the toolbar.
    for (ListCommands* commands : {&masterCommands(), &detailCommands()})
        for (QAction* a :
             {commands->actDodaj, commands->actPopraw, commands->actAUUsun, commands->actSearch}) {
            a->setVisible(false);
            a->setShortcut(QKeySequence());
        }

    grdM()->addColumn(QStringLiteral("woj_nazwa"));
    grdM()->horizontalHeader()->hide();
    for (const char* f : {"adres", "gmina", "pow_nazwa", "woj_nazwa"})
        grdD()->addColumn(QString::fromLatin1(f));

    // The button prints at once; its drop-down holds the same command.
    btnMPrint()->setToolTip(QStringLiteral("Wydruk ..."));
    btnMPrint()->setStatusTip(QStringLiteral("Wydruk ..."));
    btnMPrint()->setPopupMode(QToolButton::MenuButtonPopup);
    actDrukZal2_ = btnMPrint()->addPrintout(QStringLiteral("Wydruk nagłowka Załącznika 2"),
                                            QStringLiteral("Wydruk nagłowka Załącznika 2"));
    actDrukZal2_->setObjectName(QStringLiteral("actDrukZal2"));
    connect(actDrukZal2_, &QAction::triggered, this, &TZal2::Drukuj);
    // A click on the button itself and its single drop-down entry both run the same Drukuj.
    connect(btnMPrint(), &QToolButton::clicked, this, &TZal2::Drukuj);
    btnMPrint()->showButton();
    resize(760, 560);
}

void TZal2::Drukuj() {
    const int wojId = lists_.BiezaceWojewodztwo();
    // With no current voivodeship the key is 0, and nothing is printed and no dialog opens.
    if (wojId == 0)
        return;
    TdmfZest& dm = lists_.zest();
    const Query& zest = *dm.qryZest();
    const int zId = int(zest.fieldByName(QStringLiteral("z_id")).asInteger());
    auto printout = std::make_unique<TprtZal2>(dm.connection());
    printout->SetZestWoj(zId, wojId);
    printout->SetPodmiot(dm.PodmiotZestawienia(zId));
    printout->SetRokPolrocze(zest.fieldByName(QStringLiteral("rok_nazwa")).asString(),
                             zest.fieldByName(QStringLiteral("pr_nazwa")).asString());
    ShowPrintDialog(std::move(printout), this);
}

void TZal2::Pokaz(TdmfZest& dm, QWidget* parent) {
    auto* w = new TZal2(dm, parent);
    // UstawZestawienie must come before BindDataSets, because the lists read the statement only
    // when they are next opened.
    w->lists().UstawZestawienie();
    w->BindDataSets(&dm, w->lists().qryZ2Woj(), w->lists().qryMcaKorzSr());
    w->exec();
}

void RegisterZal2Window() {
    RegisterContentWindow(ContentButton::Zalacznik2,
                          [](TdmfZest& dm, QWidget* parent) { TZal2::Pokaz(dm, parent); });
}
