#include "platform/ui/fonts.h"

#include <QStringList>

#include <cmath>

namespace casedesk {

void installFontSubstitutions()
{
    const QString family = QString::fromUtf8(ui::kKaiFamily);
    const QString standIn = QString::fromUtf8(ui::kKaiStandIn);
    if (!QFont::substitutes(family).contains(standIn))
        QFont::insertSubstitution(family, standIn);
}

namespace ui {

int pointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont kaiPixelFont(int pixels, bool bold)
{
    installFontSubstitutions();
    QFont font(QString::fromUtf8(kKaiFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont kaiFont(double points, bool bold, bool underline)
{
    QFont font = kaiPixelFont(pointsToPixels(points), bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace ui
}  // namespace casedesk
