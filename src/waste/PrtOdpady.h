#pragma once

#include "print/StatementPrintouts.h"
#include "print/TbcPrint.h"
#include "statements/PrtZestZb.h"

#include <memory>

class TdmfZestOdpady;

// The waste annex of a statement: its head (annex 5) listing the storage sites, Table A of one
// site and the sums of the waste fees by commune.

// "Załącznik nr 5 - Nagłówek": the entity and the storage sites of the statement.
class TprtZal5Nag : public TprtStatementForm {
    Q_OBJECT
public:
    explicit TprtZal5Nag(Connection& connection, QObject* parent = nullptr);
    void SetZestawienie(int zId);

protected:
    ReportLayout layout() const override;
};

// "Tabela A": one storage site with its approval and permit, the waste stored with and without
// segregation with their fees, and the waste removed.
class TprtOdpdTabelaA : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtOdpdTabelaA(Connection& connection, QObject* parent = nullptr);
    void SetSkladowisko(int skodId);

protected:
    ReportLayout layout() const override;
};

// The printouts of the waste window's print menu.
enum class WastePrintout { Zal5Nag, TabelaA, TabelaAGm };

// A print entry: the pending changes of the site and of the current rows of its three waste lists
// are saved, then the printout is made for the current site; none without a current site (for
// annex 5, one with a voivodeship).
std::unique_ptr<TbcPrint> MakeWastePrintout(TdmfZestOdpady& waste, WastePrintout which);

// "Tabela A - Suma opłat za składowanie odpadów w poszczególnych gminach " (`TprtOdpdTabelaAGm`): the
// fees of waste stored with and without segregation together.
std::unique_ptr<TbcPrint> MakeWasteCommuneSums(Connection& connection, int zId);

// The waste annex of a statement with storage sites (in a voivodeship, when one is asked for):
// annex 5, Table A of each site in the order of the addresses, the sums by commune.
void AddWastePrintouts(Connection& connection, const StatementPrintoutRequest& request,
                       std::vector<StatementPrintout>& printouts);
