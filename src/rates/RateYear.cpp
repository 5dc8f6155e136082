/*
 * Moves the rate tables of one rate year between the database and a folder of CSV files, and
 * copies one year's rates into a new year. Export reads each table with ReadTable into a TableText
 * in file layout and writes it beside a README. Import reads the folder into the same TableText
 * shape with ReadFolder, so import and copy both end in ImportTexts. ImportTexts maps each file's
 * columns with InColumnOrder and converts and validates every cell with CheckTable. It writes
 * nothing while any problem remains; otherwise StoreTable, inside one transaction, deletes rows no
 * longer present, updates rows matched by natural key and inserts new ones.
 */
#include "rates/RateYear.h"

#include "platform/Cp1250.h"
#include "platform/Decimal.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "rates/RateCsv.h"
#include "rates/RateTables.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <optional>

namespace {

// A table's rows as text: the header and the records, as a file holds them or as the database gives
// them for a copy.
struct TableText {
    // Column names in file order: for a folder, the trimmed first record; for the database,
    // FileHeader. Empty means the file could not be used and the table is skipped.
    QStringList header;
    // Data records after the header, each keeping the line number it has or would have in the
    // file.
    QList<CsvRecord> records;
};

// A checked row: the values of the table's columns as the database stores them (the waste catalogue
// adds level, group and subgroup), and its natural key.
struct CheckedRow {
    // Line of the record this row came from, used in problem reports.
    int line = 0;
    // One value per table column, in column order, as CellValue returned it; null where a cell
    // failed or was empty. CheckWasteTree appends three more.
    QVariantList values;
    // The first unique set's cells, normalised by KeyPart and joined with U+001F; StoreTable
    // matches stored rows by it.
    QString key;
};

// The waste catalogue's columns that follow from a row's code.
const QStringList kWasteTreeColumns{QStringLiteral("sotl_h_poziom"), QStringLiteral("sotl_h_grupa"),
                                    QStringLiteral("sotl_h_podgrupa")};

// Wraps a header or value in Polish quotation marks for the messages.
QString Quoted(const QString& text) {
    return QStringLiteral("„%1”").arg(text);
}

// The headers of a file: every column, each reference followed by its name for the reader.
QStringList FileHeader(const RateTable& table) {
    QStringList header;
    // A reference with an infoHeader yields two headers, its own and the reader's name, so the
    // file can have more columns than the table.
    for (const RateColumn& c : table.columns) {
        header << c.header;
        if (!c.infoHeader.isEmpty())
            header << c.infoHeader;
    }
    return header;
}

// Maps a year number (rok_nazwa) to its key in lata; nullopt when no row has that name.
std::optional<int> YearKey(Connection& cn, int year) {
    QSqlQuery q = cn.run(QStringLiteral("SELECT rok_id FROM lata WHERE rok_nazwa = ?"), {year});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// A rate as the files write it: no more decimals than needed, but at least two (złoty and grosze)
// where the column has them.
QString RateText(const QVariant& value, int decimals) {
    // Example: decimals 4 and value 12.5 give "12.5000", and trailing zeros are chopped while more
    // than two decimals remain, giving "12.50"; 0.1234 stays "0.1234". With 0, 1 or 2 decimals the
    // text is left as formatted.
    QString text = QString::number(value.toDouble(), 'f', decimals);
    const int keep = std::min(decimals, 2);
    if (decimals > keep) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        while (text.size() - point - 1 > keep && text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

QString CellText(const RateColumn& c, const QVariant& value) {
    // A null value becomes an empty field, which CellValue reads back as null, or as a missing
    // value where the column is required.
    if (value.isNull())
        return {};
    switch (c.kind) {
    case RateColumnKind::Rate:
        return RateText(value, c.size);
    case RateColumnKind::Integer:
    case RateColumnKind::Flag:
        // Written through toLongLong so no decimal point appears.
        return QString::number(value.toLongLong());
    case RateColumnKind::Text:
    case RateColumnKind::Reference:
        break;
    }
    // Text and the natural values of references are written as the database returns them.
    return value.toString();
}

// The rows of one table of the year, in their order, in the layout of its file.
TableText ReadTable(Connection& cn, const RateTable& table, int yearKey, QList<int>* ids = nullptr) {
    // select gets one expression per file column, and cellColumns runs parallel to it, so each
    // query column index maps to the RateColumn that formats it.
    QStringList select, joins;
    QList<const RateColumn*> cellColumns; // null: a reader's name, written as it is
    for (int i = 0; i < table.columns.size(); ++i) {
        const RateColumn& c = table.columns.at(i);
        cellColumns << &c;
        if (c.kind != RateColumnKind::Reference) {
            select << QStringLiteral("t.") + c.column;
            continue;
        }
        // Each reference gets its own alias r<i>, so two references into the same dictionary join
        // separately. The LEFT JOIN keeps a row whose key finds no dictionary row; its cell then
        // comes out empty.
        const QString alias = QStringLiteral("r%1").arg(i);
        joins
            << QStringLiteral("LEFT JOIN %1 %2 ON %2.%3 = t.%4").arg(c.dictTable, alias, c.dictKey, c.column);
        // The file holds the dictionary's natural value instead of the stored key.
        select << alias + QLatin1Char('.') + c.dictNatural;
        if (!c.infoHeader.isEmpty()) {
            select << alias + QLatin1Char('.') + c.infoColumn;
            // The null entry makes the reader's name be written as text, unformatted.
            cellColumns << nullptr;
        }
    }
    // The row's own key comes after every file column, so it sits at index cellColumns.size().
    select << QStringLiteral("t.%1_id").arg(table.prefix);
    // Rows come in their _lp order, then by key, which is the order StoreTable gives them with
    // ordinals 10, 20, 30 and so on.
    QSqlQuery q = cn.run(
        QStringLiteral("SELECT %1 FROM %2 t %3 WHERE t.%4_rok_id = ? ORDER BY t.%4_lp, t.%4_id")
            .arg(select.join(QStringLiteral(", ")), table.table, joins.join(QLatin1Char(' ')), table.prefix),
        {yearKey});
    TableText text{FileHeader(table), {}};
    while (q.next()) {
        // Numbered as the lines of the file it would be written to, the header being the first.
        CsvRecord record{int(text.records.size()) + 2, {}};
        for (int i = 0; i < cellColumns.size(); ++i)
            record.cells << (cellColumns.at(i) ? CellText(*cellColumns.at(i), q.value(i))
                                               : q.value(i).toString());
        text.records << record;
        // ids, when asked for, runs parallel to records.
        if (ids)
            ids->append(q.value(int(cellColumns.size())).toInt());
    }
    return text;
}

// A cell as part of a natural key: an item number as a number, anything else without surrounding
// blanks.
QString KeyPart(const RateColumn& c, const QString& cell) {
    // Example: " 007 " in an Integer column gives "7", so "7" and "007" are one key; " AB " in a
    // Text column gives "AB". A cell that is not a whole number stays trimmed text.
    const QString trimmed = cell.trimmed();
    bool whole = false;
    const int number = trimmed.toInt(&whole);
    return c.kind == RateColumnKind::Integer && whole ? QString::number(number) : trimmed;
}

// Total records over all tables; 0 means the year has no rates.
int RowCount(const QList<TableText>& texts) {
    int rows = 0;
    for (const TableText& t : texts)
        rows += int(t.records.size());
    return rows;
}

QList<TableText> ReadYear(Connection& cn, int yearKey) {
    // One TableText per RateTables() entry, in the same order; ImportTexts and ExportRateYear pair
    // them by index.
    QList<TableText> texts;
    for (const RateTable& table : RateTables())
        texts << ReadTable(cn, table, yearKey);
    return texts;
}

// The files of a folder; a file that cannot be used is reported and read as empty.
QList<TableText> ReadFolder(const QString& folder, QList<RateProblem>* problems) {
    // Every table gets an entry, empty when its file fails, so texts stays index-aligned with
    // RateTables(); ImportTexts skips an empty header, whose problem is already in the list.
    QList<TableText> texts;
    const QDir dir(folder);
    for (const RateTable& table : RateTables()) {
        texts << TableText{};
        QFile file(dir.filePath(table.file));
        if (!file.exists()) {
            problems->append(
                {table.file, 0,
                 QStringLiteral("brak pliku w folderze %1").arg(QDir::toNativeSeparators(folder))});
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            problems->append(
                {table.file, 0, QStringLiteral("nie można odczytać pliku: %1").arg(file.errorString())});
            continue;
        }
        // The whole file is decoded strictly as UTF-8: any invalid byte rejects the file instead
        // of being replaced.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString content = decoder.decode(file.readAll());
        if (decoder.hasError()) {
            problems->append({table.file, 0, QStringLiteral("plik nie jest zapisany w kodowaniu UTF-8")});
            continue;
        }
        QList<CsvRecord> records;
        int errorLine = 0;
        QString error;
        // The line ParseCsv reports is passed on as the problem's line.
        if (!ParseCsv(content, &records, &errorLine, &error)) {
            problems->append({table.file, errorLine, error});
            continue;
        }
        if (records.isEmpty()) {
            problems->append({table.file, 0, QStringLiteral("plik jest pusty (brak wiersza nagłówka)")});
            continue;
        }
        TableText& text = texts.last();
        // Header names are trimmed so blanks around a name cannot hide a column; data cells stay
        // untrimmed for CellValue.
        for (const QString& h : records.takeFirst().cells)
            text.header << h.trimmed();
        text.records = records;
    }
    return texts;
}

// The records with their cells in the order of the table's columns; the readers' names are dropped.
QList<CsvRecord> InColumnOrder(const RateTable& table, const TableText& text, QList<RateProblem>* problems) {
    // source[c] is the file position of table column c, or -1 while it has not been found.
    QList<int> source(table.columns.size(), -1);
    bool usable = true;
    for (int i = 0; i < text.header.size(); ++i) {
        const QString& h = text.header.at(i);
        const int column = table.indexOf(h);
        // A header is either a table column, taken the first time only, a reader's info column,
        // which is skipped, or an error.
        if (column >= 0 && source.at(column) < 0) {
            source[column] = i;
        } else if (column >= 0) {
            problems->append(
                {table.file, 1, QStringLiteral("kolumna %1 występuje w nagłówku dwa razy").arg(Quoted(h))});
            usable = false;
        } else if (!FileHeader(table).contains(h)) {
            problems->append({table.file, 1,
                              QStringLiteral("nieznana kolumna %1; plik ma kolumny: %2")
                                  .arg(Quoted(h), FileHeader(table).join(QStringLiteral(", ")))});
            usable = false;
        }
    }
    // Every table column must be present; info columns may be missing.
    for (int c = 0; c < table.columns.size(); ++c)
        if (source.at(c) < 0) {
            problems->append(
                {table.file, 1, QStringLiteral("brak kolumny %1").arg(Quoted(table.columns.at(c).header))});
            usable = false;
        }
    QList<CsvRecord> rows;
    // Any header problem drops every record, so no cell is read from a misaligned position.
    if (!usable)
        return rows;
    for (const CsvRecord& record : text.records) {
        // A record with the wrong field count is reported and left out; the added problem then
        // keeps ImportTexts from running CheckTable on this table.
        if (record.cells.size() != text.header.size()) {
            problems->append({table.file, record.line,
                              QStringLiteral("liczba pól w wierszu: %1, w nagłówku: %2")
                                  .arg(record.cells.size())
                                  .arg(text.header.size())});
            continue;
        }
        CsvRecord row{record.line, {}};
        for (int c = 0; c < table.columns.size(); ++c)
            row.cells << record.cells.at(source.at(c));
        rows << row;
    }
    return rows;
}

// A dictionary that a reference column names rows of: its key by natural value, and its active rows.
struct Dictionary {
    // Natural value to key; where a value repeats, the later row in query order is held, and
    // ambiguous marks the value so CellValue refuses it.
    QHash<QString, int> keys;
    QSet<QString> ambiguous; // held by more than one row
    // Natural values of rows whose _f_aktualny is 1, in _lp order; CheckFeeRules pairs these.
    QList<QString> active;
};

Dictionary ReadDictionary(Connection& cn, const RateColumn& c) {
    Dictionary d;
    // Example: dictKey "rk_id" gives prefix "rk", so the query reads rk_lp and rk_f_aktualny; the
    // dictionary's columns must follow that naming.
    const QString prefix = c.dictKey.chopped(3); // without "_id"
    QSqlQuery q = cn.run(QStringLiteral("SELECT %1, %2, %3_f_aktualny FROM %4 ORDER BY %3_lp, %1")
                             .arg(c.dictKey, c.dictNatural, prefix, c.dictTable));
    while (q.next()) {
        // A row without a natural value cannot be named by a file, so it is skipped.
        if (q.value(1).isNull())
            continue;
        const QString natural = q.value(1).toString();
        if (d.keys.contains(natural))
            d.ambiguous.insert(natural);
        d.keys.insert(natural, q.value(0).toInt());
        if (q.value(2).toInt() == 1)
            d.active << natural;
    }
    return d;
}

// Digits only: no sign, blank or point.
const QRegularExpression kWhole(QStringLiteral("^[0-9]+$"));
// Digits with an optional point followed by more digits; no sign, exponent, comma, or leading or
// trailing point.
const QRegularExpression kNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
// Two digits, then up to two more pairs each after one space, with an optional star after the
// third pair.
const QRegularExpression kWasteCode(QStringLiteral("^([0-9]{2})( [0-9]{2})?( [0-9]{2}\\*?)?$"));

// The value of a cell as the database stores it, or the reason it cannot be stored.
QVariant CellValue(const RateColumn& c, const QString& cell, const Dictionary* dictionary, QString* reason) {
    const QString name = Quoted(c.header);
    const QString trimmed = cell.trimmed();
    // A text of blanks is kept as written where the column allows it.
    if (trimmed.isEmpty() && (c.required || c.kind != RateColumnKind::Text || cell.isEmpty())) {
        // An empty cell is a problem only in a required column; otherwise null is returned with no
        // reason.
        if (c.required)
            *reason = QStringLiteral("brak wartości w kolumnie %1").arg(name);
        return {};
    }
    switch (c.kind) {
    case RateColumnKind::Text: {
        // Length is measured on the untrimmed cell, as that is what is stored, and counts UTF-16
        // units.
        if (cell.size() > c.size) {
            *reason = QStringLiteral("tekst w kolumnie %1 ma %2 znaków, a zmieści się najwyżej %3")
                          .arg(name)
                          .arg(cell.size())
                          .arg(c.size);
            return {};
        }
        char32_t unmapped = 0;
        // ToCp1250 is called here only to learn, through unmapped, whether some character has no
        // Cp1250 form; unmapped stays 0 when all can be stored.
        ToCp1250(cell, &unmapped);
        if (unmapped != 0) {
            *reason = QStringLiteral("znaku %1 w kolumnie %2 nie można zapisać w bazie danych")
                          .arg(Quoted(QString::fromUcs4(&unmapped, 1)), name);
            return {};
        }
        return cell;
    }
    case RateColumnKind::Integer:
        // Example: "0" fails the lower bound and "007" gives 7. More than nine digits is refused
        // so the number fits an int, including values toInt cannot hold, which it returns as 0.
        if (!kWhole.match(trimmed).hasMatch() || trimmed.toInt() < 1 || trimmed.size() > 9) {
            *reason = QStringLiteral("%1 w kolumnie %2 nie jest numerem pozycji (liczbą całkowitą od 1)")
                          .arg(Quoted(cell), name);
            return {};
        }
        return trimmed.toInt();
    case RateColumnKind::Flag:
        // Only the exact text 0 or 1 after trimming; "01" or "1.0" is refused.
        if (trimmed != QLatin1String("0") && trimmed != QLatin1String("1")) {
            *reason = QStringLiteral("w kolumnie %1 może być tylko 1 (tak) albo 0 (nie), jest %2")
                          .arg(name, Quoted(cell));
            return {};
        }
        return trimmed.toInt();
    case RateColumnKind::Rate: {
        // A well-formed negative number gets its own message before the general format test.
        if (trimmed.startsWith(QLatin1Char('-')) && kNumber.match(trimmed.mid(1)).hasMatch()) {
            *reason = QStringLiteral("stawka %1 w kolumnie %2 jest ujemna").arg(Quoted(cell), name);
            return {};
        }
        if (!kNumber.match(trimmed).hasMatch()) {
            *reason = QStringLiteral("%1 w kolumnie %2 nie jest liczbą (część dziesiętną oddziela kropka, "
                                     "bez odstępów tysięcy)")
                          .arg(Quoted(cell), name);
            return {};
        }
        const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
        // Example: "12.345" has its point at 2 and 3 decimals, refused in a column of size 2; "12"
        // has 0 decimals.
        const qsizetype decimals = point < 0 ? 0 : trimmed.size() - point - 1;
        if (decimals > c.size) {
            *reason = QStringLiteral("stawka %1 w kolumnie %2 ma %3 miejsc po kropce, a kolumna mieści %4")
                          .arg(Quoted(cell), name)
                          .arg(decimals)
                          .arg(c.size);
            return {};
        }
        // At most 12 digits before the point.
        if ((point < 0 ? trimmed.size() : point) > 12) {
            *reason = QStringLiteral("stawka %1 w kolumnie %2 jest za duża").arg(Quoted(cell), name);
            return {};
        }
        // The text has passed every format test, so it is parsed as a Decimal and stored as a
        // double.
        return Decimal::fromText(trimmed)->toDouble();
    }
    case RateColumnKind::Reference: {
        // The trimmed cell is looked up exactly, so the natural value must match the dictionary's
        // text including case.
        const auto key = dictionary->keys.constFind(trimmed);
        if (key == dictionary->keys.cend()) {
            *reason = QStringLiteral("%1 z kolumny %2 nie występuje w słowniku (%3)")
                          .arg(Quoted(cell), name, c.dictTable);
            return {};
        }
        // A natural value held by two dictionary rows cannot pick one key, so it is refused.
        if (dictionary->ambiguous.contains(trimmed)) {
            *reason = QStringLiteral("%1 z kolumny %2: w słowniku (%3) jest więcej niż jedna taka pozycja")
                          .arg(Quoted(cell), name, c.dictTable);
            return {};
        }
        return *key;
    }
    }
    return {};
}

// The waste catalogue's tree: each subgroup under its group, each waste type under its subgroup and
// with a rate. Level, group and subgroup are appended to the rows' values.
void CheckWasteTree(const RateTable& table, QList<CheckedRow>& rows, QList<RateProblem>* problems) {
    // Values sit at the same positions as the table's columns, so the header's index finds the
    // code and rate.
    const int codeColumn = table.indexOf(QStringLiteral("Kod"));
    const int rateColumn = table.indexOf(QStringLiteral("Stawka"));
    // codes holds every row's code first, so a group or subgroup may come after its children in
    // the file.
    QSet<QString> codes;
    for (const CheckedRow& row : rows)
        codes.insert(row.values.at(codeColumn).toString());
    for (CheckedRow& row : rows) {
        const QString code = row.values.at(codeColumn).toString();
        const QRegularExpressionMatch m = kWasteCode.match(code);
        // "01 01*" matches with the middle pair as the last one: a star only on a waste type.
        if (!m.hasMatch() || (m.captured(2).isEmpty() && !m.captured(3).isEmpty())) {
            problems->append(
                {table.file, row.line,
                 QStringLiteral("kod %1 nie ma postaci grupy „01”, podgrupy „01 01” ani rodzaju odpadu "
                                "„01 01 01” (z gwiazdką na końcu dla odpadu niebezpiecznego)")
                     .arg(Quoted(code))});
            continue;
        }
        const QString group = m.captured(1);
        const QString subgroup = group + m.captured(2);
        // Example: "01" is level 1; "01 02" is level 2 under group "01"; "01 02 03*" is level 3
        // under subgroup "01 02".
        const int level = m.captured(3).isEmpty() ? (m.captured(2).isEmpty() ? 1 : 2) : 3;
        if (level == 2 && !codes.contains(group))
            problems->append(
                {table.file, row.line,
                 QStringLiteral("podgrupa %1 nie ma swojej grupy %2").arg(Quoted(code), Quoted(group))});
        if (level == 3 && !codes.contains(subgroup))
            problems->append({table.file, row.line,
                              QStringLiteral("rodzaj odpadu %1 nie ma swojej podgrupy %2")
                                  .arg(Quoted(code), Quoted(subgroup))});
        if (level == 3 && row.values.at(rateColumn).isNull())
            problems->append(
                {table.file, row.line, QStringLiteral("rodzaj odpadu %1 nie ma stawki").arg(Quoted(code))});
        // Appended in the order of kWasteTreeColumns, which StoredColumns adds after the table's
        // columns; a level 1 row holds its group as subgroup too.
        row.values << level << group << (level == 1 ? group : subgroup);
    }
}

// The rows the fee computations look up: the codes they name and, for engines, every pair of an
// active kind of engine and an active fuel.
void CheckFeeRules(const RateTable& table, const QList<CheckedRow>& rows,
                   const QList<std::optional<Dictionary>>& dictionaries, QList<RateProblem>* problems) {
    // Each requiredKeys entry is compared with the row keys as CheckTable built them, normalised
    // parts joined by U+001F.
    QSet<QString> keys;
    for (const CheckedRow& row : rows)
        keys.insert(row.key);
    for (const QString& required : table.requiredKeys)
        if (!keys.contains(required))
            problems->append({table.file, 0,
                              QStringLiteral("brak wiersza o kodzie %1, według którego są obliczane opłaty")
                                  .arg(Quoted(required))});
    if (table.everyPair) {
        // The first unique set is the pair; its two headers must be reference columns, so their
        // dictionaries are present.
        const QStringList& pair = table.uniques.first();
        const Dictionary& first = *dictionaries.at(table.indexOf(pair.at(0)));
        const Dictionary& second = *dictionaries.at(table.indexOf(pair.at(1)));
        // Example: 3 active engine kinds and 2 active fuels need 6 rows, and each missing pair is
        // reported on its own.
        for (const QString& a : first.active)
            for (const QString& b : second.active)
                if (!keys.contains(a + QChar(0x1f) + b))
                    problems->append({table.file, 0,
                                      QStringLiteral("brak wiersza dla pary: %1 %2, %3 %4")
                                          .arg(Quoted(pair.at(0)), a, Quoted(pair.at(1)), b)});
    }
}

// What a year's rows must hold besides valid values: the rows the fee computations look up. A copy
// of a year the program already computes with is taken as it is.
enum class FeeRules { Check, AsTheSource };

// Every row of the table checked; the rows that pass, with the problems of the others reported.
QList<CheckedRow> CheckTable(Connection& cn, const RateTable& table, const QList<CsvRecord>& records,
                             FeeRules feeRules, QList<RateProblem>* problems) {
    // Each dictionary is read once per table; nullopt for non-reference columns keeps the list
    // index-aligned with columns.
    QList<std::optional<Dictionary>> dictionaries;
    for (const RateColumn& c : table.columns)
        dictionaries << (c.kind == RateColumnKind::Reference ? std::optional(ReadDictionary(cn, c))
                                                             : std::nullopt);

    // before lets the later steps tell whether this table has reported anything itself.
    const qsizetype before = problems->size();
    QList<CheckedRow> rows;
    for (const CsvRecord& record : records) {
        CheckedRow row{record.line, {}, {}};
        for (int c = 0; c < table.columns.size(); ++c) {
            QString reason;
            row.values << CellValue(table.columns.at(c), record.cells.at(c),
                                    dictionaries.at(c) ? &*dictionaries.at(c) : nullptr, &reason);
            if (!reason.isEmpty())
                problems->append({table.file, record.line, reason});
        }
        // A row with bad cells is still kept, holding nulls, so rows stays index-aligned with
        // records for the key pass below.
        rows << row;
    }
    // An empty file is reported only when this table has added no other problem.
    if (records.isEmpty() && problems->size() == before)
        problems->append({table.file, 0, QStringLiteral("plik nie ma żadnego wiersza")});

    // Natural keys and the other unique sets, as the cells were written.
    for (int u = 0; u < table.uniques.size(); ++u) {
        QList<int> columns;
        for (const QString& h : table.uniques.at(u))
            columns << table.indexOf(h);
        QHash<QString, int> seen;
        for (int r = 0; r < records.size(); ++r) {
            QStringList parts, described;
            for (int c : columns) {
                parts << KeyPart(table.columns.at(c), records.at(r).cells.at(c));
                described << Quoted(table.columns.at(c).header) + QLatin1Char(' ') + Quoted(parts.last());
            }
            // U+001F joins the parts so values with blanks or commas cannot run together: ("A", "B
            // C") and ("A B", "C") stay distinct.
            const QString key = parts.join(QChar(0x1f));
            if (u == 0)
                rows[r].key = key;
            // The first line holding a key is remembered and named in the message of every repeat.
            if (const auto first = seen.constFind(key); first != seen.cend())
                problems->append({table.file, records.at(r).line,
                                  QStringLiteral("powtórzony klucz: %1 (po raz pierwszy w wierszu %2)")
                                      .arg(described.join(QStringLiteral(", ")))
                                      .arg(*first)});
            else
                seen.insert(key, records.at(r).line);
        }
    }

    // A copy skips the required-row checks and takes the source year as it is.
    if (feeRules == FeeRules::Check)
        CheckFeeRules(table, rows, dictionaries, problems);
    // The tree is built only when every cell of the table is valid, since it reads the code and
    // rate values.
    if (table.wasteCatalogue && problems->size() == before)
        CheckWasteTree(table, rows, problems);
    return rows;
}

// The columns written for each checked row, in the order of its values.
QStringList StoredColumns(const RateTable& table) {
    QStringList columns;
    for (const RateColumn& c : table.columns)
        columns << c.column;
    // Matches the three values CheckWasteTree appends, in the same order.
    if (table.wasteCatalogue)
        columns << kWasteTreeColumns;
    return columns;
}

// A row the files no longer hold and the engine would not delete.
struct RowInUse {
    // Thrown out of StoreTable to end the whole write; ImportTexts reports it as the only problem.
    RateProblem problem;
};

// Writes the checked rows of a table into the year; returns how many were written.
int StoreTable(Connection& cn, const RateTable& table, int yearKey, const QList<CheckedRow>& rows) {
    const QString id = table.prefix + QStringLiteral("_id");
    const QString lp = table.prefix + QStringLiteral("_lp");
    const QString year = table.prefix + QStringLiteral("_rok_id");
    const QStringList columns = StoredColumns(table);

    // The rows the year holds, by natural key.
    QList<int> ids;
    // The stored rows are read in file layout, so their natural keys are rebuilt from the same
    // cells and KeyPart as the file's rows; ids gives each row's own key.
    const TableText stored = ReadTable(cn, table, yearKey, &ids);
    QHash<QString, int> existing;
    for (int r = 0; r < stored.records.size(); ++r) {
        QStringList parts;
        for (const QString& h : table.uniques.first())
            parts << KeyPart(table.column(h), stored.records.at(r).cells.at(stored.header.indexOf(h)));
        existing.insert(parts.join(QChar(0x1f)), ids.at(r));
    }

    // Rows the files no longer hold go first, so that a new row may take what a deleted one held.
    QSet<QString> kept;
    for (const CheckedRow& row : rows)
        kept.insert(row.key);
    // A delete the database refuses is rethrown as RowInUse, which names the row by its key parts
    // under the first unique set's headers.
    for (auto left = existing.cbegin(); left != existing.cend(); ++left) {
        if (kept.contains(left.key()))
            continue;
        try {
            cn.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.table, id), {left.value()});
        } catch (const DataError&) {
            QStringList described;
            const QStringList parts = left.key().split(QChar(0x1f));
            for (int i = 0; i < parts.size(); ++i)
                described << Quoted(table.uniques.first().at(i)) + QLatin1Char(' ') + Quoted(parts.at(i));
            throw RowInUse{
                {table.file, 0,
                 QStringLiteral("w pliku nie ma wiersza %1, a roku nie można go pozbawić, bo używają go "
                                "opłaty w zestawieniach")
                     .arg(described.join(QStringLiteral(", ")))}};
        }
    }

    QStringList assignments, placeholders;
    for (const QString& c : columns)
        assignments << c + QStringLiteral(" = ?"), placeholders << QStringLiteral("?");
    QSqlQuery update(cn.database());
    QSqlQuery insert(cn.database());
    // Bind order: for an update the stored values, then lp, then id; for an insert id, the stored
    // values, lp and year, as the loop below binds them.
    if (!update.prepare(QStringLiteral("UPDATE %1 SET %2, %3 = ? WHERE %4 = ?")
                            .arg(table.table, assignments.join(QStringLiteral(", ")), lp, id)) ||
        !insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, %6, ?, ?)")
                            .arg(table.table, id, columns.join(QStringLiteral(", ")), lp, year,
                                 placeholders.join(QStringLiteral(", ")))))
        throw MakeDataError(update.lastError().isValid() ? update.lastError() : insert.lastError());

