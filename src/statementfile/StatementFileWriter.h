#pragma once

#include <QByteArray>

class Connection;

// The statement `zId` as a statement file (see docs/statement-file.md): its header, its entity with
// the acts its content refers to, everything typed or picked in its fee windows and every value
// computed from them, read through the lists of the statement module. Fee rows that the program
// generates from the rates and that hold nothing (no quantity, no amount) are left out; importing
// makes them again. Throws DataError when the statement cannot be read.
QByteArray ExportStatement(Connection& connection, int zId);
