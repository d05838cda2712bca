/*
 * Supplies the rules and data steps behind a case list: the SQL condition that fills it, the tests
 * that enable its actions, and the actions that write. RowOf reduces the current row to four
 * values, and the Can functions decide from that copy without touching the server. The writing
 * steps open their own datasets by case key, so they work on freshly read data rather than on the
 * list. CopyCaseToNew and WithdrawRegistration report a refusal by exception, while
 * NormaliseCaseData returns a count.
 */
#include "cases/cam_cbm/camlist.h"

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/core/settings.h"
#include "framework/data/sqlgen.h"

#include <memory>

namespace casedesk::camrm {

using cases::CaseStatus;
using cases::StatusText;

namespace {

// Counted in QChar units, which is how QString::left measures.
constexpr int kAddressSize = 255;

// Each pair is target first, source second. The callers append the target row beforehand and stand
// the source on the row to read, since values go between the current rows of both datasets.
void CopyValues(const std::initializer_list<std::pair<Field*, Field*>>& pairs)
{
    for (const auto& [target, source] : pairs)
        target->setValue(source->Value());
}

}  // namespace

// The texts are built once, on the first call, and the reference stays valid until the program
// ends. They are matched to CaseListTexts by position, so a reordered member there needs the same
// move here.
const CaseListTexts& PlanReviewListTexts()
{
    static const CaseListTexts texts{
        QStringLiteral("審查案件"),
        QStringLiteral("審查案件申請書.pdf"),
        QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製"),
        QStringLiteral("複製本案件到新案件編輯 ?"),
        QStringLiteral("審查簽章測試案件(請勿收件，承辦人請勿處理)"),
    };
    return texts;
}

QString CaseListCondition(const TCAMListQuery& query, const QDate& today)
{
    TBaseSQLGen sql;
    // A number returns at once, so a case closed years ago is still found by it, whatever stands
    // in the other fields. Zero and negative numbers count as no number.
    if (query.caseNumber > 0) {
        sql.Where(QStringLiteral("M.CAMNUM = %1").arg(query.caseNumber));
        return sql.GenWhere();
    }
    // An open case has a null CDATE, which no SQL comparison accepts, so it needs its own test.
    // The parentheses keep the OR together beside further conditions. With today 2024-03-15 the
    // limit is 2023-03-15, and a case closed on that day is still listed.
    if (!query.allCases)
        sql.Where(
            QStringLiteral("(M.CDATE IS NULL OR M.CDATE >= %1)").arg(QuotedDateText(today.addMonths(-12))));
    if (!query.name.isEmpty())
        sql.WhereLike(QStringLiteral("M.CAMNAME"), u'%' + query.name + u'%');
    if (!query.address.isEmpty())
        sql.WhereLike(QStringLiteral("M.ADDR"), u'%' + query.address + u'%');
    return sql.GenWhere();
}

// The values are matched to TCAMListRow by position. KaUSERID and USERID are both QVariant, so
// swapping them would compile and mix up the professional with the officer.
TCAMListRow RowOf(const TCAMListCDS& list)
{
    return {list.STATUS->AsString(), list.KaUSERID->Value(), list.USERID->Value(), list.CAMNUM->Value()};
}

bool CanRegister(const TCAMListRow& row)
{
    return !row.professionalId.isNull() && row.professionalId.isValid() && cases::IsUnregistered(row.status);
}

bool CanPreviewApplication(const TCAMListRow& row)
{
    return cases::IsUnregistered(row.status);
}

bool CanSignClosure(const TCAMListRow& row)
{
    return row.status == StatusText(CaseStatus::AwaitingSignature);
}

bool CanWithdraw(const TCAMListRow& row, const TKaUserInfo& user)
{
    return row.status == StatusText(CaseStatus::Registered) && row.professionalId.isValid() &&
           row.professionalId.toString() == user.UserID();
}

// An officer or the registered status rules deletion out before the authority is looked at. For a
// refused case without officer or number, index 0 gets false and index 1 gets true. For an
// unregistered case that has a number but no officer, the answers are the other way round.
bool CanDeleteCase(const TCAMListRow& row, int authorityIndex)
{
    if (row.officer.isValid() || row.status == StatusText(CaseStatus::Registered))
        return false;
    if (authorityIndex == 0)
        return row.status != StatusText(CaseStatus::Refused);
    return !row.caseNumber.isValid();
}

// Looks at the first character only: "台北市台一路" becomes "臺北市台一路". One character replaces one, so the
// cut shortens only an address that was already over the limit, and an address with another
// beginning is returned at its full length.
QString NormalisedAddress(const QString& address)
{
    if (!address.startsWith(u'台'))
        return address;
    return (u'臺' + address.mid(1)).left(kAddressSize);
}

// Takes off a single zero: "0099" gives "099" and "0" gives an empty text.
QString NormalisedPermitNumber(const QString& number)
{
    return number.startsWith(u'0') ? number.mid(1) : number;
}

// The result 0 covers three outcomes: another authority, no such case, and a successful apply.
int NormaliseCaseData(TCAMRMDataSnapConnection* con, const QString& camId, int authorityIndex)
{
    if (authorityIndex != 0)
        return 0;
    auto cam = NewStepDataSet<TCAMCDSEx>(con);
    // The floors are bound to a dataset field of the case before it is opened. They are read below
    // without an Open or a key of their own.
    auto* floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(cam.get(), cam->qCAMFloor);
    cam->ParamCAMID->setAsString(camId);
    cam->Open();
    if (cam->IsEmpty())
        return 0;
    // Floors of 120.5 and 80 give 200.5. A case without floors gets 0, replacing whatever CASEAREA
    // held.
    double area = 0;
    for (floors->First(); !floors->Eof(); floors->Next())
        area += floors->AREA_APPLY->AsFloat();
    cam->Edit();
    cam->CASEAREA->setAsFloat(area);
    cam->ADDR->setAsString(NormalisedAddress(cam->ADDR->AsString()));
    // A null permit is skipped so that it stays null instead of becoming an empty text.
    for (Field* permit : {cam->USELIC, cam->BUILDLIC})
        if (!permit->IsNull())
            permit->setAsString(NormalisedPermitNumber(permit->AsString()));
    cam->Post();
    return cam->ApplyUpdates(0);
}

// Builds the whole copy in memory, the case row first and then its three detail sets, and sends it
// with one apply at the end. An exception before that point leaves the server unchanged.
QString CopyCaseToNew(TCAMRMDataSnapConnection* con, const QString& camId, const TKaUserInfo& user,
                      const QDate& today)
{
    const QString newId = NewGuidString();
    auto source = NewStepDataSet<TCAMCDS>(con);
    auto target = NewStepDataSet<TCAMCDS>(con);
    struct Details {
        TCAMPageCDS* pages;
        TCAMManCDS* parties;
        TCAMFloorCDS* floors;
    };
    // Binds the same three detail sets to either case, so the source and the target are walked in
    // parallel below.
    const auto details = [](TCAMCDS* cam) {
        return Details{TBaseGenCDS::CreateByDataSetField<TCAMPageCDS>(cam, cam->qCAMPage),
                       TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cam, cam->qCAMMan),
                       TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam, cam->qCAMFloor)};
    };
    const Details from = details(source.get());
    const Details to = details(target.get());
    source->ParamCAMID->setAsString(camId);
    source->Open();
    if (source->IsEmpty())
        throw CaseListError(QStringLiteral("案件不存在"));
    // No case has the fresh key yet, so this opens an empty dataset whose fields are ready for the
    // Append.
    target->ParamCAMID->setAsString(newId);
    target->Open();

    target->Append();
    target->CAMID->setAsString(newId);
    target->ADATE->setAsDateTime(QDateTime(today, QTime(0, 0)));
    target->STATUS->setAsString(StatusText(CaseStatus::Unregistered));
    // The new case belongs to the user who copies it, not to the owner of the source. One of the
    // three owner fields is set according to the user's kind, and any other kind sets none of
    // them.
    switch (user.UserKind()) {
        case TKaUserKind_KaUSER:
            target->KaUSERID->setAsString(user.UserID());
            break;
        case TKaUserKind_KaSUBUSER:
            target->KaSUBUSERID->setAsString(user.UserID());
            break;
        case TKaUserKind_KaCOMPANY:
            target->KaCOMPID->setAsString(user.CompID());
            break;
    }
    // A field missing from this list is not carried over, so a new column that describes the
    // building has to be added here by hand.
    CopyValues({{target->KIND, source->KIND},
                {target->CAMNAME, source->CAMNAME},
                {target->ADDR, source->ADDR},
                {target->BUILDDATE, source->BUILDDATE},
                {target->BUILDLIC, source->BUILDLIC},
                {target->USETYPE, source->USETYPE},
                {target->USELIC, source->USELIC},
                {target->BHEIGHT, source->BHEIGHT},
                {target->UFLOOR, source->UFLOOR},
                {target->DFLOOR, source->DFLOOR},
                {target->ALLAREA, source->ALLAREA},
                {target->S204, source->S204}});
    // The case row is posted before the loops append detail rows that belong to it.
    target->Post();

    // Each page gets its own new key along with the new case key, because the source's CAMPAGEGUID
    // already identifies the original page.
    for (from.pages->First(); !from.pages->Eof(); from.pages->Next()) {
        to.pages->Append();
        to.pages->CAMPAGEGUID->setAsString(NewGuidString());
        to.pages->CAMID->setAsString(newId);
        CopyValues({{to.pages->CAMCODEID, from.pages->CAMCODEID},
                    {to.pages->CAMPAGENOTE, from.pages->CAMPAGENOTE},
                    {to.pages->CAMDATA, from.pages->CAMDATA}});
        to.pages->Post();
    }
    for (from.parties->First(); !from.parties->Eof(); from.parties->Next()) {
        to.parties->Append();
        to.parties->CAMID->setAsString(newId);
        CopyValues({{to.parties->KIND, from.parties->KIND},
                    {to.parties->CNAME, from.parties->CNAME},
                    {to.parties->TEL, from.parties->TEL},
                    {to.parties->EMAIL, from.parties->EMAIL},
                    {to.parties->DIPLOMA, from.parties->DIPLOMA},
                    {to.parties->INVOICE_NO, from.parties->INVOICE_NO},
                    {to.parties->ADDR, from.parties->ADDR}});
        to.parties->Post();
    }
    for (from.floors->First(); !from.floors->Eof(); from.floors->Next()) {
        to.floors->Append();
        to.floors->CAMID->setAsString(newId);
        CopyValues({{to.floors->BLEVEL, from.floors->BLEVEL},
                    {to.floors->AREA_ORIGINAL, from.floors->AREA_ORIGINAL},
                    {to.floors->AREA_APPLY, from.floors->AREA_APPLY},
                    {to.floors->HEIGHT, from.floors->HEIGHT},
                    {to.floors->PURPOSE, from.floors->PURPOSE},
                    {to.floors->PURPOSE_CHANGE, from.floors->PURPOSE_CHANGE},
                    {to.floors->_PROPERTY, from.floors->_PROPERTY},
                    {to.floors->S204, from.floors->S204}});
        to.floors->Post();
    }
    // The detail sets are bound to the target, so they are not applied separately. A maximum of 0
    // errors means that one refused row already makes the copy fail.
    if (target->ApplyUpdates(0) != 0)
        throw CaseListError(QStringLiteral("另存新案件未完成:") + target->LastReconcileMessage());
    return newId;
}

