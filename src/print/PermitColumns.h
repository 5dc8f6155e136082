#pragma once

#include "print/FormTables.h"

#include <QString>

#include <functional>

class Query;

// The two permit columns of the annex tables: the permit's description (number and date of issue
// and the issuing authority) and its period of validity, under one heading naming the kind of
// permit. The texts are made per row into two calculated fields of the printout's query and printed
// whole: a long text (two permits joined reach some 450 characters) wraps and the row grows.
namespace PermitColumns {

inline const QString DescriptionField = QStringLiteral("clc_pozw_opis");
inline const QString ValidityField = QStringLiteral("clc_pozw_termin");

// The two texts of the query's current row.
using Texts = std::function<void(const Query& row, QString* description, QString* validity)>;

// Adds the two calculated fields to the query (before it is opened), filled by `texts`.
void AddFields(Query& query, Texts texts);

// One act with a status: 100 the act is there (its description and validity), 101 "brak
// pozwolenia", 102 "pozwolenie niewymagane". The act's columns are `<prefix>_numer`,
// `<prefix>_organ_wyd`, `<prefix>_data_wyd`, `<prefix>_term_obow_0` and `<prefix>_term_obow_1`.
Texts ByStatus(const QString& statusField, const QString& prefix);

// The heading over the two columns that start at `first`, on the first of two heading rows; the
// columns' own headings, SubHeadings, go on the second.
FormTables::Heading Heading(int first, const QString& text);
inline const QStringList SubHeadings = {QStringLiteral("numer i data wydania oraz organ, który wydał"),
                                        QStringLiteral("termin obowiązywania")};
// The names of the two fields as a detail row's texts.
inline const QStringList Cells = {QLatin1Char('[') + DescriptionField + QLatin1Char(']'),
                                  QLatin1Char('[') + ValidityField + QLatin1Char(']')};

} // namespace PermitColumns
