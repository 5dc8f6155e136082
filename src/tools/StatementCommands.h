#pragma once

#include <QStringList>

// ostoja-admin statement list|export|import: statements of a database and statement files.
int StatementCommand(const QStringList& args);