// Reads the case and its history again, since the list row that enabled the action may have become
// outdated in the meantime.
void WithdrawRegistration(TCAMRMDataSnapConnection* con, const QString& camId, const QString& userName)
{
    // Prepared once because both checks below refuse with the same words.
    const CaseListError changed(QStringLiteral("單況已改變,無法取消掛件"));
    auto cam = NewStepDataSet<TCAMCDS>(con);
    cam->ParamCAMID->setAsString(camId);
    cam->Open();
    if (cam->IsEmpty() || cam->STATUS->AsString() != StatusText(CaseStatus::Registered))
        throw changed;
    auto history = NewStepDataSet<TCAMHistoryCDS>(con);
    history->ParamCAMID->setAsString(camId);
    history->Open();
    QStringList kinds;
    for (history->First(); !history->Eof(); history->Next())
        kinds << history->HKIND->AsString();
    // Treating the first row as the latest relies on the history dataset delivering its newest row
    // first. A case with no history is refused too.
    if (kinds.isEmpty() || kinds.first() != cases::history::Registration())
        throw changed;

    cam->Edit();
    // The status comes from the kinds read above, before the withdrawal row is appended, so that
    // row has no part in the choice.
    cam->STATUS->setAsString(cases::StatusBeforeRegistration(kinds));
    cam->Post();
    history->Append();
    history->CAMID->setAsString(camId);
    history->HDATE->setAsDateTime(LocalNow());
    history->HKIND->setAsString(cases::history::Withdrawal());
    history->USERNAME->setAsString(userName);
    history->Post();
    // In this order, a refused status change leaves no withdrawal row in the stored history.
    if (cam->ApplyUpdates(0) == 0)
        history->ApplyUpdates(0);
}

QString TestMarkerPath()
{
    return SettingText(QStringLiteral("Cases/TestMarkerFile"), QStringLiteral("/Winter.jpg"));
}

QString CaseBulletinAddress()
{
    // Trimmed so that blanks around a configured value do not become part of the address.
    return SettingText(QStringLiteral("Cases/CAMBulletinUrl"), QStringLiteral("https://www.nfa.gov.tw/"))
        .trimmed();
}

}  // namespace casedesk::camrm
