#pragma once

#include "platform/data/Connection.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>

// Row counts of every table of a database (the upgrade driver's progress table excluded): what two
// databases meant to hold the same data are compared by.
inline QMap<QString, int> RowCounts(Connection& connection) {
    QStringList tables;
    QSqlQuery q = connection.run(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
    while (q.next())
        tables << q.value(0).toString();
    QMap<QString, int> counts;
    for (const QString& table : tables)
        if (table != QLatin1String("DB_VER_KROK"))
            counts.insert(table,
                          connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt());
    return counts;
}
