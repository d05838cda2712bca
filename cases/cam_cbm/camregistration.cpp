/*
 * Checks a stored case for registration and writes the registration. Open must come first, because
 * Facts and Store work on the datasets it fills. Facts copies what the checks need into a plain
 * structure, and RegistrationFailures judges that copy without reaching the server, collecting
 * every failure instead of stopping at the first. Store does not run the checks itself, so the
 * caller has to do so beforehand. It prepares all rows in memory and then applies them step by
 * step.
 */
#include "cases/cam_cbm/camregistration.h"

#include "card/rocid.h"
#include "cases/cam_cbm/camlist.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"

namespace casedesk::camrm {
namespace {

const QString kBuilder = QStringLiteral("起造人");
const QString kSupervisor = QStringLiteral("監造人");
const QString kDesignChange = QStringLiteral("變更設計");
const QString kApplicationFormKind = QStringLiteral("00");

// The pointer leads into facts.parties and holds only while that list is unchanged. When several
// parties share a kind, the first one counts.
const TRegistrationFacts::Party* FirstParty(const TRegistrationFacts& facts, const QString& kind)
{
    for (const TRegistrationFacts::Party& p : facts.parties)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

}  // namespace

// Both Facts and RegistrationFailures ask this, so the report is read in exactly the cases where
// its absence is judged.
bool NeedsSelfCheck(const TRegistrationFacts& facts)
{
    if (facts.authorityIndex != 0 || facts.caseKind != kDesignChange)
        return false;
    const TRegistrationFacts::Party* supervisor = FirstParty(facts, kSupervisor);
    // A false result here can mean either no supervisor or an invalid number. RegistrationFailures
    // tells the two apart by looking for the supervisor first.
    return supervisor && card::IsValidRocID(supervisor->invoiceNo);
}

QStringList RegistrationFailures(const TRegistrationFacts& facts)
{
    QStringList failures;
    if (facts.userKind != TKaUserKind_KaUSER)
        failures << QStringLiteral("專技人員身份才能掛號");
    // Blanks alone count as empty, while the word "無" passes as an answer.
    if (facts.buildLic.trimmed().isEmpty())
        failures << QStringLiteral("未輸入建照號碼(無資料請輸入「無」)");
    if (facts.useLic.trimmed().isEmpty())
        failures << QStringLiteral("未輸入使照號碼(無資料請輸入「無」)");
    // Written as a negation so that a value that is not a number fails as well as zero and
    // negative areas.
    if (!(facts.caseArea > 0))
        failures << QStringLiteral("未輸入申請面積");
    if (facts.authorityIndex == 2 && facts.contact.trimmed().isEmpty())
        failures << QStringLiteral("未輸入聯絡人");
    if (!FirstParty(facts, kBuilder))
        failures << QStringLiteral("未輸入起造人，請到人員頁面補輸入");
    // These branches exclude one another: the signatures are judged only once a supervisor with a
    // valid number exists. A missing report then gives three messages, since both signature flags
    // are false without a row.
    if (facts.authorityIndex == 0 && facts.caseKind == kDesignChange) {
        if (!FirstParty(facts, kSupervisor)) {
            failures << QStringLiteral("未有設定監造人員");
        } else if (!NeedsSelfCheck(facts)) {
            failures << QStringLiteral("監造人，請輸入確確身分證號");
        } else {
            const QString report = QStringLiteral("評估消防安全設備變更設計自我檢視報告表");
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
    }
    if (facts.authorityIndex == 1 && !facts.hasFirePlan)
        failures << QStringLiteral(
            "施工中防護計畫查核表未填寫，請在案件右方申請類別下的【施工中防護計畫】按鈕填寫");

    // Sequence 0 is the application form that Store writes, not an upload of the user. It is taken
    // off a local copy, and only when it comes first. Sequences 0, 1, 2 leave two attachments to
    // check; a lone 0 leaves none and is reported as having no attachments.
    QList<TRegistrationFacts::Attachment> attachments = facts.attachments;
    if (!attachments.isEmpty() && attachments.first().sequence == 0)
        attachments.removeFirst();
    if (attachments.isEmpty())
        failures << QStringLiteral("未有任何附件上傳");
    // One attachment can add up to three messages, each carrying its name so that the user can
    // find it.
    for (const TRegistrationFacts::Attachment& a : attachments) {
        const QString named = QStringLiteral("附件") + a.name;
        if (a.kind.isEmpty())
            failures << named + QStringLiteral("未設定附件類別，請補輸入");
        if (a.size == 0)
            failures << named + QStringLiteral("檔案大小為零請刪除附件重新上傳");
        if (a.review == QStringLiteral("有缺失"))
            failures << named + QStringLiteral("為有缺失附件,請更新後再掛件");
    }
    return failures;
}

std::optional<QString> CompanyPermitRefusal(const QVariant& validUntil, const QDate& today)
{
    if (validUntil.isNull() || !validUntil.isValid())
        return std::nullopt;
    const QDate until = validUntil.toDateTime().date();
    // The last day still counts: valid until 31 May passes on 31 May and is refused on 1 June. A
    // value that yields no valid date does not stop the registration.
    if (!until.isValid() || today <= until)
        return std::nullopt;
    return QStringLiteral("機構證照資料已過期(") + DateText(until) + QStringLiteral("),無法申報案件");
}

// The three unique_ptr members own the case, history and file datasets, and the public cd pointers
// only give access to them. The details are bound to cdCAM, so it has to be created before them.
TCAMRegistration::TCAMRegistration(TCAMRMDataSnapConnection* con, const QString& camId)
    : m_con(con), m_camId(camId)
{
    m_cam = NewStepDataSet<TCAMCDSEx>(con);
    cdCAM = m_cam.get();
    cdCAMAtts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(cdCAM, cdCAM->qCAMAtts);
    cdCAMMan = TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cdCAM, cdCAM->qCAMMan);
    cdCAMFloor = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(cdCAM, cdCAM->qCAMFloor);
    cdCAMKS = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cdCAM, cdCAM->qCAMKS);
    m_history = NewStepDataSet<TCAMHistoryCDS>(con);
    cdCAMHistory = m_history.get();
    m_files = NewStepDataSet<TCAMFilesCDS>(con);
    cdCAMFiles = m_files.get();
}

TCAMRegistration::~TCAMRegistration() = default;

// The details come with the case and are not opened here. The file dataset stays closed because
// its key is known only in Store.
void TCAMRegistration::Open()
{
    cdCAM->ParamCAMID->setAsString(m_camId);
    cdCAM->Open();
    if (cdCAM->IsEmpty())
        throw RegistrationError(QStringLiteral("案件不存在"));
    cdCAMHistory->ParamCAMID->setAsString(m_camId);
    cdCAMHistory->Open();
}

// Walks the parties and attachments, so it moves the current row of both public datasets.
TRegistrationFacts TCAMRegistration::Facts(const cases::CaseSession& session)
{
    TRegistrationFacts f;
    f.userKind = session.user.UserKind();
    f.authorityIndex = session.authorityIndex;
    f.buildLic = cdCAM->BUILDLIC->AsString();
    f.useLic = cdCAM->USELIC->AsString();
    f.caseArea = cdCAM->CASEAREA->AsFloat();
    f.contact = cdCAM->USERMAN->AsString();
    f.caseKind = cdCAM->KIND->AsString();
    for (cdCAMMan->First(); !cdCAMMan->Eof(); cdCAMMan->Next())
        f.parties.append({cdCAMMan->KIND->AsString(), cdCAMMan->INVOICE_NO->AsString()});
    for (cdCAMAtts->First(); !cdCAMAtts->Eof(); cdCAMAtts->Next())
        f.attachments.append({cdCAMAtts->CAMSEQ->AsInteger(), cdCAMAtts->CAMATTSKIND->AsString(),
                              cdCAMAtts->CAMATTSNAME->AsString(),
                              cases::WholeNumber(cdCAMAtts->DSize->Value()), cdCAMAtts->CAMCHK->AsString()});
    // Puts the attachments back on their first row after the loop has run to the end.
    cdCAMAtts->First();
    // The question depends on the authority, the kind and the parties, so it can be asked only
    // after those have been filled in above.
    if (NeedsSelfCheck(f)) {
        auto report = NewStepDataSet<TCAMManFilesCDS>(m_con);
        report->ParamCAMID->setAsString(m_camId);
        report->Open();
        // The fields are read only when a row exists. Without one all three flags are false.
        f.selfCheck = {!report->IsEmpty(), !report->IsEmpty() && !report->S1->IsNull(),
                       !report->IsEmpty() && !report->S2->IsNull()};
    }
    // For other authorities the flag stays false without a query, and RegistrationFailures does
    // not look at it for them.
    if (f.authorityIndex == 1) {
        auto plan = NewStepDataSet<TCAMFiCDS>(m_con);
        plan->ParamCAMID->setAsString(m_camId);
        plan->Open();
        f.hasFirePlan = !plan->IsEmpty();
    }
    return f;
}

QString TCAMRegistration::FirstApplicationKindName()
{
    cdCAMKS->First();
    return cdCAMKS->IsEmpty() ? QString() : cdCAMKS->CAMKDNAME->AsString();
}

void TCAMRegistration::Store(const QByteArray& applicationForm, const QString& userName, const QDateTime& now,
                             int authorityIndex)
{
    // Locate moves to the form's row when there is one, and a newly posted row is the current one.
    // Either way the key read below belongs to the form.
    const bool found = cdCAMAtts->Locate(QStringLiteral("CAMSEQ"), 0);
    if (!found) {
        cdCAMAtts->Append();
        cdCAMAtts->CAMATTSGUID->setAsString(NewGuidString());
        cdCAMAtts->CAMATTSKIND->setAsString(kApplicationFormKind);
        cdCAMAtts->CAMSEQ->setAsInteger(0);
        cdCAMAtts->CAMATTSNAME->setAsString(PlanReviewListTexts().applicationFormName);
        cdCAMAtts->Post();
    }
    const QString formKey = cdCAMAtts->CAMATTSGUID->AsString();

    // The content is stored under the attachment's own key. A repeated registration finds that row
    // and overwrites its content, while a new key finds nothing and appends.
    cdCAMFiles->ParamCAMFILESGUID->setAsString(formKey);
    cdCAMFiles->Open();
    if (cdCAMFiles->IsEmpty())
        cdCAMFiles->Append();
    else
        cdCAMFiles->Edit();
    cdCAMFiles->CAMFILESGUID->setAsString(formKey);
    cdCAMFiles->CAMFILE->setValue(applicationForm);
    cdCAMFiles->Post();

    // The attachment row posted above is a detail of this case and goes to the server together
    // with it.
    cdCAM->Edit();
    cdCAM->ADATE->setAsDateTime(now);
    cdCAM->STATUS->setAsString(cases::StatusText(cases::CaseStatus::Registered));
    cdCAM->CAMDEPNUM->Clear();
    cdCAM->Post();

    cdCAMHistory->Append();
    cdCAMHistory->CAMID->setAsString(m_camId);
    cdCAMHistory->HDATE->setAsDateTime(now);
    cdCAMHistory->HKIND->setAsString(cases::history::Registration());
    cdCAMHistory->USERNAME->setAsString(userName);
    cdCAMHistory->Post();

    // Turns a refused row into an exception that names the step, with the server's message in
    // brackets when there is one. Throwing is what keeps the later steps from running.
    const auto apply = [](TBaseGenCDS& dataSet, const QString& step) {
        if (dataSet.ApplyUpdates(0) != 0)
            throw RegistrationError(QStringLiteral("掛號未完成:") + step + QStringLiteral("未能存入") +
                                    (dataSet.LastReconcileMessage().isEmpty()
                                         ? QString()
                                         : QStringLiteral("(") + dataSet.LastReconcileMessage() + u')'));
    };
    apply(*cdCAMFiles, QStringLiteral("申請書檔案"));
    apply(*cdCAM, QStringLiteral("案件"));
    apply(*cdCAMHistory, QStringLiteral("處理歷程"));

    // Runs only after all three steps were accepted, so a refused registration leaves the plan row
    // in place. The result of the deletion does not affect the finished registration.
    if (authorityIndex == 1) {
        auto plan = NewStepDataSet<TCAMFiCDS>(m_con);
        plan->ParamCAMID->setAsString(m_camId);
        plan->Open();
        // A row whose CAMFI is null has no answer in it; an answered one is kept.
        if (!plan->IsEmpty() && plan->CAMFI->IsNull()) {
            plan->Delete();
            plan->ApplyUpdates(0);
        }
    }
}

}  // namespace casedesk::camrm
