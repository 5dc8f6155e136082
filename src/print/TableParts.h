#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>
#include <QStringList>

#include <vector>

// Pieces of the framed tables of the annex forms: headings (some grouped under a heading of their
// own) followed by the row that numbers the columns, detail rows, and the closing total.
namespace TableParts {

// A heading over several neighbouring columns, each of which keeps its own heading below it.
struct HeadingGroup {
    int first = 0;
    int count = 2;
    QString text;
    double height = 7; // of the group's own cell; the columns' headings take the rest
};

// The column headings and, under them, the columns' numbers 1, 2, 3, ..., both repeated on every
// page. Headings are printed as written ("[zł]" is a unit).
void AddNumberedHeadings(ReportLayout& layout, const ReportColumns& columns, const QStringList& headings,
                         double height, const std::vector<HeadingGroup>& groups = {});

// One framed cell per text of a detail row (names in brackets filled in), each aligned as given
// (left for an empty alignment list); a long text wraps and makes the row taller.
std::vector<ReportCell> Row(const ReportColumns& columns, const QStringList& texts,
                            const std::vector<Qt::Alignment>& aligns, double height = 6,
                            ReportFont font = ReportFont{8, false, false});

inline constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment Centre = Qt::AlignCenter;

// "Wysokość opłaty ogółem [zł]" in bold across every column but the last, and in the last the sum
// of the main data set's field over the whole report (two decimals, thousands separated).
void AddTotal(ReportLayout& layout, const ReportColumns& columns, const QString& field);

} // namespace TableParts
