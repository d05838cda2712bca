#include "framework/core/dates.h"

namespace casedesk {

bool IsNoDate(const QDate& date)
{
    static const QDate zero(1899, 12, 30);
    return !date.isValid() || date <= zero;
}

QDateTime LocalNow()
{
    QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return now;
}

QString DateText(const QDate& date)
{
    if (IsNoDate(date))
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString QuotedDateText(const QDate& date)
{
    return u'\'' + DateText(date) + u'\'';
}

QString RocDateText(const QDate& date, bool blankPlaceholder)
{
    if (IsNoDate(date))
        return blankPlaceholder ? QStringLiteral("  年  月  日") : QString();
    return QStringLiteral("%1年%2月%3日")
        .arg(date.year() - 1911)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace casedesk
