/*
 * Builds the display texts of parcels and permits by joining their parts in a fixed order, with
 * permit numbers padded to a common width.
 */
#include "shell/data/permitnumbers.h"

#include "framework/core/textformat.h"

namespace casedesk {

namespace {

constexpr int kPermitDigits = 4;

}  // namespace

QString ComposeGddr(const QString& regionName, const QString& sectionName, const QString& number)
{
    QString text = regionName + sectionName;
    // A number of spaces only counts as blank, so the text ends after the section and no lone "號"
    // is added.
    if (!number.trimmed().isEmpty())
        text += number + QStringLiteral("號");
    return text;
}

QString ComposeBuildLic(const QString& year, qint64 number)
{
    // 12 becomes "0012"; 12345 keeps its five digits.
    return year + QStringLiteral("建字第") + ZeroPadInt(number, kPermitDigits) + QStringLiteral("號");
}

QString ComposeUseLic(const QString& year, const QString& kind, qint64 number)
{
    return year + kind + QStringLiteral("使字第") + ZeroPadInt(number, kPermitDigits) + QStringLiteral("號");
}

}  // namespace casedesk
