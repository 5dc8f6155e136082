#pragma once

#include <QStringList>

// ostoja-admin commands for the engine's own backup of a database and its restore.
// args are the words after the command name; each returns the process exit code.
int BackupCommand(const QStringList& args);
int RestoreCommand(const QStringList& args);
