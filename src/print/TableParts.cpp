/*
 * Builds framed table bands on a ReportLayout. AddNumberedHeadings adds two column-header bands:
 * first the headings with any group cells on top, then a row 4 high that numbers every column. Row
 * lays out a detail row and overrides its alignments by position. AddTotal adds one summary band
 * holding a label and a sum.
 */
#include "print/TableParts.h"

namespace TableParts {

void AddNumberedHeadings(ReportLayout& layout, const ReportColumns& columns, const QStringList& headings,
                         double height, const std::vector<HeadingGroup>& groups) {
    const ReportFont font{8, true, false};
    std::vector<ReportCell> cells;
    // Stops at whichever of headings or columns runs out first; the number row below still covers
    // every column.
    for (int i = 0; i < headings.size() && i < int(columns.widths.size()); ++i) {
        double top = 0;
        // A column inside a group starts below the group's cell: a band of 20 with a group of 7
        // gives top 7 and a heading 13 high. If groups overlap, the last one listed wins.
        for (const HeadingGroup& g : groups)
            if (i >= g.first && i < g.first + g.count)
                top = g.height;
        cells.push_back(TextCell(columns.x(i), top, columns.widths[size_t(i)], height - top, headings.at(i),
                                 Qt::AlignCenter, font, AllBorders));
    }
    for (const HeadingGroup& g : groups)
        cells.push_back(TextCell(columns.x(g.first), 0, columns.width(g.first, g.count), g.height, g.text,
                                 Qt::AlignCenter, font, AllBorders));
    layout.addBand(BandKind::ColumnHeader, height).cells = Literal(cells);

    QStringList numbers;
    for (int i = 0; i < int(columns.widths.size()); ++i)
        numbers << QString::number(i + 1);
    layout.addBand(BandKind::ColumnHeader, 4).cells =
        Literal(TableRow(columns, numbers, 4, Qt::AlignCenter, ReportFont{7, false, false}));
}

std::vector<ReportCell> Row(const ReportColumns& columns, const QStringList& texts,
                            const std::vector<Qt::Alignment>& aligns, double height, ReportFont font) {
    // TableRow makes every cell left-aligned; a shorter aligns list leaves the remaining cells
    // left.
    std::vector<ReportCell> cells = TableRow(columns, texts, height, Left, font);
    for (size_t i = 0; i < cells.size() && i < aligns.size(); ++i)
        cells[i].align = aligns[i];
    return cells;
}

void AddTotal(ReportLayout& layout, const ReportColumns& columns, const QString& field) {
    const int last = int(columns.widths.size()) - 1;
    const ReportFont bold{8, true, false};
    ReportBand& band = layout.addBand(BandKind::Summary, 6);
    // The label spans the first `last` columns: with 6 columns it covers columns 0 to 4, and the
    // sum sits in column 5.
    ReportCell label = TextCell(columns.x(0), 0, columns.width(0, last), 6,
                                QStringLiteral("Wysokość opłaty ogółem [zł]"), Right, bold, AllBorders);
    label.expand = false;
    band.cells.push_back(label);
    ReportCell sum = TextCell(columns.x(last), 0, columns.widths[size_t(last)], 6,
                              QStringLiteral("[SUM(%1)]").arg(field), Right, bold, AllBorders);
    sum.format = QStringLiteral("0.00,");
    band.cells.push_back(sum);
}

} // namespace TableParts
