/*
 * Builds the list's condition, decides from a row which actions are enabled, and carries out the
 * steps that change cases: normalising, copying and withdrawing a registration. Each of these
 * steps opens fresh datasets for a case key, edits the rows held by the client and sends them with
 * ApplyUpdates, so an exception thrown before that call leaves the server's data as it was. A
 * Types parameter and the TwinCase descriptor carry the differences between the two modules.
 * TwinListSteps puts the templates behind virtual functions for the list windows, and the camrm
 * functions at the end forward to the plan-review instances.
 */
#include "cases/cam_cbm/caselist.h"

#include "cases/cam_cbm/caseregistration.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/core/settings.h"
#include "framework/data/sqlgen.h"

#include <algorithm>

namespace casedesk::cases {

namespace {

// Limit for an address whose first character was replaced, counted as QString counts, in UTF-16
// units.
constexpr int kAddressSize = 255;

// Copies the named fields of the current rows (names with "@" for the module code).
void CopyValues(TServerGenCDS& target, const TServerGenCDS& source, const TwinCase& module,
                std::initializer_list<const char16_t*> names)
{
    // Works on the current row of both datasets. The caller must have put the target into append
    // or edit beforehand, and posts it afterwards.
    for (const char16_t* name : names)
        TwinField(target, module, name)->setValue(TwinField(source, module, name)->Value());
}

// The case with the details a copy reads or writes.
template <class T>
struct CopiedCase {
    explicit CopiedCase(typename T::Connection* con) : cas(NewTwinDataSet<typename T::Case>(con))
    {
        const TwinCase& m = T::Module();
        pages = NestedTwinDataSet<typename T::Pages>(cas.get(), m, u"q@Page");
        parties = NestedTwinDataSet<typename T::Parties>(cas.get(), m, u"q@Man");
        floors = NestedTwinDataSet<typename T::Floors>(cas.get(), m, u"q@Floor");
    }
    void open(const QString& key)
    {
        TwinParam(*cas, T::Module(), u"@ID").setAsString(key);
        cas->Open();
    }
    std::unique_ptr<typename T::Case> cas;
    // Obtained from cas and not deleted by this struct, so they must not be used once the
    // CopiedCase is gone.
    TBaseGenCDS* pages = nullptr;
    TBaseGenCDS* parties = nullptr;
    TBaseGenCDS* floors = nullptr;
};

}  // namespace

QString CaseListCondition(const CaseListQuery& query, const QDate& today, const TwinCase& module)
{
    TBaseSQLGen sql;
    if (query.caseNumber > 0) {
        sql.Where(module.Name(u"M.@NUM = ") + QString::number(query.caseNumber));
        return sql.GenWhere();
    }
    // A case without CDATE is not closed yet. It needs its own test, since comparing NULL with a
    // date is never true in SQL, and the parentheses hold the OR together beside the name and
    // address conditions.
    if (!query.allCases)
        sql.Where(
            QStringLiteral("(M.CDATE IS NULL OR M.CDATE >= %1)").arg(QuotedDateText(today.addMonths(-12))));
    if (!query.name.isEmpty())
        sql.WhereLike(module.Name(u"M.@NAME"), u'%' + query.name + u'%');
    if (!query.address.isEmpty())
        sql.WhereLike(QStringLiteral("M.ADDR"), u'%' + query.address + u'%');
    return sql.GenWhere();
}

// The keys and the number stay QVariants because the rules below ask isValid, a distinction that
// plain text or a number would lose.
CaseListRow RowOf(const TServerGenCDS& list, const TwinCase& module)
{
    return {TwinField(list, module, u"STATUS")->AsString(), TwinField(list, module, u"KaUSERID")->Value(),
            TwinField(list, module, u"USERID")->Value(), TwinField(list, module, u"@NUM")->Value()};
}

bool CanRegister(const CaseListRow& row)
{
    return !row.professionalId.isNull() && row.professionalId.isValid() && IsUnregistered(row.status);
}

bool CanPreviewApplication(const CaseListRow& row)
{
    return IsUnregistered(row.status);
}

bool CanSignClosure(const CaseListRow& row)
{
    return row.status == StatusText(CaseStatus::AwaitingSignature);
}

bool CanWithdraw(const CaseListRow& row, const TKaUserInfo& user)
{
    // Without the isValid test, a case with no professional would read as an empty string and
    // match a user whose UserID is empty.
    return row.status == StatusText(CaseStatus::Registered) && row.professionalId.isValid() &&
           row.professionalId.toString() == user.UserID();
}

bool CanDeleteCase(const CaseListRow& row, int authorityIndex)
{
    if (row.officer.isValid() || row.status == StatusText(CaseStatus::Registered))
        return false;
    // With no officer and an unregistered status, a case numbered 57 can be deleted under
    // authority 0 but not under authority 2. A refused case without a number is the reverse: kept
    // under authority 0, deletable under 2.
    if (authorityIndex == 0)
        return row.status != StatusText(CaseStatus::Refused);
    return !row.caseNumber.isValid();
}

QString NormalisedAddress(const QString& address)
{
    // Looks at the first character only, so "台A台" becomes "臺A台". An address that starts otherwise
    // comes back unchanged and is not cut to the limit either.
    if (!address.startsWith(u'台'))
        return address;
    return (u'臺' + address.mid(1)).left(kAddressSize);
}

QString NormalisedPermitNumber(const QString& number)
{
    // One zero goes per call: "0012" gives "012", and "0" gives an empty string.
    return number.startsWith(u'0') ? number.mid(1) : number;
}

template <class T>
int NormaliseCaseData(typename T::Connection* con, const QString& caseId, int authorityIndex)
{
    // The result 0 also stands for another authority or a case that was not found, so it tells the
    // caller that no row was refused, not that something was written.
    if (authorityIndex != 0)
        return 0;
    const TwinCase& m = T::Module();
    auto cas = NewTwinDataSet<typename T::CaseEx>(con);
    auto* floors = NestedTwinDataSet<typename T::FloorsEx>(cas.get(), m, u"q@Floor");
    TwinParam(*cas, m, u"@ID").setAsString(caseId);
    cas->Open();
    if (cas->IsEmpty())
        return 0;
    // Floors of 120.5 and 80 give 200.5. A case without floors gives 0, which then replaces
    // whatever CASEAREA held.
    const double area = FloorsCaseArea(*floors);
    cas->Edit();
    cas->CASEAREA->setAsFloat(area);
    cas->ADDR->setAsString(NormalisedAddress(cas->ADDR->AsString()));
    // The null test keeps an absent permit number null instead of turning it into an empty string.
    for (data::Field* permit : {cas->USELIC, cas->BUILDLIC})
        if (!permit->IsNull())
            permit->setAsString(NormalisedPermitNumber(permit->AsString()));
    cas->Post();
    return cas->ApplyUpdates(0);
}

template <class T>
QString CopyCaseToNew(typename T::Connection* con, const QString& caseId, const TKaUserInfo& user,
                      const QDate& today)
{
    const TwinCase& m = T::Module();
    const QString newId = NewGuidString();
    CopiedCase<T> from(con);
    CopiedCase<T> to(con);
    from.open(caseId);
    if (from.cas->IsEmpty())
        throw CaseListError(QStringLiteral("案件不存在"));
    // No case has this fresh key yet, so opening it yields an empty dataset whose details are
    // ready for appending.
    to.open(newId);

    typename T::Case& target = *to.cas;
    target.Append();
    TwinField(target, m, u"@ID")->setAsString(newId);
    target.ADATE->setAsDateTime(QDateTime(today, QTime(0, 0)));
    target.STATUS->setAsString(StatusText(CaseStatus::Unregistered));
    // The copy belongs to whoever makes it, through one of three fields. Since CanRegister asks
    // for KaUSERID, a professional's copy can be registered as it is, while one made by a sub-user
    // or a company needs a professional chosen first.
    switch (user.UserKind()) {
        case TKaUserKind_KaUSER:
            target.KaUSERID->setAsString(user.UserID());
            break;
        case TKaUserKind_KaSUBUSER:
            target.KaSUBUSERID->setAsString(user.UserID());
            break;
        case TKaUserKind_KaCOMPANY:
            target.KaCOMPID->setAsString(user.CompID());
            break;
    }
    // Fields not named here are not carried over, CASEAREA among them; for the first authority
    // NormaliseCaseData later computes it from the copied floors.
    CopyValues(target, *from.cas, m,
               {u"KIND", u"@NAME", u"ADDR", u"BUILDDATE", u"BUILDLIC", u"USETYPE", u"USELIC", u"BHEIGHT",
                u"UFLOOR", u"DFLOOR", u"ALLAREA", u"S204"});
    // Posted before the loops below because the pages, parties and floors nest under this row.
    target.Post();

    for (from.pages->First(); !from.pages->Eof(); from.pages->Next()) {
        to.pages->Append();
        // The source page keeps its GUID, so the copy needs one of its own. Parties and floors
        // take just the new case key.
        TwinField(*to.pages, m, u"@PAGEGUID")->setAsString(NewGuidString());
        TwinField(*to.pages, m, u"@ID")->setAsString(newId);
        CopyValues(*to.pages, *from.pages, m, {u"@CODEID", u"@PAGENOTE", u"@DATA"});
        to.pages->Post();
    }
    for (from.parties->First(); !from.parties->Eof(); from.parties->Next()) {
        to.parties->Append();
        TwinField(*to.parties, m, u"@ID")->setAsString(newId);
        CopyValues(*to.parties, *from.parties, m,
                   {u"KIND", u"CNAME", u"TEL", u"EMAIL", u"DIPLOMA", u"INVOICE_NO", u"ADDR"});
        to.parties->Post();
    }
    for (from.floors->First(); !from.floors->Eof(); from.floors->Next()) {
        to.floors->Append();
        TwinField(*to.floors, m, u"@ID")->setAsString(newId);
        CopyValues(*to.floors, *from.floors, m,
                   {u"BLEVEL", u"AREA_ORIGINAL", u"AREA_APPLY", u"HEIGHT", u"PURPOSE", u"PURPOSE_CHANGE",
                    u"PROPERTY", u"S204"});
        if (m.copiesChangedAreas)
            CopyValues(*to.floors, *from.floors, m, {u"AREA_CHANGE", u"AREA_TOTAL"});
        to.floors->Post();
    }
    // This one call on the case also sends the nested pages, parties and floors, which is why they
    // have no ApplyUpdates of their own.
    if (target.ApplyUpdates(0) != 0)
        throw CaseListError(QStringLiteral("另存新案件未完成:") + target.LastReconcileMessage());
    return newId;
}

template <class T>
void WithdrawRegistration(typename T::Connection* con, const QString& caseId, const QString& userName)
{
    const TwinCase& m = T::Module();
    // Shared by both checks below, so a changed status and a changed history give the user the
    // same message.
    const CaseListError changed(QStringLiteral("單況已改變,無法取消掛件"));
    auto cas = NewTwinDataSet<typename T::Case>(con);
    TwinParam(*cas, m, u"@ID").setAsString(caseId);
    cas->Open();
    // CanWithdraw judged a list row that may be outdated; the status is read again here before
    // anything is edited.
    if (cas->IsEmpty() || cas->STATUS->AsString() != StatusText(CaseStatus::Registered))
        throw changed;
    auto rows = NewTwinDataSet<typename T::History>(con);
    TwinParam(*rows, m, u"@ID").setAsString(caseId);
    rows->Open();
    // Kept in the order the dataset delivers. The check on kinds.first() relies on the newest row
    // coming first, so a different sort order in the history query would break it.
    QStringList kinds;
    // The server dates the row itself; here it needs a time of its own among the rows held
    // (the registration's, dated by the server, may be this very second).
    QDateTime at = LocalNow();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        kinds << rows->HKIND->AsString();
        // Ends one second after the newest row if the local clock is not already past that: at
        // 10:00:00 local time with a row dated 10:00:05, the new row gets 10:00:06.
        at = std::max(at, rows->HDATE->AsDateTime().addSecs(1));
    }
    if (kinds.isEmpty() || kinds.first() != history::Registration())
        throw changed;

