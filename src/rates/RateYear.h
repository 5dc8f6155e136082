#pragma once

#include <QList>
#include <QString>

class Connection;

// A new rate year without a new program: every rate table of a year written to a folder of CSV files
// (one per table, described in docs/rate-files.md), read back into a year, or copied into a new year.
//
// Reading is all or nothing: every file is read and checked first (files present, headers, natural
// keys unique, numbers, the waste catalogue's tree, the rows the fee computations look up) and
// nothing is written unless every check passes; then the year's rows are written in one transaction.
// Rows already in the year are matched by their natural key and updated, new ones are added with keys
// from the table's generator, and rows missing from the files are deleted (the engine refuses that
// for a row a statement's fees still use, and then nothing is written either).

struct RateProblem {
    QString file; // empty: the problem is not in a file
    int line = 0; // 0: the file as a whole
    QString reason;

    // "odpady.csv, wiersz 12: …", "odpady.csv: …" or the reason alone.
    QString text() const;
};

struct RateYearResult {
    QList<RateProblem> problems;
    int rows = 0; // rows written (to files or to the database)

    bool ok() const { return problems.isEmpty(); }
    // The problems, one per line.
    QString text() const;
};

// Writes every rate table of the year (by its number, e.g. 2012) and README.txt into the folder,
// which is created when missing. Throws DataError when the database fails.
RateYearResult ExportRateYear(Connection& connection, int year, const QString& folder);

// Reads the folder's files into the rate year. With `newYear` the year is first added to the years
// of statements (it must not exist yet); otherwise it must exist. Either way it ends flagged as a
// rate year. Throws DataError when the database fails outside the writing of rows.
RateYearResult ImportRateYear(Connection& connection, int year, const QString& folder, bool newYear);

// Adds the year `newYear` as a rate year holding a copy of every rate table of the year `fromYear`.
RateYearResult CopyRateYear(Connection& connection, int fromYear, int newYear);

// Whether the year is among the years of statements.
bool YearExists(Connection& connection, int year);

// The year after the last of the years of statements: the one a new rate year usually is.
int NextYear(Connection& connection);

// The years flagged as rate years, newest first.
QList<int> RateYears(Connection& connection);
