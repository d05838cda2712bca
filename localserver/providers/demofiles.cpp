#include "localserver/providers/demofiles.h"

#include "platform/fonts/fonts.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace casedesk::localserver::seed {
namespace {

QFont KaiFont(int points)
{
    installFontSubstitutions();
    QFont font(QString::fromUtf8(ui::kKaiFamily));
    font.setPointSize(points);
    return font;
}

}  // namespace

QByteArray TextPdf(const QString& title, const QStringList& lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("casedesk-localserver"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        const int dotsPerMm = writer.resolution() * 10 / 254;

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
    }
    buffer.close();
    return bytes;
}

QByteArray FloorPlanPicture(const QString& site, image::PictureFormat format)
{
    QImage plan(800, 560, QImage::Format_RGB32);
    plan.fill(Qt::white);
    {
        QPainter painter(&plan);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 4));
        const QRect outline(40, 40, 720, 400);
        painter.drawRect(outline);
        // Rooms on both sides of a corridor, the stairs at the east end.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(40, 210, 640, 210);
        painter.drawLine(40, 270, 640, 270);
        for (const int x : {190, 340, 490, 640}) {
            painter.drawLine(x, 40, x, 210);
            painter.drawLine(x, 270, x, 440);
        }
        for (int step = 0; step < 8; ++step)
            painter.drawLine(660, 60 + step * 45, 740, 60 + step * 45);
        // Extinguishers in the corridor.
        painter.setPen(QPen(Qt::red, 3));
        painter.setBrush(Qt::red);
        for (const int x : {115, 415, 600})
            painter.drawEllipse(QPoint(x, 240), 10, 10);
        painter.setPen(Qt::black);
        painter.setFont(KaiFont(16));
        painter.drawText(QRect(40, 450, 720, 50), Qt::AlignCenter, site + QStringLiteral(" 1F 平面圖"));
        // The legend: the extinguishers' mark.
        painter.setPen(QPen(Qt::red, 3));
        painter.drawEllipse(QPoint(370, 520), 8, 8);
        painter.setPen(Qt::black);
        painter.setFont(KaiFont(11));
        painter.drawText(QRect(390, 500, 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("滅火器"));
    }
    return image::encodePicture(plan, format);
}

}  // namespace casedesk::localserver::seed
