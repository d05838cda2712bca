/*
 * Checks whether a case may be registered and then writes the registration. The checks work on a
 * plain snapshot of facts and touch no dataset; the template class fills that snapshot from the
 * case, its nested datasets and a few extra queries. Open has to run first, since gathering the
 * facts and storing both work on the rows it loads. Storing edits the datasets in memory, then
 * applies form content, case and history in turn, and stops with an exception at the first
 * refusal.
 */
#include "cases/cam_cbm/caseregistration.h"

#include "card/rocid.h"
#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/cam_cbm/caselist.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"

namespace casedesk::cases {
namespace {

const QString kBuilder = QStringLiteral("起造人");
const QString kSupervisor = QStringLiteral("監造人");
const QString kDesignChange = QStringLiteral("變更設計");
const QString kConstructionPlanKind = QStringLiteral("91");

// Returns the first party of the kind, so when a case lists two supervisors only the first one's
// number counts. The pointer leads into facts.parties and is valid only while that list is
// unchanged.
const TRegistrationFacts::Party* FirstParty(const TRegistrationFacts& facts, const QString& kind)
{
    for (const TRegistrationFacts::Party& p : facts.parties)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

bool HasAttachmentOfKind(const TRegistrationFacts& facts, const QString& kind)
{
    for (const TRegistrationFacts::Attachment& a : facts.attachments)
        if (a.kind == kind)
            return true;
    return false;
}

void AddSelfCheckFailures(const TRegistrationFacts& facts, QStringList& failures)
{
    if (!FirstParty(facts, kSupervisor)) {
        failures << QStringLiteral("未有設定監造人員");
        return;
    }
    // The caller has already made sure of authority 0 and a design change, and a supervisor
    // exists, so a false here can only mean that the supervisor's number is not valid.
    if (!NeedsSelfCheck(facts)) {
        failures << QStringLiteral("監造人，請輸入確確身分證號");
        return;
    }
    const QString report = QStringLiteral("評估消防安全設備變更設計自我檢視報告表");
    // The three tests are independent: Facts leaves both signatures false when no report row
    // exists, so a missing report yields three messages at once.
    if (!facts.selfCheck.present)
        failures << QStringLiteral("未有") + report + QStringLiteral(", 請到人員頁面補輸入");
    if (!facts.selfCheck.designerSigned)
        failures << report + QStringLiteral(":設計人未簽章");
    if (!facts.selfCheck.supervisorSigned)
        failures << report + QStringLiteral(
                                 ":監造人未簽章。\n"
                                 "請本案監造人使用自然人憑證登入本系統，至選單\n"
                                 "（建檔=>監造人待簽清冊）查詢本案起造人資料，並查看\n"
                                 "（自我檢視報告表）後，執行電子簽章");
}

}  // namespace

// Facts calls this before it reads the report and AddSelfCheckFailures calls it again, so both
// agree on when the report matters. Authority, case kind and parties must be filled in beforehand.
bool NeedsSelfCheck(const TRegistrationFacts& facts)
{
    if (facts.authorityIndex != 0 || facts.caseKind != kDesignChange)
        return false;
    const TRegistrationFacts::Party* supervisor = FirstParty(facts, kSupervisor);
    return supervisor && card::IsValidRocID(supervisor->invoiceNo);
}

// Runs through the checks without stopping at a failure; an empty list means none failed. Where a
// condition names both a module switch and an authority, both must hold for the check to run.
QStringList RegistrationFailures(const TRegistrationFacts& facts, const RegistrationChecks& checks)
{
    const int authority = facts.authorityIndex;
    QStringList failures;
    if (checks.returnedDocuments && authority == 0 && facts.returnedDocumentsPending)
        failures << QStringLiteral("已退件案件未完成領件流程,無法掛件,請到消防局領取退件之文件");
    if (facts.userKind != TKaUserKind_KaUSER)
        failures << QStringLiteral("專技人員身份才能掛號");
    if (facts.buildLic.trimmed().isEmpty())
        failures << QStringLiteral("未輸入建照號碼(無資料請輸入「無」)");
    if (facts.useLic.trimmed().isEmpty())
        failures << QStringLiteral("未輸入使照號碼(無資料請輸入「無」)");
    // The negated comparison also rejects NaN, which a plain caseArea <= 0 would let through.
    if (!(facts.caseArea > 0))
        failures << QStringLiteral("未輸入申請面積");
    if (checks.contactPerson && authority == 2 && facts.contact.trimmed().isEmpty())
        failures << QStringLiteral("未輸入聯絡人");
    if (!FirstParty(facts, kBuilder))
        failures << QStringLiteral("未輸入起造人，請到人員頁面補輸入");
    if (checks.designChangeSelfCheck && authority == 0 && facts.caseKind == kDesignChange)
        AddSelfCheckFailures(facts, failures);
    if (checks.approvalDocument && authority == 2 && !HasAttachmentOfKind(facts, ApprovalDocumentKind().Kind))
        failures << QStringLiteral("未有") + ApprovalDocumentKind().Name;
    if (authority == 1 && !facts.hasFirePlan)
        failures << QStringLiteral(
            "施工中防護計畫查核表未填寫，請在案件右方申請類別下的【施工中防護計畫】按鈕填寫");

    // Works on a copy, so the full list in facts stays intact for the receipt check below.
    // Sequence 0 is the application form that Store writes itself, so it does not count as an
    // upload: sequences 0, 1, 2 leave two to check, and a lone 0 gives the no-attachment message.
    // Only the first element is examined, so this relies on the dataset listing sequence 0 first.
    QList<TRegistrationFacts::Attachment> attachments = facts.attachments;
    if (!attachments.isEmpty() && attachments.first().sequence == 0)
        attachments.removeFirst();
    if (attachments.isEmpty())
        failures << QStringLiteral("未有任何附件上傳");
    for (const TRegistrationFacts::Attachment& a : attachments) {
        const QString named = QStringLiteral("附件") + a.name;
        if (a.kind.isEmpty())
            failures << named + QStringLiteral("未設定附件類別，請補輸入");
        // WholeNumber turns an empty size field into 0, so an attachment without a recorded size
        // fails here too.
        if (a.size == 0)
            failures << (checks.zeroSizeNamesFile ? named : QStringLiteral("附件")) +
                            QStringLiteral("檔案大小為零請刪除附件重新上傳");
        if (checks.defectiveAttachments && a.review == QStringLiteral("有缺失"))
            failures << named + QStringLiteral("為有缺失附件,請更新後再掛件");
    }
    if (checks.constructionPlanReceipt && authority == 1 &&
        facts.applicationKindIds.contains(kConstructionPlanKind) &&
        !HasAttachmentOfKind(facts, ConstructionPlanReceiptKind().Kind))
        failures << QStringLiteral("附件未有") + ConstructionPlanReceiptKind().Name;
    return failures;
}

// The last valid day itself still passes and refusal begins the day after. A value that cannot be
// read as a date gives no refusal.
std::optional<QString> CompanyPermitRefusal(const QVariant& validUntil, const QDate& today)
{
    if (validUntil.isNull() || !validUntil.isValid())
        return std::nullopt;
    const QDate until = validUntil.toDateTime().date();
    if (!until.isValid() || today <= until)
        return std::nullopt;
    return QStringLiteral("機構證照資料已過期(") + DateText(until) + QStringLiteral("),無法申報案件");
}

template <class T>
TTwinRegistration<T>::TTwinRegistration(typename T::Connection* con, const QString& caseId)
    : m_con(con), m_caseId(caseId)
{
    const TwinCase& m = T::Module();
    m_case = NewTwinDataSet<typename T::CaseEx>(con);
    cdCase = m_case.get();
    cdAtts = NestedTwinDataSet<typename T::AttsEx>(cdCase, m, u"q@Atts");
    cdParties = NestedTwinDataSet<typename T::Parties>(cdCase, m, u"q@Man");
    cdFloors = NestedTwinDataSet<typename T::FloorsEx>(cdCase, m, u"q@Floor");
    cdKinds = NestedTwinDataSet<typename T::Kinds>(cdCase, m, u"q@KS");
    m_history = NewTwinDataSet<typename T::History>(con);
    cdHistory = m_history.get();
    m_files = NewTwinDataSet<typename T::Files>(con);
    cdFiles = m_files.get();
}

template <class T>
TTwinRegistration<T>::~TTwinRegistration() = default;

template <class T>
void TTwinRegistration<T>::Open()
{
    const TwinCase& m = T::Module();
    TwinParam(*cdCase, m, u"@ID").setAsString(m_caseId);
    cdCase->Open();
    if (cdCase->IsEmpty())
        throw RegistrationError(QStringLiteral("案件不存在"));
    TwinParam(*cdHistory, m, u"@ID").setAsString(m_caseId);
    cdHistory->Open();
}

template <class T>
TRegistrationFacts TTwinRegistration<T>::Facts(const CaseSession& session)
{
    const TwinCase& m = T::Module();
    TRegistrationFacts f;
    f.userKind = session.user.UserKind();
    f.authorityIndex = session.authorityIndex;
    f.buildLic = cdCase->BUILDLIC->AsString();
    f.useLic = cdCase->USELIC->AsString();
    f.caseArea = cdCase->CASEAREA->AsFloat();
    f.contact = cdCase->USERMAN->AsString();
    f.caseKind = cdCase->KIND->AsString();
    for (cdParties->First(); !cdParties->Eof(); cdParties->Next())
        f.parties.append({cdParties->KIND->AsString(), cdParties->INVOICE_NO->AsString()});
    data::Field* sequence = TwinField(*cdAtts, m, u"@SEQ");
    data::Field* kind = TwinField(*cdAtts, m, u"@ATTSKIND");
    data::Field* name = TwinField(*cdAtts, m, u"@ATTSNAME");
    data::Field* review = TwinField(*cdAtts, m, u"@CHK");
    for (cdAtts->First(); !cdAtts->Eof(); cdAtts->Next())
        f.attachments.append({sequence->AsInteger(), kind->AsString(), name->AsString(),
                              WholeNumber(cdAtts->DSize->Value()), review->AsString()});
    cdAtts->First();
    for (cdKinds->First(); !cdKinds->Eof(); cdKinds->Next())
        f.applicationKindIds << TwinField(*cdKinds, m, u"@KDID")->AsString();
    cdKinds->First();
    // Decided at compile time: a module whose types declare no SelfCheckReport compiles without
    // this query and keeps the three flags false.
    if constexpr (requires { typename T::SelfCheckReport; }) {
        if (NeedsSelfCheck(f)) {
            auto report = NewTwinDataSet<typename T::SelfCheckReport>(m_con);
            TwinParam(*report, m, u"@ID").setAsString(m_caseId);
            report->Open();
            f.selfCheck = {!report->IsEmpty(), !report->IsEmpty() && !report->S1->IsNull(),
                           !report->IsEmpty() && !report->S2->IsNull()};
        }
    }
    if constexpr (requires { typename T::ReturnLimit; }) {
        if (Checks().returnedDocuments && f.authorityIndex == 0) {
            auto limit = NewTwinDataSet<typename T::ReturnLimit>(m_con);
            TwinParam(*limit, m, u"@ID").setAsString(m_caseId);
            limit->Open();
            f.returnedDocumentsPending = !limit->IsEmpty();
        }
    }
    if (f.authorityIndex == 1) {
        auto plan = NewTwinDataSet<typename T::FirePlan>(m_con);
        TwinParam(*plan, m, u"@ID").setAsString(m_caseId);
        plan->Open();
        f.hasFirePlan = !plan->IsEmpty();
    }
    return f;
}

template <class T>
QString TTwinRegistration<T>::FirstApplicationKindName()
{
    cdKinds->First();
    return cdKinds->IsEmpty() ? QString() : TwinField(*cdKinds, T::Module(), u"@KDNAME")->AsString();
}

template <class T>
void TTwinRegistration<T>::Store(const QByteArray& applicationForm, const QString& userName,
                                 const QDateTime& now, int authorityIndex)
{
    const TwinCase& m = T::Module();
    // Locate puts the cursor on the existing form, and Append with Post leaves it on the new one,
    // so the key read below belongs to the form either way.
    const bool found = cdAtts->Locate(m.Name(u"@SEQ"), 0);
    if (!found) {
        cdAtts->Append();
        TwinField(*cdAtts, m, u"@ATTSGUID")->setAsString(NewGuidString());
        TwinField(*cdAtts, m, u"@ATTSKIND")->setAsString(ApplicationFormKind(m).Kind);
        TwinField(*cdAtts, m, u"@SEQ")->setAsInteger(0);
        TwinField(*cdAtts, m, u"@ATTSNAME")->setAsString(m.texts.applicationFormName);
        cdAtts->Post();
    }
    const QString formKey = TwinField(*cdAtts, m, u"@ATTSGUID")->AsString();

    cdFiles->Params().ParamByName(m.filesKey).setAsString(formKey);
    cdFiles->Open();
    // An existing form keeps its key and has its content replaced; a key without a stored file
    // gets a new row.
    if (cdFiles->IsEmpty())
        cdFiles->Append();
    else
        cdFiles->Edit();
    TwinField(*cdFiles, m, m.filesKey)->setAsString(formKey);
    TwinField(*cdFiles, m, u"@FILE")->setValue(applicationForm);
    cdFiles->Post();

    cdCase->Edit();
    cdCase->ADATE->setAsDateTime(now);
    cdCase->STATUS->setAsString(StatusText(CaseStatus::Registered));
    TwinField(*cdCase, m, u"@DEPNUM")->Clear();
    cdCase->Post();

    cdHistory->Append();
    TwinField(*cdHistory, m, u"@ID")->setAsString(m_caseId);
    cdHistory->HDATE->setAsDateTime(now);
    cdHistory->HKIND->setAsString(history::Registration());
    if (Checks().historyNamesUser)
        cdHistory->USERNAME->setAsString(userName);
    cdHistory->Post();

    // ApplyUpdates(0) tolerates no error, and a nonzero result throws, which ends Store and skips
    // the later steps: if the case is refused, the form's content is already stored but the
    // history is not sent.
    const auto apply = [](TBaseGenCDS& dataSet, const QString& step) {
        if (dataSet.ApplyUpdates(0) != 0)
            throw RegistrationError(QStringLiteral("掛號未完成:") + step + QStringLiteral("未能存入") +
                                    (dataSet.LastReconcileMessage().isEmpty()
                                         ? QString()
                                         : QStringLiteral("(") + dataSet.LastReconcileMessage() + u')'));
    };
    apply(*cdFiles, QStringLiteral("申請書檔案"));
    apply(*cdCase, QStringLiteral("案件"));
    apply(*cdHistory, QStringLiteral("處理歷程"));

    // Reached only after the three applies above succeeded. A plan whose @FI holds a value is
    // kept.
    if (authorityIndex == 1) {
        auto plan = NewTwinDataSet<typename T::FirePlan>(m_con);
        TwinParam(*plan, m, u"@ID").setAsString(m_caseId);
        plan->Open();
        if (!plan->IsEmpty() && TwinField(*plan, m, u"@FI")->IsNull()) {
            plan->Delete();
            plan->ApplyUpdates(0);
        }
    }
}

// The member definitions live in this source file and the header declares these instantiations
// extern, so another set of types needs its own line here.
template class TTwinRegistration<PlanReviewTypes>;
template class TTwinRegistration<SiteInspectionTypes>;

}  // namespace casedesk::cases
