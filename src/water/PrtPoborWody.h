#pragma once

#include "print/StatementPrintouts.h"
#include "print/TbcPrint.h"

#include <memory>

class WaterWithdrawal;

// The table of the water-withdrawal annex for one intake: the intake with its permits, the water
// withdrawn, the fee rows with their total and the quality of the water. Underground water prints
// as Table A, inland surface water as Table B, which adds the kind of withdrawal and the water
// board's coefficient.
class TprtPoborWody : public TbcPrint {
    Q_OBJECT
public:
    void SetUjecie(int uwId);

protected:
    TprtPoborWody(Connection& connection, bool surface, QObject* parent);
    ReportLayout layout() const override;

private:
    bool surface_;
};

// "Pobór wody podziemnej": Table A.
class TprtPoborWodyPodZ : public TprtPoborWody {
    Q_OBJECT
public:
    explicit TprtPoborWodyPodZ(Connection& connection, QObject* parent = nullptr);
};

// "Pobór wody powierzchniowej": Table B.
class TprtPoborWodyPow : public TprtPoborWody {
    Q_OBJECT
public:
    explicit TprtPoborWodyPow(Connection& connection, QObject* parent = nullptr);
};

// The print entry of the intake windows: the pending changes of the fee row and of the intake are
// saved, then the table of the current intake of the listed type is made; none without one.
std::unique_ptr<TprtPoborWody> MakeIntakePrintout(WaterWithdrawal& water);

// The tables of a statement's intakes (in a voivodeship, when one is asked for): underground water
// first, each intake in the order it was entered.
void AddWaterWithdrawalPrintouts(Connection& connection, const StatementPrintoutRequest& request,
                                 std::vector<StatementPrintout>& printouts);
