/*
 * Serves inspection reports: it creates and seeds their tables and builds the rules by which
 * clients read and write a case with its pages, attachments, signatures, certificates and return
 * records. The filing status governs most writes. PrepareCaseWrite lets it move only along the
 * status machine, while the other rules test the stored status through SQL conditions or a
 * StoredReport. Filing takes several writes in order: the certificate has to be stored before the
 * status moves, because the move looks for it. The seed writes straight to the tables and passes
 * none of these rules, so its data have to fit them by themselves.
 */
#include "localserver/providers/ccmrmmodule.h"

#include "localserver/providers/demofiles.h"
#include "localserver/providers/demopages.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmrmcds.h"
#include "cases/ccm_cdm/ccmrules.h"
#include "cases/ccm_cdm/ccmsign.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "framework/core/uploadrules.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/userscopes.h"
#include "platform/data/dataerror.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace casedesk::localserver {
namespace {

using ccmrm::CCMMove;
using ccmrm::CCMStatus;
using ccmrm::CCMStatusText;
using data::UpdateKind;

// These names are in upper case because a row's values are looked up by field name in a map, where
// case counts. In SQL the column may be written KaSTATUS, since SQLite ignores case there.
const QString kStatus = QStringLiteral("KASTATUS");
const QString kFiled = QStringLiteral("CDATE");
const QString kResult = QStringLiteral("KARESULT");
// Has to read "Y" when the professional files the case; no other write to an existing case may
// change it.
const QString kProfessionalSigned = QStringLiteral("M2ED");

// Called inside the rules' lambdas each time they run; the object behind it is static, so the
// reference holds for as long as the rules do.
const CaseModuleNames& Names()
{
    return InspectionReportNames();
}

// Starts a rule from the client's dataset classes, so the provider and table given here have to be
// known there under the same names.
ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(ccmrm::CCMRMProviderClasses(), provider, table);
}

// The case under alias may be edited: live and neither "申報中", "已受理" nor "待簽章".
SqlFragment CaseEditable(const QString& alias)
{
    // The SQL counterpart of StoredReport::editable(), for filtering rows that have not been read.
    // A change to which statuses allow editing has to be made in both. The table declares KaSTATUS
    // NOT NULL, which matters here: NOT IN gives NULL, and so no match, for a null status.
    return And(CaseLive(alias), {alias + QStringLiteral(".KaSTATUS NOT IN (?, ?, ?)"),
                                 {CCMStatusText(CCMStatus::Filed), CCMStatusText(CCMStatus::Accepted),
                                  CCMStatusText(CCMStatus::AwaitingCompany)}});
}

// The case under alias is being filed: live and "待簽章" or "申報中".
SqlFragment CaseInFiling(const QString& alias)
{
    // These are the two statuses a filing can lead to: the first while the company still has to
    // sign, the second once the report is filed. The attachment rule uses this for the application
    // form alone.
    return And(CaseLive(alias),
               {alias + QStringLiteral(".KaSTATUS IN (?, ?)"),
                {CCMStatusText(CCMStatus::AwaitingCompany), CCMStatusText(CCMStatus::Filed)}});
}

// A case as stored, for the rules that look at its state.
struct StoredReport {
    QString key;
    QString status;
    // Kept as stored, null included, for IsArchivedCase to judge.
    QVariant isHistory;
    QString professional;
    // Empty for a case without a company, because a null column becomes an empty string on
    // reading.
    QString company;

    // The status text is checked first: a text that names no known status makes the case
    // uneditable before CanModifyCase is asked.
    bool editable() const
    {
        return ccmrm::CCMStatusFromText(status) && ccmrm::CanModifyCase(status) &&
               !cases::IsArchivedCase(isHistory);
    }
};

// Gives the first match, or nothing when no row fits. join and where are spliced into the SQL as
// they stand, so callers pass fixed text and hand the variable part over as the bound value. A
// join has to begin with a space, since none follows the alias C. The fields are read by position
// and have to follow the SELECT list.
std::optional<StoredReport> ReadReportWhere(QSqlDatabase& db, const QString& join, const QString& where,
                                            const QVariant& value)
{
    QSqlQuery q =
        ExecSql(db,
                QStringLiteral("SELECT C.CCMID, C.KaSTATUS, C.ISHISTORY, C.KaUSERID, C.KaCOMPID FROM CCM C") +
                    join + QStringLiteral(" WHERE ") + where,
                {value});
    if (!q.next())
        return std::nullopt;
    return StoredReport{q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3).toString(),
                        q.value(4).toString()};
}

// An unknown key gives nothing, and so does a null one, since a comparison with NULL matches no
// row.
std::optional<StoredReport> ReadReport(QSqlDatabase& db, const QVariant& key)
{
    return ReadReportWhere(db, QString(), QStringLiteral("C.CCMID = ?"), key);
}

// Goes through the attachment row, so a content stored before its attachment gives nothing. The
// pCCMFiles rule relies on that to recognise such a content.
std::optional<StoredReport> ReadReportOfAttachment(QSqlDatabase& db, const QVariant& attachmentKey)
{
    return ReadReportWhere(db, QStringLiteral(" JOIN CCMATTS A ON A.CCMID = C.CCMID"),
                           QStringLiteral("A.CCMATTSID = ?"), attachmentKey);
}

// The case of a row keyed by the case key (insert: the new value; else the old).
std::optional<StoredReport> ReportOfRow(QSqlDatabase& db, const RowWrite& w)
{
    const QString key = QStringLiteral("CCMID");
    // A new row has its key only among the new values. For a change or a deletion the old key is
    // used, so that the case checked is the one the row belonged to.
    return ReadReport(db, w.kind == UpdateKind::Insert ? w.values.value(key) : w.old.value(key));
}

// Looks at the case's main professional only. The assistant in KaSUBUSERID and the second
// professional in CCMKA do not count here, so neither can sign, file or cancel through the rules
// that ask this.
bool IsCaseProfessional(const StoredReport& c, const TKaUserInfo& u)
{
    return IsProfessional(u) && c.professional == u.UserID();
}

// Whether the user may store the role's signature or certificate on the case now: the
// professional's (role 2) while he may file it; the company's (role 3) also while the company
// may sign it.
bool MaySign(const StoredReport& c, const TKaUserInfo& u, int role)
{
    // An unknown status or an archived case rules out signing for everybody, before any role is
    // looked at.
    if (!ccmrm::CCMStatusFromText(c.status) || cases::IsArchivedCase(c.isHistory))
        return false;
    // Both the status and the kind of user go into CanFileCase, so one status may be open to the
    // professional and closed to the company, or the reverse.
    const bool professionalFiles = IsCaseProfessional(c, u) && ccmrm::CanFileCase(c.status, u.UserKind());
    if (role == 2)
        return professionalFiles;
    // The professional may also store the company's signature while he may file. The company
    // itself has to be the one named on the case, so a case without a company gives no company
    // user this right.
    return professionalFiles ||
           (IsCompany(u) && c.company == u.UserID() && ccmrm::CanFileCase(c.status, u.UserKind()));
}

