/*
 * Recognises the embedded engine's refusal of a database file that another program holds open, and
 * builds the Polish message shown for it.
 */
#include "app/DatabaseInUse.h"

#include "platform/data/DataError.h"

bool IsDatabaseInUse(const DataError& error) {
    // Both tests must hold: the cannot-open code alone covers other failures, so the engine's
    // English phrase is matched too, in any letter case.
    return error.sqlCode() == SqlCode::CannotOpen &&
           error.message().contains(QLatin1String("already opened with engine instance"),
                                    Qt::CaseInsensitive);
}

QString DatabaseInUseMessage(const QString& database, const DataError& error, const QString& consequence) {
    QString text = QStringLiteral("Baza danych „%1” jest używana przez inny uruchomiony program (drugą kopię "
                                  "programu Ostoja albo ostoja-admin). Zamknij tamten program i spróbuj "
                                  "ponownie.\n")
                       .arg(database);
    if (!consequence.isEmpty())
        text += consequence + QLatin1Char('\n');
    return text + QStringLiteral("Szczegóły błędu:\n") + error.message();
}
