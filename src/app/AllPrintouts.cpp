/*
 * Hands each statement family's printout-adding function to RegisterStatementPrintouts, in a fixed
 * order.
 */
#include "app/AllPrintouts.h"

// Each family adds its include and its registration call here.
#include "air/PrtAir.h"
#include "print/StatementPrintouts.h"
#include "statements/PrtZestZb.h"
#include "waste/PrtOdpady.h"
#include "water/PrtPoborWody.h"
#include "water/PrtScieki.h"

void RegisterAllStatementPrintouts() {
    // The static flag makes every call after the first a no-op, so no family is registered twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStatementPrintouts(&AddSummaryPrintouts);
    RegisterStatementPrintouts(&AddAirPrintouts);
    RegisterStatementPrintouts(&AddWaterWithdrawalPrintouts);
    RegisterStatementPrintouts(&AddSewagePrintouts);
    RegisterStatementPrintouts(&AddWastePrintouts);
}
