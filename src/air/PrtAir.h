#pragma once

#include "print/CommuneSums.h"
#include "print/StatementPrintouts.h"
#include "print/TbcPrint.h"

// The printouts of the air annex: the Table A header (the statement's installations), the fuels of
// an installation, the substances of an emission source, the Table A sums by commune, and Tables B
// (one place), C (one place) and D (the statement). Each reads what it prints from the database,
// so the window that opens it saves its pending edits first.

// "Tabela A - Nagłówek" (landscape): the installations of a statement with their permits.
class TprtGpTabelaANag : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtGpTabelaANag(Connection& connection, QObject* parent = nullptr);
    void SetZest(int zId);

protected:
    ReportLayout layout() const override;
};

// "Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych gminach ".
class TprtGpTabelaAGm : public TprtCommuneSums {
    Q_OBJECT
public:
    explicit TprtGpTabelaAGm(Connection& connection, QObject* parent = nullptr);
};

// "Tabela A - Charakterystyka paliw": the fuels of one installation.
class TprtGpTabelaAChrPlw : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtGpTabelaAChrPlw(Connection& connection, QObject* parent = nullptr);
    // The installation's kind and address are read with it.
    void SetInstalacja(int ildId);

protected:
    QVariant reportVariable(const QString& name) const override;
    ReportLayout layout() const override;

private:
    QString instalacja_;
};

// "Tabela A - Opłaty dla źródła powst. substancji" (landscape): the substances of one source, under
// the installation's kind and the source's name.
class TprtGpTabelaAOplDlaZr : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtGpTabelaAOplDlaZr(Connection& connection, QObject* parent = nullptr);
    // The installation's kind and the source's name are read with it.
    void SetZrodlo(int zwsId);

protected:
    QVariant reportVariable(const QString& name) const override;
    ReportLayout layout() const override;

private:
    QString ildRodzaj_;
    QString zwsNazwa_;
};

// A printout of one place of Table B or C, headed by its commune ("Gmina: Łowicz (gm. m.)").
class TprtAirPlace : public TbcPrint {
    Q_OBJECT
public:
    using TbcPrint::TbcPrint;

protected:
    QVariant reportVariable(const QString& name) const override;
    // The place's key into the query, and its commune's name and kind into "Gmina".
    void setPlace(const QString& param, int id, const QString& communeSql);

private:
    QString gmina_;
};

// "Wydruk Tabeli B": the fee rows of one place of petrol reloading.
class TprtTabelaB : public TprtAirPlace {
    Q_OBJECT
public:
    explicit TprtTabelaB(Connection& connection, QObject* parent = nullptr);
    void SetLokalizacja(int ltbId);

protected:
    ReportLayout layout() const override;
};

// "Wydruk Tabeli C": the fee rows of one place of boilers, grouped by kind of fuel.
class TprtTabelaC : public TprtAirPlace {
    Q_OBJECT
public:
    explicit TprtTabelaC(Connection& connection, QObject* parent = nullptr);
    void SetLokalizacja(int ltcId);

protected:
    ReportLayout layout() const override;
};

// "Wydruk Tabeli D": every engine fee row of a statement, whatever engine type a window shows.
class TprtTabelaD : public TbcPrint {
    Q_OBJECT
public:
    explicit TprtTabelaD(Connection& connection, QObject* parent = nullptr);
    void SetZest(int zId);

protected:
    ReportLayout layout() const override;
};

// A printout set up with a key by its setter; none when the key is 0 (nothing is current).
template <class T>
std::unique_ptr<TbcPrint> PrintoutFor(Connection& connection, void (T::*set)(int), int key) {
    if (key == 0)
        return nullptr;
    auto printout = std::make_unique<T>(connection);
    (printout.get()->*set)(key);
    return printout;
}

// The air printouts of a statement in the order of the annex: the Table A header, per installation
// its fuels and its sources, the sums by commune, then Tables B, C and D. With a voivodeship asked
// for, the printouts of a place are those of its places only.
void AddAirPrintouts(Connection& connection, const StatementPrintoutRequest& request,
                     std::vector<StatementPrintout>& printouts);
