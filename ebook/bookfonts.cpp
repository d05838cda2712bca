#include "ebook/bookfonts.h"

#include "ebook/controler.h"

#include <QStringList>

#include <cmath>

namespace casedesk::ebook {

void InstallBookFonts()
{
    const QString family = QString::fromUtf16(kBookFontFamily);
    const QStringList wanted{QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UKai TW MBE")};
    if (QFont::substitutes(family) != wanted) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, wanted);
    }
}

QFont ScreenFont(const QFont& font)
{
    QFont f = font;
    if (font.pixelSize() <= 0) {
        const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : kBookFontPointSize;
        f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    }
    return f;
}

QFont CheckMarkFont()
{
    QFont f(QStringLiteral("DejaVu Sans"), 12);
    return ScreenFont(f);
}

}  // namespace casedesk::ebook
