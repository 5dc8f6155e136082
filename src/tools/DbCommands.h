#pragma once

#include "platform/data/Connection.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// ostoja-admin commands that create, inspect and upgrade a database.
// args are the words after the command name; each returns the process exit code.
int CreateDbCommand(const QStringList& args);
int VersionCommand(const QStringList& args);
int UpgradeCommand(const QStringList& args);

// Shared by the commands that work on a database: the password of a database on a server from
// ISC_PASSWORD or the standard input (an error text, or an empty one; an embedded database needs
// none), and an existing database opened with the reason printed when that fails (a database another
// program holds named in Polish).
QString ReadServerPassword(ConnectionTarget& target);
bool OpenExistingDatabase(Connection& connection, const ConnectionTarget& target);

// The words of a command that works on a database: what does not start with "--" in order, the
// server options "--host", "--port" and "--user" into `target` (user SYSDBA unless given), and the
// command's own options: `valued` ones with the word after them, `flags` alone.
struct DatabaseWords {
    ConnectionTarget target;
    QStringList positional;
    QHash<QString, QString> options;
    QSet<QString> flags;
};
// An error text ("Nieznana opcja: --x", a missing value, a port out of range) or an empty one.
QString ParseDatabaseWords(const QStringList& args, const QStringList& valued, const QStringList& flags,
                           DatabaseWords* out);
