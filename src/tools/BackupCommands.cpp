/*
 * The ostoja-admin backup and restore commands. Each one parses its words into a connection target
 * and two positional paths, and reads a server password when a host is given. Backup opens and
 * holds a connection before calling BackupDatabase. Restore only installs the shutdown handlers
 * before calling RestoreDatabase. A DataError prints the in-use message or the error text, and
 * exits 1, or 128 plus the signal when a shutdown was requested.
 */
#include "tools/BackupCommands.h"

#include "app/DatabaseInUse.h"
#include "platform/Console.h"
#include "platform/ShutdownSignals.h"
#include "platform/data/DataError.h"
#include "platform/data/DatabaseBackup.h"
#include "tools/AdminIo.h"
#include "tools/DbCommands.h"

namespace {

// The database, the backup file and the server options of a backup or restore; an error text or empty.
QString Parse(const QStringList& args, const QStringList& flags, const QString& missing,
              DatabaseWords* words) {
    // No valued options are accepted beyond host, port and user. Exactly two positional words are
    // required, otherwise the command-specific text is returned.
    if (QString error = ParseDatabaseWords(args, {}, flags, words); !error.isEmpty())
        return error;
    if (words->positional.size() != 2)
        return missing;
    return {};
}

int Failed(const QString& database, const DataError& e) {
    PrintErr(IsDatabaseInUse(e) ? DatabaseInUseMessage(database, e) : e.message());
    // A shutdown gives the shell convention 128 plus the signal, e.g. 130 for SIGINT.
    return ShutdownSignals::Requested() ? 128 + ShutdownSignals::Signal() : 1;
}

} // namespace

int BackupCommand(const QStringList& args) {
    DatabaseWords words;
    if (const QString error =
            Parse(args, {}, QStringLiteral("Podaj ścieżkę bazy danych i plik kopii zapasowej."), &words);
        !error.isEmpty())
        return Refuse(error);
    ConnectionTarget& target = words.target;
    // For backup the database comes first and the file second; restore takes them in the reverse
    // order.
    target.database = words.positional.at(0);
    const QString& file = words.positional.at(1);
    if (const QString error = ReadServerPassword(target); !error.isEmpty())
        return Refuse(error);
    // Held open while the backup runs (in this process, so that an embedded backup reads through the
    // same engine).
    Connection connection(QStringLiteral("ostoja-admin"));
    // OpenExistingDatabase prints its own reason, so only the exit code is returned here.
    if (!OpenExistingDatabase(connection, target))
        return 1;
    try {
        BackupDatabase(target, file);
    } catch (const DataError& e) {
        return Failed(target.database, e);
    }
    PrintOut(QStringLiteral("Zapisano kopię zapasową bazy danych: %1").arg(file));
    return 0;
}

int RestoreCommand(const QStringList& args) {
    DatabaseWords words;
    const QString replace = QStringLiteral("--replace");
    if (const QString error = Parse(
            args, {replace}, QStringLiteral("Podaj plik kopii zapasowej i ścieżkę bazy danych."), &words);
        !error.isEmpty())
        return Refuse(error);
    ConnectionTarget& target = words.target;
    target.database = words.positional.at(1);
    if (const QString error = ReadServerPassword(target); !error.isEmpty())
        return Refuse(error);
    // Installed here before the restore starts, since this command opens no connection of its own
    // first.
    ShutdownSignals::Install();
    try {
        // --replace is passed on only when it appears among the flags.
        RestoreDatabase(words.positional.at(0), target, words.flags.contains(replace));
    } catch (const DataError& e) {
        return Failed(target.database, e);
    }
    PrintOut(QStringLiteral("Odtworzono bazę danych: %1").arg(target.database));
    return 0;
}
