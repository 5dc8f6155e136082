#include "tools/BackupCommands.h"

#include "app/DatabaseInUse.h"
#include "platform/Console.h"
#include "platform/ShutdownSignals.h"
#include "platform/data/DataError.h"
#include "platform/data/DatabaseBackup.h"

#include <QFileInfo>

namespace {

ConnectionTarget Embedded(const QString& path) {
    ConnectionTarget target;
    target.database = path;
    target.user = QStringLiteral("SYSDBA");
    return target;
}

int Failed(const QString& database, const DataError& e) {
    PrintErr(IsDatabaseInUse(e) ? DatabaseInUseMessage(database, e) : e.message());
    return ShutdownSignals::Requested() ? 128 + ShutdownSignals::Signal() : 1;
}

} // namespace

int BackupCommand(const QStringList& args) {
    if (args.size() != 2) {
        PrintErr(QStringLiteral("Podaj ścieżkę bazy danych i plik kopii zapasowej."));
        return 2;
    }
    const QString& database = args.at(0);
    if (!QFileInfo::exists(database)) {
        PrintErr(QStringLiteral("Nie odnaleziono pliku bazy danych: %1").arg(database));
        return 1;
    }
    // Held open while the backup runs (in this process, so the backup reads through the same engine).
    Connection connection(QStringLiteral("ostoja-admin"));
    try {
        connection.open(Embedded(database));
        ShutdownSignals::Install();
        BackupDatabase(Embedded(database), args.at(1));
    } catch (const DataError& e) {
        return Failed(database, e);
    }
    PrintOut(QStringLiteral("Zapisano kopię zapasową bazy danych: %1").arg(args.at(1)));
    return 0;
}

int RestoreCommand(const QStringList& args) {
    QStringList positional = args;
    const bool replace = positional.removeAll(QStringLiteral("--replace")) > 0;
    if (positional.size() != 2) {
        PrintErr(QStringLiteral("Podaj plik kopii zapasowej i ścieżkę bazy danych."));
        return 2;
    }
    const QString& database = positional.at(1);
    ShutdownSignals::Install();
    try {
        RestoreDatabase(positional.at(0), Embedded(database), replace);
    } catch (const DataError& e) {
        return Failed(database, e);
    }
    PrintOut(QStringLiteral("Odtworzono bazę danych: %1").arg(database));
    return 0;
}
