/*
 * Builds the SQL that writes one table's rows back from a query, and installs it on a query. Every
 * statement is made from the written-column list, with new values bound as ":<column>" and values
 * as read as ":OLD_<column>". ApplyTableDef must run before the query posts; it also adds the
 * handler that gives new rows their key.
 */
#include "platform/data/TableDef.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"

QStringList TableDef::writtenColumns() const {
    // The key is matched case-insensitively, so a key listed as "ID" for key "id" is not added
    // twice; columns {name, price} with key id give {id, name, price}.
    QStringList list = columns;
    if (!list.contains(key, Qt::CaseInsensitive))
        list.prepend(key);
    return list;
}

QString TableDef::generatorName() const {
    // Example: table "orders" with no generator gives "g_orders".
    return generator.isEmpty() ? QStringLiteral("g_") + table : generator;
}

QString TableDef::insertSql() const {
    const QStringList names = writtenColumns();
    QStringList values;
    for (const QString& c : names)
        values << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString TableDef::modifySql() const {
    QStringList assignments;
    // The key is also assigned in SET, so a changed key is still written while the row is found by
    // its old value.
    QStringList unchanged{QStringLiteral("%1 = :OLD_%1").arg(key)};
    for (const QString& c : writtenColumns()) {
        assignments << QStringLiteral("%1 = :%1").arg(c);
        // The key is left out here because the equality above already matches it; IS NOT DISTINCT
        // FROM lets a column read as NULL match a stored NULL, where "=" would touch no row.
        if (c.compare(key, Qt::CaseInsensitive) != 0)
            unchanged << QStringLiteral("%1 IS NOT DISTINCT FROM :OLD_%1").arg(c);
    }
    return QStringLiteral("UPDATE %1 SET %2\nWHERE %3")
        .arg(table, assignments.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(" AND ")));
}

QString TableDef::deleteSql() const {
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, key);
}

QString TableDef::existsSql() const {
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :OLD_%2").arg(table, key);
}

void ApplyTableDef(Query& query, const TableDef& def) {
    CheckIdentifier(def.table);
    CheckIdentifier(def.generatorName());
    for (const QString& c : def.writtenColumns())
        CheckIdentifier(c);
    query.setInsertSql(def.insertSql());
    query.setModifySql(def.modifySql());
    query.setDeleteSql(def.deleteSql());
    query.setKeyFieldName(def.key);
    query.setRowExistsSql(def.existsSql());
    // Copies are captured so the handler does not refer to def after this call returns.
    const QString key = def.key;
    const QString generator = def.generatorName();
    // Each new row takes the generator's next value through the field's setValue.
    query.afterInsert +=
        [key, generator](Query& q) { q.fieldByName(key).setValue(q.connection().nextKey(generator)); };
}