// Refuses by throwing, so whatever follows the call runs only for a permitted signer. A case that
// can't be found is reported as a changed record, not as a matter of status.
void CheckSigner(const std::optional<StoredReport>& stored, const TKaUserInfo& u, int role)
{
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (!MaySign(*stored, u, role))
        RefuseStatus(stored->status, QStringLiteral("不能簽章"));
}

// Whether the case's certificate record holds the role's certificate.
bool HasCertificate(QSqlDatabase& db, const QVariant& key, int role)
{
    // The role becomes part of the column name: 2 asks for CCMM2CER, 3 for CCMM3CER. LENGTH of a
    // null column is NULL, which is not greater than 0, so a null and an empty certificate both
    // count as none.
    QSqlQuery q = ExecSql(
        db, QStringLiteral("SELECT 1 FROM CCMCER WHERE CCMID = ? AND LENGTH(CCMM%1CER) > 0").arg(role),
        {key});
    return q.next();
}

// Only these columns may change in a status move.
void AllowOnly(const RowWrite& w, const QString& status, std::initializer_list<QString> columns)
{
    // The values hold just the columns being written, so one outside the list is enough to refuse
    // the move. This stops a status change from carrying other case data along. The list has to
    // use the upper-case field names.
    for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
        if (std::find(columns.begin(), columns.end(), it.key()) == columns.end())
            RefuseStatus(status, QStringLiteral("變更申報狀態時不能異動 %1").arg(it.key()));
}

// A column that isn't written, or is written blank, passes. The client may thus clear such a field
// but not fill it.
void RequireBlank(const RowWrite& w, const QString& column)
{
    if (w.values.contains(column) && !IsBlank(w.values.value(column)))
        throw RowRefused(data::msg::FieldReadOnly(column));
}

// The case master: a new case starts "編輯中"; afterwards its status moves only by the status
// machine, and its data change only while it may be edited.
void PrepareCaseWrite(QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    // Stands before the branches, so the parties are checked for new cases, plain edits and status
    // moves alike.
    CheckParties(db, u, w);
    if (w.kind == UpdateKind::Insert) {
        // The client has to send the status itself: if the column is left out, the value reads as
        // an empty string and the case is refused.
        if (w.values.value(kStatus).toString() != CCMStatusText(CCMStatus::Editing))
            throw RowRefused(
                QStringLiteral("新案件的申報狀態必須是「%1」").arg(CCMStatusText(CCMStatus::Editing)));
        // Filing date, result and signature mark belong to later steps. A client that sends all
        // its fields may still include them here as long as they are blank.
        for (const QString& column : {kFiled, kResult, kProfessionalSigned})
            RequireBlank(w, column);
        return;
    }
    RefuseKeyChange(w, QStringLiteral("CCMID"));
    const QString before = w.old.value(kStatus).toString();
    // This is the status the row will have once written, so a write that doesn't touch the status
    // counts as a plain edit.
    const QString after = After(w, kStatus).toString();
    if (after == before) {
        if (w.values.isEmpty())
            return;  // nothing of the case changes (its details may)
        // Status and archive mark come from the database and not from the row's old values, so an
        // edit is refused if the case was filed or archived after the client loaded it.
        const std::optional<StoredReport> stored = ReadReport(db, w.old.value(QStringLiteral("CCMID")));
        if (!stored || !stored->editable())
            RefuseStatus(before, QStringLiteral("資料不可異動"));
        // Stricter than for a new case: here even a blank value is refused, because clearing the
        // filing date or the signature mark belongs to a status move.
        for (const QString& column : {kFiled, kResult, kProfessionalSigned})
            if (w.values.contains(column))
                throw RowRefused(data::msg::FieldReadOnly(column));
        return;
    }

    // A kind of user with no part in filing has no actor and therefore no move. The actor is part
    // of the search, so the same pair of statuses can be allowed for one side and refused for the
    // other.
    const std::optional<ccmrm::CCMActor> actor = ccmrm::ActorOf(u.UserKind());
    const std::optional<CCMMove> move = actor ? ccmrm::FindMove(before, after, *actor) : std::nullopt;
    if (!move)
        throw RowRefused(QStringLiteral("申報狀態不能由「%1」改為「%2」").arg(before, after));
    const QVariant key = w.old.value(QStringLiteral("CCMID"));
    // Read as it will be after the write. For a filing this equals the stored company, because
    // AllowOnly refuses a change of KACOMPID in the same write.
    const QString company = After(w, QStringLiteral("KACOMPID")).toString();
    const bool ownCase = w.old.value(QStringLiteral("KAUSERID")).toString() == u.UserID();
    switch (*move) {
        // The company decides the target. Without one, only "申報中" passes. With one whose
        // certificate is not stored yet, only "待簽章" passes. Once the company's certificate is
        // there, neither of these two checks stands in the way.
        case CCMMove::Filing:
            if (!ownCase)
                throw RowRefused(QStringLiteral("只有案件的專技人員可以申報"));
            AllowOnly(w, before, {kStatus, kProfessionalSigned, kResult});
            // The mark may come with this write or be stored from an earlier filing; either
            // satisfies the check.
            if (After(w, kProfessionalSigned).toString() != QStringLiteral("Y"))
                throw RowRefused(QStringLiteral("專技人員尚未簽章"));
            RequireBlank(w, kResult);
            // Looks in the database, so the client has to store the certificate through pCCMCER
            // before it sends the status.
            if (!HasCertificate(db, key, 2))
                throw RowRefused(QStringLiteral("未上傳專技人員憑證,無法申報"));
            if (after == CCMStatusText(CCMStatus::AwaitingCompany) && company.isEmpty())
                throw RowRefused(QStringLiteral("案件沒有檢修公司,不需等待專業機構簽章"));
            if (after == CCMStatusText(CCMStatus::Filed) && !company.isEmpty() && !HasCertificate(db, key, 3))
                throw RowRefused(QStringLiteral("專業機構尚未簽章,無法申報"));
            // The time is the server's; a CDATE sent by the client has already been refused above.
            // It is set even when the case still waits for the company.
            w.serverValues.insert(kFiled, StoredNow());
            break;
        // The second half of a filing that waited for the company. The company's certificate has
        // to be stored by now, and CDATE is written again, so it ends up as the time of the
        // company's step and not the professional's.
        case CCMMove::CompanyFiling:
            AllowOnly(w, before, {kStatus, kResult});
            RequireBlank(w, kResult);
            if (!HasCertificate(db, key, 3))
                throw RowRefused(QStringLiteral("專業機構尚未簽章,無法申報"));
            w.serverValues.insert(kFiled, StoredNow());
            break;
        // Only the status moves. The signature mark and the filing date stay as stored, and the
        // next filing writes the date anew.
        case CCMMove::CompanyReturn:
            AllowOnly(w, before, {kStatus});
            break;
        case CCMMove::CancelFiling:
            if (!ownCase)
                throw RowRefused(QStringLiteral("只有案件的專技人員可以取消掛件"));
            // Unlike in a filing, CDATE may be part of this write, but only to be emptied, as the
            // next check sees to.
            AllowOnly(w, before, {kStatus, kFiled});
            RequireBlank(w, kFiled);
            break;
        // These moves are refused whoever asks, even if the status machine knows them, because
        // they are the authority's. Naming both keeps every move visible in the switch.
        case CCMMove::Accept:
        case CCMMove::Return:
            throw RowRefused(QStringLiteral("申報狀態「%1」由消防局設定").arg(after));
    }
}

