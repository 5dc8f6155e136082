#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of rates that belong to a rate year, described for their files: each table is one CSV
// file whose columns name, in Polish, what the table holds. Keys of the database never appear in a
// file: a row is known by its natural key (a code or an item number), and a reference to another
// dictionary by that dictionary's name or item number.

enum class RateColumnKind {
    Text,      // kept exactly as written; empty is null where the column allows it
    Integer,   // an item number: a whole number from 1
    Rate,      // a non-negative decimal with a point and at most `size` decimals
    Flag,      // 0 or 1
    Reference, // the natural value of a row of another dictionary, stored as that row's key
};

struct RateColumn {
    QString header{}; // the column's name in the file
    QString column{}; // the database column
    RateColumnKind kind = RateColumnKind::Text;
    int size = 0; // characters of a text, decimals of a rate
    bool required = true;
    // Reference: the dictionary, its key and the column the file names its rows by.
    QString dictTable{}, dictKey{}, dictNatural{};
    // Reference: a column written beside it for the reader and ignored when read back.
    QString infoHeader{}, infoColumn{};
};

struct RateTable {
    QString file{};      // "odpady.csv"
    QString table{};     // "so_tabela_l"
    QString prefix{};    // "sotl"
    QString title{};     // what README.txt says of the file
    QString generator{}; // empty when the table has none
    QList<RateColumn> columns{};
    // Sets of columns (by header) whose values no two rows may share; the first is the natural key.
    QList<QStringList> uniques{};
    // Values of the natural key that the fee computations look rows up by.
    QStringList requiredKeys{};
    // Every pair of the rows of the two referenced dictionaries (active ones) must have its row.
    bool everyPair = false;
    // The waste catalogue: level, group and subgroup follow from each row's code.
    bool wasteCatalogue = false;

    int indexOf(const QString& header) const;
    const RateColumn& column(const QString& header) const { return columns.at(indexOf(header)); }
};

// Every table of a rate year, in the order of the files.
const QList<RateTable>& RateTables();

// The file that tells what the folder holds.
inline constexpr const char* kRateReadme = "README.txt";
