#pragma once

#include <QString>

#include <functional>
#include <memory>

class DataGrid;
class ListCommands;
class Query;
class QAction;
class QWidget;
class TbcPrint;

// Small pieces shared by the air windows.
namespace AirWindowParts {

// A fee list without commands that add, correct or delete rows: those commands are hidden (and with
// them their shortcuts).
void HideRowCommands(ListCommands& commands);

// "Przelicz z [l] do [Mg]" (Ctrl+J) in the toolbar of a fee list and on the context menu of its
// quantity column: opens the converter on the quantity field of the list's current row.
QAction* AddConverterCommand(ListCommands& commands, QWidget* scope, DataGrid* grid, Query* list,
                             const QString& quantityField);

// Asks for a place with the location picker and writes it into the current row of a list of places
// (already put into insert or edit); false when the user gave up.
bool PickPlace(Query& places, const QString& communeField, const QString& addressField, QWidget* parent);

// "Dodaj" of a list of places: a new place from the location picker, saved at once; nothing is kept
// when the user gives up or the place cannot be saved (a place that is not kept gets no fee rows).
void AddPlace(ListCommands& commands, Query& places, const QString& communeField, const QString& addressField,
              QWidget* parent);
// "Popraw" of a list of places: the current place changed with the location picker and saved.
void ChangePlace(ListCommands& commands, Query& places, const QString& communeField,
                 const QString& addressField, QWidget* parent);

// A print entry: what is typed is what is printed, so `savePending` saves the window's pending
// edits first (a refused save prints nothing); then the printout that `make` gives for what is
// current is shown in the print dialog (none: nothing is current, nothing happens).
void ConnectPrintout(QAction* entry, QWidget* window, std::function<bool()> savePending,
                     std::function<std::unique_ptr<TbcPrint>()> make);

// The current row's key, 0 when the list has no current row.
int CurrentKey(const Query* list, const QString& keyField);

} // namespace AirWindowParts
