#include "platform/data/displayformat.h"

#include <QStringList>

#include <cmath>

namespace casedesk::data {
namespace {

QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

int countRun(const QString& f, int i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatSection(const QString& section, double value)
{
    // Find the number pattern: the first run of 0 # , . characters.
    int start = -1, end = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool numeric = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (numeric) {
            if (start < 0)
                start = i;
            end = i + 1;
        } else if (start >= 0) {
            break;
        }
    }
    const auto literal = [](const QString& s) {
        QString out;
        QChar q;
        for (const QChar c : s) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'"' || c == u'\'') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (start < 0)
        return literal(section);
    const QString pattern = section.mid(start, end - start);
    const int point = static_cast<int>(pattern.indexOf(u'.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const int minFrac = static_cast<int>(fracPart.count(u'0'));
    const int maxFrac = static_cast<int>(fracPart.count(u'0') + fracPart.count(u'#'));

    QString number = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = number, frac;
    const int dot = static_cast<int>(number.indexOf(u'.'));
    if (dot >= 0) {
        whole = number.left(dot);
        frac = number.mid(dot + 1);
    }
    while (frac.size() > minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (grouping)
        whole = groupDigits(whole);
    QString result = whole;
    if (!frac.isEmpty())
        result += u'.' + frac;
    return literal(section.left(start)) + result + literal(section.mid(end));
}

}  // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = splitSections(format);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], value);
    QString text = formatSection(sections[0], value);
    if (value < 0) {
        // Only add the sign when a nonzero digit is shown.
        bool nonzero = false;
        for (const QChar c : text)
            if (c >= u'1' && c <= u'9')
                nonzero = true;
        if (nonzero)
            text.prepend(u'-');
    }
    return text;
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        if (c == u'"' || c == u'\'') {
            const QChar q = format[i];
            int j = i + 1;
            while (j < format.size() && format[j] != q)
                out += format[j++];
            i = j + 1;
            continue;
        }
        int n = countRun(format, i, c);
        switch (c.unicode()) {
            case u'y':
                out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
                lastWasHour = false;
                break;
            case u'm':
                if (lastWasHour)
                    out += n >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
                else
                    out += n >= 2 ? pad(d.month(), 2) : QString::number(d.month());
                lastWasHour = false;
                break;
            case u'd':
                out += n >= 2 ? pad(d.day(), 2) : QString::number(d.day());
                lastWasHour = false;
                break;
            case u'h':
                out += n >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
                lastWasHour = true;
                break;
            case u'n':
                out += n >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
                lastWasHour = false;
                break;
            case u's':
                out += n >= 2 ? pad(t.second(), 2) : QString::number(t.second());
                lastWasHour = false;
                break;
            case u'z':
                out += n >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
                lastWasHour = false;
                break;
            default:
                out += format.mid(i, n);
                break;
        }
        i += n;
    }
    return out;
}

}  // namespace casedesk::data