    cas->Edit();
    // kinds holds the rows as they were read, without the withdrawal appended below, so the
    // earlier status is worked out from the history up to the registration.
    cas->STATUS->setAsString(StatusBeforeRegistration(kinds));
    cas->Post();
    rows->Append();
    TwinField(*rows, m, u"@ID")->setAsString(caseId);
    rows->HDATE->setAsDateTime(at);
    rows->HKIND->setAsString(history::Withdrawal());
    rows->USERNAME->setAsString(userName);
    rows->Post();
    // Sent in this order, a refused case does not get a withdrawal row while it is still
    // registered.
    if (cas->ApplyUpdates(0) == 0)
        rows->ApplyUpdates(0);
}

// The templates are declared in the header but defined here, so other source files can link only
// to the instances made by this macro. A further Types class needs its own line below.
#define CASEDESK_TWIN_LIST_STEPS(Types)                                                           \
    template int NormaliseCaseData<Types>(Types::Connection*, const QString&, int);               \
    template QString CopyCaseToNew<Types>(Types::Connection*, const QString&, const TKaUserInfo&, \
                                          const QDate&);                                          \
    template void WithdrawRegistration<Types>(Types::Connection*, const QString&, const QString&);
CASEDESK_TWIN_LIST_STEPS(PlanReviewTypes)
CASEDESK_TWIN_LIST_STEPS(SiteInspectionTypes)
#undef CASEDESK_TWIN_LIST_STEPS

