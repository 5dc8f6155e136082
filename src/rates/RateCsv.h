#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as most spreadsheets write them: a field holding a comma, a quote or a line
// end is put in double quotes, a quote inside doubled; lines end with CR LF or LF.

struct CsvRecord {
    int line = 0; // the line of the file where the record begins (1 for the first)
    QStringList cells;
};

// The records of a text (a byte-order mark at its start is skipped; blank lines are left out).
// False, with the line and the reason, when a quoted field is not closed or is followed by text.
bool ParseCsv(const QString& text, QList<CsvRecord>* records, int* errorLine, QString* error);

// One record as a line, without its line end.
QString CsvLine(const QStringList& cells);
