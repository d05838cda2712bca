#include "localserver/providers/demofiles.h"

#include "platform/fonts/fonts.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <zlib.h>

#include <functional>

namespace casedesk::localserver::seed {
namespace {

QFont KaiFont(int points)
{
    installFontSubstitutions();
    QFont font(QString::fromUtf8(ui::kKaiFamily));
    font.setPointSize(points);
    return font;
}

// The Kai face at a size in the painter's own units (a drawing scaled onto a page keeps its
// proportions).
QFont KaiPixelFont(int pixels)
{
    QFont font = KaiFont(12);
    font.setPixelSize(pixels);
    return font;
}

// An A4 PDF with 20 mm margins, drawn by draw on its first page (it may add pages).
QByteArray WritePdf(const QString& title, QPageLayout::Orientation orientation,
                    const std::function<void(QPdfWriter&, QPainter&)>& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("casedesk-localserver"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        draw(writer, painter);
    }
    buffer.close();
    return bytes;
}

int DotsPerMm(const QPdfWriter& writer)
{
    return writer.resolution() * 10 / 254;
}

// The floor plan in an area of 800 x 560 units: the outline, rooms on both sides of a corridor,
// the stairs at the east end, the extinguishers in the corridor, the site's name and the legend.
void DrawFloorPlan(QPainter& painter, const QString& site)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(QRect(40, 40, 720, 400));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(40, 210, 640, 210);
    painter.drawLine(40, 270, 640, 270);
    for (const int x : {190, 340, 490, 640}) {
        painter.drawLine(x, 40, x, 210);
        painter.drawLine(x, 270, x, 440);
    }
    for (int step = 0; step < 8; ++step)
        painter.drawLine(660, 60 + step * 45, 740, 60 + step * 45);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::red);
    for (const int x : {115, 415, 600})
        painter.drawEllipse(QPoint(x, 240), 10, 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(KaiPixelFont(21));
    painter.drawText(QRect(40, 450, 720, 50), Qt::AlignCenter, site + QStringLiteral(" 1F 平面圖"));
    painter.setPen(QPen(Qt::red, 3));
    painter.drawEllipse(QPoint(370, 520), 8, 8);
    painter.setPen(Qt::black);
    painter.setFont(KaiPixelFont(15));
    painter.drawText(QRect(390, 500, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("滅火器"));
}

void DrawPortrait(QPainter& painter, const QRect& area)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0xb8, 0xd4, 0xee));
    sky.setColorAt(1, QColor(0xe8, 0xf0, 0xf8));
    painter.fillRect(area, sky);
    const QPoint centre = area.center();
    const int unit = area.height() / 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x3b, 0x4c));  // a dark jacket
    painter.drawEllipse(QRect(centre.x() - 4 * unit, centre.y() + 2 * unit, 8 * unit, 7 * unit));
    painter.setBrush(QColor(0xf1, 0xc2, 0x9a));
    painter.drawRect(QRect(centre.x() - unit / 2, centre.y() + unit, unit, 2 * unit));  // the neck
    painter.drawEllipse(QRect(centre.x() - 3 * unit / 2, centre.y() - 3 * unit, 3 * unit, 4 * unit));
    painter.setBrush(QColor(0x22, 0x1a, 0x14));  // hair
    painter.drawChord(QRect(centre.x() - 8 * unit / 5, centre.y() - 16 * unit / 5, 16 * unit / 5, 3 * unit),
                      0, 180 * 16);
}

void DrawConduits(QPainter& painter, const QRect& area)
{
    // Formwork under the reinforcement, with a grain.
    painter.fillRect(area, QColor(0x9c, 0x8a, 0x70));
    QRandomGenerator grain(20240611);
    for (int i = 0; i < 600; ++i) {
        const int shade = 0x70 + int(grain.bounded(0x40));
        painter.setPen(QColor(shade, shade - 0x10, shade - 0x28));
        const int x = area.left() + int(grain.bounded(area.width())),
                  y = area.top() + int(grain.bounded(area.height()));
        painter.drawLine(x, y, x + 6 + int(grain.bounded(20)), y);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x4a, 0x30, 0x20), 4));  // the reinforcement
    for (int x = area.left() + 20; x < area.right(); x += 48)
        painter.drawLine(x, area.top(), x + 30, area.bottom());
    for (int y = area.top() + 24; y < area.bottom(); y += 48)
        painter.drawLine(area.left(), y, area.right(), y - 20);
    painter.setPen(QPen(QColor(0xf0, 0x7a, 0x1a), 14, Qt::SolidLine, Qt::RoundCap));  // the conduits
    const int w = area.width(), h = area.height();
    for (const int offset : {0, 60, 120}) {
        QPainterPath path(QPointF(area.left(), area.top() + h * 0.25 + offset));
        path.cubicTo(area.left() + w * 0.35, area.top() + h * 0.15 + offset, area.left() + w * 0.5,
                     area.top() + h * 0.6 + offset, area.left() + w * 0.62, area.top() + h * 0.45);
        painter.drawPath(path);
    }
    painter.setPen(QPen(Qt::darkGray, 3));
    painter.setBrush(QColor(0x3c, 0x6e, 0xb4));  // the junction box they meet in
    painter.drawRect(QRect(area.left() + int(w * 0.6), area.top() + int(h * 0.38), 70, 70));
}

