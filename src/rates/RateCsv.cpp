/*
 * Reads and writes rate CSV text. ParseCsv walks the text once, building each record cell by cell
 * and counting every line end, including those inside quotes, so each record and each error
 * reports the line it starts on. CsvLine quotes only the cells that need it.
 */
#include "rates/RateCsv.h"

bool ParseCsv(const QString& text, QList<CsvRecord>* records, int* errorLine, QString* error) {
    records->clear();
    // Skips a leading U+FEFF, so the first cell of the first record does not begin with it.
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    int line = 1;
    const qsizetype n = text.size();
    while (i < n) {
        CsvRecord record;
        record.line = line;
        QString cell;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // A cell counts as quoted only when it starts with a quote; a quote later in an
            // unquoted cell stays as text.
            if (i < n && text.at(i) == QLatin1Char('"')) {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        *errorLine = opened;
                        *error = QStringLiteral("cudzysłów otwarty w tym wierszu nie został zamknięty");
                        return false;
                    }
                    const QChar c = text.at(i++);
                    if (c == QLatin1Char('"')) {
                        // A doubled quote stands for one: "a""b" gives a"b.
                        if (i < n && text.at(i) == QLatin1Char('"')) {
                            cell += c;
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // Line ends inside quotes stay in the cell and are counted, so the next record
                    // gets its true line number.
                    if (c == QLatin1Char('\n'))
                        ++line;
                    cell += c;
                }
                // After the closing quote only a comma, a line end or the end of text may follow;
                // even a space is an error.
                if (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\n') &&
                    text.at(i) != QLatin1Char('\r')) {
                    *errorLine = line;
                    *error = QStringLiteral("po zamykającym cudzysłowie jest tekst zamiast przecinka");
                    return false;
                }
            } else {
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\n') &&
                       text.at(i) != QLatin1Char('\r'))
                    cell += text.at(i++);
            }
            record.cells << cell;
            cell.clear();
            // A trailing comma yields an empty last cell, since the loop runs once more and reads
            // nothing.
            if (i < n && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            // CR LF, a lone LF or a lone CR each end the record.
            if (i < n && text.at(i) == QLatin1Char('\r'))
                ++i;
            if (i < n && text.at(i) == QLatin1Char('\n'))
                ++i;
            ++line;
            endOfRecord = true;
        }
        // A line holding only whitespace is dropped, but its line has already been counted.
        const bool blank = record.cells.size() == 1 && record.cells.first().trimmed().isEmpty();
        if (!blank)
            records->append(record);
    }
    return true;
}

QString CsvLine(const QStringList& cells) {
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString& cell : cells) {
        if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
            cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) || cell != cell.trimmed())
            quoted << QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        else
            quoted << cell;
    }
    return quoted.join(QLatin1Char(','));
}
