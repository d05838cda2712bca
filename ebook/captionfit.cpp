#include "ebook/captionfit.h"

#include "ebook/bookfonts.h"
#include "ebook/controler.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace casedesk::ebook {

namespace {

// Lays text out at width (0: unbounded) in the layout's font; its extent.
QSizeF layOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width > 0)
            line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widest, height);
}

// A line feed starts a new line of the caption.
QString withLineBreaks(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator);
}

bool fitsIn(const QSize& size, const QSize& visible)
{
    return size.width() <= visible.width() && size.height() <= visible.height();
}

}  // namespace

QSize CaptionExtent(const QFont& font, const QString& text, int width)
{
    if (text.isEmpty())
        return QSize(0, 0);
    // A line without a line feed that fits the width needs no layout of its own.
    const QFontMetrics fm(font);
    if (!text.contains(u'\n')) {
        const int advance = fm.horizontalAdvance(text);
        if (width <= 0 || advance <= width)
            return QSize(advance, fm.height());
    }
    QTextLayout layout(withLineBreaks(text), font);
    const QSizeF size = layOut(layout, width);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void DrawCaption(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(withLineBreaks(text), painter.font());
    const QSizeF size = layOut(layout, rect.width());
    qreal top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top += rect.height() - size.height();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        qreal left = 0;
        if (alignment & Qt::AlignHCenter)
            left = (rect.width() - line.naturalTextWidth()) / 2;
        else if (alignment & Qt::AlignRight)
            left = rect.width() - line.naturalTextWidth();
        line.setPosition(QPointF(std::floor(left), line.position().y()));
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    layout.draw(&painter, QPointF(rect.left(), std::floor(top)));
    painter.restore();
}

CaptionFit FitCaption(const QFont& font, const QString& text, const CaptionRoom& room)
{
    CaptionFit fit{font, true};
    if (text.isEmpty() || fitsIn(CaptionExtent(ScreenFont(font), text, room.wrapWidth), room.visible))
        return fit;
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : kBookFontPointSize;
    const int largestSmaller = int(std::ceil(points)) - 1;
    for (int size = largestSmaller; size >= kSmallestCaptionPointSize; --size) {
        fit.font.setPointSize(size);
        if (fitsIn(CaptionExtent(ScreenFont(fit.font), text, room.wrapWidth), room.visible))
            return fit;
    }
    // Not even the smallest size fits: drawn at it (or at its own size when that is smaller), clipped.
    fit.font = font;
    if (largestSmaller >= kSmallestCaptionPointSize)
        fit.font.setPointSize(kSmallestCaptionPointSize);
    fit.fits = false;
    return fit;
}

}  // namespace casedesk::ebook