// The content of an attachment (its key CCMGUID is the attachment's CCMATTSID).
ContentOwners AttachmentContents()
{
    // The content and its attachment have the same key value under two names: CCMGUID in CCMFILES,
    // CCMATTSID in CCMATTS. %1 takes the expression for that key.
    return {QStringLiteral("CCMFILES"), QStringLiteral("CCMGUID"),
            QStringLiteral("SELECT A1.CCMID FROM CCMATTS A1 WHERE A1.CCMATTSID = %1")};
}

// An attachment row: running number 0 is the application form (kind "00") and only it; its
// name (FILENAME "." EXT, as it is opened) passes the rules of the inspection report's upload
// dialog; its key claims no other case's or user's content.
void PrepareAttachmentWrite(QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    RefuseKeyChange(w, QStringLiteral("CCMATTSID"));
    const QVariant sequence = After(w, QStringLiteral("CCMSEQ"));
    // The blank test is needed because a null number converts to 0 and would pass for the
    // application form.
    const bool form = !IsBlank(sequence) && sequence.toInt() == 0;
    // Works both ways: number 0 with kind "31" is refused, and so is kind "00" with number 2.
    if (form != (After(w, QStringLiteral("CCMATTSKIND")).toString() == QStringLiteral("00")))
        throw RowRefused(QStringLiteral("序號 0 保留給檢修申報申請書(附件類別 00)"));
    const QString name = QStringLiteral("FILENAME");
    const QString extension = QStringLiteral("EXT");
    // Tests the whole name as soon as either part changes. An update that sends only EXT as pdf is
    // tested with the FILENAME the row already has, so a bad extension can't slip in by itself.
    if (w.values.contains(name) || w.values.contains(extension))
        CheckAttachmentName(After(w, name).toString() + u'.' + After(w, extension).toString(),
                            UploadFileRules::DefaultExcludeExt());
    // Needed for new rows only, since the key of an existing attachment can't change. Without it,
    // an attachment could be made with the key of a content belonging to somebody else's case.
    if (w.kind == UpdateKind::Insert)
        ClaimContentKey(db, u, {AttachmentContents()}, w.values.value(QStringLiteral("CCMATTSID")),
                        w.values.value(QStringLiteral("CCMID")));
}

// Deleting an attachment takes its content along.
void BeforeAttachmentDelete(QSqlDatabase& db, const QVariantMap& old)
{
    // Clears the live contents only. This detail can be changed only while its case is live, so
    // the archive table is not touched from here.
    ExecSql(db, QStringLiteral("DELETE FROM CCMFILES WHERE CCMGUID = ?"),
            {old.value(QStringLiteral("CCMATTSID"))});
}

// A provider of one case's rows (the case key in column keyExpression): seen with the case,
// changed while it is in the state.
void PerCase(ProviderRule& rule, const QString& keyExpression, CaseStateCondition changeable)
{
    // The key expression is captured by value because the rule outlives the call. Visibility
    // always asks for a live case, whichever state is given for changes.
    rule.visible = [keyExpression](const TKaUserInfo& u) {
        return CaseReachable(Names(), keyExpression, u, CaseLive);
    };
    // A null condition leaves rule.changeable as it was, which makes the argument optional.
    if (changeable)
        rule.changeable = [keyExpression, changeable](const TKaUserInfo& u) {
            return CaseReachable(Names(), keyExpression, u, changeable);
        };
}

// The nested details of pCCM.
void AddCaseDetails(ProviderRule& ccm)
{
    const QStringList link{QStringLiteral("CCMID")};

    auto page = Detail("qCCMPage", "CCMPAGE");
    // The catalogue supplies the two numbers the pages are sorted by. A page whose code isn't in
    // the catalogue is kept, with null numbers, and SQLite sorts those first.
    page->joins = QStringLiteral("LEFT JOIN CCMCODE K ON K.CCMCODEID = M.CCMCODEID");
    page->expressions.insert(QStringLiteral("CCMDISP"), QStringLiteral("K.CCMDISP"));
    page->expressions.insert(QStringLiteral("CCMSUBDISP"), QStringLiteral("K.CCMSUBDISP"));
    page->changeable = [](const TKaUserInfo& u) {
        return CaseReachable(Names(), QStringLiteral("M.CCMID"), u, CaseEditable);
    };
    // CCMDISP and CCMSUBDISP are left out because they come from the joined catalogue and are no
    // columns of CCMPAGE.
    page->writable = Columns({"CCMPAGEGUID", "CCMID", "CCMCODEID", "CCMDATA", "CCMPAGENOTE"});
    page->orderBy = QStringLiteral("K.CCMDISP, K.CCMSUBDISP, M.rowid");
    page->prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, QStringLiteral("CCMPAGEGUID"));
    };

    auto atts = Detail("qCCMATTS", "CCMATTS");
    // A content lies in either the live or the archive table. XSIZE gives the live size in bytes
    // and YSIZE the archived one, and each is null where its table has no content, so the list
    // shows sizes without sending the contents.
    atts->joins = QStringLiteral(
        "LEFT JOIN CCMFILES F ON F.CCMGUID = M.CCMATTSID LEFT JOIN CCMFILESHIS H ON H.CCMGUID = M.CCMATTSID");
    atts->expressions.insert(QStringLiteral("XSIZE"), QStringLiteral("LENGTH(F.CCMFILE)"));
    atts->expressions.insert(QStringLiteral("YSIZE"), QStringLiteral("LENGTH(H.CCMFILE)"));
    atts->changeable = [](const TKaUserInfo& u) {
        // The application form also while the filing that made it moves the case on.
        const SqlFragment editable = CaseReachable(Names(), QStringLiteral("M.CCMID"), u, CaseEditable);
        // Once the status has moved to "待簽章" or "申報中" the editable condition no longer holds, and
        // without this second condition the filing could not write its own form. The test for
        // number 0 keeps the other attachments locked.
        const SqlFragment filing = CaseReachable(Names(), QStringLiteral("M.CCMID"), u, CaseInFiling);
        // Values are bound by position, so they have to be joined in the order the two conditions
        // appear in the text: editable first, then filing.
        return SqlFragment{
            u'(' + editable.sql + QStringLiteral(") OR (M.CCMSEQ = 0 AND ") + filing.sql + u')',
            editable.values + filing.values};
    };
    atts->writable = Columns({"CCMATTSID", "CCMID", "CCMSEQ", "CCMATTSKIND", "FILENAME", "EXT"});
    atts->orderBy = QStringLiteral("M.CCMSEQ, M.rowid");
    atts->prepare = PrepareAttachmentWrite;
    atts->beforeDelete = BeforeAttachmentDelete;

    for (const auto& detail : {page, atts})
        ccm.nested.push_back({detail->name, detail, link, link});
}

