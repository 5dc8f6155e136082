#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The half-year after a statement's and the rate year a copy to it takes by default.
struct NextPeriod {
    int rokId = 0;      // the year of the next half-year (the same year after I, the next after II)
    int rokNazwa = 0;   // that year's number
    int prId = 0;       // the next half-year
    QString prNazwa;    // its name ("II półrocze")
    int rokStOplId = 0; // the year itself when it has rates, otherwise the newest year with rates
};

// The next half-year of statement `zId`. Throws DataError with a Polish text when the statement does
// not exist, or the year of the next half-year is missing from the years.
NextPeriod FindNextPeriod(Connection& cn, int zId);

// The years that can be rate years (rok_id, rok_nazwa), oldest first.
QList<std::pair<int, int>> RateYearKeys(Connection& cn);

// What a copy made.
struct CopyResult {
    int zId = 0;         // the new statement
    QString description; // "Zestawienie za II półrocze 2012 (Nr sys. 1234), stawki roku 2012"
    QStringList leftOut; // one line per row left out: where it was and why
};

// A new statement of the same entity for the next half-year, state "w przygotowaniu", created today,
// with the rate year `rokStOplId` (0: the default of FindNextPeriod), holding the structure of the
// statement `zId` with everything measured in a half-year cleared:
// - air: installations with their fuels, sources and substances (emission 0), Table B and C places with
//   their fee rows (quantity 0), Table D rows (consumption 0);
// - water: intakes with their permits, status and quality, fee rows generated anew for the rate year
//   (the coefficient chosen for a use code is kept), quantities 0;
// - sewage: receivers with kind, status, board and permit, cooling and saline quantities 0, code rows
//   at quantity 0 with their indicator rows and the rain rows generated anew;
// - waste: sites with their status, decision and permit, stored and mixed waste with their components
//   at mass 0 and days 0.
// Every unit rate comes from the rate year's row of the same code or item number; a row whose code the
// rate year lacks is left out and listed. The old statement is not changed. All of it or nothing is
// written (one transaction); a failure throws DataError.
CopyResult CopyStatementToNextPeriod(Connection& cn, int zId, int rokStOplId = 0);
