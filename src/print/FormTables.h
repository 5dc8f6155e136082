#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>
#include <QStringList>

#include <vector>

// The tables of the annex forms: a head of headings over one or more rows with the row of column
// numbers under it, rows of data, and the total line.
namespace FormTables {

inline constexpr ReportFont HeadingFont{7, true, false};
inline constexpr ReportFont DataFont{8, false, false};
inline constexpr ReportFont NumberFont{6, false, false};
// Height of a data row holding one line of text.
inline constexpr double RowHeight = 5;

// A cell's text left or right and centred vertically, or centred both ways.
inline constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment Centre = Qt::AlignCenter;

// One heading: over `span` columns from `column`, on `rowSpan` heading rows from `row`.
struct Heading {
    int column = 0;
    int span = 1;
    int row = 0;
    int rowSpan = 1;
    QString text;
};

// The head of a table as one band of the given kind: the headings framed, centred and printed as
// written, each heading row as tall as its longest text needs, and under them the row of column
// numbers ("1", "2", … or the form's own numbering; none when empty).
ReportBand Head(const ReportLayout& layout, BandKind kind, const ReportColumns& columns,
                const std::vector<Heading>& headings, const QStringList& numbers);
// Headings of one row each, one per column.
std::vector<Heading> Plain(const QStringList& texts);
// "1" to "n".
QStringList Numbers(int count);

// A row of framed cells, one per text; `aligns` holds a letter per cell: "l" left, "c" centred,
// "r" right. Long texts wrap and the row grows.
std::vector<ReportCell> Row(const ReportColumns& columns, const QStringList& texts, const QString& aligns,
                            ReportFont font = DataFont, double height = RowHeight);

// A table whose headings stand one per column over the numbers "1" to "n", the head a band of `kind`,
// and its data row (texts and alignments as for Row).
void AddPlainTable(ReportLayout& layout, BandKind kind, const ReportColumns& columns,
                   const QStringList& headings, const QStringList& texts, const QString& aligns);

// The total line of a table of fees: "Wysokość opłaty ogółem [zł]" (bold) over every column but the
// last, the value (bold, right-aligned) in the last.
std::vector<ReportCell> FeeTotalRow(const ReportColumns& columns, const QString& value);

// A framed line over the whole table, bold and centred unless told otherwise, printed as written.
ReportCell Caption(const ReportLayout& layout, const QString& text, double height,
                   Qt::Alignment align = Qt::AlignCenter, ReportFont font = {9, true, false},
                   int borders = AllBorders);

} // namespace FormTables
