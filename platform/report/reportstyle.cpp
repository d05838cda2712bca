#include "platform/report/reportstyle.h"

namespace casedesk::report {

QFont ReportStyle::font() const
{
    QFont font(fontFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace casedesk::report