// A ZIP archive of the files in order, stored without compression.
QByteArray StoredZip(const QList<std::pair<QByteArray, QByteArray>>& files)
{
    const auto le16 = [](QByteArray& out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto le32 = [&le16](QByteArray& out, quint32 v) {
        le16(out, quint16(v & 0xffff));
        le16(out, quint16(v >> 16));
    };
    const quint16 date = ((2024 - 1980) << 9) | (1 << 5) | 1, time = 0, utf8Names = 0x0800;
    QByteArray archive, directory;
    for (const auto& [name, content] : files) {
        const quint32 crc = quint32(crc32(
            crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
        const quint32 offset = quint32(archive.size());
        const auto header = [&](QByteArray& out, bool central) {
            le32(out, central ? 0x02014b50 : 0x04034b50);
            if (central)
                le16(out, 20);  // made by
            le16(out, 20);      // needed
            le16(out, utf8Names);
            le16(out, 0);  // stored
            le16(out, time);
            le16(out, date);
            le32(out, crc);
            le32(out, quint32(content.size()));
            le32(out, quint32(content.size()));
            le16(out, quint16(name.size()));
            le16(out, 0);  // extra field
            if (central) {
                le16(out, 0);  // comment
                le16(out, 0);  // disk
                le16(out, 0);  // internal attributes
                le32(out, 0);  // external attributes
                le32(out, offset);
            }
            out.append(name);
        };
        header(archive, false);
        archive.append(content);
        header(directory, true);
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    le32(archive, 0x06054b50);
    le16(archive, 0);
    le16(archive, 0);
    le16(archive, quint16(files.size()));
    le16(archive, quint16(files.size()));
    le32(archive, quint32(directory.size()));
    le32(archive, directoryOffset);
    le16(archive, 0);
    return archive;
}

}  // namespace

QByteArray TextPdf(const QString& title, const QStringList& lines)
{
    return WritePdf(title, QPageLayout::Portrait, [&](QPdfWriter& writer, QPainter& painter) {
        const QRect page = painter.viewport();
        const int dotsPerMm = DotsPerMm(writer);

        painter.setFont(KaiFont(20));
        painter.drawText(QRect(0, 0, page.width(), 14 * dotsPerMm), Qt::AlignHCenter | Qt::AlignVCenter,
                         title);
        painter.drawLine(0, 16 * dotsPerMm, page.width(), 16 * dotsPerMm);

        const QFont body = KaiFont(12);
        painter.setFont(body);
        const int lineHeight = 8 * dotsPerMm;
        const int indentStep = QFontMetrics(body, &writer).horizontalAdvance(u' ');
        int y = 22 * dotsPerMm;
        for (const QString& line : lines) {
            if (y + lineHeight > page.height()) {
                writer.newPage();
                y = 0;
            }
            int blanks = 0;
            while (blanks < line.size() && line[blanks] == u' ')
                ++blanks;
            const int indent = blanks * indentStep;
            painter.drawText(QRect(indent, y, page.width() - indent, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line.mid(blanks));
            y += lineHeight;
        }
    });
}

QByteArray DrawingPdf(const QString& title, const QString& site, const QStringList& lines)
{
    return WritePdf(title, QPageLayout::Landscape, [&](QPdfWriter& writer, QPainter& painter) {
        const QRect page = painter.viewport();
        const int dotsPerMm = DotsPerMm(writer);
        painter.setPen(QPen(Qt::black, dotsPerMm / 2));
        painter.drawRect(page.adjusted(0, 0, -1, -1));

        // The title block along the bottom: the drawing's title, then the lines.
        const int lineHeight = 7 * dotsPerMm;
        const int blockHeight = 12 * dotsPerMm + int(lines.size()) * lineHeight + 4 * dotsPerMm;
        const QRect block(page.width() * 3 / 5, page.height() - blockHeight, page.width() * 2 / 5,
                          blockHeight);
        painter.drawRect(block);
        painter.setFont(KaiFont(16));
        painter.drawText(
            QRect(block.left() + 3 * dotsPerMm, block.top(), block.width() - 6 * dotsPerMm, 12 * dotsPerMm),
            Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.setFont(KaiFont(11));
        int y = block.top() + 12 * dotsPerMm;
        for (const QString& line : lines) {
            painter.drawText(
                QRect(block.left() + 3 * dotsPerMm, y, block.width() - 6 * dotsPerMm, lineHeight),
                Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }

        // The plan above it, as large as the space leaves it.
        const QRect space(0, 0, page.width(), page.height() - blockHeight);
        const double scale = std::min(space.width() / 800.0, space.height() / 560.0);
        painter.save();
        painter.translate(space.left() + (space.width() - 800 * scale) / 2, space.top());
        painter.scale(scale, scale);
        DrawFloorPlan(painter, site);
        painter.restore();
    });
}

QByteArray FloorPlanPicture(const QString& site, image::PictureFormat format)
{
    QImage plan(800, 560, QImage::Format_RGB32);
    plan.fill(Qt::white);
    {
        QPainter painter(&plan);
        DrawFloorPlan(painter, site);
    }
    return image::encodePicture(plan, format);
}

QByteArray ScannedPaperPicture(const QString& title, const QStringList& lines, image::PictureFormat format)
{
    QImage paper(800, 560, QImage::Format_RGB32);
    paper.fill(QColor(0xf7, 0xf3, 0xe8));
    {
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x8a, 0x6d, 0x3b), 6));
        painter.drawRect(QRect(24, 24, 752, 512));
        painter.setPen(QPen(QColor(0x8a, 0x6d, 0x3b), 2));
        painter.drawRect(QRect(36, 36, 728, 488));
        painter.setPen(Qt::black);
        painter.setFont(KaiPixelFont(40));
        painter.drawText(QRect(36, 60, 728, 70), Qt::AlignCenter, title);
        painter.setFont(KaiPixelFont(24));
        int y = 160;
        for (const QString& line : lines) {
            painter.drawText(QRect(90, y, 640, 40), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += 48;
        }
        // The issuer's seal.
        painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 4));
        painter.drawRect(QRect(600, 380, 110, 110));
        painter.setFont(KaiPixelFont(30));
        painter.drawText(QRect(600, 380, 110, 110), Qt::AlignCenter, QStringLiteral("印"));
    }
    return image::encodePicture(paper, format);
}

QByteArray PhotoPicture(PhotoSubject subject, const QString& caption, image::PictureFormat format)
{
    const QSize size = subject == PhotoSubject::Portrait ? QSize(360, 480) : QSize(800, 600);
    QImage photo(size, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        const QRect area(QPoint(0, 0), size);
        if (subject == PhotoSubject::Portrait)
            DrawPortrait(painter, area);
        else
            DrawConduits(painter, area);
        if (!caption.isEmpty()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(KaiPixelFont(22));
            const QRect strip(0, size.height() - 44, size.width(), 44);
            painter.fillRect(strip, QColor(0, 0, 0, 150));
            painter.setPen(Qt::white);
            painter.drawText(strip.adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
    }
    return image::encodePicture(photo, format);
}

QByteArray WordDocument(const QString& title, const QStringList& lines)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray types =
        declaration +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray relations =
        declaration +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const auto paragraph = [](const QString& text, bool heading) {
        const QString font =
            QStringLiteral("<w:rFonts w:eastAsia=\"%1\"/>").arg(QString::fromUtf8(ui::kKaiFamily));
        return (QStringLiteral("<w:p>") +
                (heading ? QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>") : QString()) +
                QStringLiteral("<w:r><w:rPr>") + font +
                (heading ? QStringLiteral("<w:b/><w:sz w:val=\"36\"/>") : QString()) +
                QStringLiteral("</w:rPr><w:t xml:space=\"preserve\">") + text.toHtmlEscaped() +
                QStringLiteral("</w:t></w:r></w:p>"))
            .toUtf8();
    };
    QByteArray body = paragraph(title, true);
    for (const QString& line : lines)
        body += paragraph(line, false);
    const QByteArray document =
        declaration +
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        body + "</w:body></w:document>";
    return StoredZip(
        {{"[Content_Types].xml", types}, {"_rels/.rels", relations}, {"word/document.xml", document}});
}

}  // namespace casedesk::localserver::seed
