#pragma once

#include <QStringList>

class Connection;
struct ConnectionTarget;

// ostoja-admin statement list|export|import|copy|check: statements of a database, statement files and
// the statement tools.
int StatementCommand(const QStringList& args);

// Opens the database for a statement command, at the schema version the statements need, as the
// program's main connection; prints the reason in Polish and answers false otherwise.
bool OpenStatementDatabase(Connection& connection, const ConnectionTarget& target);
