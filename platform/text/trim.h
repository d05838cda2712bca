#pragma once
// Trimming as the system does it: only characters of code 0 to 32 are removed at the ends;
// the ideographic space U+3000 and the no-break space U+00A0 are content and stay.

#include <QString>
#include <QStringView>

namespace casedesk::text {

inline bool isTrimmable(QChar c)
{
    return c.unicode() <= 32;
}

inline QString trimControl(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isTrimmable(text[begin]))
        ++begin;
    while (end > begin && isTrimmable(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

}  // namespace casedesk::text
