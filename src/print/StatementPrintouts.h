#pragma once

#include "print/TbcPrint.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Connection;

// One printout of a statement ready to prepare: its parameters are set, and it knows the name its
// PDF file is given (the printout's caption and the place it belongs to, Polish letters kept, no
// extension).
struct StatementPrintout {
    QString fileName;
    std::unique_ptr<TbcPrint> print;
};

// Which printouts are wanted: one statement, all its voivodeships or one (its key in "Województwa").
struct StatementPrintoutRequest {
    int zId = 0;
    int wojId = 0; // 0: every voivodeship
};

// Each family of printouts (summary, air, water and sewage, waste) lists those of a statement that
// it can print, in the order a user files them; printouts without rows are left out by the caller.
using StatementPrintoutSource =
    std::function<void(Connection&, const StatementPrintoutRequest&, std::vector<StatementPrintout>&)>;

void RegisterStatementPrintouts(StatementPrintoutSource source);
// Every registered family's printouts, in the order the families were registered.
std::vector<StatementPrintout> CollectStatementPrintouts(Connection& connection,
                                                         const StatementPrintoutRequest& request);
