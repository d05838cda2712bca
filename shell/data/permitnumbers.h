#pragma once
// The official texts of a land parcel, a building permit and a usage permit, composed from their
// parts (what the parcel and permit dialogs show and give back):
//
//   ComposeGddr("中正區", "公園段一小段", "123-4")  -> "中正區公園段一小段123-4號"
//   ComposeBuildLic("105", 12)                     -> "105建字第0012號"
//   ComposeUseLic("105", "變", 12)                 -> "105變使字第0012號"

#include <QString>
#include <QStringList>

namespace casedesk {

// District and land section joined; then, when the parcel number is not blank, the number as
// typed (untrimmed) and "號".
QString ComposeGddr(const QString& regionName, const QString& sectionName, const QString& number);

// The year as typed, "建字第", the number with at least four digits (zeros in front) and "號".
QString ComposeBuildLic(const QString& year, qint64 number);

// The year as typed, the kind ("" or "變"), "使字第", the number with at least four digits and "號".
QString ComposeUseLic(const QString& year, const QString& kind, qint64 number);

// The kinds a usage permit offers: none, or a change ("變").
inline const QStringList& UseLicKinds()
{
    static const QStringList kinds{QString(), QStringLiteral("變")};
    return kinds;
}

}  // namespace casedesk