// Attachment contents and certificates, live and archived.
void AddContents(ProviderEngine& engine)
{
    // The same lookup as in AttachmentContents(). Keep them alike: that one decides who may claim
    // a content key, this one who may reach the content.
    const QString casesOfAttachment =
        QStringLiteral("SELECT A1.CCMID FROM CCMATTS A1 WHERE A1.CCMATTSID = %1");
    const QString key = QStringLiteral("CCMGUID");

    ProviderRule files = Rule("pCCMFiles", "CCMFILES");
    files.params.insert(key, QStringLiteral("M.CCMGUID"));
    // Differs from the other rules in asking by content key and not by case key, because a content
    // may be stored before the attachment that ties it to a case.
    files.visible = [casesOfAttachment, key](const TKaUserInfo& u) {
        return ContentReachable(Names(), casesOfAttachment, key, u, CaseLive);
    };
    files.changeable = files.visible;  // the case's state is checked per column below
    files.canDelete = false;           // an attachment's content goes with the attachment
    files.writable = Columns({"CCMGUID", "CCMFILE", "CCMM2SIG", "CCMM3SIG"});
    // The size check comes before the case is looked up, so it also holds for a content that has
    // no attachment yet.
    files.prepare = [key](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        KeepOwner(u, w);
        RefuseKeyChange(w, key);
        // The largest limit the module's upload dialog has (the first authority's).
        if (w.values.contains(QStringLiteral("CCMFILE")))
            CheckAttachmentContent(w.values.value(QStringLiteral("CCMFILE")),
                                   ccmrm::kCCMFirstAuthorityMaxFileSizeM);
        const std::optional<StoredReport> stored =
            ReadReportOfAttachment(db, w.kind == UpdateKind::Insert ? w.values.value(key) : w.old.value(key));
        if (!stored)
            return;  // stored before its attachment row (the filing's application form): the user's own
        // File and signatures follow different rules. The file may change only while the case is
        // editable, whereas a signature may be stored as long as its role may sign, which for the
        // company includes a case whose file is already locked.
        if (w.values.contains(QStringLiteral("CCMFILE")) && !stored->editable())
            RefuseStatus(stored->status, QStringLiteral("檔案不可異動"));
        for (int role : {2, 3})
            if (w.values.contains(QStringLiteral("CCMM%1SIG").arg(role)))
                CheckSigner(stored, u, role);
    };
    engine.add(std::move(files));

    ProviderRule certificates = Rule("pCCMCER", "CCMCER");
    certificates.params.insert(QStringLiteral("CCMID"), QStringLiteral("M.CCMID"));
    // Any live case passes here; the finer question of who may store which certificate is settled
    // per column in the prepare step.
    PerCase(certificates, QStringLiteral("M.CCMID"), CaseLive);
    // A certificate record goes only with its whole case, in DeleteCaseDetails.
    certificates.canDelete = false;
    certificates.writable = Columns({"CCMID", "CCMM2CER", "CCMM3CER"});
    certificates.prepare = [](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        RefuseKeyChange(w, QStringLiteral("CCMID"));
        // Empty when the case doesn't exist, and CheckSigner then refuses the write. A new
        // certificate therefore needs its case to be stored first.
        const std::optional<StoredReport> stored = ReportOfRow(db, w);
        for (int role : {2, 3})
            if (w.values.contains(QStringLiteral("CCMM%1CER").arg(role)))
                CheckSigner(stored, u, role);
    };
    engine.add(std::move(certificates));

    // The archive: what the authority moved there when it archived the case; read only.
    const auto archived = [](const QString& caseKey) {
        // Returns a function that builds the condition per user; the outer call only fixes how the
        // row finds its case. Both parts go in with one arg() call, which replaces them in a
        // single pass, so a percent sign in the visibility SQL is not taken for a placeholder. A
        // null ISHISTORY doesn't equal 1, so live cases stay out.
        return [caseKey](const TKaUserInfo& u) {
            const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
            return SqlFragment{
                QStringLiteral(
                    "EXISTS (SELECT 1 FROM CCM RC WHERE RC.CCMID = %1 AND RC.ISHISTORY = 1 AND %2)")
                    .arg(caseKey, visible.sql),
                visible.values};
        };
    };
    ProviderRule archivedFiles = Rule("p_CCMFiles", "CCMFILESHIS");
    archivedFiles.params.insert(key, QStringLiteral("M.CCMGUID"));
    // The archived content knows only its own key, so its case comes from CCMATTS, whose rows
    // serve live and archived cases alike. The certificates below carry the case key and need no
    // such step.
    archivedFiles.visible =
        archived(QStringLiteral("(SELECT A1.CCMID FROM CCMATTS A1 WHERE A1.CCMATTSID = M.CCMGUID)"));
    engine.add(std::move(archivedFiles));

    ProviderRule archivedCertificates = Rule("p_CCMCER", "CCMCERHIS");
    archivedCertificates.params.insert(QStringLiteral("CCMID"), QStringLiteral("M.CCMID"));
    archivedCertificates.visible = archived(QStringLiteral("M.CCMID"));
    engine.add(std::move(archivedCertificates));
}

