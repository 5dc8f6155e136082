#pragma once

#include <QString>

// A commune printed or listed by its name alone is ambiguous: the town and the rural commune
// around it share the name. These SQL pieces give the name with the kind of unit, "Łowicz (gm. m.)",
// as the pickers show it.

// The expression, over a query that reaches `gminy` (its name column as given) and, through
// CommuneKindJoin, `rodzaje_jednostek_teryt`. A commune without a kind keeps its bare name.
inline QString CommuneWithKindSql(const QString& nameColumn = QStringLiteral("gm_nazwa")) {
    return QStringLiteral("TRIM(%1) || COALESCE(' (' || TRIM(rjt_skrot) || ')', '')").arg(nameColumn);
}

// The join that brings in the kind of the commune whose `gm_rjt_id` column is given.
inline QString CommuneKindJoin(const QString& kindColumn = QStringLiteral("gm_rjt_id")) {
    return QStringLiteral("LEFT OUTER JOIN rodzaje_jednostek_teryt ON rjt_id = %1").arg(kindColumn);
}
