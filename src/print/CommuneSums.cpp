/*
 * Builds the per-commune sums query from the given columns and tables, and a printout over it. The
 * printout sets the query once; SetZest must give the statement's key before the query is run. Its
 * layout is the header lines, a three-column table with column numbers, a bold total row and the
 * page footer.
 */
#include "print/CommuneSums.h"

#include "dict/CommuneNames.h"
#include "platform/data/Query.h"
#include "print/FormTables.h"

// Grouping by gm_id keeps namesake communes apart; after the name, rjt_lp and gm_id order them.
// With amount "ild_kwota", rows "instalacje_dzialalnosci", commune "ild_gm_id" and statement
// "ild_z_id" the query sums ild_kwota from instalacje_dzialalnosci joined on gm_id = ild_gm_id
// where ild_z_id = :z_id. All six values go in with one arg call, so a % inside one of them is not
// replaced again.
QString CommuneSumsSql(const CommuneSumsSource& source) {
    // PXW_PLK sorts Polish letters where the alphabet has them (the bytes of WIN1250 do not).
    return QStringLiteral(
               "SELECT gm_id, %1 AS gmina, SUM(%2) AS kwota FROM %3 INNER JOIN gminy ON gm_id = %4 %5 "
               "WHERE %6 = :z_id GROUP BY gm_id, gm_nazwa, rjt_skrot, rjt_lp "
               "ORDER BY gm_nazwa COLLATE PXW_PLK, rjt_lp, gm_id")
        .arg(CommuneWithKindSql(), source.amount, source.rows, source.commune, CommuneKindJoin(),
             source.statement);
}

TprtCommuneSums::TprtCommuneSums(Connection& connection, const QString& caption,
                                 const CommuneSumsSource& source, const QString& sumHeading, QObject* parent)
    : TbcPrint(connection, parent), sumHeading_(sumHeading) {
    setCaption(caption);
    qryMain().setSql(CommuneSumsSql(source));
    qryMain().field(QStringLiteral("kwota")).setDisplayFormat(QStringLiteral("0.00,"));
}

void TprtCommuneSums::SetZest(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtCommuneSums::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    const ReportColumns cols{{12, 98, 80}};
    // Aligns "clr": number centred, name left, sum right.
    FormTables::AddPlainTable(
        l, BandKind::ColumnHeader, cols, {QStringLiteral("Lp."), QStringLiteral("Gmina"), sumHeading_},
        {QStringLiteral("[LINE#]"), QStringLiteral("[GMINA]"), QStringLiteral("[KWOTA]")},
        QStringLiteral("clr"));
    // The total is the sum of the printed kwota values, in the last column.
    l.addBand(BandKind::Summary, FormTables::RowHeight).cells =
        FormTables::FeeTotalRow(cols, QStringLiteral("[SUM(KWOTA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}