// Everything of a case, before the case itself goes.
void DeleteCaseDetails(QSqlDatabase& db, const QVariant& key)
{
    // Contents have to go before the attachments: they are found only through CCMATTS, so deleting
    // that first would leave them stored with nothing pointing to them.
    for (const char* table : {"CCMFILES", "CCMFILESHIS"})
        ExecSql(
            db,
            QStringLiteral("DELETE FROM %1 WHERE CCMGUID IN (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ?)")
                .arg(QLatin1String(table)),
            {key});
    // These tables carry the case key themselves. The tables declare no foreign keys, so nothing
    // is removed by cascade, and a new table with rows per case has to be added to this list.
    for (const char* table : {"CCMATTS", "CCMPAGE", "CCMCER", "CCMCERHIS", "CCMHISTORY", "CCMKA", "CCMOD"})
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE CCMID = ?").arg(QLatin1String(table)), {key});
}

// A case leaves the list (with everything of it) only while it may be edited.
void BeforeCaseDelete(QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant key = old.value(QStringLiteral("CCMID"));
    // Reads the case afresh, so a case filed since the list was loaded is not deleted. Both
    // refusals come before the first DELETE and leave the details whole.
    const std::optional<StoredReport> stored = ReadReport(db, key);
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (!stored->editable())
        RefuseStatus(stored->status, QStringLiteral("不可刪除"));
    DeleteCaseDetails(db, key);
}

// The case's other records: return records, second professional, floor-plan marker.
void AddCaseRecords(ProviderEngine& engine)
{
    const QString caseKey = QStringLiteral("M.CCMID");

    ProviderRule history = Rule("pCCMHistory", "CCMHISTORY");
    history.params.insert(QStringLiteral("CCMID"), caseKey);
    // Open for any live case; the prepare step narrows this down to adding the one kind of record
    // a client may write.
    PerCase(history, caseKey, CaseLive);
    history.canDelete = false;
    history.writable = Columns({"CCMID", "BACKDATE", "SENDDATE", "BACKUSER", "BACKMEMO"});
    // Newest return first. BACKDATE is part of the primary key together with the case, so one case
    // can't hold two records with the same date and time.
    history.orderBy = QStringLiteral("M.BACKDATE DESC");
    history.prepare = [](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("退件記錄"));
        // A cancelled filing is the only entry a client may make, recognised by its exact memo
        // text. Records of a real return come from the authority.
        if (w.values.value(QStringLiteral("BACKMEMO")).toString() != QStringLiteral("取消掛件"))
            throw RowRefused(QStringLiteral("退件記錄由消防局記錄"));
        const std::optional<StoredReport> stored = ReportOfRow(db, w);
        if (!stored || !IsCaseProfessional(*stored, u))
            throw RowRefused(QStringLiteral("只有案件的專技人員可以取消掛件"));
        // Fixes the order of a cancellation: first the status goes back to "編輯中" through the case
        // master, then this record is added. The other way round it is refused.
        if (stored->status != CCMStatusText(CCMStatus::Editing))
            RefuseStatus(stored->status, QStringLiteral("尚未取消掛件"));
        QSqlQuery name =
            ExecSql(db, QStringLiteral("SELECT CNAME FROM KaUSER WHERE KaUSERID = ?"), {u.UserID()});
        // The name is set by the server, so the client can't choose who cancelled. Without a row
        // in KaUSER, the name from the session's user information is used.
        w.serverValues.insert(QStringLiteral("BACKUSER"),
                              name.next() ? name.value(0) : QVariant(u.UserName()));
    };
    engine.add(std::move(history));

    // CCMKA has the case as its primary key, so a case has at most one second professional. The
    // left join keeps the row even if that person is no longer in KaUSER, with a null name.
    ProviderRule second = Rule("pCCMKa", "CCMKA");
    second.joins = QStringLiteral("LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID");
    second.expressions.insert(QStringLiteral("CNAME"), QStringLiteral("P.CNAME"));
    second.params.insert(QStringLiteral("CCMID"), caseKey);
    PerCase(second, caseKey, CaseEditable);
    second.writable = Columns({"CCMID", "KaUSERID"});
    second.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, QStringLiteral("CCMID"));
        const QString column = QStringLiteral("KAUSERID");
        // A deletion, or a write that leaves the person alone, has nobody to look up.
        if (w.kind == UpdateKind::Delete || !w.values.contains(column))
            return;
        const QVariant id = w.values.value(column);
        // The person has to exist and be active when entered. Someone deactivated later stays on
        // the case, because this runs only on a write of the column.
        if (!ExecSql(db, QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ? AND ACTIVE = 'Y'"), {id})
                 .next())
            throw RowRefused(QStringLiteral("查無此專技人員: %1").arg(id.toString()));
        // Compares with the main professional stored on the case, whoever does the writing, so the
        // same person can't fill both places.
        const std::optional<StoredReport> stored = ReportOfRow(db, w);
        if (stored && stored->professional == id.toString())
            throw RowRefused(QStringLiteral("第二專技人員不可以是自己"));
    };
    engine.add(std::move(second));

    // A professional found by his card: the tail of his identity number and his name, both given.
    ProviderRule find = Rule("pKaUserFind", "KaUSER");
    // A negative start makes SUBSTR count from the end: an identity number ending in 6789 is
    // matched by the parameter value 6789.
    find.params.insert(QStringLiteral("USERID4"), QStringLiteral("SUBSTR(M.KaUSERID, -4)"));
    find.params.insert(QStringLiteral("USERNAME"), QStringLiteral("M.CNAME"));
    // Deactivated people are not found. The rule depends on no case, so the user is not looked at.
    find.visible = [](const TKaUserInfo&) { return SqlFragment{QStringLiteral("M.ACTIVE = 'Y'"), {}}; };
    engine.add(std::move(find));

    // The row has no data but its key: that it exists is the marker. Adding it sets the marker and
    // deleting it takes it away, both only while the case may be edited.
    ProviderRule marker = Rule("pCCMOD", "CCMOD");
    marker.params.insert(QStringLiteral("CCMID"), caseKey);
    PerCase(marker, caseKey, CaseEditable);
    marker.writable = Columns({"CCMID"});
    engine.add(std::move(marker));
}

}  // namespace

// Built on the first call and kept until the program ends, so the rules can use the reference at
// any later time.
const CaseModuleNames& InspectionReportNames()
{
    static const CaseModuleNames names{QStringLiteral("CCM"), QStringLiteral("CCMGUID"),
                                       QStringLiteral("CCMATTSID"), QString()};
    return names;
}

