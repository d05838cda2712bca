#include "card/cardholder.h"

#include "platform/text/commatext.h"

#include <QTimeZone>

namespace casedesk::card {

int CardTypeOfSubjectType(const QString& subjectType)
{
    static const struct {
        const char* oid;
        int kind;
    } kinds[] = {
        {"2.16.886.1.100.3.1.1", 1},      {"2.16.886.1.100.3.2.2.1.1", 2},  {"2.16.886.1.100.3.2.3.3.1", 3},
        {"2.16.886.1.100.3.2.3.1", 4},    {"2.16.886.1.100.3.2.1.1", 10},   {"2.16.886.1.100.3.2.1.2", 11},
        {"2.16.886.1.100.3.2.2.2.1", 20}, {"2.16.886.1.100.3.2.2.2.2", 21}, {"2.16.886.1.100.3.2.11", 22},
        {"2.16.886.1.100.3.2.49", 23},    {"2.16.886.1.100.3.2.3.4", 24},
    };
    for (const auto& k : kinds)
        if (subjectType == QLatin1String(k.oid))
            return k.kind;
    return 0;
}

QString CardNameFromSubject(const QString& subject)
{
    QString name;
    for (const QString& item : text::splitCommaText(subject)) {
        if (item.isEmpty() || item == u"C=TW" || item.startsWith(u"serialNumber="))
            continue;
        const qsizetype equals = item.indexOf(u'=');
        if (equals >= 0)
            name += item.mid(equals + 1);
    }
    return name;
}

QString ReplaceSupplementaryCharacters(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (char32_t c : name.toUcs4()) {
        if (c >= 0x20000)
            out.append(u'?');
        else
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString FixedCardName(const QString& name)
{
    if (name.size() <= 8 || !name.contains(u'#') || !name.contains(u'<') || !name.contains(u'>'))
        return name;
    return name.left(name.indexOf(u'#')) + u'?' + name.mid(name.indexOf(u'>') + 1, 255);
}

QDateTime LocalTimeOfUniversal(const pkcs11::CalendarTime& time)
{
    const QDate date(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
    const QTime clock(time.tm_hour, time.tm_min, time.tm_sec);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, QTimeZone::utc()).toLocalTime();
}

}  // namespace casedesk::card
