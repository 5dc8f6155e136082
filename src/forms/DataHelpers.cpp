/*
 * Shared form helpers built on Query and DataSource. They cover generator keys, the next ordinal
 * and the first active id, each read through a Connection, with overloads that use MainConnection.
 * They also report delete and post errors from a query's error events and refresh a data set while
 * keeping its current key. Further helpers copy one query's rows into another inside a transaction
 * and set the f_aktualny_1/f_aktualny_2 pair that the dictionary queries filter on. The DataSource
 * overloads forward to the source's data set and do nothing when it has none.
 */
#include "forms/DataHelpers.h"

#include "platform/Cp1250.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"

namespace {

// The statements are written as the engine's tools show them; the trailing terminator is not part
// of what the engine takes.
QString WithoutTerminator(QString sql) {
    // Trimming comes first so a terminator followed by spaces or a newline is still found; only
    // one trailing ';' is removed.
    sql = sql.trimmed();
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

int NewKey(Connection& connection, const QString& generator) {
    return connection.nextKey(generator);
}

int NewKey(const QString& generator) {
    return NewKey(MainConnection(), generator);
}

int NextLp(Connection& connection, const QString& column, const QString& table, int step) {
    // The result is the column's maximum plus step, e.g. a maximum of 30 with step 10 gives 40.
    const QString sql = QStringLiteral("SELECT MAX( ") + column + QStringLiteral(") max_lp\n") +
                        QStringLiteral("FROM ") + table;
    return connection.selectValue(WithoutTerminator(sql)).toInt() + step;
}

int NextLp(const QString& column, const QString& table, int step) {
    return NextLp(MainConnection(), column, table, step);
}

int FirstActiveId(Connection& connection, const QString& idColumn, const QString& lpColumn,
                  const QString& activeColumn, const QString& table) {
    // FIRST 1 with ORDER BY lp ASC picks the id of the active row (flag = 1) with the lowest
    // ordinal.
    const QString sql = QStringLiteral("SELECT FIRST 1 ") + idColumn + QStringLiteral("\nFROM ") + table +
                        QStringLiteral("\nWHERE ") + activeColumn + QStringLiteral(" = 1\nORDER BY ") +
                        lpColumn + QStringLiteral(" ASC");
    return connection.selectValue(WithoutTerminator(sql)).toInt();
}

int FirstActiveId(const QString& idColumn, const QString& lpColumn, const QString& activeColumn,
                  const QString& table) {
    return FirstActiveId(MainConnection(), idColumn, lpColumn, activeColumn, table);
}

void ConfirmDelete(DataSource& source) {
    // The question is always asked; the record is deleted only when the user agrees and the source
    // has a data set.
    if (AppMessages().question(QStringLiteral("Usunąć bieżący zapis?")) && source.dataSet())
        source.dataSet()->deleteRecord();
}

DataAction ReportDeleteError(const QString& genitiveName) {
    AppMessages().error(QStringLiteral("Nie można usunąć ") + genitiveName +
                            QStringLiteral(" ponieważ jest w użyciu"),
                        QStringLiteral("Błąd usuwania zapisu"));
    // Abort is returned after the message is shown, so handlers such as the one in
    // WireRecordErrors can store it as the event's action.
    return DataAction::Abort;
}

DataAction ReportPostError(const QString& nominativeName, const DataError& error) {
    // Only a duplicate-key error gets its own message; any other code returns Fail.
    if (error.sqlCode() != SqlCode::DuplicateKey)
        return DataAction::Fail;
    AppMessages().error(nominativeName + QStringLiteral(" o takim kluczu już istnieje."),
                        QStringLiteral("Błąd zapisu do bazy danych"));
    return DataAction::Abort;
}

DataAction ReportUnstorableText(const Query& query, const DataError& error) {
    if (error.sqlCode() != SqlCode::StringTruncation)
        return DataAction::Fail;
    // Only stored, non-null string fields are checked. The first one whose text has a character
    // outside Windows-1250 is reported, and later fields are skipped.
    for (const auto& field : query.fields()) {
        if (field->type() != FieldType::String || field->isCalculated() || field->isNull())
            continue;
        char32_t unmapped = 0;
        ToCp1250(field->asString(), &unmapped);
        // ToCp1250 leaves unmapped at 0 when every character converts, so such a field is passed
        // over.
        if (unmapped == 0)
            continue;
        // Builds a one-character string from the code point so it can be quoted in the message.
        const QString c = QString::fromUcs4(&unmapped, 1);
        // The engine's own words go under the details, as in the standard error display.
        static const QString kDetails = QStringLiteral("Szczegóły błędu:\n");
        QString engineText = error.message();
        // Only the text after the first details heading is kept, so the heading is not printed
        // twice.
        if (const qsizetype at = engineText.indexOf(kDetails); at >= 0)
            engineText = engineText.mid(at + kDetails.size());
        AppMessages().error(
            QStringLiteral("Pole „%1” zawiera znak „%2”, którego baza danych nie może przechować. "
                           "Dozwolone są znaki strony kodowej Windows-1250, w tym wszystkie "
                           "polskie litery.\n\n")
                    .arg(field->label(), c) +
                kDetails + engineText,
            QStringLiteral("Błąd zapisu do bazy danych"));
        return DataAction::Abort;
    }
    return DataAction::Fail;
}

void WireRecordErrors(Query& query, const QString& genitiveName, const QString& nominativeName) {
    // The names are captured by value, so the handlers keep them after the caller's strings are
    // gone.
    query.onDeleteError += [genitiveName](Query&, const DataError&, DataAction& action) {
        action = ReportDeleteError(genitiveName);
    };
    query.onPostError += [nominativeName](Query& q, const DataError& error, DataAction& action) {
        // The truncation check runs first; if it does not abort, the duplicate-key check decides,
        // and that yields Fail for any other code.
        action = ReportUnstorableText(q, error);
        if (action != DataAction::Abort)
            action = ReportPostError(nominativeName, error);
    };
}

void RefreshKeepKey(Query& dataSet, const QString& keyField) {
    const Field& key = dataSet.fieldByName(keyField);
    // With a null key there is nothing to find again, so a plain refresh is enough.
    if (key.isNull()) {
        dataSet.refresh();
        return;
    }
    // The id is read before the refresh because the refresh may change the current row.
    const qint64 id = key.asInteger();
    dataSet.refresh();
    dataSet.locate(keyField, id);
}

int AppendRowsFrom(Query& source, Query& rows, Query& master, const QString& masterKey,
                   const std::function<void(Query& row, const Query& source)>& fill) {
    // Closing first makes the later open re-read the source from its first row.
    CloseIfOpen(&source);
    int made = 0;
    rows.disableControls();
    try {
        // commit is reached only after every row has posted; a throw from append, fill or post
        // skips it.
        Connection::Transaction transaction(rows.connection());
        source.open();
        for (source.first(); !source.eof(); source.next()) {
            rows.append();
            fill(rows, source);
            rows.post();
            ++made;
        }
        transaction.commit();
    } catch (...) {
        // On failure, the pending row is cancelled and the master and the rows are refreshed from
        // the database before the exception is passed on.
        rows.cancel();
        source.close();
        rows.enableControls();
        RefreshKeepKey(master, masterKey);
        if (rows.isActive())
            rows.refresh();
        throw;
    }
    source.close();
    rows.enableControls();
    // The count of rows posted, one per source row, e.g. 3 source rows give 3.
    return made;
}

void RefreshKeepKey(DataSource& source, const QString& keyField) {
    if (source.dataSet())
        RefreshKeepKey(*source.dataSet(), keyField);
}

void SetActiveFilter(Query& query, int mode) {
    // Active sets 1/1, inactive sets 0/0 and all sets 0/1; any other mode returns and leaves both
    // parameters as they were.
    int first = 0, second = 0;
    switch (mode) {
    case FilterActive:
        first = second = 1;
        break;
    case FilterInactive:
        first = second = 0;
        break;
    case FilterAll:
        first = 0;
        second = 1;
        break;
    default:
        return;
    }
    query.setParam(QStringLiteral("f_aktualny_1"), first);
    query.setParam(QStringLiteral("f_aktualny_2"), second);
}

void SetActiveFilter(DataSource& source, int mode) {
    if (source.dataSet())
        SetActiveFilter(*source.dataSet(), mode);
}

void AttachActiveOnly(DataSource& source, Query& query, const QString& sortFields) {
    source.setDataSet(&query);
    SetActiveFilter(query, FilterActive);
    query.setSortedFields(sortFields);
    // A query that is already open is not reopened, so the new filter and sort are not re-read
    // until it next opens.
    OpenIfClosed(&query);
}

void OpenIfClosed(Query* dataSet) {
    if (dataSet && !dataSet->isActive())
        dataSet->open();
}

void OpenIfClosed(DataSource& source) {
    OpenIfClosed(source.dataSet());
}

void CloseIfOpen(Query* dataSet) {
    if (dataSet && dataSet->isActive())
        dataSet->close();
}

void CloseIfOpen(DataSource& source) {
    CloseIfOpen(source.dataSet());
}

void EnsureEdit(Query* dataSet) {
    if (!dataSet)
        return;
    // The data set is opened if needed and edit is called only when not already editing, so
    // repeated calls are harmless.
    OpenIfClosed(dataSet);
    if (!dataSet->isEditing())
        dataSet->edit();
}

void EnsureEdit(DataSource& source) {
    EnsureEdit(source.dataSet());
}

void PostIfEditing(DataSource& source) {
    if (source.dataSet() && source.dataSet()->isEditing())
        source.dataSet()->post();
}

void CancelIfEditing(DataSource& source) {
    if (source.dataSet() && source.dataSet()->isEditing())
        source.dataSet()->cancel();
}

void Refresh(DataSource& source) {
    if (source.dataSet())
        source.dataSet()->refresh();
}

QString FlagText(bool flag) {
    // Gives the same "+"/"-" form that the dictionaries use for clc_f_aktualny.
    return flag ? QStringLiteral("+") : QStringLiteral("-");
}

bool IsBlank(const QString& text) {
    // Text made only of whitespace counts as blank.
    return text.trimmed().isEmpty();
}