    QSqlQuery generator(cn.database());
    int lastKey = 0;
    // Without a generator, new keys count up from the table's largest key, but never from below
    // 1000. Example: MAX 250 gives first new key 1001; MAX 1500 gives 1501; an empty table gives
    // 1001.
    if (table.generator.isEmpty())
        lastKey = std::max(
            1000, cn.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(id, table.table)).toInt());
    else if (!generator.prepare(
                 QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(table.generator)))
        throw MakeDataError(generator.lastError());
    // Called only for inserts, so one key is drawn for each new row.
    const auto newKey = [&]() {
        if (table.generator.isEmpty())
            return ++lastKey;
        if (!generator.exec() || !generator.next())
            throw MakeDataError(generator.lastError());
        return generator.value(0).toInt();
    };

    for (int r = 0; r < rows.size(); ++r) {
        const CheckedRow& row = rows.at(r);
        // Ordinals 10, 20, 30 and so on follow the file's row order, whether the row is updated or
        // inserted.
        const int ordinal = 10 * (r + 1);
        const auto found = existing.constFind(row.key);
        QSqlQuery& q = found != existing.cend() ? update : insert;
        int bound = 0;
        if (found == existing.cend())
            q.bindValue(bound++, newKey());
        for (const QVariant& v : row.values)
            q.bindValue(bound++, v);
        q.bindValue(bound++, ordinal);
        if (found != existing.cend()) {
            q.bindValue(bound++, *found);
        } else {
            q.bindValue(bound++, yearKey);
        }
        if (!q.exec())
            throw MakeDataError(q.lastError());
    }

    // Counts every row written, updated or inserted; deletions are not counted.
    return int(rows.size());
}

