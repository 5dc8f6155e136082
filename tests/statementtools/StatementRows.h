#pragma once

// The rows of a statement's content, table by table, read straight from the database: to compare a
// statement before and after something ran, and a copy's structure with its original's.

#include "platform/data/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct ContentTable {
    const char* table;
    const char* key;
    const char* path; // joins from the table to the statement column, then that column
};

inline const std::vector<ContentTable>& ContentTables() {
    static const std::vector<ContentTable> tables = {
        {"instalacje_dzialalnosci", "ild_id", "ild_z_id"},
        {"charakterystyki_paliw", "chplw_id",
         "INNER JOIN instalacje_dzialalnosci ON ild_id = chplw_ild_id|ild_z_id"},
        {"zrodla_wprow_subst", "zws_id",
         "INNER JOIN instalacje_dzialalnosci ON ild_id = zws_ild_id|ild_z_id"},
        {"oplaty_ta", "ota_id",
         "INNER JOIN zrodla_wprow_subst ON zws_id = ota_zws_id INNER JOIN instalacje_dzialalnosci ON ild_id "
         "= "
         "zws_ild_id|ild_z_id"},
        {"lokalizacje_tb", "ltb_id", "ltb_z_id"},
        {"oplaty_tb", "otb_id", "INNER JOIN lokalizacje_tb ON ltb_id = otb_ltb_id|ltb_z_id"},
        {"lokalizacja_tc", "ltc_id", "ltc_z_id"},
        {"oplaty_tc", "otc_id", "INNER JOIN lokalizacja_tc ON ltc_id = otc_ltc_id|ltc_z_id"},
        {"oplaty_td", "otd_id", "otd_z_id"},
        {"ujecia_wody", "uw_id", "uw_z_id"},
        {"oplaty_pw", "opw_id", "INNER JOIN ujecia_wody ON uw_id = opw_uw_id|uw_z_id"},
        {"odbiorniki_sc", "osc_id", "osc_z_id"},
        {"kody_ta", "kta_id", "INNER JOIN odbiorniki_sc ON osc_id = kta_osc_id|osc_z_id"},
        {"oplaty_za_wsk_ta", "owta_id",
         "INNER JOIN kody_ta ON kta_id = owta_kta_id INNER JOIN odbiorniki_sc ON osc_id = "
         "kta_osc_id|osc_z_id"},
        {"oplaty_opady_roztopy", "oor_id", "INNER JOIN odbiorniki_sc ON osc_id = oor_osc_id|osc_z_id"},
        {"skladowiska_odpd", "skod_id", "skod_z_id"},
        {"odpady", "odpd_id", "INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id|skod_z_id"},
        {"odpady_skladowe", "odpdsk_id",
         "INNER JOIN odpady ON odpd_id = odpdsk_odpd_id INNER JOIN skladowiska_odpd ON skod_id = "
         "odpd_skod_id|skod_z_id"},
        {"zestawienia_zbiorcze", "zzb_id", "zzb_z_id"},
        {"pozycje_zzb", "pzzb_id", "INNER JOIN zestawienia_zbiorcze ON zzb_id = pzzb_zzb_id|zzb_z_id"},
        {"zestawienia", "z_id", "z_id"},
    };
    return tables;
}

// The SQL that reads one content table's rows of a statement (parameter: the statement key); `columns`
// the select list. Unordered for aggregates.
inline QString ContentTotalSql(const ContentTable& t, const QString& columns) {
    const QStringList path = QString::fromLatin1(t.path).split(QLatin1Char('|'));
    const QString joins = path.size() == 2 ? path.first() : QString();
    return QStringLiteral("SELECT %1 FROM %2 %3 WHERE %4 = ?")
        .arg(columns, QLatin1String(t.table), joins, path.last());
}

// The same in key order.
inline QString ContentSql(const ContentTable& t, const QString& columns) {
    return ContentTotalSql(t, columns) +
           QStringLiteral(" ORDER BY %1.%2").arg(QLatin1String(t.table), QLatin1String(t.key));
}

// The sum of `expression` (nulls as 0) over the statement's rows of `table`, one of ContentTables().
inline double ContentSum(Connection& cn, int zId, const char* table, const char* expression) {
    for (const ContentTable& t : ContentTables())
        if (qstrcmp(t.table, table) == 0) {
            QSqlQuery q = cn.run(
                ContentTotalSql(t, QStringLiteral("SUM(COALESCE(%1, 0))").arg(QLatin1String(expression))),
                {zId});
            return q.next() ? q.value(0).toDouble() : 0;
        }
    throw std::invalid_argument(std::string("not a content table: ") + table);
}

// Every row of the statement, each as "table: value|value|…".
inline QStringList StatementRows(Connection& cn, int zId) {
    QStringList rows;
    for (const ContentTable& t : ContentTables()) {
        QSqlQuery q = cn.run(ContentSql(t, QString::fromLatin1(t.table) + QStringLiteral(".*")), {zId});
        const int columns = q.record().count();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns; ++i)
                values << q.value(i).toString();
            rows << QString::fromLatin1(t.table) + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The number of rows of each content table of the statement.
inline QList<std::pair<QString, int>> RowCounts(Connection& cn, int zId) {
    QList<std::pair<QString, int>> counts;
    for (const ContentTable& t : ContentTables()) {
        QSqlQuery q = cn.run(ContentTotalSql(t, QStringLiteral("COUNT(*)")), {zId});
        q.next();
        counts.append({QString::fromLatin1(t.table), q.value(0).toInt()});
    }
    return counts;
}

// How a copy's structure differs from its original's: every content table the original fills has as
// many rows in the copy, but the summaries, which a copy does not take (they are made anew for its
// amounts). Empty when there is no difference.
inline QString StructureDifference(Connection& cn, int original, int copy) {
    const auto was = RowCounts(cn, original);
    const auto is = RowCounts(cn, copy);
    for (int i = 0; i < was.size(); ++i) {
        const QString& table = was.at(i).first;
        const bool summary =
            table.startsWith(QLatin1String("zestawienia_zbiorcze")) || table == QLatin1String("pozycje_zzb");
        if (summary ? is.at(i).second != 0 : was.at(i).second == 0 || is.at(i).second != was.at(i).second)
            return QStringLiteral("%1: %2 → %3").arg(table).arg(was.at(i).second).arg(is.at(i).second);
    }
    return {};
}
