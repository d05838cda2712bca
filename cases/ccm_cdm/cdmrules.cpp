/*
 * Decides what the status of a supervision case permits, where a withdrawal leads back to, and
 * which document kinds each category holds. Statuses arrive as text; the permission functions hand
 * them to IsOneOf, which turns them into enum values through the one status table. Document codes
 * are generated together with the category table, built on first use, and the lookups by code
 * search that table. CategoryConditions turns a category and a case key into the condition texts
 * that select its documents.
 */
#include "cases/ccm_cdm/cdmrules.h"

#include "framework/data/sqlgen.h"

#include <array>
#include <utility>

namespace casedesk::cdm {
namespace {

// Serves both directions, so each text must stay unique and match the stored one exactly. The
// array size has to follow the number of entries: a larger one would leave an entry with a null
// text.
constexpr std::array<std::pair<CDMStatus, const char16_t*>, 7> kStatusTexts{{
    {CDMStatus::Editing, u"編輯中"},
    {CDMStatus::Registered, u"已掛號"},
    {CDMStatus::Supervising, u"監造中"},
    {CDMStatus::Returned, u"已退件"},
    {CDMStatus::Refused, u"不受理"},
    {CDMStatus::Closing, u"結案中"},
    {CDMStatus::Closed, u"已結案"},
}};

bool IsOneOf(const QString& status, std::initializer_list<CDMStatus> statuses)
{
    // Empty or unknown text belongs to no set, so the answer is false whatever statuses are asked
    // for.
    const std::optional<CDMStatus> s = StatusFromText(status);
    if (!s)
        return false;
    for (CDMStatus candidate : statuses)
        if (*s == candidate)
            return true;
    return false;
}

// The equipment of the photograph and test-report categories, by code suffix.
const std::vector<const char16_t*> kEquipment{
    u"滅火器",
    u"室內消防栓設備",
    u"室外消防栓設備",
    u"自動撒水設備",
    u"水霧滅火設備",
    u"泡沫滅火設備",
    u"二氧化碳滅火設備",
    u"乾粉滅火設備",
    u"簡易自動滅火設備",
    u"火警自動警報設備",
    u"緊急廣播設備",
    u"瓦斯漏氣火警自動警報設備",
    u"手動報警設備",
    u"住宅用火災警報器",
    u"標示設備",
    u"避難器具",
    u"緊急照明設備",
    u"連結送水管",
    u"消防專用蓄水池",
    u"緊急電源插座",
    u"無線電通信輔助設備",
    u"緊急昇降機間或特別安全梯間排煙設備",
    u"室內排煙設備",
    u"發電機",
    u"蓄電池",
    u"防災中心",
    u"潔淨藥劑自動滅火設備",
    u"放水型撒水頭自動滅火設備",
    u"冷卻撒水設備",
    u"固定式射水槍",
    u"移動式射水槍",
    u"室外消防栓",
    u"其他",
};

// The kinds "n.1", "n.2", ... of category n, named in order.
std::vector<CDMDocumentKind> Kinds(int category, const std::vector<const char16_t*>& names)
{
    // The code comes from the position in the list, so a new name belongs at the end; inserted
    // earlier, it would shift the codes of all later kinds away from those already stored.
    std::vector<CDMDocumentKind> kinds;
    int number = 0;
    for (const char16_t* name : names)
        kinds.push_back({QStringLiteral("%1.%2").arg(category).arg(++number), QString::fromUtf16(name)});
    return kinds;
}

}  // namespace

QString StatusText(CDMStatus status)
{
    for (const auto& [s, text] : kStatusTexts)
        if (s == status)
            return QString::fromUtf16(text);
    return QString();
}

std::optional<CDMStatus> StatusFromText(const QString& text)
{
    for (const auto& [s, t] : kStatusTexts)
        if (text == QStringView(t))
            return s;
    return std::nullopt;
}

bool CanDeleteCase(const QString& status)
{
    return IsOneOf(status, {CDMStatus::Editing});
}

bool CanRegister(const QString& status)
{
    // A returned case may be registered again, just like one still being edited.
    return IsOneOf(status, {CDMStatus::Editing, CDMStatus::Returned});
}

bool CanApplyForClosing(const QString& status)
{
    return IsOneOf(status, {CDMStatus::Supervising});
}

bool CanWithdraw(const QString& status)
{
    return IsOneOf(status, {CDMStatus::Registered});
}

bool CanModifyCase(const QString& status)
{
    // Put as an exclusion, so a text that is no known status counts as modifiable, while the other
    // checks refuse it.
    return !IsOneOf(status, {CDMStatus::Closing, CDMStatus::Closed});
}

bool OffersReply(const QString& status)
{
    return IsOneOf(status,
                   {CDMStatus::Registered, CDMStatus::Supervising, CDMStatus::Closing, CDMStatus::Returned});
}

namespace history {
QString Registration()
{
    return QStringLiteral("掛號");
}
QString ClosingApplication()
{
    return QStringLiteral("申請結案");
}
QString Withdrawal()
{
    return QStringLiteral("取消掛件");
}
QString Reply()
{
    return QStringLiteral("案件回覆");
}
QString Return()
{
    return QStringLiteral("退件");
}
// Same text as the Refused status, whereas a return is "退件" here and "已退件" as a status; history
// kinds and statuses are not interchangeable.
QString Refusal()
{
    return QStringLiteral("不受理");
}
QString Acceptance()
{
    return QStringLiteral("受理");
}
QString Closing()
{
    return QStringLiteral("結案");
}
bool IsClientKind(const QString& kind)
{
    return kind == Registration() || kind == ClosingApplication() || kind == Withdrawal() || kind == Reply();
}
}  // namespace history

QString StatusAfterWithdrawal(const QStringList& historyKindsNewestFirst)
{
    // The newest return or refusal decides, so the order of the list matters. For 取消掛件, 掛號, 退件, 掛號
    // the first two are passed over and the case goes back to "已退件"; with neither kind present it
    // is being edited again.
    for (const QString& kind : historyKindsNewestFirst) {
        if (kind == history::Return())
            return StatusText(CDMStatus::Returned);
        if (kind == history::Refusal())
            return StatusText(CDMStatus::Refused);
    }
    return StatusText(CDMStatus::Editing);
}

const std::vector<CDMDocumentCategory>& CDMDocumentCategories()
{
    // Static, so the pointers handed out by CDMCategory and CategoryOfKind stay valid after the
    // call.
    static const std::vector<CDMDocumentCategory> categories{
        {1, QStringLiteral("附件"), Kinds(1, {u"監造人委託書", u"裝置人委託書", u"裝置人證書", u"其它"}),
         true, false, false},
        {2, QStringLiteral("監造計劃書"), Kinds(2, {u"監造計劃書"}), false, true, false},
        {3, QStringLiteral("圖說檢討紀錄"),
         Kinds(3, {u"建照圖說核對紀錄", u"設計變更檢討紀錄", u"竣工圖說核對紀錄", u"其他"}), false, true,
         true},
        {4, QStringLiteral("施工重點查核"),
         Kinds(4, {u"消防水池施工查核", u"預埋管線施工查核", u"排煙開口施工查核", u"另一場所施工查核",
                   u"防災中心區劃查核", u"幫浦機房區劃查核", u"發電機室區劃查核", u"防護區域區劃查核",
                   u"避難器具開口查核", u"有效通風門窗查核", u"免設排煙區劃查核", u"送水口設置之查核",
                   u"採水口設置之查核", u"救災活動空間查核", u"其他"}),
         false, true, true},
        {5, QStringLiteral("設備材料查核"),
         Kinds(5, {u"型式認可文件查核", u"個別認可文件查核", u"審核認可文件查核", u"其他證明文件"}), false,
         true, true},
        {6, QStringLiteral("裝置紀錄照片"), Kinds(6, kEquipment), false, true, true},
        {7, QStringLiteral("測試報告書"), Kinds(7, kEquipment), false, true, true},
        {9, QStringLiteral("監造報表"), Kinds(9, {u"監造報表"}), false, true, false},
    };
    return categories;
}

const CDMDocumentCategory* CDMCategory(int number)
{
    // Searched by number because the numbers are not positions: 8 is absent and gives null.
    for (const CDMDocumentCategory& c : CDMDocumentCategories())
        if (c.number == number)
            return &c;
    return nullptr;
}

const CDMDocumentCategory* CategoryOfKind(const QString& code)
{
    const qsizetype point = code.indexOf(u'.');
    // The category is a single character before the point. "10.1" has its point at 2 and an empty
    // code gives -1, so both are turned away.
    if (point != 1)
        return nullptr;
    // A character that is no digit converts to 0, which is no category either.
    const CDMDocumentCategory* category = CDMCategory(code.left(1).toInt());
    if (!category)
        return nullptr;
    // The whole code must exist: "3.4" is found, "3.5" is not, as category 3 has four kinds.
    for (const CDMDocumentKind& kind : category->kinds)
        if (kind.code == code)
            return category;
    return nullptr;
}

QString KindName(const QString& code)
{
    if (const CDMDocumentCategory* category = CategoryOfKind(code))
        for (const CDMDocumentKind& kind : category->kinds)
            if (kind.code == code)
                return kind.name;
    return QString();
}

QStringList CategoryConditions(const CDMDocumentCategory& category, const QString& caseKey)
{
    // Category 3 gives the pattern 3%, which takes in 3.1 to 3.4. This relies on one-digit
    // numbers, since 1% would also match the codes of a category 10.
    const QString like =
        QStringLiteral("CDMATTSKIND LIKE ") + QuotedStr(QStringLiteral("%1%").arg(category.number));
    // LIKE is not true for a null kind, so such rows need the extra test. The parentheses keep the
    // OR together when the conditions are joined with AND.
    return {QStringLiteral("CDMID = ") + QuotedStr(caseKey),
            category.kindMayBeEmpty ? QStringLiteral("(CDMATTSKIND IS NULL OR %1)").arg(like) : like};
}

}  // namespace casedesk::cdm
