/*
 * Registrations append sources to one process-wide list, and collection asks each source in turn
 * to append its printouts into one shared vector.
 */
#include "print/StatementPrintouts.h"

namespace {
std::vector<StatementPrintoutSource>& Sources() {
    // A function-local static is built on its first call, so a registration made from another
    // file's static initialiser still finds the list.
    static std::vector<StatementPrintoutSource> sources;
    return sources;
}
} // namespace

void RegisterStatementPrintouts(StatementPrintoutSource source) {
    Sources().push_back(std::move(source));
}

std::vector<StatementPrintout> CollectStatementPrintouts(Connection& connection,
                                                         const StatementPrintoutRequest& request) {
    std::vector<StatementPrintout> printouts;
    for (const StatementPrintoutSource& source : Sources())
        source(connection, request, printouts);
    return printouts;
}