namespace {

template <class T>
class TwinListSteps final : public CaseListSteps {
    using Connection = typename T::Connection;
    // The cast is unchecked: con must be a connection of this module, such as NewConnection
    // returns. Passing the other twin's connection would be undefined behaviour.
    static Connection* Typed(TBaseGenRODataSnapConnection* con) { return static_cast<Connection*>(con); }

public:
    TBaseGenRODataSnapConnection* NewConnection(QObject* owner, rpc::BinMessage& message,
                                                rpc::HttpChannel& channel) const override
    {
        return TBaseGenRODataSnapConnection::CreateByChannel<Connection>(owner, message, channel);
    }
    TBaseGenCDS* NewList(TBaseGenRODataSnapConnection* con) const override
    {
        return data::NewDataSet<typename T::List>(con);
    }
    std::unique_ptr<TBaseGenCDS> OpenHistory(TBaseGenRODataSnapConnection* con,
                                             const QString& caseId) const override
    {
        auto history = NewTwinDataSet<typename T::History>(Typed(con));
        TwinParam(*history, T::Module(), u"@ID").setAsString(caseId);
        history->Open();
        return history;
    }
    int NormaliseCaseData(TBaseGenRODataSnapConnection* con, const QString& caseId,
                          int authorityIndex) const override
    {
        // The namespace and <T> are both needed, as the plain name would find this member
        // function, which hides the template.
        return cases::NormaliseCaseData<T>(Typed(con), caseId, authorityIndex);
    }
    QString CopyCaseToNew(TBaseGenRODataSnapConnection* con, const QString& caseId, const TKaUserInfo& user,
                          const QDate& today) const override
    {
        return cases::CopyCaseToNew<T>(Typed(con), caseId, user, today);
    }
    void WithdrawRegistration(TBaseGenRODataSnapConnection* con, const QString& caseId,
                              const QString& userName) const override
    {
        cases::WithdrawRegistration<T>(Typed(con), caseId, userName);
    }
    // The header only forward declares TCaseRegistration, so code that destroys the result must
    // include caseregistration.h.
    std::unique_ptr<TCaseRegistration> NewRegistration(TBaseGenRODataSnapConnection* con,
                                                       const QString& caseId) const override
    {
        return std::make_unique<TTwinRegistration<T>>(Typed(con), caseId);
    }
    QByteArray ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                               const QString& caseId) const override
    {
        return T::ApplicationForm(message, channel, caseId);
    }
};

}  // namespace

