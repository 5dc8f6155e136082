#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Connection;

// A computed value of a statement file that the program computes otherwise.
struct StatementFileDifference {
    QString path;     // "powietrze.tabela_a[0].zrodla[0].substancje[1].oplata"
    QString inFile;   // as the file has it, with the column's decimals
    QString computed; // as the program computed it
};

struct StatementImportResult {
    int zId = 0;   // the new statement (0 when nothing was stored)
    QString error; // the place in the file and the reason, in Polish; empty on success
    QList<StatementFileDifference> differences;

    bool ok() const { return error.isEmpty(); }
};

// Imports a statement file as a new statement: the entity found by REGON (by name and address
// without one) or created, its acts found by number or created, then every row entered through the
// statement module's lists and commands as the windows enter them, so that every rate, fee and
// total is computed by the program; computed values of the file are not used. All or nothing: one
// transaction, and on any error nothing is kept. The connection must have no open transaction.
//
// With `check` the computed values of the file are compared with the program's and every
// difference is listed; nothing is kept then either.
StatementImportResult ImportStatement(Connection& connection, const QByteArray& file, bool check = false);