// Checks the tables' texts and, when every check passes, writes them into the year.
RateYearResult ImportTexts(Connection& cn, int year, bool newYear, const QList<TableText>& texts,
                           FeeRules feeRules, QList<RateProblem> problems) {
    RateYearResult result;
    const std::optional<int> existingKey = YearKey(cn, year);
    // A year problem is put first but does not stop the table checks, so one run reports every
    // problem it can find.
    if (newYear && existingKey)
        problems.prepend({{}, 0, QStringLiteral("rok %1 już jest w latach zestawień").arg(year)});
    if (!newYear && !existingKey)
        problems.prepend({{}, 0, QStringLiteral("nie ma roku %1 w latach zestawień").arg(year)});
    QList<QList<CheckedRow>> checked;
    const QList<RateTable>& tables = RateTables();
    for (int t = 0; t < tables.size(); ++t) {
        // A table whose file could not be used already has its problem and is skipped.
        if (texts.at(t).header.isEmpty()) {
            checked << QList<CheckedRow>{};
            continue;
        }
        const qsizetype before = problems.size();
        const QList<CsvRecord> records = InColumnOrder(tables.at(t), texts.at(t), &problems);
        // CheckTable runs only when the header mapping added no problem, since the records would
        // otherwise be incomplete.
        checked << (problems.size() == before ? CheckTable(cn, tables.at(t), records, feeRules, &problems)
                                              : QList<CheckedRow>{});
    }
    // Nothing is written while any table has any problem.
    if (!problems.isEmpty()) {
        result.problems = problems;
        return result;
    }

    try {
        // The new year, every table's rows and the flag are written under one transaction; commit
        // is reached only when every step succeeds, and an exception skips it.
        Connection::Transaction transaction(cn);
        int yearKey = existingKey.value_or(0);
        if (newYear) {
            yearKey = cn.nextKey(QStringLiteral("g_lata"));
            // A year later than every other is listed first, as 2012 before 2011, and so becomes the
            // default of new statements; any other year is listed last.
            cn.run(QStringLiteral("INSERT INTO lata (rok_id, rok_nazwa, rok_f_aktualny, rok_lp, rok_f_st_op) "
                                  "SELECT ?, ?, 1, CASE WHEN ? > MAX(rok_nazwa) THEN MIN(rok_lp) - 10 ELSE "
                                  "MAX(rok_lp) + 10 END, 1 FROM lata"),
                   {yearKey, year, year});
        }
        // Tables are stored in RateTables() order, pairing each with checked by index.
        for (int t = 0; t < tables.size(); ++t)
            result.rows += StoreTable(cn, tables.at(t), yearKey, checked.at(t));
        // The flag puts the year in RateYears' list once its rates are written.
        cn.run(QStringLiteral("UPDATE lata SET rok_f_st_op = 1 WHERE rok_id = ?"), {yearKey});
        transaction.commit();
    } catch (const RowInUse& e) {
        result.problems << e.problem;
        // rows is reset so a failed write reports no rows written.
        result.rows = 0;
    } catch (const DataError& e) {
        result.problems << RateProblem{
            {}, 0, QStringLiteral("zapis do bazy danych nie powiódł się: %1").arg(e.message())};
        result.rows = 0;
    }
    return result;
}

} // namespace

