#pragma once

#include "platform/data/Connection.h"

#include <QString>

// The engine's own backup and restore. A backup file holds the whole database in the engine's portable
// format. Both throw DataError with a Polish line and the engine's text under "Szczegóły błędu:".
//
// The backup runs through the engine's services, in this process for an embedded database, so that a
// database this program has open is backed up as it stands; on a server, the server writes the file
// (its path is the server's).
void BackupDatabase(const ConnectionTarget& database, const QString& backupFile);

// Restores a backup into a database with the engine's restore tool (gbak). An existing database is
// refused unless `replace` is given, and so is one another program has open. An embedded database is
// built under a temporary name beside the target and takes the target's name only when complete, so
// that a failed or interrupted restore leaves what was there before. On a server both the backup file
// and the database are the server's paths, as for BackupDatabase.
void RestoreDatabase(const QString& backupFile, const ConnectionTarget& database, bool replace);

// Where an open connection leads.
ConnectionTarget CurrentTarget(const Connection& connection);
