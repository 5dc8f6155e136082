#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A statement file read and checked against the format, before anything of a database is touched.
struct StatementFileRead {
    QJsonObject root;
    // Empty when the file is sound; otherwise the place in the file and the reason, in Polish
    // ("powietrze.tabela_a[2].zrodla[0].substancje[1].kod: oczekiwano liczby całkowitej").
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Parses the bytes as UTF-8 JSON and checks every member: the format name and version, required
// values, the kind of every value, text lengths, decimals and digits of numbers, dates, and that no
// member is unknown. Never throws; any input gives either the file or a message.
StatementFileRead ReadStatementFile(const QByteArray& bytes);
