#include "app/AllPrintouts.h"

// Each family adds its include and its registration call here.

void RegisterAllStatementPrintouts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
}
