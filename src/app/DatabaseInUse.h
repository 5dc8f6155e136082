#pragma once

#include <QString>

class DataError;

// The embedded engine opens a database file for one program at a time: a second program on the same
// file is refused with the engine's English text. True when `error` is that refusal.
bool IsDatabaseInUse(const DataError& error);

// What to say then, in Polish, with the file's path; the engine's text follows under "Szczegóły błędu:".
// `consequence` (may be empty) is the line between them, as "Aplikacja zostanie zamknięta."
QString DatabaseInUseMessage(const QString& database, const DataError& error,
                             const QString& consequence = QString());
