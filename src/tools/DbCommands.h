#pragma once

#include <QStringList>

class Connection;
struct ConnectionTarget;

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
