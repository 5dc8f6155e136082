#include "app/AllPrintouts.h"

// Each family adds its include and its registration call here.
#include "air/PrtAir.h"
#include "print/StatementPrintouts.h"
#include "statements/PrtZestZb.h"

void RegisterAllStatementPrintouts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStatementPrintouts(&AddSummaryPrintouts);
    RegisterStatementPrintouts(&AddAirPrintouts);
}
