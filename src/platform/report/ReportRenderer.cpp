/*
 * Turns prepared pages into pixels and PDF bytes. PaintReportPage draws each cell's borders and
 * padded text, scaling millimetres to device pixels. RenderReportPage and ReportToPdf set up an
 * image or a PDF writer and call it once per page. ReportToPdf then passes Qt's output through
 * WithAuthorAndSubject, which appends an update adding author and subject entries, and returns the
 * bytes unchanged when the trailer cannot be read.
 */
#include "platform/report/ReportRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QHashFunctions>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr double CellPadding = 0.6;
constexpr int PdfResolution = 1200;

int TextFlags(const PreparedCell& cell) {
    return int(cell.align) | (cell.wordWrap ? int(Qt::TextWordWrap) : 0);
}

// Adds the author and subject to the document information of a PDF that Qt wrote, as an update
// appended to the file (a new information object, cross-reference section and trailer).
QByteArray WithAuthorAndSubject(const QByteArray& pdf) {
    // Anchored at the end of the file, this captures the byte offset of the last cross-reference
    // section; the new trailer names it as /Prev so that readers still find every older object.
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression trailerInfo(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression trailerSize(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression trailerRoot(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    // fromLatin1 maps each byte to one character, so every index found in text is also a byte
    // offset in pdf.
    const QString text = QString::fromLatin1(pdf);
    const QRegularExpressionMatch xref = startXref.match(text);
    // The last trailer is the one in force. If it, or its /Info, /Size or /Root, is not found, the
    // bytes are returned as they are.
    const qsizetype trailerAt = text.lastIndexOf(QLatin1String("trailer"));
    if (!xref.hasMatch() || trailerAt < 0)
        return pdf;
    const QString trailer = text.mid(trailerAt);
    const QRegularExpressionMatch info = trailerInfo.match(trailer);
    const QRegularExpressionMatch size = trailerSize.match(trailer);
    const QRegularExpressionMatch root = trailerRoot.match(trailer);
    if (!info.hasMatch() || !size.hasMatch() || !root.hasMatch())
        return pdf;
    // The old information dictionary, kept whole.
    const QString objectStart = QStringLiteral("\n%1 0 obj").arg(info.captured(1));
    // The entries of the information object are copied from between the first "<<" after its "N 0
    // obj" and the last ">>" before its endobj.
    const qsizetype at = text.indexOf(objectStart);
    const qsizetype open = at < 0 ? -1 : text.indexOf(QLatin1String("<<"), at);
    const qsizetype end = at < 0 ? -1 : text.indexOf(QLatin1String("endobj"), at);
    const qsizetype close = end < 0 ? -1 : text.lastIndexOf(QLatin1String(">>"), end);
    if (open < 0 || close < open)
        return pdf;
    const QString entries = text.mid(open + 2, close - open - 2);

    // /Size is one past the highest object number, so that number is free for the new object:
    // /Size 20 gives object 20 and a new /Size of 21.
    const int number = size.captured(1).toInt();
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // The byte offset of the new object, written in its cross-reference entry with ten digits:
    // 12345 becomes 0000012345.
    const qsizetype objectAt = out.size();
    out += QStringLiteral("%1 0 obj\n<<%2/Author (%3)\n/Subject (%3)\n>>\nendobj\n")
               .arg(number)
               .arg(entries, QLatin1String(ReportPdfAuthor))
               .toLatin1();
    const qsizetype xrefAt = out.size();
    // A subsection "number 1" holds one entry of exactly 20 bytes: ten digits, a space, a
    // five-digit generation, a space, n, a space and a newline. The trailer keeps /Root, points
    // /Info at the new object and chains to the old section.
    out += QStringLiteral("xref\n%1 1\n%2 00000 n \ntrailer\n<< /Size %3 /Root %4 /Info %1 0 R /Prev %5 >>\n"
                          "startxref\n%6\n%%EOF\n")
               .arg(number)
               .arg(objectAt, 10, 10, QLatin1Char('0'))
               .arg(number + 1)
               .arg(root.captured(1), xref.captured(1))
               .arg(xrefAt)
               .toLatin1();
    return out;
}

QByteArray XmpMetadata(const QString& title) {
    QString escaped = title.toHtmlEscaped();
    return QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                          "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                          "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                          "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
                          "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
                          "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                          "<dc:description><rdf:Alt><rdf:li "
                          "xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:description>\n"
                          "</rdf:Description>\n"
                          "</rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end='w'?>\n")
        .arg(escaped, QLatin1String(ReportPdfAuthor))
        .toUtf8();
}

} // namespace

void PaintReportPage(QPainter& painter, const PreparedReport& report, int page, double pxPerMm) {
    if (page < 0 || page >= report.pageCount())
        return;
    painter.save();
    QPen pen(Qt::black);
    // Lines are 0.2 mm wide but at least one device pixel: at 96 dpi (3.78 px/mm) 0.76 becomes 1
    // px, and at 1200 dpi (47.2 px/mm) about 9.4 px.
    pen.setWidthF(std::max(1.0, 0.2 * pxPerMm));
    // Square caps run each line half a pen width past its ends, so borders drawn as separate lines
    // meet at the corners.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    for (const PreparedCell& cell : report.pages[size_t(page)].cells) {
        const QRectF r(cell.rect.left() * pxPerMm, cell.rect.top() * pxPerMm, cell.rect.width() * pxPerMm,
                       cell.rect.height() * pxPerMm);
        if (cell.borders & LeftBorder)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (cell.borders & TopBorder)
            painter.drawLine(r.topLeft(), r.topRight());
        if (cell.borders & RightBorder)
            painter.drawLine(r.topRight(), r.bottomRight());
        if (cell.borders & BottomBorder)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (cell.text.isEmpty())
            continue;
        painter.setFont(ReportQFont(report.fontFamily, cell.font));
        // The text is drawn inside the cell, inset by the padding on every side.
        const double pad = CellPadding * pxPerMm;
        painter.drawText(r.adjusted(pad, pad, -pad, -pad), TextFlags(cell), cell.text);
    }
    painter.restore();
}