QString RateProblem::text() const {
    if (file.isEmpty())
        return reason;
    if (line == 0)
        return QStringLiteral("%1: %2").arg(file, reason);
    return QStringLiteral("%1, wiersz %2: %3").arg(file).arg(line).arg(reason);
}

QString RateYearResult::text() const {
    // One problem per line, in the order they were found.
    QStringList lines;
    for (const RateProblem& p : problems)
        lines << p.text();
    return lines.join(QLatin1Char('\n'));
}

RateYearResult ExportRateYear(Connection& cn, int year, const QString& folder) {
    RateYearResult result;
    const std::optional<int> key = YearKey(cn, year);
    if (!key) {
        result.problems << RateProblem{{}, 0, QStringLiteral("nie ma roku %1 w latach zestawień").arg(year)};
        return result;
    }
    const QList<TableText> texts = ReadYear(cn, *key);
    const int rows = RowCount(texts);
    // A year with no rows at all is refused instead of writing empty files.
    if (rows == 0) {
        result.problems << RateProblem{{}, 0, QStringLiteral("rok %1 nie ma stawek opłat").arg(year)};
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.problems << RateProblem{
            {}, 0, QStringLiteral("nie można utworzyć folderu %1").arg(QDir::toNativeSeparators(folder))};
        return result;
    }
    const QDir dir(folder);
    // QSaveFile replaces the file only on commit, so a failed write leaves any earlier file in
    // place; failures are gathered and the other files are still tried.
    const auto write = [&](const QString& name, const QString& content) {
        QSaveFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit())
            result.problems << RateProblem{
                name, 0, QStringLiteral("nie można zapisać pliku: %1").arg(file.errorString())};
    };
    // CRLF line ends in every CSV file and in the README.
    const QString eol = QStringLiteral("\r\n");
    QString readme =
        QStringLiteral("Stawki opłat roku %1: jeden plik CSV na każdą tabelę stawek.").arg(year) + eol +
        QStringLiteral("Pliki są w kodowaniu UTF-8; pola rozdziela przecinek, część dziesiętną kropka;") +
        eol + QStringLiteral("pierwszy wiersz każdego pliku nazywa kolumny.") + eol + eol;
    const QList<RateTable>& tables = RateTables();
    for (int t = 0; t < tables.size(); ++t) {
        // The header line first, then one CsvLine per record, each ended by eol.
        QString content = CsvLine(texts.at(t).header) + eol;
        for (const CsvRecord& record : texts.at(t).records)
            content += CsvLine(record.cells) + eol;
        write(tables.at(t).file, content);
        readme += QStringLiteral("%1 - %2 (wierszy: %3)")
                      .arg(tables.at(t).file, tables.at(t).title)
                      .arg(texts.at(t).records.size()) +
                  eol;
    }
    readme += eol +
              QStringLiteral("Wczytanie do roku stawek: ostoja-admin rates import BAZA ROK FOLDER [--new]") +
              eol + QStringLiteral("albo w programie: Ustawienia, Importuj stawki...") + eol;
    write(QString::fromLatin1(kRateReadme), readme);
    // rows is set only when every file was written.
    if (result.ok())
        result.rows = rows;
    return result;
}

