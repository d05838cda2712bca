#include "framework/core/guid.h"

#include <bitset>

namespace casedesk {

QUuid NewGuid()
{
    return QUuid::createUuid();
}

QString NewGuidString()
{
    return NewGuid().toString(QUuid::WithBraces).toUpper();
}

QString NewGuidKey()
{
    return NewGuid().toString(QUuid::Id128).toUpper();
}

bool IsRecordKey(const QString& key)
{
    return key.size() == 38 && key.startsWith(QLatin1Char('{')) && !QUuid::fromString(key).isNull();
}

void DeleteChars(QString& text, QStringView charSet)
{
    std::bitset<256> set;
    for (QChar c : charSet)
        if (c.unicode() <= 255)
            set.set(c.unicode());
    text.removeIf([&](QChar c) { return c.unicode() <= 255 && set.test(c.unicode()); });
}

}  // namespace casedesk
