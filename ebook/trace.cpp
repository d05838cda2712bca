#include "ebook/trace.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace casedesk::ebook {

namespace {

// The characters a column writes as a backslash and a letter: the character, then the letter.
constexpr std::pair<char16_t, char16_t> kEscapes[] = {
    {u'\\', u'\\'}, {u'\t', u't'}, {u'\r', u'r'}, {u'\n', u'n'}};

}  // namespace

QString EscapeTraceText(QString text)
{
    for (const auto& [character, letter] : kEscapes)  // the backslash first
        text.replace(QChar(character), QString(QLatin1Char('\\')) + QChar(letter));
    return text;
}

QString UnescapeTraceText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](const auto& e) {
            return c == u'\\' && i + 1 < text.size() && text[i + 1] == QChar(e.second);
        });
        if (escape == std::end(kEscapes)) {
            out += c;  // a backslash before any other letter stays as it stands
            continue;
        }
        out += QChar(escape->first);
        ++i;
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
