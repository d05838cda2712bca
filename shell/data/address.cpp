#include "shell/data/address.h"

#include <algorithm>

namespace casedesk {

namespace {

void AppendWith(QString& text, const QString& part, const QString& suffix)
{
    if (!part.isEmpty())
        text += part + suffix;
}

}  // namespace

QString ComposeAddress(const AddressParts& parts)
{
    QString text = parts.city + parts.district + parts.village;
    AppendWith(text, parts.neighbourhood, QStringLiteral("鄰"));
    text += parts.street;
    AppendWith(text, parts.section, QStringLiteral("段"));
    AppendWith(text, parts.lane, QStringLiteral("巷"));
    AppendWith(text, parts.alley, QStringLiteral("弄"));
    AppendWith(text, parts.number, QStringLiteral("號"));
    AppendWith(text, parts.floor, QStringLiteral("樓"));
    if (!parts.subNumber.isEmpty())
        text += QStringLiteral("之") + parts.subNumber;
    return text;
}

const QStringList& AddressSectionNumerals()
{
    static const QStringList numerals{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                      QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                      QStringLiteral("七"), QStringLiteral("八"), QStringLiteral("九"),
                                      QStringLiteral("十")};
    return numerals;
}

QStringList TAddressNameLists::Lookup(const QStringList& parts, const Fetch& fetch)
{
    const auto known = std::find_if(m_lists.begin(), m_lists.end(),
                                    [&parts](const NameList& l) { return l.parts == parts; });
    if (known != m_lists.end()) {
        std::rotate(m_lists.begin(), known, known + 1);
        return m_lists.front().names;
    }
    QStringList names = fetch();
    m_lists.insert(m_lists.begin(), NameList{parts, names});
    return names;
}

}  // namespace casedesk
