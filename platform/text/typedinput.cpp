#include "platform/text/typedinput.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace casedesk::text {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s)
{
    for (const QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// Numbers ------------------------------------------------------------------------------------

struct NumberReading {
    TypedNumber number;
    bool outOfRange = false;
};

NumberReading readNumber(const QString& text, const NumberForm& form)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    constexpr int kMostDigits = 15;  // what a double holds exactly
    bool negative = false;
    qsizetype i = 0;
    if (t.front() == u'-') {
        if (form.minimum >= 0)
            return {{TypedState::Wrong, 0}};
        negative = true;
        i = 1;
    }
    QString digits;
    int wholeDigits = 0;
    int fractionDigits = -1;  // -1: no point yet
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c)) {
            digits.append(c);
            if (fractionDigits >= 0)
                ++fractionDigits;
            else
                ++wholeDigits;
            if (fractionDigits > form.decimals || wholeDigits > kMostDigits)
                return {{TypedState::Wrong, 0}};
        } else if (c == u'.') {
            if (form.decimals <= 0 || fractionDigits >= 0)
                return {{TypedState::Wrong, 0}};
            fractionDigits = 0;
            digits.append(c);
        } else if (c == u',' && fractionDigits < 0) {
            continue;  // a group separator among the whole digits
        } else {
            return {{TypedState::Wrong, 0}};
        }
    }
    if (wholeDigits == 0 && fractionDigits <= 0)
        return {{TypedState::Partial, 0}};  // "-", "." or "-."
    const double magnitude = digits.toDouble();
    const double value = negative ? -magnitude : magnitude;
    if (value >= form.minimum && value <= form.maximum)
        return {{TypedState::Complete, value}};
    // More digits only move a number further from 0.
    if ((value > form.maximum && value > 0) || (value < form.minimum && value < 0))
        return {{TypedState::Wrong, 0}};
    return {{TypedState::Partial, 0}, true};
}

// Dates and times ----------------------------------------------------------------------------

std::optional<QDate> readDate(const QString& part)
{
    int y = 0, m = 0, d = 0;
    if (part.contains(u'/')) {
        const QStringList pieces = part.split(u'/');
        if (pieces.size() != 3 || pieces[0].size() != 4 || pieces[1].isEmpty() || pieces[1].size() > 2 ||
            pieces[2].isEmpty() || pieces[2].size() > 2)
            return std::nullopt;
        y = pieces[0].toInt();
        m = pieces[1].toInt();
        d = pieces[2].toInt();
    } else if (part.size() == 8 && allDigits(part)) {
        y = part.left(4).toInt();
        m = part.mid(4, 2).toInt();
        d = part.mid(6, 2).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> readTime(const QString& part, TimeParts parts)
{
    const int most = static_cast<int>(parts);
    int values[3] = {0, 0, 0};
    if (part.contains(u':')) {
        const QStringList pieces = part.split(u':');
        if (pieces.size() > most)
            return std::nullopt;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].isEmpty() || pieces[i].size() > 2 || !allDigits(pieces[i]))
                return std::nullopt;
            values[i] = pieces[i].toInt();
        }
    } else if (allDigits(part) && (part.size() <= 2 || (part.size() % 2 == 0 && part.size() / 2 <= most))) {
        if (part.isEmpty())
            return std::nullopt;
        if (part.size() <= 2)
            values[0] = part.toInt();
        else
            for (qsizetype i = 0; i < part.size() / 2; ++i)
                values[i] = part.mid(i * 2, 2).toInt();
    } else {
        return std::nullopt;
    }
    const QTime time(values[0], values[1], values[2]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QDate timeOnlyDay()
{
    return QDate(1899, 12, 30);
}

struct DateTimeReading {
    TypedDateTime dateTime;
    bool outOfRange = false;
};

DateTimeReading readDateTime(const QString& text, const DateTimeForm& form)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const bool hasTime = form.time != TimeParts::None;
    constexpr qsizetype kLongest = 32;
    if (t.size() > kLongest)
        return {{TypedState::Wrong, {}}};
    for (const QChar c : t) {
        const bool allowed = isAsciiDigit(c) || (c == u'/' && form.date) || (c == u':' && hasTime) ||
                             (c == u' ' && form.date && hasTime);
        if (!allowed)
            return {{TypedState::Wrong, {}}};
    }
    const DateTimeReading partial{{TypedState::Partial, {}}};
    if (!form.date) {
        const std::optional<QTime> time = readTime(t, form.time);
        if (!time)
            return partial;
        return {{TypedState::Complete, QDateTime(timeOnlyDay(), *time)}};
    }

    QString datePart = t;
    QString timePart;
    if (hasTime) {
        if (const qsizetype blank = t.indexOf(u' '); blank >= 0) {
            datePart = t.left(blank);
            timePart = t.mid(blank).trimmed();
        } else if (allDigits(t) && t.size() > 8) {
            datePart = t.left(8);
            timePart = t.mid(8);
        }
    }
    const std::optional<QDate> date = readDate(datePart);
    if (!date)
        return partial;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const std::optional<QTime> typed = readTime(timePart, form.time);
        if (!typed)
            return partial;
        time = *typed;
    }
    if (*date < form.first || *date > form.last)
        return {{TypedState::Partial, {}}, true};
    return {{TypedState::Complete, QDateTime(*date, time)}};
}