QImage RenderReportPage(const PreparedReport& report, int page, double dpi) {
    // A4 portrait at 96 dpi is 210 × 297 mm at 3.78 px/mm, which is 793.7 × 1122.5 px; adding 0.5
    // before truncating gives 794 × 1123.
    const double pxPerMm = dpi / 25.4;
    const QSizeF paper = report.paperSize();
    QImage image(int(paper.width() * pxPerMm + 0.5), int(paper.height() * pxPerMm + 0.5),
                 QImage::Format_RGB32);
    // The image reports its resolution from these values, and the fonts follow it, so point sizes
    // come out true at the requested dpi. 96 dpi gives 3780.
    const int dpm = int(dpi / 0.0254 + 0.5); // dots per metre
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintReportPage(painter, report, page, pxPerMm);
    return image;
}

QByteArray ReportToPdf(const PreparedReport& report) {
    // painter.end() finishes the document into the buffer. Leaving the block destroys the writer
    // and the buffer before bytes is post-processed.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        // Zero margins put the painter's origin at the paper's top left corner, which is where the
        // cells' millimetres are measured from.
        writer.setPageLayout(QPageLayout(QPageSize(report.pageSize), report.orientation,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(report.caption);
        writer.setCreator(QLatin1String(ReportPdfAuthor));
        writer.setDocumentXmpMetadata(XmpMetadata(report.caption));
        QPainter painter(&writer);
        const double pxPerMm = PdfResolution / 25.4;
        for (int p = 0; p < report.pageCount(); ++p) {
            if (p > 0)
                writer.newPage();
            PaintReportPage(painter, report, p, pxPerMm);
        }
        painter.end();
    }
    return WithAuthorAndSubject(bytes);
}

// QSaveFile replaces path only on commit, so a failed write leaves an existing file as it was.
// *error receives the reason from whichever step failed.
bool WriteReportPdf(const PreparedReport& report, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ReportToPdf(report)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void UseDeterministicPdfOutput() {
    QHashSeed::setDeterministicGlobalSeed();
}
