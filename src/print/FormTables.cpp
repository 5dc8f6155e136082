/*
 * Lays out the tables of printed forms. Head builds a heading band from headings placed on a grid
 * of rows and columns, shrinking a heading's font until its longest word fits and sizing each row
 * to its text, with an optional row of column numbers beneath. Plain and Numbers give the headings
 * and numbers of a one-row heading, and Row a detail row with one alignment letter per column.
 * AddPlainTable puts such a heading and a detail row into a layout. FeeTotalRow and Caption give a
 * bold total row and a cell as wide as the content.
 */
#include "print/FormTables.h"

#include "platform/report/PreparedReport.h"

#include <QRegularExpression>

#include <algorithm>

namespace FormTables {

namespace {

constexpr double MinHeadingRow = 5;
// Height of the row of column numbers under the headings.
constexpr double NumberRow = 3.5;

Qt::Alignment AlignOf(QChar letter) {
    // 'l' gives left, 'r' right and any other letter centre; a character outside Latin-1 becomes 0
    // and is centred too.
    switch (letter.toLatin1()) {
    case 'l':
        return Left;
    case 'r':
        return Right;
    default:
        return Centre;
    }
}

// Width in millimetres of the text's longest word.
double WidestWord(const QString& family, const ReportFont& font, const QString& text) {
    double widest = 0;
    // SkipEmptyParts keeps leading or trailing blanks from giving empty words; an empty text
    // measures 0.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, MeasureTextWidth(family, font, word));
    return widest;
}

} // namespace

ReportBand Head(const ReportLayout& layout, BandKind kind, const ReportColumns& columns,
                const std::vector<Heading>& headings, const QStringList& numbers) {
    // Rows in use: a heading on row 1 spanning 2 rows needs 3.
    int rows = 0;
    for (const Heading& h : headings)
        rows = std::max(rows, h.row + h.rowSpan);
    // A heading whose longest word does not fit its column is set smaller, so that no word is cut.
    auto fontOf = [&](const Heading& h) {
        ReportFont font = HeadingFont;
        const double room = columns.width(h.column, h.span) - 2 * ReportCellPadding;
        // Steps of 0.5 down to 5 at the least: a size 8 heading tries 7.5, 7 and so on; a word
        // still too wide at 5 is left as it is.
        while (font.size > 5 && WidestWord(layout.fontFamily, font, h.text) > room)
            font.size -= 0.5;
        return font;
    };
    auto needed = [&](const Heading& h) {
        // The wrapped text's height plus padding above and below.
        return MeasureTextHeight(layout.fontFamily, fontOf(h),
                                 columns.width(h.column, h.span) - 2 * ReportCellPadding, h.text, true) +
               2 * ReportCellPadding;
    };
    // Each row as tall as its one-row headings need; a heading over several rows that needs more
    // than they give lengthens the last of them.
    std::vector<double> height(size_t(rows), MinHeadingRow);
    // First pass: a row's height is the most any heading confined to that row needs.
    for (const Heading& h : headings)
        if (h.rowSpan == 1)
            height[size_t(h.row)] = std::max(height[size_t(h.row)], needed(h));
    // Example: a heading over rows 0 and 1 that needs 14 while they give 5 and 6 makes row 1 grow
    // by 3, to 9.
    for (const Heading& h : headings) {
        double given = 0;
        for (int r = h.row; r < h.row + h.rowSpan; ++r)
            given += height[size_t(r)];
        if (needed(h) > given)
            height[size_t(h.row + h.rowSpan - 1)] += needed(h) - given;
    }
    // top(rows) is the height of all heading rows together.
    auto top = [&](int row) {
        double y = 0;
        for (int r = 0; r < row; ++r)
            y += height[size_t(r)];
        return y;
    };
    ReportBand band;
    band.kind = kind;
    // Without numbers the band ends right under the headings.
    band.height = top(rows) + (numbers.isEmpty() ? 0 : NumberRow);
    for (const Heading& h : headings)
        band.cells.push_back(TextCell(columns.x(h.column), top(h.row), columns.width(h.column, h.span),
                                      top(h.row + h.rowSpan) - top(h.row), h.text, Qt::AlignCenter, fontOf(h),
                                      AllBorders));
    // Numbers beyond the last column are dropped.
    for (int i = 0; i < numbers.size() && i < int(columns.widths.size()); ++i)
        band.cells.push_back(TextCell(columns.x(i), top(rows), columns.widths[size_t(i)], NumberRow,
                                      numbers.at(i), Qt::AlignCenter, NumberFont, AllBorders));
    band.cells = Literal(band.cells);
    return band;
}

std::vector<Heading> Plain(const QStringList& texts) {
    std::vector<Heading> headings;
    for (int i = 0; i < texts.size(); ++i)
        headings.push_back(Heading{i, 1, 0, 1, texts.at(i)});
    return headings;
}

QStringList Numbers(int count) {
    QStringList numbers;
    // Numbers(3) gives "1", "2", "3".
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);
    return numbers;
}

std::vector<ReportCell> Row(const ReportColumns& columns, const QStringList& texts, const QString& aligns,
                            ReportFont font, double height) {
    // Cells start left-aligned; each alignment letter replaces its column's alignment, and columns
    // past the letters stay left.
    std::vector<ReportCell> cells = TableRow(columns, texts, height, Left, font);
    for (int i = 0; i < int(cells.size()) && i < aligns.size(); ++i)
        cells[size_t(i)].align = AlignOf(aligns.at(i));
    return cells;
}

void AddPlainTable(ReportLayout& layout, BandKind kind, const ReportColumns& columns,
                   const QStringList& headings, const QStringList& texts, const QString& aligns) {
    // One number per heading, so each column is numbered under its title.
    layout.bands.push_back(Head(layout, kind, columns, Plain(headings), Numbers(int(headings.size()))));
    layout.addBand(BandKind::Detail, RowHeight).cells = Row(columns, texts, aligns);
}

std::vector<ReportCell> FeeTotalRow(const ReportColumns& columns, const QString& value) {
    // With three columns, last is 2: the caption spans columns 0 and 1 and the value sits in
    // column 2.
    const int last = int(columns.widths.size()) - 1;
    const ReportFont bold{DataFont.size, true, false};
    ReportCell caption = TextCell(columns.x(0), 0, columns.width(0, last), RowHeight,
                                  QStringLiteral("Wysokość opłaty ogółem [zł]"), Right, bold, AllBorders);
    caption.expand = false;
    return {caption,
            TextCell(columns.x(last), 0, columns.width(last), RowHeight, value, Right, bold, AllBorders)};
}

ReportCell Caption(const ReportLayout& layout, const QString& text, double height, Qt::Alignment align,
                   ReportFont font, int borders) {
    // From the left edge across the whole content width.
    ReportCell cell = TextCell(0, 0, layout.contentWidth(), height, text, align, font, borders);
    cell.expand = false;
    return cell;
}

} // namespace FormTables
