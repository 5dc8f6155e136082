#pragma once

#include <QStringList>

// ostoja-admin commands on one statement of a database; args are the words after the command name,
// each returns the process exit code.
// statement copy DB ID [--rate-year YEAR]: the statement copied to the next half-year; prints the new
// statement and the rows left out. 0 when copied, 1 when refused or failed, 2 on bad arguments.
int StatementCopyCommand(const QStringList& args);
// statement check DB ID: the findings of the check before filing, errors, warnings and information.
// 0 when nothing is found, 1 when anything is, 2 on bad arguments or when the check cannot run.
int StatementCheckCommand(const QStringList& args);
