/*
 * Creates a new database from the two SQL scripts built into the program's resources. The scripts
 * are read first; then an empty database is created and the scripts run over a connection of its
 * own. An embedded file is built under a temporary name and renamed only on success, and a failure
 * removes what was built.
 */
#include "app/BaseDatabase.h"

#include "platform/data/DataError.h"
#include "platform/data/DatabaseCreator.h"
#include "platform/data/ScriptRunner.h"

#include <QFile>
#include <QFileInfo>

QStringList BaseScripts() {
    QStringList texts;
    // The schema script runs before the data script, in the order listed.
    for (const char* name : {":/db/base_v1.sql", ":/db/base_v1_data.sql"}) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DataError(
                QStringLiteral("Program nie zawiera skryptu bazy danych %1.").arg(file.fileName()));
        texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

void CreateBaseDatabase(const ConnectionTarget& target) {
    const bool embedded = target.host.isEmpty();
    // An embedded database is a local file; an existing target file is refused before anything is
    // created.
    if (embedded && QFileInfo::exists(target.database))
        throw DataError(QStringLiteral("Plik %1 już istnieje.").arg(target.database));
    // The scripts are read before anything is created, so a missing script leaves no partial
    // database behind.
    const QStringList scripts = BaseScripts();

    ConnectionTarget building = target;
    if (embedded) {
        // For target "x.fdb" the work file is "x.fdb.tworzenie"; any file already under that name
        // is removed first.
        building.database = target.database + QStringLiteral(".tworzenie");
        QFile::remove(building.database);
    }
    // On a server the path is the server's: an existing database there makes the creation fail.
    CreateEmptyDatabase(building);
    try {
        Connection connection(QStringLiteral("ostoja-base"));
        connection.open(building);
        ScriptRunner runner(connection);
        for (const QString& text : scripts)
            runner.runText(text);
        connection.close();
    } catch (const DataError&) {
        if (embedded)
            QFile::remove(building.database);
        else
            try {
                DropDatabase(building);
            } catch (const DataError&) {
                // The original error is the one worth reporting.
            }
        throw;
    }
    if (embedded && !QFile::rename(building.database, target.database)) {
        QFile::remove(building.database);
        throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(target.database));
    }
}
