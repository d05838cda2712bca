#include "ebook/pagedata.h"

#include "platform/text/commatext.h"
#include "platform/text/trim.h"

#include <algorithm>

namespace casedesk::ebook {
namespace {

// Compares two texts character by character, folding case; a text that begins the other is the
// smaller one.
int compareFolded(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].toCaseFolded().unicode();
        const char16_t cb = b[i].toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool keyEquals(QStringView line, QStringView key)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    return line.left(eq).compare(key, Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

bool PageDataLineLess(const QString& a, const QString& b)
{
    const qsizetype ea = a.indexOf(u'=');
    const qsizetype eb = b.indexOf(u'=');
    const QStringView keyA = ea < 0 ? QStringView(a) : QStringView(a).left(ea);
    const QStringView keyB = eb < 0 ? QStringView(b) : QStringView(b).left(eb);
    if (const int c = compareFolded(keyA, keyB))
        return c < 0;
    // Same key: a line without "=" first, then by the value.
    if ((ea < 0) != (eb < 0))
        return ea < 0;
    const QStringView restA = ea < 0 ? QStringView() : QStringView(a).mid(ea + 1);
    const QStringView restB = eb < 0 ? QStringView() : QStringView(b).mid(eb + 1);
    if (const int c = compareFolded(restA, restB))
        return c < 0;
    return a < b;
}

void EBookPageData::SetText(QStringView text)
{
    m_lines = SplitTextLines(text);
}

qsizetype EBookPageData::indexOf(int n) const
{
    const QString key = QString::number(n);
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (keyEquals(m_lines[i], key))
            return i;
    return -1;
}

QString EBookPageData::GetElementValue(int n) const
{
    const qsizetype i = indexOf(n);
    if (i < 0)
        return QString();
    const QString& line = m_lines[i];
    return line.mid(line.indexOf(u'=') + 1);
}

void EBookPageData::SetElementValue(int n, QStringView value)
{
    QString trimmed = text::trimControl(value);
    // A line break inside the value (CR LF, LF or CR) becomes one blank: it would end the line.
    if (trimmed.contains(u'\r') || trimmed.contains(u'\n'))
        trimmed = SplitTextLines(trimmed).join(u' ');
    const qsizetype i = indexOf(n);
    if (trimmed.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    QString line = QString::number(n) + u'=' + trimmed;
    if (i >= 0)
        m_lines[i] = std::move(line);
    else
        m_lines.append(std::move(line));
}

QString EBookPageData::SortedData()
{
    std::stable_sort(m_lines.begin(), m_lines.end(), PageDataLineLess);
    QString out;
    qsizetype size = 0;
    for (const QString& line : std::as_const(m_lines))
        size += line.size() + 2;
    out.reserve(size);
    for (const QString& line : std::as_const(m_lines)) {
        out.append(line);
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

QString MemoTextToValue(QStringView plainText)
{
    return text::joinCommaText(SplitTextLines(plainText));
}

QString MemoValueToText(QStringView value)
{
    const QStringList lines = text::splitCommaText(value);
    if (lines.isEmpty())
        return QString();
    QString plain = lines.join(u'\n');
    if (lines.last().isEmpty())
        plain.append(u'\n');
    return plain;
}

}  // namespace casedesk::ebook