QString timeFormat(TimeParts parts)
{
    switch (parts) {
        case TimeParts::None:
            return QString();
        case TimeParts::Hour:
            return QStringLiteral("HH");
        case TimeParts::HourMinute:
            return QStringLiteral("HH:mm");
        case TimeParts::HourMinuteSecond:
            return QStringLiteral("HH:mm:ss");
    }
    return QString();
}

// The pattern as the program writes its formats ("yyyy/mm/dd hh:nn:ss").
QString patternOf(const DateTimeForm& form)
{
    QString pattern = timeFormat(form.time).replace(QStringLiteral("HH"), QStringLiteral("hh"));
    pattern.replace(QStringLiteral("mm"), QStringLiteral("nn"));
    if (form.date)
        pattern = pattern.isEmpty() ? QStringLiteral("yyyy/mm/dd") : QStringLiteral("yyyy/mm/dd ") + pattern;
    return pattern;
}

}  // namespace

TypedNumber readTypedNumber(const QString& text, const NumberForm& form)
{
    return readNumber(text, form).number;
}

QString numberText(double value, const NumberForm& form)
{
    if (form.decimals <= 0)
        return QString::number(static_cast<qint64>(std::llround(value)));
    QString text = QString::number(value, 'f', form.decimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString numberRefusal(const QString& text, const NumberForm& form)
{
    const QString shown = text.trimmed();
    if (readNumber(text, form).outOfRange)
        return QStringLiteral("「%1」超出範圍，請輸入 %2 到 %3 之間的數字")
            .arg(shown, numberText(form.minimum, form), numberText(form.maximum, form));
    return QStringLiteral("「%1」不是正確的數字").arg(shown);
}

TypedDateTime readTypedDateTime(const QString& text, const DateTimeForm& form)
{
    return readDateTime(text, form).dateTime;
}

QString dateTimeText(const QDateTime& value, const DateTimeForm& form)
{
    if (!value.isValid())
        return QString();
    QStringList parts;
    if (form.date)
        parts << value.date().toString(QStringLiteral("yyyy/MM/dd"));
    if (form.time != TimeParts::None)
        parts << value.time().toString(timeFormat(form.time));
    return parts.join(u' ');
}

QString dateTimeRefusal(const QString& text, const DateTimeForm& form)
{
    const QString shown = text.trimmed();
    if (readDateTime(text, form).outOfRange)
        return QStringLiteral("「%1」超出範圍，請輸入 %2 到 %3 之間的日期")
            .arg(shown, form.first.toString(QStringLiteral("yyyy/MM/dd")),
                 form.last.toString(QStringLiteral("yyyy/MM/dd")));
    const QString what = !form.date                     ? QStringLiteral("時間")
                         : form.time == TimeParts::None ? QStringLiteral("日期")
                                                        : QStringLiteral("日期時間");
    return QStringLiteral("「%1」不是正確的%2，請依 %3 輸入").arg(shown, what, patternOf(form));
}

}  // namespace casedesk::text
