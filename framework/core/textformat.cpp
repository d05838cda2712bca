#include "framework/core/textformat.h"

#include "platform/text/commatext.h"
#include "platform/text/cp950.h"

#include <cmath>

namespace casedesk {

QString QuotedCommaList(const QString& text)
{
    QStringList quoted;
    for (QString item : text::splitCommaText(text)) {
        item.replace(u'\'', QStringLiteral("''"));
        quoted.append(u'\'' + item + u'\'');
    }
    return quoted.join(u',');
}

QByteArray PadRightAnsi(const QString& text, int width)
{
    QByteArray bytes = text::toAnsi(text);
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

QString FloatStrWidth(double value, int width, int decimals)
{
    // Round half away from zero, as the fixed-point formatting of the forms always did.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;  // no "-0"
    return QString::number(rounded, 'f', decimals).rightJustified(width, u' ', false);
}

QString ZeroPadInt(qint64 value, int width)
{
    QString text = FloatStrWidth(static_cast<double>(value), width, 0);
    text.replace(u' ', u'0');
    return text;
}

QString VerticalText(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c == u'(')
            out.append(QChar(0xFE35));
        else if (c == u')')
            out.append(QChar(0xFE36));
        else
            out.append(c);
        out.append(u'\n');
    }
    return out;
}

}  // namespace casedesk
