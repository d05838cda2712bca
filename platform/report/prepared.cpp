#include "platform/report/prepared.h"

#include <QStringList>

namespace casedesk::report {

namespace {

QString mm(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QString rectText(const QRectF& rect)
{
    return QStringLiteral("x=%1 y=%2 w=%3 h=%4")
        .arg(mm(rect.x()), mm(rect.y()), mm(rect.width()), mm(rect.height()));
}

QString hAlignName(HAlign align)
{
    switch (align) {
        case HAlign::Left:
            return QStringLiteral("left");
        case HAlign::Right:
            return QStringLiteral("right");
        case HAlign::Center:
            return QStringLiteral("center");
        case HAlign::Block:
            return QStringLiteral("block");
    }
    return {};
}

QString vAlignName(VAlign align)
{
    switch (align) {
        case VAlign::Top:
            return QStringLiteral("top");
        case VAlign::Bottom:
            return QStringLiteral("bottom");
        case VAlign::Center:
            return QStringLiteral("center");
    }
    return {};
}

}  // namespace

QString PreparedReport::layoutText() const
{
    QStringList out;
    for (size_t p = 0; p < pages.size(); ++p) {
        const PreparedPage& page = pages[p];
        const QMarginsF& margins = page.setup.margins();
        out << QStringLiteral("page %1/%2 %3 %4x%5 margins l=%6 t=%7 r=%8 b=%9")
                   .arg(p + 1)
                   .arg(pages.size())
                   .arg(page.setup.describe(), mm(page.setup.paperWidth()), mm(page.setup.paperHeight()),
                        mm(margins.left()), mm(margins.top()), mm(margins.right()), mm(margins.bottom()));
        for (const PreparedBand& band : page.bands) {
            out << QStringLiteral("  band %1%2 %3")
                       .arg(bandKindName(band.kind),
                            band.continued ? QStringLiteral(" (continued)") : QString(), rectText(band.rect));
            for (const PreparedBox& box : band.boxes) {
                out << QStringLiteral("    box %1 style=%2%3 align=%4,%5")
                           .arg(rectText(box.rect),
                                box.styleName.isEmpty() ? QStringLiteral("-") : box.styleName,
                                box.frame ? QStringLiteral(" frame") : QString(), hAlignName(box.hAlign),
                                vAlignName(box.vAlign));
                for (int i = 0; i < box.lineCount; ++i)
                    out << QStringLiteral("      | ") + box.text->lineText(box.firstLine + i);
            }
        }
    }
    return out.join(u'\n') + u'\n';
}

}  // namespace casedesk::report
