#include "platform/text/commatext.h"

namespace casedesk::text {
namespace {

inline bool isSeparatorBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

bool needsQuotes(const QString& item)
{
    for (QChar c : item)
        if (c == u'"' || c == u',' || isSeparatorBlank(c))
            return true;
    return false;
}

}  // namespace

QStringList splitCommaText(QStringView text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isSeparatorBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item.append(u'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item.append(text[i++]);
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !isSeparatorBlank(text[i]))
                ++i;
            item = text.mid(start, i - start).toString();
        }
        items.append(item);
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            if (i == n) {
                items.append(QString());  // a trailing comma adds an empty last item
                break;
            }
            skipBlanks();
            if (i == n)
                items.append(QString());
        }
    }
    return items;
}

QString joinCommaText(const QStringList& items)
{
    if (items.size() == 1 && items.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (k)
            out.append(u',');
        const QString& item = items[k];
        if (needsQuotes(item)) {
            out.append(u'"');
            for (QChar c : item) {
                if (c == u'"')
                    out.append(u'"');
                out.append(c);
            }
            out.append(u'"');
        } else {
            out.append(item);
        }
    }
    return out;
}

}  // namespace casedesk::text
