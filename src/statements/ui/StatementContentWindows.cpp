/*
 * Holds two process-wide registries behind function-local statics that are created on first use:
 * content windows keyed by button object name, and a single statement-copy command. Each lookup
 * returns a copy of what is stored.
 */
#include "statements/ui/StatementContentWindows.h"

#include <QHash>

namespace {

QHash<QString, ContentWindow>& Registry() {
    static QHash<QString, ContentWindow> registry;
    return registry;
}

} // namespace

void RegisterContentWindow(const QString& buttonName, ContentWindow window) {
    // An empty function erases the key, so a later lookup yields an empty function again instead
    // of a stored empty one.
    if (window)
        Registry().insert(buttonName, std::move(window));
    else
        Registry().remove(buttonName);
}

ContentWindow FindContentWindow(const QString& buttonName) {
    return Registry().value(buttonName);
}

namespace {

RegisterCommand& StatementCopy() {
    static RegisterCommand command;
    return command;
}

} // namespace

void RegisterStatementCopy(RegisterCommand command) {
    StatementCopy() = std::move(command);
}

RegisterCommand FindStatementCopy() {
    return StatementCopy();
}