// Each statement says IF NOT EXISTS, so running it again changes nothing that is stored, and a
// column added here later does not reach a table that already exists.
void CreateCCMRMTables(QSqlDatabase& db)
{
    const char* statements[] = {
        // The case. KaSTATUS is the filing's status, STATUS the inspection's result.
        "CREATE TABLE IF NOT EXISTS CCM (CCMID TEXT PRIMARY KEY, USERCCMID TEXT, MID TEXT, MNAME TEXT,"
        " MBIRTHDAY TEXT, MBORN TEXT, MCADDR TEXT, MHADDR TEXT, MTEL TEXT, MEMAIL TEXT, MISMAIL TEXT,"
        " MMOBIL TEXT, SBMNAME TEXT, SBMADDR TEXT, BUFLOOR INTEGER, BDFLOOR INTEGER, CCMFLOOR TEXT, USELIC "
        "TEXT,"
        " AREA NUMERIC, USENAME TEXT, USEREAL TEXT, IDNO TEXT, SKIND TEXT, IYEAR INTEGER, ISEQ TEXT, BDATE "
        "TEXT,"
        " EDATE TEXT, STATUS TEXT, FMETHOD TEXT, FDATE TEXT, S103 TEXT, KaSTATUS TEXT NOT NULL, KaUSERID "
        "TEXT,"
        " KaCOMPID TEXT, KaRESULT TEXT, M1ED TEXT, M2ED TEXT, USERID TEXT, KaSUBUSERID TEXT, CDATE TEXT,"
        " ADATE TEXT, USERMAN TEXT, USERTEL TEXT, ISHISTORY INTEGER, MCIDKIND TEXT, MREPRESENTATIVE TEXT,"
        " MREJOBS TEXT, MSEX TEXT, USERMEMO TEXT)",
        "CREATE INDEX IF NOT EXISTS CCM_KaUSERID ON CCM (KaUSERID)",
        "CREATE INDEX IF NOT EXISTS CCM_KaSUBUSERID ON CCM (KaSUBUSERID)",
        "CREATE INDEX IF NOT EXISTS CCM_KaCOMPID ON CCM (KaCOMPID)",

        // Its nested details.
        "CREATE TABLE IF NOT EXISTS CCMPAGE (CCMPAGEGUID TEXT PRIMARY KEY, CCMID TEXT NOT NULL,"
        " CCMCODEID INTEGER NOT NULL, CCMDATA TEXT, CCMPAGENOTE TEXT)",
        "CREATE INDEX IF NOT EXISTS CCMPAGE_CCMID ON CCMPAGE (CCMID)",
        "CREATE TABLE IF NOT EXISTS CCMATTS (CCMATTSID TEXT PRIMARY KEY, CCMID TEXT NOT NULL, CCMSEQ INTEGER,"
        " CCMATTSKIND TEXT, FILENAME TEXT, EXT TEXT)",
        "CREATE INDEX IF NOT EXISTS CCMATTS_CCMID ON CCMATTS (CCMID)",

        // Attachment contents and certificates, live and archived. INSUSER: who stored a content
        // before its attachment row existed.
        "CREATE TABLE IF NOT EXISTS CCMFILES (CCMGUID TEXT PRIMARY KEY, CCMFILE BLOB, CCMM1SIG BLOB,"
        " CCMM2SIG BLOB, CCMM3SIG BLOB, INSUSER TEXT)",
        "CREATE TABLE IF NOT EXISTS CCMFILESHIS (CCMGUID TEXT PRIMARY KEY, CCMFILE BLOB, CCMM1SIG BLOB,"
        " CCMM2SIG BLOB, CCMM3SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS CCMCER (CCMID TEXT PRIMARY KEY, CCMM1CER BLOB, CCMM2CER BLOB, CCMM3CER "
        "BLOB)",
        "CREATE TABLE IF NOT EXISTS CCMCERHIS (CCMID TEXT PRIMARY KEY, CCMM1CER BLOB, CCMM2CER BLOB,"
        " CCMM3CER BLOB)",

        // Returns and cancelled filings, the second professional, the floor-plan marker.
        "CREATE TABLE IF NOT EXISTS CCMHISTORY (CCMID TEXT NOT NULL, BACKDATE TEXT NOT NULL, SENDDATE TEXT,"
        " BACKUSER TEXT, BACKMEMO TEXT, PRIMARY KEY (CCMID, BACKDATE))",
        "CREATE TABLE IF NOT EXISTS CCMKA (CCMID TEXT PRIMARY KEY, KaUSERID TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CCMOD (CCMID TEXT PRIMARY KEY)",

        // Code tables.
        "CREATE TABLE IF NOT EXISTS S103 (S103 TEXT PRIMARY KEY, S103NAME TEXT, TEL TEXT, ADDR TEXT)",
        "CREATE TABLE IF NOT EXISTS CCMATTSKIND (CCMATTSKIND TEXT PRIMARY KEY, CCMATTSKINDNAME TEXT)",
    };
    // The array order counts: an index can only be created after its table.
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
}

// Two rules share the table CCM. pCCM reads and edits a case with its nested details but never
// deletes it; pCCMList shows and deletes cases but never adds one. The caller owns the engine
// returned.
std::unique_ptr<ProviderEngine> MakeCCMRMEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kCCMRMModule));

    ProviderRule ccm = Rule("pCCM", "CCM");
    JoinCaseNames(ccm);
    ccm.params.insert(QStringLiteral("CCMID"), QStringLiteral("M.CCMID"));
    ccm.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    // Asks only for a visible, live case and leaves the status to PrepareCaseWrite. A stricter
    // condition here would block the status moves themselves, such as the company's filing of a
    // case that can no longer be edited.
    ccm.changeable = [](const TKaUserInfo& u) {
        return And(CaseVisible(QStringLiteral("M"), u), CaseLive(QStringLiteral("M")));
    };
    ccm.canDelete = false;  // a case is deleted through the list
    // ADATE, USERID, M1ED and ISHISTORY are not in this list, so clients can't write them. CDATE
    // is, because cancelling a filing has to empty it.
    ccm.writable = Columns({"USERCCMID",   "CCMID",    "MID",      "MNAME",    "MBIRTHDAY", "MBORN",
                            "MCADDR",      "MHADDR",   "MTEL",     "MEMAIL",   "MISMAIL",   "MMOBIL",
                            "SBMNAME",     "SBMADDR",  "BUFLOOR",  "BDFLOOR",  "CCMFLOOR",  "USELIC",
                            "AREA",        "USENAME",  "USEREAL",  "IDNO",     "SKIND",     "IYEAR",
                            "ISEQ",        "BDATE",    "EDATE",    "STATUS",   "FMETHOD",   "FDATE",
                            "S103",        "KaSTATUS", "KaUSERID", "KaCOMPID", "KaRESULT",  "M2ED",
                            "KaSUBUSERID", "CDATE",    "USERMAN",  "USERTEL",  "MCIDKIND",  "MREPRESENTATIVE",
                            "MREJOBS",     "MSEX",     "USERMEMO"});
    ccm.prepare = PrepareCaseWrite;
    AddCaseDetails(ccm);
    // The move hands the rule over, so the details and the prepare step have to be set before this
    // line.
    engine->add(std::move(ccm));

    ProviderRule list = Rule("pCCMList", "CCM");
    JoinCaseNames(list);
    // Appends to the joins JoinCaseNames has just set; a plain assignment would drop them. The
    // leading space separates the two.
    list.joins += QStringLiteral(" LEFT JOIN S103 B ON B.S103 = M.S103");
    list.expressions.insert(QStringLiteral("S103NAME"), QStringLiteral("B.S103NAME"));
    list.acceptsConditions = true;
    list.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    // Settles only who may delete. Whether the case's status allows it is decided in
    // BeforeCaseDelete.
    list.changeable = [](const TKaUserInfo& u) {  // companies do not delete cases
        return IsCompany(u) ? Nothing() : CaseVisible(QStringLiteral("M"), u);
    };
    list.canInsert = false;  // rows change only by deletion
    list.orderBy = QStringLiteral("M.rowid DESC");
    list.beforeDelete = BeforeCaseDelete;
    engine->add(std::move(list));

    AddContents(*engine);
    AddCaseRecords(*engine);

    // Catalogues, read only, by code (the page kinds are the public module's).
    const char* catalogues[][3] = {{"pS103", "S103", "S103"},
                                   {"pCCMCode", "CCMCODE", "CCMCODEID"},
                                   {"pCCMAttsKind", "CCMATTSKIND", "CCMATTSKIND"}};
    for (const auto& c : catalogues) {
        ProviderRule catalogue = Rule(c[0], c[1]);
        // The third name of each entry is the code column to sort by; for pS103 the table and that
        // column are both called S103.
        catalogue.orderBy = QStringLiteral("M.") + QLatin1String(c[2]);
        engine->add(std::move(catalogue));
    }
    return engine;
}

