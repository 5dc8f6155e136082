#pragma once

#include "print/StatementPrintouts.h"
#include "print/TbcPrint.h"
#include "statements/PrtZestZb.h"

#include <memory>

class SewageDischarge;

// The sewage annex of a statement: its head (annex 4), the head of each of the four tables listing
// the receivers, Table A of one code, Table B (cooling water), Table C of one receiver (rain and
// snowmelt water), Table D (saline water) and the sums of each table's fees by commune.

// "Załącznik nr 4 - Nagłówek": the entity and the receivers of the statement.
class TprtZal4Nag : public TprtStatementForm {
    Q_OBJECT
public:
    explicit TprtZal4Nag(Connection& connection, QObject* parent = nullptr);
    void SetZestawienie(int zId);

protected:
    ReportLayout layout() const override;
};

// The head of one of the four tables: the receivers with their kind and permit.
class TprtScTabelaNag : public TbcPrint {
    Q_OBJECT
public:
    void SetZestawienie(int zId);

protected:
    TprtScTabelaNag(Connection& connection, const QString& caption, const QString& title,
                    const QString& subtitle, QObject* parent);
    ReportLayout layout() const override;

private:
    QString title_;
    QString subtitle_;
};

class TprtScTabelaANag : public TprtScTabelaNag {
    Q_OBJECT
public:
    explicit TprtScTabelaANag(Connection& connection, QObject* parent = nullptr);
};

class TprtScTabelaBNag : public TprtScTabelaNag {
    Q_OBJECT
public:
    explicit TprtScTabelaBNag(Connection& connection, QObject* parent = nullptr);
};

class TprtScTabelaCNag : public TprtScTabelaNag {
    Q_OBJECT
public:
    explicit TprtScTabelaCNag(Connection& connection, QObject* parent = nullptr);
};

class TprtScTabelaDNag : public TprtScTabelaNag {
    Q_OBJECT
public:
    explicit TprtScTabelaDNag(Connection& connection, QObject* parent = nullptr);
};

// "Tabela A": the indicator fees of one code of a receiver and the code's fee.
class TprtScTabelaA : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtScTabelaA(Connection& connection, QObject* parent = nullptr);
    void SetKod(int ktaId);

protected:
    ReportLayout layout() const override;
};

// "Tabela B": the cooling water of every receiver of the statement.
class TprtScTabelaB : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtScTabelaB(Connection& connection, QObject* parent = nullptr);
    void SetZestawienie(int zId);

protected:
    ReportLayout layout() const override;
};

// "Tabela C": the rain and snowmelt water of one receiver.
class TprtScTabelaC : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtScTabelaC(Connection& connection, QObject* parent = nullptr);
    void SetOdbiornik(int oscId);

protected:
    ReportLayout layout() const override;
};

// "Tabela D": the saline water of every receiver of the statement.
class TprtScTabelaD : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtScTabelaD(Connection& connection, QObject* parent = nullptr);
    void SetZestawienie(int zId);

protected:
    ReportLayout layout() const override;
};

// The printouts of the receivers window's print menus and of the code dialog.
enum class SewagePrintout {
    Zal4Nag,
    TabelaANag,
    TabelaA,
    TabelaAGm,
    TabelaBNag,
    TabelaB,
    TabelaBGm,
    TabelaCNag,
    TabelaC,
    TabelaCGm,
    TabelaDNag,
    TabelaD,
    TabelaDGm,
};

// A print entry: the pending changes of the current indicator row, code row, rain row and receiver
// are saved, then the printout is made for the current rows; none when what it needs is missing (a
// receiver with a voivodeship for annex 4, a code row for Table A, a rain row for Table C, a
// receiver for the others).
std::unique_ptr<TbcPrint> MakeSewagePrintout(SewageDischarge& sewage, SewagePrintout which);

// The sums of one table's fees by commune (`TprtScTabelaAGm` to `TprtScTabelaDGm`): `which` is one of
// the four TabelaXGm.
std::unique_ptr<TbcPrint> MakeSewageCommuneSums(Connection& connection, SewagePrintout which, int zId);

// The sewage annex of a statement with receivers (in a voivodeship, when one is asked for), in the
// order of the print menu: annex 4, then per table its head, its tables (Table A per code, Table C
// per receiver) and its sums by commune.
void AddSewagePrintouts(Connection& connection, const StatementPrintoutRequest& request,
                        std::vector<StatementPrintout>& printouts);
