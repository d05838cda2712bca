#include "ebook/trace.h"

namespace casedesk::ebook {

QString FormatTraceLine(const EBookPrimitive& p)
{
    const QRect r = p.TraceRect();
    QString text = p.text;
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\t', QLatin1String("\\t"));
    text.replace(u'\r', QLatin1String("\\r"));
    text.replace(u'\n', QLatin1String("\\n"));
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
        .arg(p.element > 0 ? QString::number(p.element) : QStringLiteral("-"), KindName(p.kind))
        .arg(p.sheet)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(text);
}

QString FormatTrace(const std::vector<EBookPrimitive>& primitives, int sheets)
{
    QString out;
    int elements = 0;
    for (const EBookPrimitive& p : primitives) {
        out += FormatTraceLine(p);
        out += u'\n';
        if (p.element > 0)
            ++elements;
    }
    out += QStringLiteral("TOTAL\t%1\tsheets\t%2\n").arg(elements).arg(sheets);
    return out;
}

}  // namespace casedesk::ebook
