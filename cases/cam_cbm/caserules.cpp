/*
 * Maps status texts to an enum and back through one table and answers what a case in a given
 * status allows. The status predicates go through the same lookup, so a text outside the table
 * belongs to no group. The closed and editable rules also take the archive flag, and an archived
 * case counts as closed whatever its status says. The rest are small stateless rules for history,
 * addresses and floors.
 */
#include "cases/cam_cbm/caserules.h"

#include "platform/data/bcd.h"
#include "platform/text/commatext.h"

#include <QStringList>

#include <array>
#include <utility>

namespace casedesk::cases {
namespace {

// The size must match the entries: a shorter list would leave value-initialised pairs, which read
// as Unregistered with a null text and would match an empty status.
constexpr std::array<std::pair<CaseStatus, const char16_t*>, 10> kStatusTexts{{
    {CaseStatus::Unregistered, u"未掛號"},
    {CaseStatus::Registered, u"已掛號"},
    {CaseStatus::Refused, u"不受理"},
    {CaseStatus::Returned, u"已退件"},
    {CaseStatus::Received, u"已收件"},
    {CaseStatus::Scheduled, u"已排程"},
    {CaseStatus::AwaitingSignature, u"待簽章"},
    {CaseStatus::Signed, u"已簽章"},
    {CaseStatus::AwaitingClose, u"待結案"},
    {CaseStatus::Closed, u"已結案"},
}};

bool IsOneOf(const QString& status, std::initializer_list<CaseStatus> statuses)
{
    const std::optional<CaseStatus> s = StatusFromText(status);
    if (!s)
        return false;
    for (CaseStatus candidate : statuses)
        if (*s == candidate)
            return true;
    return false;
}

}  // namespace

QString StatusText(CaseStatus status)
{
    for (const auto& [s, text] : kStatusTexts)
        if (s == status)
            return QString::fromUtf16(text);
    return QString();
}

std::optional<CaseStatus> StatusFromText(const QString& text)
{
    for (const auto& [s, t] : kStatusTexts)
        if (text == QStringView(t))
            return s;
    return std::nullopt;
}

bool IsUnregistered(const QString& status)
{
    return IsOneOf(status, {CaseStatus::Unregistered, CaseStatus::Refused, CaseStatus::Returned});
}

bool IsReceived(const QString& status)
{
    return IsOneOf(status, {CaseStatus::Received, CaseStatus::Scheduled});
}

bool IsInSigning(const QString& status)
{
    return IsOneOf(status, {CaseStatus::AwaitingSignature, CaseStatus::Signed, CaseStatus::AwaitingClose});
}

// A decimal is rescaled to no fraction digits first, so that its unscaled digits are the whole
// value; taken directly, 12.50 held with two fraction digits would give 1250.
qint64 WholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == qMetaTypeId<data::Bcd>())
        return value.value<data::Bcd>().rescaled(0).value_or(data::Bcd()).unscaled();
    return value.toLongLong();
}

bool IsArchivedCase(const QVariant& isHistory)
{
    return WholeNumber(isHistory) == 1;
}

bool IsClosed(const QString& status, const QVariant& isHistory)
{
    return IsOneOf(status, {CaseStatus::Closed}) || IsArchivedCase(isHistory);
}

// An unknown or empty status is neither closed nor in signing, so such a case is editable unless
// archived.
bool IsEditable(const QString& status, const QVariant& isHistory)
{
    return !IsClosed(status, isHistory) && !IsInSigning(status);
}

bool UsesAttachmentReview(bool reviewSwitch, qint32 maxArea, double caseArea)
{
    return reviewSwitch && caseArea <= double(maxArea);
}

namespace history {
QString Registration()
{
    return QStringLiteral("掛號");
}
QString Withdrawal()
{
    return QStringLiteral("取消掛件");
}
QString ClosingSignature()
{
    return QStringLiteral("結案簽章");
}
QString CaseChange()
{
    return QStringLiteral("變更申請");
}
QString Return()
{
    return QStringLiteral("退件");
}
QString Refusal()
{
    return QStringLiteral("不受理");
}
}  // namespace history

// The kinds 掛號, 退件, 不受理 in this order give 已退件: other kinds are skipped and the older refusal is
// not reached.
QString StatusBeforeRegistration(const QStringList& historyKindsNewestFirst)
{
    for (const QString& kind : historyKindsNewestFirst) {
        if (kind == history::Return())
            return StatusText(CaseStatus::Returned);
        if (kind == history::Refusal())
            return StatusText(CaseStatus::Refused);
    }
    return StatusText(CaseStatus::Unregistered);
}

QString DistrictFromAddress(const QString& address)
{
    const qsizetype at = address.indexOf(u'區');
    if (at < 0)
        return QString();
    // In 台北市大安區 the character is at index 5, so three characters from index 3 give 大安區; max keeps
    // the start from going negative at index 0 or 1.
    return address.mid(std::max<qsizetype>(0, at - 2), 3);
}

QString StoredFloorLevel(const QString& level)
{
    return level.size() == 1 ? QStringLiteral("0") + level : level;
}

QString FloorPropertyItems()
{
    return QStringLiteral(",一般,無開口,地下層,屋突層");
}

QString SiteInspectionFloorPropertyItems(int authorityIndex)
{
    return authorityIndex == 0 ? FloorPropertyItems() : QStringLiteral("一般,無開口");
}

// The leading comma in FloorPropertyItems yields the empty item; 一般,無開口 has none, so an empty
// property is not listed there.
bool IsListedFloorProperty(const QString& items, const QString& property)
{
    return text::splitCommaText(items).contains(property);
}

}  // namespace casedesk::cases
