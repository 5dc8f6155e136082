/*
 * Implements the base printout and the bands that every layout shares. The main query and the
 * named detail queries run on one connection. OpenReportData closes everything, lets the subclass
 * set parameters, opens the main query and then any detail not yet active, and leaves the cursor
 * on the first row. Prepare lays out pages only when rows came back, passing the open queries and
 * a variable lookup to PrepareReport, and closes the data again either way. ReportParts adds the
 * header lines, the form head, the column headings and the page footer as bands.
 */
#include "print/TbcPrint.h"

#include "BuildVersion.h"
#include "platform/data/Query.h"
#include "platform/report/PreparedReport.h"

// Lines holding only whitespace count as blank.
bool TrNagWyd::isBlank() const {
    return HdrLn1.trimmed().isEmpty() && HdrLn2.trimmed().isEmpty() && HdrLn3.trimmed().isEmpty();
}

TbcPrint::TbcPrint(Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection), qryMain_(std::make_unique<Query>(connection)) {
    qryMain_->setObjectName(QStringLiteral("qryMain"));
    if (header_.isBlank())
        header_.clear();
}

TbcPrint::~TbcPrint() {
    // Details first: they hold on to the main query as their master.
    details_.clear();
}

// A second detail with the same name replaces the first; the returned reference stays valid while
// the printout holds that query.
Query& TbcPrint::addDetail(const QString& name, const QHash<QString, QString>& paramToField) {
    auto query = std::make_unique<Query>(connection_);
    query->setObjectName(name);
    query->setMaster(qryMain_.get(), paramToField);
    Query& result = *query;
    details_[name] = std::move(query);
    return result;
}

void TbcPrint::SetReportParams(Query&) {}

void TbcPrint::OpenReportData() {
    // Closing first makes each call re-run the queries with the current parameters instead of
    // keeping old rows.
    CloseReportData();
    SetReportParams(*qryMain_);
    qryMain_->open();
    // Details open after the main query, which is their master; a detail that is already active is
    // left as it is.
    for (auto& [name, query] : details_)
        if (!query->isActive())
            query->open();
    // Moving to the last row and back to the first leaves the cursor where layout begins.
    qryMain_->last();
    qryMain_->first();
}

void TbcPrint::CloseReportData() {
    for (auto& [name, query] : details_)
        query->close();
    qryMain_->close();
}

bool TbcPrint::hasRows() const {
    // Also false for a closed query, so it is only meaningful between OpenReportData and
    // CloseReportData.
    return qryMain_->isActive() && !qryMain_->isEmpty();
}

QVariant TbcPrint::variable(const QString& name) const {
    // Base names are checked first, so a printout's own variable named HdrLn1 or AppNameForPrt is
    // never reached. AppNameForPrt returns the internal name from BuildVersion.h.
    if (name == QLatin1String("AppNameForPrt"))
        return QStringLiteral(OSTOJA_INTERNAL_NAME);
    if (name == QLatin1String("HdrLn1"))
        return header_.HdrLn1;
    if (name == QLatin1String("HdrLn2"))
        return header_.HdrLn2;
    if (name == QLatin1String("HdrLn3"))
        return header_.HdrLn3;
    return reportVariable(name);
}

QVariant TbcPrint::reportVariable(const QString&) const {
    return QVariant();
}

bool TbcPrint::Prepare(PreparedReport* report) {
    OpenReportData();
    bool result = false;
    // With no rows, *report is left untouched and false is returned.
    if (hasRows()) {
        ReportData data;
        data.main = qryMain_.get();
        for (auto& [name, query] : details_)
            data.details.insert(name, query.get());
        // The lookup captures this, so it stays usable only while the printout lives.
        data.variable = [this](const QString& name) { return variable(name); };
        ReportLayout l = layout();
        // A layout without a caption takes the printout's caption, which is "Parametry wydruku
        // ..." unless setCaption changed it.
        if (l.caption.isEmpty())
            l.caption = caption_;
        *report = PrepareReport(l, data);
        result = true;
    }
    CloseReportData();
    return result;
}