const CaseListSteps& PlanReviewListSteps()
{
    // Built on the first call and kept until the program ends. It holds no data, so one instance
    // serves all callers and the reference stays valid.
    static const TwinListSteps<PlanReviewTypes> steps;
    return steps;
}

const CaseListSteps& SiteInspectionListSteps()
{
    static const TwinListSteps<SiteInspectionTypes> steps;
    return steps;
}

QString TestMarkerPath()
{
    return SettingText(QStringLiteral("Cases/TestMarkerFile"), QStringLiteral("/Winter.jpg"));
}

QString CaseBulletinAddress(const TwinCase& module)
{
    return SettingText(module.bulletinSetting, QStringLiteral("https://www.nfa.gov.tw/")).trimmed();
}

}  // namespace casedesk::cases

namespace casedesk::camrm {

TCAMListRow RowOf(const TCAMListCDS& list)
{
    return cases::RowOf(list, cases::PlanReview());
}

// Takes the typed connection and so calls the template directly, without the cast that
// TwinListSteps needs.
int NormaliseCaseData(TCAMRMDataSnapConnection* con, const QString& camId, int authorityIndex)
{
    return cases::NormaliseCaseData<cases::PlanReviewTypes>(con, camId, authorityIndex);
}

QString CopyCaseToNew(TCAMRMDataSnapConnection* con, const QString& camId, const TKaUserInfo& user,
                      const QDate& today)
{
    return cases::CopyCaseToNew<cases::PlanReviewTypes>(con, camId, user, today);
}

void WithdrawRegistration(TCAMRMDataSnapConnection* con, const QString& camId, const QString& userName)
{
    cases::WithdrawRegistration<cases::PlanReviewTypes>(con, camId, userName);
}

}  // namespace casedesk::camrm
