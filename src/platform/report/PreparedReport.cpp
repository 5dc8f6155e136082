/*
 * Turns a report layout and its data sets into pages of positioned cells. run walks the main data
 * set row by row. For each row it prints group headers where the grouping value changes, then
 * detail bands (once, or once per row of their own data set), then group footers, and finally
 * summary bands. printBand places each band at the running position and starts a new page when the
 * band would pass the room kept for the page footer. Bracketed names in cell texts are filled from
 * the shared Scope; page numbers stay as placeholders until every page exists, and text heights
 * are measured in millimetres at a fixed resolution.
 */
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportRenderer.h"

#include "platform/Decimal.h"
#include "platform/data/Field.h"
#include "platform/data/NumberFormat.h"
#include "platform/data/Query.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace {

// Text is measured at a fixed resolution so that the pages are the same whatever the device.
constexpr double MeasureDpi = 720.0;
// With MeasureDpi this gives 720 / 25.4 ≈ 28.35 pixels per millimetre.
constexpr double MmPerInch = 25.4;

// Matches "[name]" with no brackets inside and captures the name; "Total [SUM(price)]" captures
// "SUM(price)".
const QRegularExpression& NamePattern() {
    static const QRegularExpression pattern(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    return pattern;
}

class Preparer {
public:
    Preparer(const ReportLayout& layout, const ReportData& data) : layout_(layout), data_(data) {}

    PreparedReport run();

private:
    // Set by run as it walks the rows and read by valueOf, fieldText and sumOf while a band's
    // texts are made.
    struct Scope {
        Query* dataSet = nullptr; // detail data set of the band being printed
        int groupStart = 0;       // first main row of the current group
        int row = -1;             // current main row
        bool rowsDone = false;    // past the last main row (summary bands)
    };

    void printBand(const ReportBand& band);
    void newPage();
    void finishPage();
    std::vector<PreparedCell> layoutBand(const ReportBand& band, double top, double* height);
    QString resolve(const QString& text, const ReportCell& cell) const;
    QString valueOf(const QString& name, const ReportCell& cell) const;
    QString fieldText(Query* query, const QString& name, bool* found) const;
    QString sumOf(const QString& name, const ReportCell& cell) const;
    QString groupValue(const QString& field, int row) const;
    const ReportBand* band(BandKind kind) const;
    std::vector<const ReportBand*> bands(BandKind kind) const;

    const ReportLayout& layout_;
    const ReportData& data_;
    PreparedReport report_;
    Scope scope_;
    // Where the next band starts; bottom_ is the lowest point a band may reach, above the reserved
    // page footer.
    double y_ = 0;
    double bottom_ = 0;
    // False between finishPage and the next newPage; printBand opens a page when it is false.
    bool pageOpen_ = false;
};

const ReportBand* Preparer::band(BandKind kind) const {
    for (const ReportBand& b : layout_.bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

std::vector<const ReportBand*> Preparer::bands(BandKind kind) const {
    std::vector<const ReportBand*> result;
    for (const ReportBand& b : layout_.bands)
        if (b.kind == kind)
            result.push_back(&b);
    return result;
}

// found turns true as soon as the field exists, even when the row is out of range, so valueOf
// stops looking and the text is empty.
QString Preparer::fieldText(Query* query, const QString& name, bool* found) const {
    *found = false;
    if (!query || !query->isActive())
        return QString();
    const Field* field = query->findField(name);
    if (!field)
        return QString();
    *found = true;
    int row = query->recNo();
    // A band printed before the rows (a title) reads the main data set's first row.
    if (query == data_.main)
        row = scope_.row < 0 && !scope_.rowsDone ? 0 : scope_.row;
    if (row < 0 || row >= query->recordCount())
        return QString();
    return query->textAt(row, *field);
}

// Sums from the group's first row to the current one, or to the last row when there is no current
// row; a group footer thus gets the group's total, a summary (groupStart 0) the grand total.
QString Preparer::sumOf(const QString& name, const ReportCell& cell) const {
    Query* main = data_.main;
    const Field* field = main ? main->findField(name) : nullptr;
    if (!field)
        return QString();
    Decimal sum;
    const int last = scope_.row < 0 ? main->recordCount() - 1 : scope_.row;
    for (int row = scope_.groupStart; row <= last && row < main->recordCount(); ++row)
        sum = sum + Decimal::fromVariant(main->valueAt(row, field->index()));
    // The cell's format wins, then the field's display format, then "0.00".
    QString format = cell.format;
    if (format.isEmpty())
        format = field->displayFormat().isEmpty() ? QStringLiteral("0.00") : field->displayFormat();
    return FormatNumber(sum, format);
}

// Lookup order: page counters, LINE#, SUM(...), "dataset.field", the detail band's data set, the
// main data set, then the variable callback.
QString Preparer::valueOf(const QString& name, const ReportCell& cell) const {
    if (name == QLatin1String("PAGE#") || name == QLatin1String("TOTALPAGES#"))
        return QLatin1Char('[') + name + QLatin1Char(']'); // filled in once the pages are counted
    if (name == QLatin1String("LINE#"))
        return QString::number((scope_.dataSet ? scope_.dataSet->recNo() : scope_.row) + 1);
    static const QRegularExpression sum(QStringLiteral("^SUM\\((.+)\\)$"));
    const QRegularExpressionMatch m = sum.match(name);
    if (m.hasMatch())
        return sumOf(m.captured(1).trimmed(), cell);
    bool found = false;
    const int dot = name.indexOf(QLatin1Char('.'));
    // Only a dot after the first character names a detail data set; when that set or field is not
    // found, the whole name, dot included, is looked up below.
    if (dot > 0) {
        Query* query = data_.details.value(name.left(dot));
        const QString text = fieldText(query, name.mid(dot + 1), &found);
        if (found)
            return text;
    }
    QString text = fieldText(scope_.dataSet, name, &found);
    if (found)
        return text;
    text = fieldText(data_.main, name, &found);
    if (found)
        return text;
    if (data_.variable) {
        const QVariant value = data_.variable(name);
        // An invalid value means the callback does not know the name, giving empty text.
        if (value.isValid())
            return value.toString();
    }
    return QString();
}

// Copies the text between matches and puts each match's value in its place; unmatched text is kept
// as is.
QString Preparer::resolve(const QString& text, const ReportCell& cell) const {
    QString result;
    qsizetype last = 0;
    auto it = NamePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(last, m.capturedStart() - last);
        result += valueOf(m.captured(1), cell);
        last = m.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

// Each cell grows to fit its measured text plus padding on both sides; the band's height becomes
// the larger of its set height and its lowest cell bottom.
std::vector<PreparedCell> Preparer::layoutBand(const ReportBand& band, double top, double* height) {
    std::vector<PreparedCell> cells;
    double bandHeight = band.height;
    for (const ReportCell& cell : band.cells) {
        PreparedCell out;
        out.text = cell.expand ? resolve(cell.text, cell) : cell.text;
        out.align = cell.align;
        out.borders = cell.borders;
        out.font = cell.font;
        out.wordWrap = cell.wordWrap;
        out.band = band.kind;
        const double needed = MeasureTextHeight(layout_.fontFamily, cell.font,
                                                cell.width - 2 * ReportCellPadding, out.text, cell.wordWrap) +
                              2 * ReportCellPadding;
        const double cellHeight = std::max(cell.height, needed);
        out.rect = QRectF(layout_.margins.left() + cell.x, top + cell.y, cell.width, cellHeight);
        bandHeight = std::max(bandHeight, cell.y + cellHeight);
        cells.push_back(out);
    }
    // Cells that reached the band's bottom follow it when another cell made it grow, so that the
    // frames of a table row stay aligned.
    for (size_t i = 0; i < cells.size(); ++i) {
        const ReportCell& cell = band.cells[i];
        // The 0.01 allows for rounding; with a band height of 8, a cell at y 0 and height 8
        // stretches to 12 when a neighbour grew to 12.
        if (cell.y + cell.height >= band.height - 0.01)
            cells[i].rect.setBottom(top + bandHeight);
    }
    *height = bandHeight;
    return cells;
}

void Preparer::newPage() {
    report_.pages.emplace_back();
    // Set before printing headers so that printBand does not open another page for them.
    pageOpen_ = true;
    y_ = layout_.margins.top();
    bottom_ = layout_.margins.top() + layout_.contentHeight();
    if (const ReportBand* footer = band(BandKind::PageFooter)) {
        double h = 0;
        // Laid out only to measure its height; the cells are dropped and placed by finishPage.
        layoutBand(*footer, 0, &h);
        bottom_ -= h;
    }
    // Titles go only on the first page, which is the only one present at this point.
    if (report_.pages.size() == 1)
        for (const ReportBand* b : bands(BandKind::Title))
            printBand(*b);
    for (const ReportBand* b : bands(BandKind::PageHeader))
        printBand(*b);
    // The table's heads go with its rows: a page holding only what follows them (notes, signatures)
    // gets none.
    if (!scope_.rowsDone)
        for (const ReportBand* b : bands(BandKind::ColumnHeader))
            printBand(*b);
}

void Preparer::finishPage() {
    // Makes a second call harmless, as run's final call after a page already closed.
    if (!pageOpen_)
        return;
    pageOpen_ = false;
    for (const ReportBand* b : bands(BandKind::PageFooter)) {
        double h = 0;
        std::vector<PreparedCell> cells = layoutBand(*b, bottom_, &h);
        for (PreparedCell& c : cells)
            report_.pages.back().cells.push_back(c);
    }
}

void Preparer::printBand(const ReportBand& band) {
    if (!pageOpen_)
        newPage();
    double h = 0;
    std::vector<PreparedCell> cells = layoutBand(band, y_, &h);
    const bool pageBand = band.kind == BandKind::Title || band.kind == BandKind::PageHeader ||
                          band.kind == BandKind::ColumnHeader;
    // Page bands never break the page, which also keeps newPage from recursing through them.
    if (!pageBand && y_ + h > bottom_ + 0.01) {
        const bool emptyPage = report_.pages.back().cells.empty() ||
                               y_ <= layout_.margins.top() + 0.01; // nothing but headers would not help
        // A band taller than an empty page is placed anyway, overflowing, instead of opening pages
        // forever.
        if (!emptyPage) {
            finishPage();
            newPage();
            for (const ReportBand& head : band.headOnNewPage)
                printBand(head);
            // Laid out again because the cells carry the old page's position.
            cells = layoutBand(band, y_, &h);
        }
    }
    for (PreparedCell& c : cells)
        report_.pages.back().cells.push_back(c);
    y_ += h;
}

// Compared as text; an unknown field gives empty text for every row, so its group changes only at
// row 0.
QString Preparer::groupValue(const QString& field, int row) const {
    const Field* f = data_.main->findField(field);
    return f ? data_.main->valueAt(row, f->index()).toString() : QString();
}

PreparedReport Preparer::run() {
    report_.caption = layout_.caption;
    report_.pageSize = layout_.pageSize;
    report_.orientation = layout_.orientation;
    report_.fontFamily = layout_.fontFamily;
    newPage();

    Query* main = data_.main;
    const int rows = main && main->isActive() ? main->recordCount() : 0;
    const std::vector<const ReportBand*> groupHeaders = bands(BandKind::GroupHeader);
    const std::vector<const ReportBand*> groupFooters = bands(BandKind::GroupFooter);
    for (int row = 0; row < rows; ++row) {
        // Moving the main data set re-reads its details.
        main->setRecNo(row);
        scope_.row = row;
        for (const ReportBand* b : groupHeaders)
            if (row == 0 || groupValue(b->groupBy, row) != groupValue(b->groupBy, row - 1)) {
                scope_.groupStart = row;
                printBand(*b);
            }
        for (const ReportBand& b : layout_.bands) {
            if (b.kind != BandKind::Detail)
                continue;
            // A detail band without a data set prints once per main row.
            if (b.dataSet.isEmpty()) {
                printBand(b);
                continue;
            }
            Query* detail = data_.details.value(b.dataSet);
            // An unknown or closed data set skips the band.
            if (!detail || !detail->isActive())
                continue;
            // Lets LINE# and plain names read the detail row before the main one; cleared so later
            // bands read the main row again.
            scope_.dataSet = detail;
            for (int d = 0; d < detail->recordCount(); ++d) {
                detail->setRecNo(d);
                printBand(b);
            }
            scope_.dataSet = nullptr;
        }
        for (const ReportBand* b : groupFooters)
            if (row == rows - 1 || groupValue(b->groupBy, row) != groupValue(b->groupBy, row + 1))
                printBand(*b);
    }
    // Summary scope: no current row, so sums cover every row and pages opened from here get no
    // column headers.
    scope_.row = -1;
    scope_.rowsDone = true;
    scope_.groupStart = 0;
    for (const ReportBand* b : bands(BandKind::Summary))
        printBand(*b);
    finishPage();

    // Placeholders are replaced only now that the page count is known: on page 2 of 3,
    // "[PAGE#]/[TOTALPAGES#]" becomes "2/3".
    const QString total = QString::number(report_.pages.size());
    for (size_t p = 0; p < report_.pages.size(); ++p)
        for (PreparedCell& c : report_.pages[p].cells) {
            c.text.replace(QLatin1String("[PAGE#]"), QString::number(p + 1));
            c.text.replace(QLatin1String("[TOTALPAGES#]"), total);
        }
    // The main data set is left on its first row.
    if (main && rows > 0)
        main->first();
    return report_;
}

} // namespace

// The page size in millimetres, width and height swapped for landscape.
QSizeF PreparedReport::paperSize() const {
    const QSizeF size = QPageSize(pageSize).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

// One line per non-blank cell as "<page>|<band name>|<text>", with newlines written as "\n" so
// each cell stays on one line.
QStringList PreparedReport::dump() const {
    QStringList lines;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PreparedCell& c : pages[p].cells) {
            if (c.text.trimmed().isEmpty())
                continue;
            QString text = c.text;
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            lines << QStringLiteral("%1|%2|%3").arg(p + 1).arg(QLatin1String(BandKindName(c.band)), text);
        }
    return lines;
}

QFont ReportQFont(const QString& family, const ReportFont& font) {
    QFont f(family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

namespace {

// The device texts are measured on, at a resolution that keeps rounding small.
QPaintDevice* MeasureDevice() {
    // Built once; only the image's resolution matters to the metrics. 720 / 0.0254 gives about
    // 28346 dots per metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dpm = int(MeasureDpi / 0.0254); // dots per metre
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

} // namespace

double MeasureTextWidth(const QString& fontFamily, const ReportFont& font, const QString& text) {
    const QFontMetricsF metrics(ReportQFont(fontFamily, font), MeasureDevice());
    // Pixels at 720 dpi divided by about 28.35 pixels per millimetre: 283.5 pixels give 10 mm.
    return metrics.horizontalAdvance(text) / (MeasureDpi / MmPerInch);
}

double MeasureTextHeight(const QString& fontFamily, const ReportFont& font, double width, const QString& text,
                         bool wordWrap) {
    const QFontMetricsF metrics(ReportQFont(fontFamily, font), MeasureDevice());
    const double pxPerMm = MeasureDpi / MmPerInch;
    // Empty text still counts as one line, so an empty cell keeps a line's height.
    if (text.isEmpty())
        return metrics.height() / pxPerMm;
    const int flags = wordWrap ? int(Qt::TextWordWrap) : 0;
    // The tall box leaves only the width to limit wrapping; the width is kept at least one pixel,
    // even when padding uses up the cell's width.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width * pxPerMm), 1e7), flags, text);
    // A little room for the rounding of other devices' font sizes.
    return box.height() / pxPerMm * 1.04;
}

// Each call uses a fresh Preparer, so nothing carries over between reports.
PreparedReport PrepareReport(const ReportLayout& layout, const ReportData& data) {
    return Preparer(layout, data).run();
}
