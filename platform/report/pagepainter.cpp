#include "platform/report/pagepainter.h"

#include "platform/report/reportstyle.h"

#include <QPainter>
#include <QPen>

namespace casedesk::report {

namespace {

QRectF toLayout(const QRectF& mm)
{
    return QRectF(mmToLayout(mm.x()), mmToLayout(mm.y()), mmToLayout(mm.width()), mmToLayout(mm.height()));
}

}  // namespace

void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double scale = dotsPerMm / mmToLayout(1.0);
    painter.scale(scale, scale);
    QPen framePen(Qt::black);
    framePen.setWidthF(mmToLayout(kFrameLineWidth));
    framePen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);

    for (const PreparedBand& band : page.bands) {
        for (const PreparedBox& box : band.boxes) {
            const QRectF rect = toLayout(box.rect);
            if (box.lineCount > 0 && box.text) {
                painter.save();
                painter.setClipRect(rect, Qt::IntersectClip);
                box.text->draw(
                    painter,
                    QPointF(rect.left() + mmToLayout(kTextGapX), rect.top() + mmToLayout(box.textTop)),
                    box.firstLine, box.lineCount);
                painter.restore();
            }
            if (box.frame) {
                painter.save();
                painter.setPen(framePen);
                painter.drawRect(rect);
                painter.restore();
            }
        }
    }
    painter.restore();
}

}  // namespace casedesk::report
