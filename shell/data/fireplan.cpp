/*
 * Decides from two list positions whether an application needs a fire-protection plan, and writes
 * that decision into the case. PlanRequired holds the rule: ResultText chooses its message by it
 * and RecordAnswer chooses its steps by it. UseCode and ChoiceOfCode turn a use into its stored
 * letter and back. RecordAnswer reaches two datasets through the fields it is given and settles
 * the kinds before it touches the plan.
 */
#include "shell/data/fireplan.h"

#include "platform/data/clientdataset.h"
#include "platform/data/field.h"

namespace casedesk::fireplan {

namespace {

constexpr int kCategoryNeedingPlans = 1;
// Also the position of the first use without a letter: entry 19 of BuildingUses is "非上述用途".
constexpr int kUsesWithCodes = 19;  // A to S

}  // namespace

const QStringList& ApplicationCategories()
{
    static const QStringList categories{
        QStringLiteral("新建(含變更設計)"),
        QStringLiteral("增建(含變更設計)、改建(含變更設計)、修建(含變更設計)、變更用途、室內裝修"),
    };
    return categories;
}

const QStringList& BuildingUses()
{
    // The order is part of the stored data: position 0 is saved as "A" and position 18 as "S", so
    // inserting or moving an entry changes what saved letters mean.
    static const QStringList uses{
        QStringLiteral(
            "電影片映演場所（戲院、電影院）、演藝場、歌廳、舞廳、夜總會、俱樂部、保齡球館、三溫暖。"),
        QStringLiteral(
            "理容院（觀光理髮、視聽理容等）、指壓按摩場所、錄影節目帶播映場所（MTV 等）、視聽歌唱場所"
            "（KTV 等）、酒家、酒吧、PUB 、酒店（廊）。"),
        QStringLiteral("觀光旅館、旅館。"),
        QStringLiteral("總樓地板面積在五百平方公尺以上之百貨商場、超級市場及遊藝場等場所。"),
        QStringLiteral("總樓地板面積在三百平方公尺以上之餐廳。"),
        QStringLiteral("醫院、療養院、養老院。"),
        QStringLiteral("學校、總樓地板面積在二百平方公尺以上之補習班或訓練班。"),
        QStringLiteral("總樓地板面積在五百平方公尺以上，其員工在三十人以上之工廠或機關（構）。"),
        QStringLiteral(
            "收容人數在三十人以上(含員工)之幼兒園(含改制前之幼稚園、托兒所)、兒童及少年福利機構（限托嬰"
            "中心、早期療育機構、有收容未滿二歲兒童之安置及教養機構）。"),
        QStringLiteral("收容人數在一百人以上之寄宿舍、招待所 (限有寢室客房者)。"),
        QStringLiteral("總樓地板面積在五百平方公尺以上之健身休閒中心、撞球場。"),
        QStringLiteral("總樓地板面積在三百平方公尺以上之咖啡廳。"),
        QStringLiteral("總樓地板面積在五百平方公尺以上之圖書館、博物館。 "),
        QStringLiteral("捷運車站、鐵路地下化車站。"),
        QStringLiteral(
            "榮譽國民之家、長期照顧服務機構（限機構住宿式、社區式之建築物使用類組非屬 H-2 之日間照顧、團體"
            "家屋及 小規模多機能）、老人福利機構（限長期照護型、養護型、失智照顧型之長期照顧機構、安養機構）"
            "、護理機構（限一般護理之家、精神護理之家、產後護理機構） 、身心障礙福利機構（限供住宿養護、日間"
            "服務、臨時及短期照顧者）、身心障礙者職業訓練機構（限提供住宿或使用特殊機具者）。"),
        QStringLiteral("高速鐵路車站。"),
        QStringLiteral(
            "總樓地板面積在五百平方公尺以上，且設有香客大樓或類似住宿、休息空間，收容人數在一百人以上之寺廟"
            "、宗祠、教堂或其他類似場所。"),
        QStringLiteral("收容人數在三十人以上之視障按摩場所。"),
        QStringLiteral("觀光工廠。"),
        QStringLiteral("非上述用途"),
    };
    return uses;
}

bool PlanRequired(int category, int use)
{
    // (1, 18) needs a plan; (1, 19), (1, -1) and (0, 3) do not.
    return category == kCategoryNeedingPlans && use >= 0 && use < kUsesWithCodes;
}

QString PlanRequiredText()
{
    return QStringLiteral(
        "本案用途屬消防法第13條第1項及消防法施行細則第15條第2項所規範場所，應向消防局核備消防防護計畫，"
        "取得證明文件後始得核發施工許可。");
}

QString PlanNotRequiredText()
{
    return QStringLiteral(
        "本案為非屬消防法第13條第1項及消防法施行細則第15條第2項所規範之用途，免向消防局核備消防防護計畫。");
}

QString ResultText(int category, int use)
{
    return PlanRequired(category, use) ? PlanRequiredText() : PlanNotRequiredText();
}

QString UseCode(int use)
{
    if (use < 0 || use >= kUsesWithCodes)
        return QString();
    return QString(QChar(u'A' + use));
}

Choice ChoiceOfCode(const QString& stored)
{
    if (stored.isEmpty() || stored.at(0) < u'A' || stored.at(0) > u'Z')
        return {};
    // Only the first character counts: "C" gives 2 and so {1, 2}, while "T" gives 19, past the
    // coded uses, and so {1, -1}.
    const int use = stored.at(0).unicode() - u'A';
    return {kCategoryNeedingPlans, use < kUsesWithCodes ? use : -1};
}

QString ConfirmHint(int category, int use)
{
    if (category < 0)
        return QStringLiteral("請選取申請類別");
    // Category 0 needs no use, so (0, -1) can be confirmed. Position 19 counts as a chosen use.
    if (category == kCategoryNeedingPlans && use < 0)
        return QStringLiteral("請選取用途");
    return QString();
}

QString PlanKindName()
{
    return QStringLiteral("施工中防護計畫");
}

bool RecordAnswer(data::Field* planField, data::Field* kindCode, data::Field* kindName, int category, int use)
{
    const bool required = PlanRequired(category, use);
    data::ClientDataSet* kinds = kindCode->DataSet();
    data::ClientDataSet* plan = planField->DataSet();
    // A step that does not reach the server is taken back with what was not sent before it.
    const bool kindsUnchanged = kinds->ChangeCount() == 0;
    // Both flags are taken before any edit: CancelUpdates drops the whole change log, so it may
    // run only on a log that was empty when the call began.
    const bool planUnchanged = plan->ChangeCount() == 0;
    try {
        // Locate also moves the cursor to the row it finds, and the Delete below relies on that.
        const bool listed = kinds->Locate(kindCode->FieldName(), QString::fromLatin1(kPlanKindCode));
        if (required && !listed) {
            kinds->Append();
            kindCode->setAsString(QString::fromLatin1(kPlanKindCode));
            kindName->setAsString(PlanKindName());
            kinds->Post();
            // The kind row has to be accepted first; a refusal ends the call before the plan
            // dataset is edited.
            if (kinds->ApplyUpdates(0) != 0)
                return false;
        } else if (!required && listed) {
            kinds->Delete();
            if (kinds->ApplyUpdates(0) != 0)
                return false;
        }
        plan->Edit();
        if (required)
            planField->setAsString(UseCode(use));
        else
            planField->Clear();
        plan->Post();
        return plan->ApplyUpdates(0) == 0;
    } catch (...) {
        // A record still being edited is not in the change log yet, so Cancel ends the edit first
        // and CancelUpdates then removes what was already posted.
        if (kinds->State() != data::DataSetState::Browse)
            kinds->Cancel();
        if (kindsUnchanged && kinds->ChangeCount() > 0)
            kinds->CancelUpdates();
        if (plan->State() != data::DataSetState::Browse)
            plan->Cancel();
        if (planUnchanged && plan->ChangeCount() > 0)
            plan->CancelUpdates();
        // Passed on so that the caller can tell a step that never reached the server from a
        // refusal, which returns false.
        throw;
    }
}

}  // namespace casedesk::fireplan
