/*
 * Helpers shared by the air windows. The place helpers run inside the list commands' run wrapper:
 * each puts the row into insert or edit, asks the location picker, and cancels when the user gives
 * up. The converter command checks pending editors first, then refreshes the commands afterwards.
 * CurrentKey turns "no current row" into 0, which the print entries pass on as their key.
 */
#include "air/ui/AirWindowParts.h"

#include "air/ui/TPrzeliczL2Mg.h"
#include "dict/TrLokalizacja.h"
#include "dict/ui/TWybLokIAdr.h"
#include "forms/ui/ListCommands.h"
#include "platform/data/Query.h"
#include "platform/ui/DataGrid.h"
#include "print/TbcPrint.h"
#include "print/ui/TbcPrintDlg.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>

namespace AirWindowParts {

void HideRowCommands(ListCommands& commands) {
    // Clearing the shortcut as well as hiding the action keeps the key combination from naming a
    // command that the list does not offer.
    for (QAction* a : {commands.actDodaj, commands.actPopraw, commands.actAUUsun}) {
        a->setVisible(false);
        a->setShortcut(QKeySequence());
    }
}

QAction* AddConverterCommand(ListCommands& commands, QWidget* scope, DataGrid* grid, Query* list,
                             const QString& quantityField) {
    QAction* act = ListCommands::MakeAction(
        scope, QStringLiteral("actPrzeliczL2Mg"), QStringLiteral("Przelicz z [l] do [Mg]"),
        QStringLiteral("Przelicz z [l] do [Mg]"), QKeySequence(QStringLiteral("Ctrl+J")));
    // When commitEditors is set, the grid's open editor goes into the row first, and a refusal
    // stops the conversion. updateActions runs afterwards because the converter may have saved the
    // row. commands is captured by reference, so the ListCommands object must live as long as the
    // action.
    QObject::connect(act, &QAction::triggered, scope, [&commands, scope, list, quantityField] {
        if (commands.commitEditors && !commands.commitEditors())
            return;
        TPrzeliczL2Mg::Przelicz(list, quantityField, scope->window());
        commands.updateActions();
    });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, grid, [grid, act, quantityField](const QPoint& pos) {
            // The menu appears only over a cell of the quantity column, with the names compared
            // case-insensitively. The clicked cell becomes current first, so the converter works
            // on the row under the mouse.
            const QModelIndex index = grid->indexAt(pos);
            if (!index.isValid() ||
                grid->columnField(index.column()).compare(quantityField, Qt::CaseInsensitive) != 0)
                return;
            grid->setCurrentIndex(index);
            QMenu menu(grid);
            menu.addAction(act);
            menu.exec(grid->viewport()->mapToGlobal(pos));
        });
    return act;
}

bool PickPlace(Query& places, const QString& communeField, const QString& addressField, QWidget* parent) {
    TrLokalizacja location;
    TdmfZest::ReadLocation(places, communeField, addressField, location);
    if (!WybierzLokalizacjeIAdres(location, parent))
        return false;
    TdmfZest::WriteLocation(places, communeField, addressField, location);
    return true;
}

void AddPlace(ListCommands& commands, Query& places, const QString& communeField, const QString& addressField,
              QWidget* parent) {
    // The append comes before the picker because PickPlace writes into the current row, which must
    // already be in insert. A failed post cancels the new row, so nothing half-inserted stays, and
    // then rethrows to run.
    commands.run([&] {
        places.append();
        if (!PickPlace(places, communeField, addressField, parent)) {
            places.cancel();
            return;
        }
        try {
            places.post();
        } catch (...) {
            places.cancel();
            throw;
        }
    });
}

void ChangePlace(ListCommands& commands, Query& places, const QString& communeField,
                 const QString& addressField, QWidget* parent) {
    if (!places.isActive() || places.isEmpty())
        return;
    commands.run([&] {
        places.edit();
        if (!PickPlace(places, communeField, addressField, parent)) {
            places.cancel();
            return;
        }
        places.post();
    });
}

void ConnectPrintout(QAction* entry, QWidget* window, std::function<bool()> savePending,
                     std::function<std::unique_ptr<TbcPrint>()> make) {
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, window, [window, savePending, make] {
        if (!savePending())
            return;
        if (std::unique_ptr<TbcPrint> printout = make())
            ShowPrintDialog(std::move(printout), window);
    });
}

int CurrentKey(const Query* list, const QString& keyField) {
    // A null pointer, a closed list or recNo below 0 all give 0.
    if (!list || !list->isActive() || list->recNo() < 0)
        return 0;
    return int(list->fieldByName(keyField).asInteger());
}

} // namespace AirWindowParts
