#include "ebook/trace.h"

namespace casedesk::ebook {

QString EscapeTraceText(QString text)
{
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\t', QLatin1String("\\t"));
    text.replace(u'\r', QLatin1String("\\r"));
    text.replace(u'\n', QLatin1String("\\n"));
    return text;
}

QString UnescapeTraceText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[++i].unicode()) {
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:  // not an escape: kept as it stands
                out += c;
                out += text[i];
        }
    }
    return out;
}

QString FormatTraceLine(const EBookPrimitive& p, bool withShown)
{
    const QRect r = p.TraceRect();
    QString line =
        QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
            .arg(p.element > 0 ? QString::number(p.element) : QStringLiteral("-"), KindName(p.kind))
            .arg(p.sheet)
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(EscapeTraceText(p.text));
    if (withShown)
        line += u'\t' + EscapeTraceText(p.shown);
    return line;
}

QString FormatTrace(const std::vector<EBookPrimitive>& primitives, int sheets, bool withShown)
{
    QString out;
    int elements = 0;
    for (const EBookPrimitive& p : primitives) {
        out += FormatTraceLine(p, withShown);
        out += u'\n';
        if (p.element > 0)
            ++elements;
    }
    out += QStringLiteral("TOTAL\t%1\tsheets\t%2\n").arg(elements).arg(sheets);
    return out;
}

}  // namespace casedesk::ebook
