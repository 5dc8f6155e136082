/*
 * Fills the given window registry with the program's windows and commands. The dictionary windows
 * come from their definitions and two list windows get factories of their own. The waste-kinds
 * browse is added as a command, and the remaining modules then do their own registration.
 * Factories and commands are only stored here; nothing is created until a menu asks for it.
 */
#include "app/ui/ProgramWindows.h"

#include "air/ui/AirWindows.h"
#include "app/AllPrintouts.h"
#include "app/ui/UserWindows.h"
#include "app/ui/WindowRegistry.h"
#include "dict/TdmfDict.h"
#include "dict/ui/TDictWindow.h"
#include "dict/ui/TWybRdzOdpd.h"
#include "entities/ui/TPodmioty.h"
#include "rates/ui/TStawkiRoku.h"
#include "statements/ui/PrtZestZbWindows.h"
#include "statements/ui/TZal2.h"
#include "statements/ui/TZestZb.h"
#include "statements/ui/TZestawienia.h"
#include "statementtools/ui/StatementToolWindows.h"
#include "waste/ui/TOplatyOdpady.h"
#include "water/ui/WaterWindows.h"

void RegisterProgramWindows(WindowRegistry& registry) {
    for (const DictWindowDef& def : DictWindowDefs()) {
        const QString className = QString::fromLatin1(def.className);
        // className is captured by value, so each factory keeps its own name after the loop.
        // dmfDict is dereferenced only when the factory runs, so the dictionary module must exist
        // when a window opens, not when it is registered.
        registry.setFactory(className, [className] { return CreateDictWindow(className, *dmfDict); });
    }
    registry.setFactory(QStringLiteral("TPodmioty"), [] { return new TPodmioty(); });
    registry.setFactory(QStringLiteral("TZestawienia"), [] { return new TZestawienia(); });
    RegisterUserWindows(registry);
    // A command creates no child window; it runs with whatever parent widget the menu passes it.
    registry.setCommand(QStringLiteral("actPrzeglRodzajOdpadu"),
                        [](QWidget* parent) { TWybRdzOdpd::Browse(parent); });
    RegisterSummaryWindows();
    RegisterSummaryPrintouts();
    RegisterZal2Window();
    RegisterAllStatementPrintouts();
    RegisterWaterWindows();
    RegisterWasteWindows();
    RegisterAirWindows();
    RegisterRateYearCommands(registry);
    RegisterStatementToolWindows();
}
