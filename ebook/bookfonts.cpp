#include "ebook/bookfonts.h"

#include "ebook/controler.h"
#include "platform/fonts/fonts.h"

#include <QStringList>

namespace casedesk::ebook {

void InstallBookFonts()
{
    installFontSubstitutions();  // the forms name the same family as every other screen
}

QFont ScreenFont(const QFont& font)
{
    QFont f = font;
    if (font.pixelSize() <= 0) {
        const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : kBookFontPointSize;
        f.setPixelSize(ui::pointsToPixels(points));
    }
    return f;
}

QFont CheckMarkFont()
{
    QFont f(QStringLiteral("DejaVu Sans"), 12);
    return ScreenFont(f);
}

}  // namespace casedesk::ebook