RateYearResult ImportRateYear(Connection& cn, int year, const QString& folder, bool newYear) {
    QList<RateProblem> problems;
    const QList<TableText> texts = ReadFolder(folder, &problems);
    // Folder problems are passed in so they are reported with the check problems; the required fee
    // rows are checked.
    return ImportTexts(cn, year, newYear, texts, FeeRules::Check, problems);
}

RateYearResult CopyRateYear(Connection& cn, int fromYear, int newYear) {
    RateYearResult result;
    const std::optional<int> from = YearKey(cn, fromYear);
    if (!from) {
        result.problems << RateProblem{
            {}, 0, QStringLiteral("nie ma roku %1 w latach zestawień").arg(fromYear)};
        return result;
    }
    // The source year is read in file layout and imported as a folder would be, so every value
    // passes the same checks; the target year must not exist yet.
    const QList<TableText> texts = ReadYear(cn, *from);
    if (RowCount(texts) == 0) {
        result.problems << RateProblem{{}, 0, QStringLiteral("rok %1 nie ma stawek opłat").arg(fromYear)};
        return result;
    }
    return ImportTexts(cn, newYear, true, texts, FeeRules::AsTheSource, {});
}

bool YearExists(Connection& cn, int year) {
    return YearKey(cn, year).has_value();
}

int NextYear(Connection& cn) {
    // One after the largest year; with no years, MAX gives null, which toInt makes 0, so this
    // returns 1.
    return cn.selectValue(QStringLiteral("SELECT MAX(rok_nazwa) FROM lata")).toInt() + 1;
}

QList<int> RateYears(Connection& cn) {
    QList<int> years;
    // Only years flagged rok_f_st_op = 1, newest first.
    QSqlQuery q =
        cn.run(QStringLiteral("SELECT rok_nazwa FROM lata WHERE rok_f_st_op = 1 ORDER BY rok_nazwa DESC"));
    while (q.next())
        years << q.value(0).toInt();
    return years;
}