// Seed -------------------------------------------------------------------------------------------------

namespace {

// A seeded case: its key (last digit), filing status, site, professional and company, and how it
// stands with the authority.
struct SeedReport {
    // Also selects special data below: 5 is the returned case with a failed result, and 7 gets
    // another fire unit than the rest.
    int number;
    const char* status;
    const char* site;
    const char* address;
    const char* professional;
    const char* company;  // "" when the professional files alone
    int filedDaysAgo;     // -1: not filed
    // Zero or more fills the result, the date of acceptance and the officer; -1 leaves the date of
    // acceptance empty.
    int acceptedDaysAgo;  // -1: not accepted
    bool archived;
};

// Part and sub form the last two digits of the fourth group: number 3, part 1, sub 2 gives 8012
// there and 03 at the end. Part 0 is the case itself, 1 its pages and 2 its attachments. sub has
// to stay below 10, or it would run into the next part's keys.
QString SeedKey(int number, int part = 0, int sub = 0)
{
    return QStringLiteral("{CC3E5EED-0000-4000-80%1-0000000000%2}")
        .arg(part * 10 + sub, 2, 10, QChar(u'0'))
        .arg(number, 2, 10, QChar(u'0'));
}

}  // namespace

void SeedCCMRM(QSqlDatabase& db)
{
    // Binds by position, so columns, marks and values have to be kept in step.
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };
    const char* units[][4] = {{"101", "大安分隊", "27001119", "臺北市大安區信義路三段100號"},
                              {"102", "信義分隊", "27201119", "臺北市信義區松仁路1號"},
                              {"201", "板橋分隊", "29601119", "新北市板橋區文化路一段1號"}};
    for (const auto& u : units)
        ins("INSERT OR IGNORE INTO S103 (S103, S103NAME, TEL, ADDR) VALUES (?, ?, ?, ?)",
            {QString::fromUtf8(u[0]), QString::fromUtf8(u[1]), QString::fromUtf8(u[2]),
             QString::fromUtf8(u[3])});
    // The kinds the filing gives or asks for, and a few more a user may give.
    QList<cases::TAttachmentKind> kinds = ccmrm::CCMAttachmentKinds();
    kinds << cases::TAttachmentKind{QStringLiteral("11"), QStringLiteral("檢查表照片")}
          << cases::TAttachmentKind{QStringLiteral("21"), QStringLiteral("改善計畫書")}
          << cases::TAttachmentKind{QStringLiteral("99"), QStringLiteral("其他")};
    // The code is the primary key, so if a code came twice the first name would stay.
    for (const cases::TAttachmentKind& k : kinds)
        ins("INSERT OR IGNORE INTO CCMATTSKIND (CCMATTSKIND, CCMATTSKINDNAME) VALUES (?, ?)",
            {k.Kind, k.Name});

    const char* professional = "A123456789";  // 王小明 of 12345675, with his assistant H221304585
    const char* company = "12345675";
    // The third case has no company, so it could be filed without waiting for a signature. The
    // last one belongs to another professional and company and is not among the first
    // professional's cases.
    const SeedReport reports[] = {
        {1, "編輯中", "幸福大樓", "臺北市大安區信義路三段100號", professional, company, -1, -1, false},
        {2, "待簽章", "和平商場", "臺北市大安區和平東路二段50號", professional, company, 3, -1, false},
        {3, "申報中", "光明診所", "臺北市中正區重慶南路一段10號", professional, "", 5, -1, false},
        {4, "已受理", "仁愛醫院", "臺北市大安區仁愛路四段300號", professional, company, 40, 30, false},
        {5, "已退件", "長安辦公大樓", "臺北市中山區長安東路一段20號", professional, company, 20, -1, false},
        {6, "已受理", "南海大樓", "臺北市中正區南海路5號", professional, company, 400, 390, true},
        {7, "編輯中", "板橋車站商場", "新北市板橋區縣民大道二段7號", "F228451316", "53212539", -1, -1, false},
    };
    for (const SeedReport& r : reports) {
        const QString key = SeedKey(r.number);
        const bool filed = r.filedDaysAgo >= 0;
        const bool accepted = r.acceptedDaysAgo >= 0;
        // Compares the texts, not the pointers. Only this professional's cases get the assistant
        // in KaSUBUSERID.
        const bool own = QLatin1String(r.professional) == QLatin1String(professional);
        const QString status = QString::fromUtf8(r.status);
        // An unfiled case has -1 days, which max() turns into 0: its inspection runs from 10 to 8
        // days ago. The fourth case, filed 40 days ago, was inspected from 50 to 48 days ago. For
        // the returned case DaysAgo(-30, 0) counts forward, giving a deadline 30 days ahead; it
        // keeps the signature mark but has no CDATE, as it is no longer filed. IYEAR is the year
        // of the filing, or the current one.
        ins("INSERT OR IGNORE INTO CCM (CCMID, USERCCMID, MID, MNAME, MCIDKIND, MBIRTHDAY, MSEX, MCADDR, "
            "MHADDR,"
            " MTEL, MISMAIL, SBMNAME, SBMADDR, BUFLOOR, BDFLOOR, CCMFLOOR, USELIC, AREA, USENAME, USEREAL, "
            "SKIND,"
            " IYEAR, ISEQ, BDATE, EDATE, STATUS, FMETHOD, FDATE, S103, KaSTATUS, KaUSERID, KaCOMPID, "
            "KaSUBUSERID,"
            " KaRESULT, M1ED, M2ED, USERID, CDATE, ADATE, USERMAN, USERTEL, ISHISTORY)"
            " VALUES (?, ?, 'A100000001', '陳大同', '身分證號', '1960/05/01 00:00:00', '男', ?, ?, "
            "'02-27005678',"
            " 'N', ?, ?, 12, 2, '1F-12F', ?, 8650.25, '集合住宅', '集合住宅', '鋼筋混凝土', ?, '上半年', ?, "
            "?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '王小明', '02-27001234', ?)",
            {key,
             QStringLiteral("R-%1").arg(r.number, 2, 10, QChar(u'0')),
             QString::fromUtf8(r.address),
             QString::fromUtf8(r.address),
             QString::fromUtf8(r.site),
             QString::fromUtf8(r.address),
             QStringLiteral("(112)使字第%1號").arg(100 + r.number),
             QDate::currentDate().addDays(-std::max(r.filedDaysAgo, 0)).year(),
             DaysAgo(std::max(r.filedDaysAgo, 0) + 10, 9),
             DaysAgo(std::max(r.filedDaysAgo, 0) + 8, 17),
             r.number == 5 ? QStringLiteral("不符合") : QStringLiteral("符合"),
             r.number == 5 ? QVariant(QStringLiteral("【滅火器】\r\n2F 滅火器過期\r\n")) : QVariant(),
             r.number == 5 ? QVariant(DaysAgo(-30, 0)) : QVariant(),
             r.number == 7 ? QStringLiteral("201") : QStringLiteral("101"),
             status,
             QString::fromUtf8(r.professional),
             *r.company ? QVariant(QString::fromUtf8(r.company)) : QVariant(),
             own ? QVariant(QStringLiteral("H221304585")) : QVariant(),
             accepted        ? QVariant(QStringLiteral("准予備查"))
             : r.number == 5 ? QVariant(QStringLiteral("滅火器改善期限未填"))
                             : QVariant(),
             accepted ? QVariant(QStringLiteral("Y")) : QVariant(),
             filed ? QVariant(QStringLiteral("Y")) : QVariant(),
             accepted || r.number == 5 ? QVariant(QString::fromLatin1(seed::kOfficer)) : QVariant(),
             filed && r.number != 5 ? QVariant(DaysAgo(r.filedDaysAgo, 10)) : QVariant(),
             accepted ? QVariant(DaysAgo(r.acceptedDaysAgo, 15)) : QVariant(),
             r.archived ? QVariant(1) : QVariant()});

        // Two pages, each filled in with its remarks.
        int sub = 0;
        // sub rises with each page, so the keys have 8011 and 8012 in the fourth group, and only
        // the first page gets a note.
        for (const int code : {1, 2})
            ins("INSERT OR IGNORE INTO CCMPAGE (CCMPAGEGUID, CCMID, CCMCODEID, CCMDATA, CCMPAGENOTE)"
                " VALUES (?, ?, ?, ?, ?)",
                {SeedKey(r.number, 1, ++sub), key, code,
                 seed::ExamplePageData(pages::PageBook::InspectionReport, code),
                 sub == 1 ? QVariant(QStringLiteral("1F-12F")) : QVariant()});

        // Attachments: the application form once filed, the letter of authorization and the floor
        // plan, each a file of the kind its name says. The form's content is the print service's
        // for the filing, stored once the case is seeded whole (StoreSeededApplicationForms of
        // localserver/printdocuments.h); the demo cards sign them (localserver/demosignatures.h).
        const QString site = QString::fromUtf8(r.site);
        const QString address = QString::fromUtf8(r.address);
        struct Attachment {
            int sequence;
            const char* kind;
            const char* name;
            const char* ext;
            QByteArray content;
        };
        // Made anew for each case because the letter and the picture carry the site's name. The
        // sequence and kind keep the rule of PrepareAttachmentWrite: 0 goes with "00" and nothing
        // else does.
        const Attachment attachments[] = {
            {0, "00", "檢修申報申請書", "pdf", QByteArray()},
            {1, "01", "委託書", "pdf",
             seed::TextPdf(QStringLiteral("委託書"),
                           {QStringLiteral("委託人(管理權人): 陳大同"), QStringLiteral("場所名稱: ") + site,
                            QStringLiteral("場所地址: ") + address,
                            QStringLiteral("茲委託上列專技人員辦理消防安全設備檢修申報。")})},
            {2, "31", "平面圖", "jpg", seed::FloorPlanPicture(site, image::PictureFormat::Jpeg)},
        };
        for (const Attachment& a : attachments) {
            // An unfiled case has no application form yet, so the first and the last case start
            // with number 1.
            if (a.sequence == 0 && !filed)
                continue;
            const QString attachmentKey = SeedKey(r.number, 2, a.sequence);
            ins("INSERT OR IGNORE INTO CCMATTS (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                {attachmentKey, key, a.sequence, QString::fromUtf8(a.kind), QString::fromUtf8(a.name),
                 QString::fromUtf8(a.ext)});
            // The archived sixth case stores its contents where p_CCMFiles reads them, the others
            // where pCCMFiles does.
            ins(r.archived ? "INSERT OR IGNORE INTO CCMFILESHIS (CCMGUID, CCMFILE) VALUES (?, ?)"
                           : "INSERT OR IGNORE INTO CCMFILES (CCMGUID, CCMFILE) VALUES (?, ?)",
                {attachmentKey, a.content});
        }
        // Filed 20 days ago and returned 18 days ago. The memo repeats the result text of the case
        // row, so the two should be changed together.
        if (r.number == 5)
            ins("INSERT OR IGNORE INTO CCMHISTORY (CCMID, BACKDATE, SENDDATE, BACKUSER, BACKMEMO)"
                " VALUES (?, ?, ?, '陳承辦', '滅火器改善期限未填')",
                {key, DaysAgo(r.filedDaysAgo - 2, 11), DaysAgo(r.filedDaysAgo, 10)});
    }
}

}  // namespace casedesk::localserver
