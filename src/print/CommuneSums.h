#pragma once

#include "print/TbcPrint.h"

#include <QString>

// The sums of a statement's fees by commune (one printout per table of the return). Two communes
// may share a name (the town and the rural commune around it), so the rows are grouped by the
// commune itself and each is printed with its kind, "Łowicz (gm. m.)", in Polish alphabetical
// order of the names.

// What is summed: the amount column, the fee rows (a table, or tables joined so that the commune
// and the statement can be reached), the column holding the commune's key and the one holding the
// statement's key.
struct CommuneSumsSource {
    QString amount;    // "ild_kwota"
    QString rows;      // "instalacje_dzialalnosci"
    QString commune;   // "ild_gm_id"
    QString statement; // "ild_z_id"
};

// The query: one row per commune with `gm_id`, `gmina` (name and kind) and `kwota`; parameter `z_id`.
QString CommuneSumsSql(const CommuneSumsSource& source);

// No title; headings "Lp.", "Gmina" and the sum's own heading; per commune its running number, name
// and sum; at the end, in bold, "Wysokość opłaty ogółem [zł]" and the total of the printed sums.
class TprtCommuneSums : public TbcPrint {
    Q_OBJECT
public:
    TprtCommuneSums(Connection& connection, const QString& caption, const CommuneSumsSource& source,
                    const QString& sumHeading, QObject* parent = nullptr);
    void SetZest(int zId);

protected:
    ReportLayout layout() const override;

private:
    QString sumHeading_;
};
