#include "platform/fonts/fonts.h"

#include <QStringList>

#include <cmath>

namespace casedesk {

void installFontSubstitutions()
{
    // The Kai face of fonts-arphic-ukai, its MBE companion for the rarer characters.
    const QString family = QString::fromUtf8(ui::kKaiFamily);
    const QStringList wanted{QString::fromUtf8(ui::kKaiStandIn), QStringLiteral("AR PL UKai TW MBE")};
    if (QFont::substitutes(family) != wanted) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, wanted);
    }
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
    // Unhinted: a brush face gains nothing from strokes snapped to the pixel grid, its widths are
    // its design widths on every desktop, and hinting its glyphs was a sixth of all the work from
    // the program's start to its login window.
    font.setHintingPreference(QFont::PreferNoHinting);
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