namespace ReportParts {

void AddHeaderLines(ReportLayout& layout) {
    ReportBand& band = layout.addBand(BandKind::PageHeader, 4);
    // The band is split into three equal parts: a content width of 180 gives cells 60 wide at x 0,
    // 60 and 120.
    const double third = layout.contentWidth() / 3;
    const ReportFont font{7, false, false};
    band.cells.push_back(
        TextCell(0, 0, third, 4, QStringLiteral("[HdrLn1]"), Qt::AlignLeft | Qt::AlignTop, font));
    band.cells.push_back(
        TextCell(third, 0, third, 4, QStringLiteral("[HdrLn2]"), Qt::AlignHCenter | Qt::AlignTop, font));
    band.cells.push_back(
        TextCell(2 * third, 0, third, 4, QStringLiteral("[HdrLn3]"), Qt::AlignRight | Qt::AlignTop, font));
}

void AddFormHead(ReportLayout& layout, const QString& listTitle, const QString& formTitle,
                 const FormHeadTexts& texts) {
    const double width = layout.contentWidth();
    const ReportFont bold{9, true, false};
    ReportBand& list = layout.addBand(BandKind::Title, 12);
    list.cells.push_back(TextCell(0, 1, width, 10, listTitle, Qt::AlignCenter, bold));
    ReportBand& title = layout.addBand(BandKind::Title, 12);
    // The year cell is 40 wide at the right edge, and the framed title takes the rest of the
    // width.
    const double yearWidth = 40;
    title.cells.push_back(
        TextCell(0, 0, width - yearWidth, 12, formTitle, Qt::AlignLeft | Qt::AlignVCenter, bold, AllBorders));
    const ReportFont normal{9, false, false};
    // Only the first asterisk is raised. A label without one prints the year and half-year as a
    // single two-line text.
    const qsizetype mark = texts.year.indexOf(QLatin1Char('*'));
    if (mark < 0) {
        title.cells.push_back(TextCell(width - yearWidth, 0, yearWidth, 12,
                                       texts.year + QStringLiteral("[Rok]\n[Polrocze]"),
                                       Qt::AlignLeft | Qt::AlignVCenter, normal, AllBorders));
    } else {
        // "rok*:" with the footnote's asterisk raised and smaller, as a superscript.
        const ReportFont small{6, false, false};
        const QString before = texts.year.left(mark);
        const double x = width - yearWidth;
        // Each piece starts where the previous one ends: if the text before measures 12, the
        // asterisk starts at x+12, and the rest follows after the asterisk's small width.
        const double markX = x + MeasureTextWidth(layout.fontFamily, normal, before);
        const double afterX = markX + MeasureTextWidth(layout.fontFamily, small, QStringLiteral("*"));
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        // An empty framed cell draws the border; the pieces placed over it are unframed and reach
        // to the right edge.
        title.cells.push_back(
            TextCell(width - yearWidth, 0, yearWidth, 12, QString(), left, normal, AllBorders));
        auto text = [&](double cellX, double y, double h, const QString& t, const ReportFont& font) {
            title.cells.push_back(TextCell(cellX, y, width - cellX, h, t, left, font));
        };
        text(x, 1.5, 4.5, before, normal);
        // Set slightly higher and shorter than its neighbours, which lifts the smaller asterisk.
        text(markX, 1.2, 3, QStringLiteral("*"), small);
        text(afterX, 1.5, 4.5, texts.year.mid(mark + 1) + QStringLiteral("[Rok]"), normal);
        // The half-year goes on a second line at y 6, under the year.
        text(x, 6, 4.5, QStringLiteral("[Polrocze]"), normal);
    }
    ReportBand& entity = layout.addBand(BandKind::Title, 6);
    entity.cells.push_back(
        TextCell(0, 0, width, 6, texts.entity, Qt::AlignCenter, ReportFont{9, false, true}, AllBorders));
    // The name/address row and the REGON/telephone row each split the width into two equal framed
    // cells.
    const double half = width / 2;
    ReportBand& name = layout.addBand(BandKind::Title, 7);
    name.cells.push_back(TextCell(0, 0, half, 7, QStringLiteral("Nazwa: [PdmNazwa]"),
                                  Qt::AlignLeft | Qt::AlignVCenter, normal, AllBorders));
    name.cells.push_back(TextCell(half, 0, half, 7, QStringLiteral("Adres: [PdmAdres]"),
                                  Qt::AlignLeft | Qt::AlignVCenter, normal, AllBorders));
    ReportBand& regon = layout.addBand(BandKind::Title, 7);
    regon.cells.push_back(TextCell(0, 0, half, 7, QStringLiteral("REGON: [PdmRegon]"),
                                   Qt::AlignLeft | Qt::AlignVCenter, normal, AllBorders));
    regon.cells.push_back(TextCell(half, 0, half, 7, QStringLiteral("Tel/faks: [PdmTelFaks]"),
                                   Qt::AlignLeft | Qt::AlignVCenter, normal, AllBorders));
    // Room between the head and the table.
    layout.addBand(BandKind::Title, 3);
}

void AddColumnHeadings(ReportLayout& layout, const ReportColumns& columns, const QStringList& headings,
                       double height) {
    layout.addBand(BandKind::ColumnHeader, height).cells =
        Literal(TableRow(columns, headings, height, Qt::AlignCenter, ReportFont{8, true, false}));
}

void AddPageFooter(ReportLayout& layout) {
    ReportBand& band = layout.addBand(BandKind::PageFooter, 5);
    band.cells.push_back(TextCell(0, 0.5, layout.contentWidth(), 4.5,
                                  QStringLiteral("Strona [PAGE#] z [TOTALPAGES#]"),
                                  Qt::AlignRight | Qt::AlignVCenter, ReportFont{7, false, false}));
}

} // namespace ReportParts
