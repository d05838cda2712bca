#include "localserver/providers/camrmmodule.h"

#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/equipment.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/userscopes.h"
#include "platform/data/dataerror.h"

#include <QDateTime>

namespace casedesk::localserver {
namespace {

using cases::CaseStatus;
using cases::StatusText;
using data::UpdateKind;

const CaseModuleNames& Names()
{
    return PlanReviewNames();
}

ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(camrm::CAMRMProviderClasses(), provider, table);
}

// The case master: a new case starts "未掛號"; afterwards its status moves only as the client's
// registration, withdrawal and closing signature move it, and its data change only while it is
// editable.
void PrepareCaseWrite(QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    const QString status = QStringLiteral("STATUS");
    const QString closing = QStringLiteral("CDATE");
    const QString depNumber = Names().depNumber();
    CheckParties(db, u, w);
    if (w.kind == UpdateKind::Insert) {
        if (w.values.value(status).toString() != StatusText(CaseStatus::Unregistered))
            throw RowRefused(
                QStringLiteral("新案件的單況必須是「%1」").arg(StatusText(CaseStatus::Unregistered)));
        for (const QString& column : {closing, depNumber})
            if (!IsBlank(w.values.value(column)))
                throw RowRefused(data::msg::FieldReadOnly(column));
        return;
    }
    RefuseKeyChange(w, Names().key());
    const QString before = w.old.value(status).toString();
    const QString after = After(w, status).toString();
    enum class Move { None, Register, Withdraw, Sign } move = Move::None;
    if (after != before) {
        if (cases::IsUnregistered(before) && after == StatusText(CaseStatus::Registered))
            move = Move::Register;
        else if (before == StatusText(CaseStatus::Registered) && cases::IsUnregistered(after))
            move = Move::Withdraw;
        else if (before == StatusText(CaseStatus::AwaitingSignature) &&
                 after == StatusText(CaseStatus::Signed))
            move = Move::Sign;
        else
            throw RowRefused(QStringLiteral("單況不能由「%1」改為「%2」").arg(before, after));
    }
    if (w.values.isEmpty())
        return;  // nothing of the case changes (its details may)
    if (move == Move::Sign) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (it.key() != status && it.key() != closing)
                RefuseStatus(before, QStringLiteral("簽章時只能異動單況及審查日期"));
    } else if (!cases::IsEditable(before, w.old.value(QStringLiteral("ISHISTORY")))) {
        RefuseStatus(before, QStringLiteral("資料不可異動"));
    }
    if (w.values.contains(closing) && move != Move::Sign)
        throw RowRefused(data::msg::FieldReadOnly(closing));
    if (w.values.contains(depNumber) && (move != Move::Register || !IsBlank(w.values.value(depNumber))))
        throw RowRefused(data::msg::FieldReadOnly(depNumber));
    if (move == Move::Register) {
        if (!IsProfessional(u))
            throw RowRefused(QStringLiteral("專技人員身份才能掛號"));
        if (IsBlank(After(w, QStringLiteral("KAUSERID"))))
            throw RowRefused(QStringLiteral("案件未設定專技人員,無法掛號"));
    }
    if (move == Move::Withdraw) {
        if (!IsProfessional(u))
            throw RowRefused(QStringLiteral("專技人員身份才能取消掛件"));
        const QString expected =
            cases::StatusBeforeRegistration(HistoryKinds(db, Names(), w.old.value(Names().key()).toString()));
        if (after != expected)
            throw RowRefused(QStringLiteral("取消掛件後的單況應為「%1」").arg(expected));
    }
}

// An attachment row: a new one is not reviewed yet (its upload time is now unless given); the
// client's only review state is "有更正" for a deficient or corrected attachment.
void PrepareAttachmentWrite(QSqlDatabase&, const TKaUserInfo&, RowWrite& w)
{
    const QString review = Names().review();
    const QString corrected = QStringLiteral("有更正");
    RefuseKeyChange(w, Names().attachmentKey());
    if (w.values.contains(Names().attachmentName()))
        CheckAttachmentName(w.values.value(Names().attachmentName()));
    if (w.kind == UpdateKind::Insert) {
        if (!IsBlank(w.values.value(review)))
            throw RowRefused(data::msg::FieldReadOnly(review));
        const QString uploaded = Names().code + QStringLiteral("ATTSDATE");
        if (IsBlank(w.values.value(uploaded)))
            w.serverValues.insert(uploaded, StoredNow());
        return;
    }
    if (!w.values.contains(review))
        return;
    const QString was = w.old.value(review).toString();
    if (w.values.value(review).toString() != corrected ||
        (was != QStringLiteral("有缺失") && was != corrected))
        throw RowRefused(data::msg::FieldReadOnly(review));
}

// Deleting an attachment takes its content along; the application form and a reviewed
// attachment stay.
void BeforeAttachmentDelete(QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant sequence = old.value(Names().sequence());
    if (!IsBlank(sequence) && sequence.toInt() == 0)
        throw RowRefused(QStringLiteral("申請書附件不可刪除"));
    if (!IsBlank(old.value(Names().review())))
        throw RowRefused(QStringLiteral("已審核的附件不可刪除"));
    ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Names().files(), Names().filesKey),
            {old.value(Names().attachmentKey())});
}

// A content provider keyed by keyColumn (also its parameter): seen with the cases casesOf finds
// (or by who stored it while there are none); changed while those cases are editable, or, with
// statusInPrepare, whenever seen (its rule checks the case's state itself).
void ContentRules(ProviderRule& rule, const QString& casesOf, const QString& keyColumn, bool statusInPrepare)
{
    rule.params.insert(keyColumn, QStringLiteral("M.") + keyColumn);
    rule.visible = [casesOf, keyColumn](const TKaUserInfo& u) {
        return ContentReachable(Names(), casesOf, keyColumn, u, CaseLive);
    };
    rule.changeable = [casesOf, keyColumn, statusInPrepare](const TKaUserInfo& u) {
        return ContentReachable(Names(), casesOf, keyColumn, u, statusInPrepare ? CaseLive : CaseEditable);
    };
}

// The case of a row keyed by the case key (insert: the new value; modify: the old).
std::optional<StoredCase> CaseOfRow(QSqlDatabase& db, const RowWrite& w)
{
    const QString key = Names().key();
    const QVariant value = w.kind == UpdateKind::Insert ? w.values.value(key) : w.old.value(key);
    return ReadCase(db, Names(), value.toString());
}

// The professional's signature and certificate are written only while the case waits for them.
void CheckSigning(const std::optional<StoredCase>& stored)
{
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (stored->status != StatusText(CaseStatus::AwaitingSignature))
        RefuseStatus(stored->status, QStringLiteral("不能簽章"));
}

// The attachment a remark or a remark file belongs to must be deficient: its original is kept
// only when it is corrected.
void CheckKeepsOriginal(QSqlDatabase& db, const RowWrite& w)
{
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(Names().review(), Names().attachments(), Names().attachmentKey()),
                          {w.values.value(Names().attachmentKey())});
    if (!q.next() || q.value(0).toString() != QStringLiteral("有缺失"))
        throw RowRefused(QStringLiteral("只有有缺失的附件可以保留原件"));
}

// Everything of a case, before the case itself goes.
void DeleteCaseDetails(QSqlDatabase& db, const QVariant& key)
{
    const QString atts = QStringLiteral("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ?");
    const QString statements[] = {
        QStringLiteral("DELETE FROM CAMFILES WHERE CAMFILESGUID IN (%1)").arg(atts),
        QStringLiteral("DELETE FROM CAMFILESHIS WHERE CAMFILESGUID IN (%1)").arg(atts),
        QStringLiteral("DELETE FROM CAMATTFFILES WHERE CAMATTFGUID IN"
                       " (SELECT CAMATTFGUID FROM CAMATTF WHERE CAMATTSGUID IN (%1))")
            .arg(atts),
        QStringLiteral("DELETE FROM CAMATTF WHERE CAMATTSGUID IN (%1)").arg(atts),
        QStringLiteral("DELETE FROM CAMATTZ WHERE CAMATTSGUID IN (%1)").arg(atts),
        QStringLiteral("DELETE FROM CAMATTCFILES WHERE CAMATTCGUID IN (%1)"
                       " OR CAMATTCGUID IN (SELECT CAMATTCGUID FROM CAMATTC WHERE CAMID = ?)")
            .arg(atts),
    };
    for (const QString& sql : statements)
        ExecSql(db, sql, sql.count(u'?') == 2 ? QVariantList{key, key} : QVariantList{key});
    for (const char* table :
         {"CAMATTC", "CAMATTS", "CAMMAN", "CAMFLOOR", "CAMPAGE", "CAMPROF", "CAMNUMS", "CAMKS", "CAMCER",
          "CAMCERHIS", "CAMHISTORY", "CAMSUBUSER", "CAMMANX", "CAMMANY", "CAMMANFILES", "CAMEQP", "CAMFI"})
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE CAMID = ?").arg(QLatin1String(table)), {key});
}

// A case leaves the list (with everything of it) only while no officer has it and it is not
// registered with the authority.
void BeforeCaseDelete(QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant key = old.value(Names().key());
    const std::optional<StoredCase> stored = ReadCase(db, Names(), key.toString());
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (!IsBlank(stored->officer) || !cases::IsUnregistered(stored->status) ||
        cases::IsArchivedCase(stored->isHistory))
        RefuseStatus(stored->status, QStringLiteral("不可刪除"));
    DeleteCaseDetails(db, key);
}

// A provider of one case's rows (the case key in column keyExpression): seen with the case,
// changed while the case is editable.
void PerCase(ProviderRule& rule, const QString& keyExpression, bool writable)
{
    rule.visible = [keyExpression](const TKaUserInfo& u) {
        return CaseReachable(Names(), keyExpression, u, false);
    };
    if (writable)
        rule.changeable = [keyExpression](const TKaUserInfo& u) {
            return CaseReachable(Names(), keyExpression, u, true);
        };
}

// The nested details of pCAM.
void AddCaseDetails(ProviderRule& cam)
{
    const auto editable = [](const TKaUserInfo& u) {
        return CaseReachable(Names(), QStringLiteral("M.CAMID"), u, true);
    };
    const QStringList link{QStringLiteral("CAMID")};

    auto man = Detail("qCAMMan", "CAMMAN");
    man->changeable = editable;
    man->writable =
        Columns({"CAMID", "KIND", "INVOICE_NO", "CNAME", "CAMNOTIFY", "TEL", "EMAIL", "DIPLOMA", "ADDR"});
    man->orderBy = QStringLiteral("M.rowid");

    auto floor = Detail("qCAMFloor", "CAMFLOOR");
    floor->changeable = editable;
    floor->writable = Columns({"CAMID", "BLEVEL", "HEIGHT", "AREA_ORIGINAL", "AREA_APPLY", "S204", "PURPOSE",
                               "PURPOSE_CHANGE", "PROPERTY", "CAMFSEQ"});
    floor->orderBy = QStringLiteral("M.rowid");

    auto page = Detail("qCAMPage", "CAMPAGE");
    page->joins = QStringLiteral("LEFT JOIN CAMCODE K ON K.CAMCODEID = M.CAMCODEID");
    page->expressions.insert(QStringLiteral("CAMDISP"), QStringLiteral("K.CAMDISP"));
    page->expressions.insert(QStringLiteral("CAMSUBDISP"), QStringLiteral("K.CAMSUBDISP"));
    page->changeable = editable;
    page->writable = Columns({"CAMPAGEGUID", "CAMID", "CAMCODEID", "CAMDATA", "CAMPAGENOTE"});
    page->orderBy = QStringLiteral("K.CAMDISP, K.CAMSUBDISP, M.rowid");
    page->prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, QStringLiteral("CAMPAGEGUID"));
    };

    auto atts = Detail("qCAMAtts", "CAMATTS");
    atts->joins = QStringLiteral(
        "LEFT JOIN CAMFILES F ON F.CAMFILESGUID = M.CAMATTSGUID"
        " LEFT JOIN CAMFILESHIS H ON H.CAMFILESGUID = M.CAMATTSGUID");
    atts->expressions.insert(QStringLiteral("XSIZE"), QStringLiteral("LENGTH(F.CAMFILE)"));
    atts->expressions.insert(QStringLiteral("YSIZE"), QStringLiteral("LENGTH(H.CAMFILE)"));
    atts->changeable = editable;
    atts->writable =
        Columns({"CAMATTSGUID", "CAMID", "CAMATTSKIND", "CAMATTSNAME", "CAMSEQ", "CAMATTSDATE", "CAMCHK"});
    atts->orderBy = QStringLiteral("M.CAMSEQ, M.rowid");
    atts->prepare = PrepareAttachmentWrite;
    atts->beforeDelete = BeforeAttachmentDelete;

    auto prof = Detail("qCAMProf", "CAMPROF");  // the authority's: read only
    prof->orderBy = QStringLiteral("M.rowid");

    auto numbers = Detail("qCAMNum", "CAMNUMS");  // the authority's: read only
    numbers->orderBy = QStringLiteral("M.CAMNUM");

    auto kinds = Detail("qCAMKS", "CAMKS");
    kinds->joins = QStringLiteral("LEFT JOIN CAMKD D ON D.CAMKDID = M.CAMKDID");
    kinds->expressions.insert(QStringLiteral("CAMKDNAME"), QStringLiteral("D.CAMKDNAME"));
    kinds->changeable = editable;
    kinds->writable = Columns({"CAMID", "CAMKDID"});

    for (const auto& detail : {man, floor, page, atts, prof, numbers, kinds})
        cam.nested.push_back({detail->name, detail, link, link});
}

// The live attachment contents and certificates: not of archived cases.
void AddContents(ProviderEngine& engine)
{
    const QString casesOfAttachment =
        QStringLiteral("SELECT A1.CAMID FROM CAMATTS A1 WHERE A1.CAMATTSGUID = %1");

    ProviderRule files = Rule("pCAMFiles", "CAMFILES");
    ContentRules(files, casesOfAttachment, QStringLiteral("CAMFILESGUID"), true);
    files.canDelete = false;  // an attachment's content goes with the attachment
    files.writable = Columns({"CAMFILESGUID", "CAMFILE", "CAMM2SIG"});
    files.prepare = [](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        KeepOwner(u, w);
        RefuseKeyChange(w, Names().filesKey);
        const QVariant key =
            w.kind == UpdateKind::Insert ? w.values.value(Names().filesKey) : w.old.value(Names().filesKey);
        const std::optional<StoredCase> stored = ReadCaseOfAttachment(db, Names(), key.toString());
        const bool content = w.values.contains(Names().fileContent());
        const bool signature = w.values.contains(Names().signature(2));
        if (content)
            CheckAttachmentContent(w.values.value(Names().fileContent()));
        if (!stored) {  // stored before its attachment row: content only
            if (signature)
                throw RowRefused(data::msg::FieldReadOnly(Names().signature(2)));
            return;
        }
        if (content && !cases::IsEditable(stored->status, stored->isHistory))
            RefuseStatus(stored->status, QStringLiteral("檔案不可異動"));
        if (signature)
            CheckSigning(stored);
    };
    engine.add(std::move(files));

    ProviderRule certificates = Rule("pCAMCER", "CAMCER");
    certificates.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    PerCase(certificates, QStringLiteral("M.CAMID"), false);
    certificates.changeable = certificates.visible;
    certificates.canDelete = false;
    certificates.writable = Columns({"CAMID", "CAMM2CER"});
    certificates.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, Names().key());
        CheckSigning(CaseOfRow(db, w));
    };
    engine.add(std::move(certificates));

    // The archive: what the authority moved there when it archived the case; read only.
    const auto archived = [](const QString& caseKey) {
        return [caseKey](const TKaUserInfo& u) {
            const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
            return SqlFragment{
                QStringLiteral("EXISTS (SELECT 1 FROM CAM RC WHERE RC.CAMID = %1 AND RC.ISHISTORY = 1"
                               " AND %2)")
                    .arg(caseKey, visible.sql),
                visible.values};
        };
    };
    ProviderRule archivedFiles = Rule("p_CAMFiles", "CAMFILESHIS");
    archivedFiles.params.insert(QStringLiteral("CAMFILESGUID"), QStringLiteral("M.CAMFILESGUID"));
    archivedFiles.visible =
        archived(QStringLiteral("(SELECT A1.CAMID FROM CAMATTS A1 WHERE A1.CAMATTSGUID = M.CAMFILESGUID)"));
    engine.add(std::move(archivedFiles));

    ProviderRule archivedCertificates = Rule("p_CAMCER", "CAMCERHIS");
    archivedCertificates.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    archivedCertificates.visible = archived(QStringLiteral("M.CAMID"));
    engine.add(std::move(archivedCertificates));
}

// Review remarks with the originals kept on correction, and change requests.
void AddRemarksAndRequests(ProviderEngine& engine)
{
    const QString attachmentCase = QStringLiteral("A.CAMID");
    const QString joinAttachment = QStringLiteral("JOIN CAMATTS A ON A.CAMATTSGUID = M.CAMATTSGUID");

    ProviderRule remarks = Rule("pCAMAttz", "CAMATTZ");
    remarks.joins = joinAttachment + QStringLiteral(
                                         " LEFT JOIN CAMERR E1 ON E1.CAMERRID = M.CAMERR1ID"
                                         " LEFT JOIN CAMERR E2 ON E2.CAMERRID = M.CAMERR2ID"
                                         " LEFT JOIN CAMERR E3 ON E3.CAMERRID = M.CAMERR3ID");
    remarks.expressions.insert(QStringLiteral("CAMERR1NAME"), QStringLiteral("E1.CAMERRNAME"));
    remarks.expressions.insert(QStringLiteral("CAMERR2NAME"), QStringLiteral("E2.CAMERRNAME"));
    remarks.expressions.insert(QStringLiteral("CAMERR3NAME"), QStringLiteral("E3.CAMERRNAME"));
    remarks.params.insert(QStringLiteral("CAMID"), attachmentCase);
    PerCase(remarks, attachmentCase, true);
    remarks.canDelete = false;
    remarks.writable = Columns({"CAMATTZGUID", "CAMATTSGUID", "CAMATTZKIND", "CAMATTZDATE", "CAMATTZMEMO"});
    remarks.orderBy = QStringLiteral("M.CAMATTZDATE, M.rowid");
    remarks.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        InsertOnly(w, QStringLiteral("審核意見"));
        if (w.values.value(QStringLiteral("CAMATTZKIND")).toString() != QStringLiteral("原件"))
            throw RowRefused(QStringLiteral("審核意見由消防局填寫"));
        CheckKeepsOriginal(db, w);
    };
    engine.add(std::move(remarks));

    ProviderRule remarkFiles = Rule("pCAMAttf", "CAMATTF");
    remarkFiles.joins = joinAttachment;
    remarkFiles.params.insert(QStringLiteral("CAMID"), attachmentCase);
    PerCase(remarkFiles, attachmentCase, true);
    remarkFiles.canDelete = false;
    remarkFiles.writable = Columns({"CAMATTFGUID", "CAMATTSGUID", "CAMATTFDATE", "CAMATTFNAME"});
    remarkFiles.orderBy = QStringLiteral("M.CAMATTFDATE, M.rowid");
    remarkFiles.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        InsertOnly(w, QStringLiteral("原件檔案"));
        CheckKeepsOriginal(db, w);
    };
    engine.add(std::move(remarkFiles));

    const QString casesOfRemarkFile = QStringLiteral(
        "SELECT A1.CAMID FROM CAMATTF F1 JOIN CAMATTS A1 ON A1.CAMATTSGUID = F1.CAMATTSGUID WHERE "
        "F1.CAMATTFGUID = "
        "%1");
    ProviderRule remarkContents = Rule("pCAMAttfFiles", "CAMATTFFILES");
    ContentRules(remarkContents, casesOfRemarkFile, QStringLiteral("CAMATTFGUID"), false);
    remarkContents.canDelete = false;
    remarkContents.writable = Columns({"CAMATTFGUID", "CAMATTFFILE"});
    remarkContents.prepare = [](QSqlDatabase&, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("原件檔案"));
        KeepOwner(u, w);
    };
    engine.add(std::move(remarkContents));

    ProviderRule requests = Rule("pCAMAttC", "CAMATTC");
    requests.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    PerCase(requests, QStringLiteral("M.CAMID"), true);
    requests.canDelete = false;
    requests.writable = Columns({"CAMATTCGUID", "CAMATTCKIND", "CAMATTSNAME", "CAMATTSKIND", "CAMATTCMEMO",
                                 "CAMATTCSTATUS", "CAMID"});
    requests.orderBy = QStringLiteral("M.rowid");
    requests.prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, QStringLiteral("CAMATTCGUID"));
        RefuseKeyChange(w, Names().key());
        if (w.values.contains(Names().attachmentName()))
            CheckAttachmentName(w.values.value(Names().attachmentName()));
        const QString kind = After(w, QStringLiteral("CAMATTCKIND")).toString();
        if (kind != QStringLiteral("新增") && kind != QStringLiteral("變更") &&
            kind != QStringLiteral("刪除"))
            throw RowRefused(QStringLiteral("申請類別必須是新增、變更或刪除"));
        const QString state = QStringLiteral("CAMATTCSTATUS");
        if (w.values.contains(state) || w.kind == UpdateKind::Insert) {
            if (w.values.value(state).toString() != QStringLiteral("申請"))
                throw RowRefused(data::msg::FieldReadOnly(state));
        }
    };
    engine.add(std::move(requests));

    const QString casesOfRequestFile = QStringLiteral(
        "SELECT R1.CAMID FROM CAMATTC R1 WHERE R1.CAMATTCGUID = %1"
        " UNION SELECT A1.CAMID FROM CAMATTS A1 WHERE A1.CAMATTSGUID = %1");
    ProviderRule requestContents = Rule("pCAMAttcFiles", "CAMATTCFILES");
    ContentRules(requestContents, casesOfRequestFile, QStringLiteral("CAMATTCGUID"), false);
    requestContents.writable = Columns({"CAMATTCGUID", "CAMATTCFILE"});
    requestContents.prepare = [](QSqlDatabase&, const TKaUserInfo& u, RowWrite& w) {
        KeepOwner(u, w);
        RefuseKeyChange(w, QStringLiteral("CAMATTCGUID"));
        if (w.values.contains(QStringLiteral("CAMATTCFILE")))
            CheckAttachmentContent(w.values.value(QStringLiteral("CAMATTCFILE")));
    };
    engine.add(std::move(requestContents));
}

// The self-check report (its designer is the case's professional, its supervisor the
// professional named in it), the review record and the required equipment.
void AddReportsAndEquipment(ProviderEngine& engine)
{
    const QString caseKey = QStringLiteral("M.CAMID");
    const auto supervisor = [](const QString& column) {
        return [column](const TKaUserInfo& u) { return IsProfessional(u) ? Own(column, u) : Nothing(); };
    };
    // A report is seen by those who reach its case and by the supervisor it names in `column`.
    const auto caseOrSupervisor = [caseKey, supervisor](const QString& column) {
        return [caseKey, ofSupervisorIn = supervisor(column)](const TKaUserInfo& u) {
            const SqlFragment ofCase = CaseReachable(Names(), caseKey, u, false);
            const SqlFragment ofSupervisor = ofSupervisorIn(u);
            return SqlFragment{u'(' + ofCase.sql + QStringLiteral(") OR (") + ofSupervisor.sql + u')',
                               ofCase.values + ofSupervisor.values};
        };
    };

    ProviderRule report = Rule("pCAMManX", "CAMMANX");
    report.joins = QStringLiteral("LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID");
    report.expressions.insert(QStringLiteral("CNAME"), QStringLiteral("P.CNAME"));
    report.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(report, caseKey, true);
    report.visible = caseOrSupervisor(QStringLiteral("M.KaUSERID"));
    report.writable = Columns({"CAMID", "KaUSERID", "CAMMANMEMO"});
    const auto keepCase = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, Names().key());
    };
    report.prepare = keepCase;
    engine.add(std::move(report));

    ProviderRule reportFile = Rule("pCAMManFiles", "CAMMANFILES");
    reportFile.joins = QStringLiteral("LEFT JOIN CAMMANX X ON X.CAMID = M.CAMID");
    reportFile.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(reportFile, caseKey, true);
    reportFile.visible = caseOrSupervisor(QStringLiteral("X.KaUSERID"));
    reportFile.writable = Columns({"CAMID", "CAMMANFILE", "S1CER", "S1", "S1SIG"});
    reportFile.prepare = keepCase;
    engine.add(std::move(reportFile));

    // The supervisor's list: the reports the designer signed that name him; he adds his signature.
    ProviderRule waiting = Rule("pLstCAMManX", "CAMMANFILES");
    waiting.joins = QStringLiteral("JOIN CAMMANX X ON X.CAMID = M.CAMID JOIN CAM C ON C.CAMID = M.CAMID");
    waiting.expressions.insert(QStringLiteral("CAMNAME"), QStringLiteral("C.CAMNAME"));
    waiting.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("X.KaUSERID"));
    waiting.visible = [supervisor](const TKaUserInfo& u) {
        return And(supervisor(QStringLiteral("X.KaUSERID"))(u), {QStringLiteral("M.S1 = 1"), {}});
    };
    waiting.changeable = [supervisor](const TKaUserInfo& u) {
        return And(supervisor(QStringLiteral("X.KaUSERID"))(u), CaseEditable(QStringLiteral("C")));
    };
    waiting.canInsert = false;
    waiting.canDelete = false;
    waiting.writable = Columns({"S2CER", "S2", "S2SIG"});
    engine.add(std::move(waiting));

    ProviderRule opinions = Rule("PCAMManY", "CAMMANY");
    opinions.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(opinions, caseKey, false);
    opinions.changeable = opinions.visible;  // the reply, in any state
    opinions.canInsert = false;
    opinions.canDelete = false;
    opinions.writable = Columns({"ANS"});
    opinions.orderBy = QStringLiteral("M.CAMYDATE");
    engine.add(std::move(opinions));

    ProviderRule equipment = Rule("pCAMEQP", "CAMEQP");
    equipment.joins = QStringLiteral("LEFT JOIN SYA01 Y ON Y.SYA01 = M.SYA01");
    equipment.expressions.insert(QStringLiteral("SYA01NAME"), QStringLiteral("Y.SYA01NAME"));
    equipment.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(equipment, caseKey, true);
    equipment.writable = Columns({"CAMID", "SYA01", "FREESETTING", "FREEMEMO"});
    engine.add(std::move(equipment));

    ProviderRule plan = Rule("pCAMFi", "CAMFI");
    plan.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(plan, caseKey, true);
    plan.writable = Columns({"CAMID", "CAMFI"});
    plan.prepare = keepCase;
    engine.add(std::move(plan));
}

}  // namespace

void CreateCAMRMTables(QSqlDatabase& db)
{
    const char* statements[] = {
        // The case. ISPROOFED is the authority's proofread mark shown in the list.
        "CREATE TABLE IF NOT EXISTS CAM (CAMID TEXT PRIMARY KEY, USERCAMID TEXT, ADATE TEXT NOT NULL,"
        " STATUS TEXT NOT NULL, CDATE TEXT, USERID TEXT, KIND TEXT, CAMNAME TEXT, A02 TEXT, ADDR TEXT,"
        " CAMGDDR TEXT, BUILDDATE TEXT, BUILDLIC TEXT, USETYPE TEXT, USELIC TEXT, USERCOMMENT TEXT,"
        " SENDID TEXT, BHEIGHT NUMERIC, UFLOOR INTEGER, DFLOOR INTEGER, ALLAREA NUMERIC, CASEAREA NUMERIC,"
        " BASEAREA NUMERIC, S204 TEXT, KaUSERID TEXT, KaSUBUSERID TEXT, KaCOMPID TEXT, CAMNUM INTEGER,"
        " USERMAN TEXT, USERTEL TEXT, ISHISTORY INTEGER, CAMUSERMEMO TEXT, CAMPID TEXT, EXTTEL TEXT,"
        " CAMDEPNUM TEXT, ISPROOFED INTEGER)",
        "CREATE INDEX IF NOT EXISTS CAM_KaUSERID ON CAM (KaUSERID)",
        "CREATE INDEX IF NOT EXISTS CAM_KaSUBUSERID ON CAM (KaSUBUSERID)",
        "CREATE INDEX IF NOT EXISTS CAM_KaCOMPID ON CAM (KaCOMPID)",

        // Its nested details.
        "CREATE TABLE IF NOT EXISTS CAMMAN (CAMID TEXT NOT NULL, KIND TEXT NOT NULL, INVOICE_NO TEXT,"
        " CNAME TEXT NOT NULL, CAMNOTIFY INTEGER, TEL TEXT, EMAIL TEXT, DIPLOMA TEXT, ADDR TEXT,"
        " PRIMARY KEY (CAMID, KIND, CNAME))",
        "CREATE TABLE IF NOT EXISTS CAMFLOOR (CAMID TEXT NOT NULL, BLEVEL TEXT NOT NULL, HEIGHT NUMERIC,"
        " AREA_ORIGINAL NUMERIC, AREA_APPLY NUMERIC, S204 TEXT, PURPOSE TEXT, PURPOSE_CHANGE TEXT,"
        " PROPERTY TEXT, CAMFSEQ INTEGER, PRIMARY KEY (CAMID, BLEVEL))",
        "CREATE TABLE IF NOT EXISTS CAMPAGE (CAMPAGEGUID TEXT PRIMARY KEY, CAMID TEXT NOT NULL,"
        " CAMCODEID INTEGER, CAMDATA TEXT, CAMPAGENOTE TEXT)",
        "CREATE INDEX IF NOT EXISTS CAMPAGE_CAMID ON CAMPAGE (CAMID)",
        "CREATE TABLE IF NOT EXISTS CAMATTS (CAMATTSGUID TEXT PRIMARY KEY, CAMID TEXT NOT NULL,"
        " CAMATTSKIND TEXT, CAMATTSNAME TEXT, CAMSEQ INTEGER, CAMATTSDATE TEXT, CAMCHK TEXT, CAMCHKDATE TEXT,"
        " CAMATTSMEMO TEXT)",
        "CREATE INDEX IF NOT EXISTS CAMATTS_CAMID ON CAMATTS (CAMID)",
        "CREATE TABLE IF NOT EXISTS CAMPROF (CAMPROFGUID TEXT PRIMARY KEY, CAMID TEXT NOT NULL,"
        " CAMPROFNAME TEXT, CAMPROFEXT TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMNUMS (CAMID TEXT NOT NULL, CAMNUM INTEGER NOT NULL, CAMDEPNUM TEXT,"
        " ADATE TEXT, BDATE TEXT, CDATE TEXT, CAMSTATUS TEXT, PRIMARY KEY (CAMID, CAMNUM))",
        "CREATE TABLE IF NOT EXISTS CAMKS (CAMID TEXT NOT NULL, CAMKDID TEXT NOT NULL,"
        " PRIMARY KEY (CAMID, CAMKDID))",

        // Attachment contents and certificates, live and archived. INSUSER: who stored a content
        // before its attachment row existed.
        "CREATE TABLE IF NOT EXISTS CAMFILES (CAMFILESGUID TEXT PRIMARY KEY, CAMFILE BLOB, CAMM1SIG BLOB,"
        " CAMM2SIG BLOB, CAMM3SIG BLOB, INSUSER TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMFILESHIS (CAMFILESGUID TEXT PRIMARY KEY, CAMFILE BLOB, CAMM1SIG BLOB,"
        " CAMM2SIG BLOB, CAMM3SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS CAMCER (CAMID TEXT PRIMARY KEY, CAMM1CER BLOB, CAMM2CER BLOB, CAMM3CER "
        "BLOB)",
        "CREATE TABLE IF NOT EXISTS CAMCERHIS (CAMID TEXT PRIMARY KEY, CAMM1CER BLOB, CAMM2CER BLOB,"
        " CAMM3CER BLOB)",
        "CREATE TABLE IF NOT EXISTS CAMHISTORY (CAMID TEXT NOT NULL, HDATE TEXT NOT NULL, HKIND TEXT,"
        " HMEMO TEXT, USERNAME TEXT, PRIMARY KEY (CAMID, HDATE))",

        // Review remarks, their files, change requests and their files.
        "CREATE TABLE IF NOT EXISTS CAMERR (CAMERRID TEXT PRIMARY KEY, CAMERRNAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CAMATTZ (CAMATTZGUID TEXT PRIMARY KEY, CAMATTSGUID TEXT NOT NULL,"
        " CAMATTZKIND TEXT, CAMATTZDATE TEXT, CAMATTZMEMO TEXT, CAMERR1ID TEXT, CAMERR2ID TEXT, CAMERR3ID "
        "TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMATTF (CAMATTFGUID TEXT PRIMARY KEY, CAMATTSGUID TEXT NOT NULL,"
        " CAMATTFDATE TEXT, CAMATTFNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMATTFFILES (CAMATTFGUID TEXT PRIMARY KEY, CAMATTFFILE BLOB, INSUSER "
        "TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMATTC (CAMATTCGUID TEXT PRIMARY KEY, CAMATTCKIND TEXT, CAMATTSNAME "
        "TEXT,"
        " CAMATTSKIND TEXT, CAMATTCMEMO TEXT, CAMATTCSTATUS TEXT, CAMID TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CAMATTCFILES (CAMATTCGUID TEXT PRIMARY KEY, CAMATTCFILE BLOB, INSUSER "
        "TEXT)",

        // Self-check report, review record, required equipment, fire-protection plan check.
        "CREATE TABLE IF NOT EXISTS CAMMANX (CAMID TEXT PRIMARY KEY, KaUSERID TEXT, CAMMANMEMO TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMMANY (CAMID TEXT NOT NULL, CAMYDATE TEXT NOT NULL, MEMO TEXT, GRAPH "
        "TEXT,"
        " ANS TEXT, PRIMARY KEY (CAMID, CAMYDATE))",
        "CREATE TABLE IF NOT EXISTS CAMMANFILES (CAMID TEXT PRIMARY KEY, CAMMANFILE BLOB, S1CER BLOB,"
        " S2CER BLOB, S1 INTEGER, S2 INTEGER, S1SIG BLOB, S2SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS SYA01 (SYA01 TEXT PRIMARY KEY, SYA01NAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CAMEQP (CAMID TEXT NOT NULL, SYA01 TEXT NOT NULL, FREESETTING INTEGER,"
        " FREEMEMO TEXT, PRIMARY KEY (CAMID, SYA01))",
        "CREATE TABLE IF NOT EXISTS CAMFI (CAMID TEXT PRIMARY KEY, CAMFI TEXT)",

        // Code tables.
        "CREATE TABLE IF NOT EXISTS CAMATTSKIND (CAMATTSKIND TEXT PRIMARY KEY, CAMATTSKINDNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS S204 (S204 TEXT PRIMARY KEY, S204NAME TEXT, S204DESC TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMKD (CAMKDID TEXT PRIMARY KEY, CAMKDNAME TEXT)",

        // The authority's officers, the officers who share a case, and whom an officer works with.
        "CREATE TABLE IF NOT EXISTS SUSER (USERID TEXT PRIMARY KEY, USERNAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CAMSUBUSER (CAMID TEXT NOT NULL, USERID TEXT NOT NULL,"
        " PRIMARY KEY (CAMID, USERID))",
        "CREATE TABLE IF NOT EXISTS SUSERLINK (USERID TEXT NOT NULL, LINKUSERID TEXT NOT NULL,"
        " PRIMARY KEY (USERID, LINKUSERID))",
    };
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
}

std::unique_ptr<ProviderEngine> MakeCAMRMEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kCAMRMModule));

    ProviderRule cam = Rule("pCAM", "CAM");
    JoinCaseNames(cam);
    cam.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    cam.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    cam.changeable = [](const TKaUserInfo& u) {
        return And(CaseVisible(QStringLiteral("M"), u), CaseLive(QStringLiteral("M")));
    };
    cam.canDelete = false;  // a case is deleted through the list
    cam.writable = Columns({"USERCAMID", "CAMID",    "ADATE",       "STATUS",   "CDATE",       "KIND",
                            "CAMNAME",   "A02",      "ADDR",        "CAMGDDR",  "BUILDDATE",   "BUILDLIC",
                            "USETYPE",   "USELIC",   "BHEIGHT",     "UFLOOR",   "DFLOOR",      "ALLAREA",
                            "CASEAREA",  "BASEAREA", "S204",        "KaUSERID", "KaSUBUSERID", "KaCOMPID",
                            "USERMAN",   "USERTEL",  "CAMUSERMEMO", "CAMPID",   "EXTTEL",      "CAMDEPNUM"});
    cam.prepare = PrepareCaseWrite;
    AddCaseDetails(cam);
    engine->add(std::move(cam));

    ProviderRule list = Rule("pCAMList", "CAM");
    JoinCaseNames(list);
    list.acceptsConditions = true;
    list.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    list.changeable = list.visible;
    list.canInsert = false;  // rows change only by deletion
    list.orderBy = QStringLiteral("M.ADATE DESC, M.CAMID");
    list.beforeDelete = BeforeCaseDelete;
    engine->add(std::move(list));

    ProviderRule history = Rule("pCAMHistory", "CAMHISTORY");
    history.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    PerCase(history, QStringLiteral("M.CAMID"), false);
    history.changeable = history.visible;
    history.canDelete = false;
    history.writable = Columns({"CAMID", "HDATE", "HKIND", "HMEMO", "USERNAME"});
    history.orderBy = QStringLiteral("M.HDATE DESC");
    history.prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        InsertOnly(w, QStringLiteral("處理歷程"));
        const QString kind = w.values.value(QStringLiteral("HKIND")).toString();
        namespace h = cases::history;
        if (kind != h::Registration() && kind != h::Withdrawal() && kind != h::ClosingSignature() &&
            kind != h::CaseChange())
            throw RowRefused(QStringLiteral("處理歷程「%1」由消防局記錄").arg(kind));
    };
    engine->add(std::move(history));

    AddContents(*engine);

    ProviderRule original = Rule("pCAMOriList", "CAM");
    original.acceptsConditions = true;
    original.visible = [](const TKaUserInfo&) {
        return SqlFragment{QStringLiteral("M.STATUS = ? OR M.ISHISTORY = 1"),
                           {StatusText(CaseStatus::Closed)}};
    };
    original.orderBy = QStringLiteral("M.CDATE DESC, M.CAMID");
    engine->add(std::move(original));

    // Catalogues, read only, by code.
    const char* catalogues[][3] = {{"pCAMCode", "CAMCODE", "CAMCODEID"},
                                   {"pCAMAttsKind", "CAMATTSKIND", "CAMATTSKIND"},
                                   {"pS204", "S204", "S204"},
                                   {"pCAMKD", "CAMKD", "CAMKDID"}};
    for (const auto& c : catalogues) {
        ProviderRule catalogue = Rule(c[0], c[1]);
        catalogue.orderBy = QStringLiteral("M.") + QLatin1String(c[2]);
        engine->add(std::move(catalogue));
    }

    // Names shown with the case's officer.
    ProviderRule sharing = Rule("pCAMSubUser", "CAMSUBUSER");
    sharing.joins = QStringLiteral("JOIN SUSER S ON S.USERID = M.USERID");
    sharing.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("S.USERNAME"));
    sharing.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    PerCase(sharing, QStringLiteral("M.CAMID"), false);
    sharing.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(sharing));
    ProviderRule colleagues = Rule("pCAMUserLink", "SUSERLINK");
    colleagues.joins = QStringLiteral("JOIN SUSER S ON S.USERID = M.LINKUSERID");
    colleagues.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("S.USERNAME"));
    colleagues.params.insert(QStringLiteral("USERID"), QStringLiteral("M.USERID"));
    colleagues.visible = [](const TKaUserInfo& u) {  // the officers of the user's cases
        const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
        return SqlFragment{QStringLiteral("EXISTS (SELECT 1 FROM CAM RC WHERE RC.USERID = M.USERID AND %1)")
                               .arg(visible.sql),
                           visible.values};
    };
    colleagues.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(colleagues));

    AddRemarksAndRequests(*engine);
    AddReportsAndEquipment(*engine);
    return engine;
}

// Seed -------------------------------------------------------------------------------------------------

namespace {

// A seeded case: its key, status, kind, applicant and address, and how it stands with the authority.
struct SeedCase {
    const char* key;
    const char* status;
    const char* kind;
    const char* name;
    const char* address;
    const char* professional;
    const char* company;
    int appliedDaysAgo;
    int closedDaysAgo;  // -1: open
    const char* officer;
    int number;  // 0: none
    bool archived;
};

}  // namespace

void SeedCAMRM(QSqlDatabase& db)
{
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };

    // Code tables and officers: each row's texts in the columns' order.
    const auto rows = [&db](const char* table, const char* columns,
                            std::initializer_list<std::initializer_list<const char*>> values) {
        const QString marks =
            QStringList(QString::fromLatin1(columns).split(u',').size(), QStringLiteral("?"))
                .join(QStringLiteral(", "));
        for (const auto& row : values) {
            QVariantList bound;
            for (const char* v : row)
                bound << QString::fromUtf8(v);
            ExecSql(db,
                    QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(table), QLatin1String(columns), marks),
                    bound);
        }
    };
    rows("SUSER", "USERID, USERNAME",
         {{seed::kOfficer, "陳承辦"}, {seed::kReviewer, "林審查"}, {seed::kSectionChief, "黃科長"}});
    rows("SUSERLINK", "USERID, LINKUSERID", {{seed::kOfficer, seed::kSectionChief}});
    rows("CAMATTSKIND", "CAMATTSKIND, CAMATTSKINDNAME",
         {{"00", "審查案件申請書"},
          {"01", "消防設備圖說"},
          {"02", "建築平面圖"},
          {"03", "委託書"},
          {"04", "其他文件"}});
    rows("S204", "S204, S204NAME, S204DESC",
         {{"B01", "百貨商場", "百貨公司、商場、超級市場"},
          {"D01", "醫院", "醫院、療養院"},
          {"G02", "辦公室", "一般辦公場所"},
          {"H02", "集合住宅", "集合住宅、寄宿舍"}});
    rows("CAMKD", "CAMKDID, CAMKDNAME",
         {{"01", "一般建築物"}, {"02", "供公眾使用"}, {"03", "危險物品場所"}, {"91", "施工中防護計畫"}});
    for (const camrm::TEquipmentRow& equipment : camrm::EquipmentCatalogue())
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO SYA01 (SYA01, SYA01NAME) VALUES (?, ?)"),
                {equipment.code, equipment.name});
    rows("CAMERR", "CAMERRID, CAMERRNAME", {{"1", "圖說"}, {"11", "標示不清"}, {"111", "設備位置未標示"}});

    const char* professional = "A123456789";  // 王小明 of 12345675, with his assistant H221304585
    const char* company = "12345675";
    const SeedCase cases[] = {
        {"{CA3E5EED-0000-4000-8000-000000000001}", "未掛號", "新建", "幸福大樓新建工程",
         "臺北市大安區信義路三段100號", professional, company, 2, -1, nullptr, 0, false},
        {"{CA3E5EED-0000-4000-8000-000000000002}", "已掛號", "增建", "和平國小增建校舍",
         "臺北市大安區和平東路二段50號", professional, company, 5, -1, nullptr, 0, false},
        {"{CA3E5EED-0000-4000-8000-000000000003}", "已收件", "變更設計", "光明商場變更設計",
         "臺北市中正區重慶南路一段10號", professional, company, 20, -1, seed::kOfficer, 1001, false},
        {"{CA3E5EED-0000-4000-8000-000000000004}", "已退件", "室內裝修", "長安辦公室室內裝修",
         "臺北市中山區長安東路一段20號", professional, company, 30, -1, nullptr, 1002, false},
        {"{CA3E5EED-0000-4000-8000-000000000005}", "待簽章", "新建", "仁愛醫院新建工程",
         "臺北市大安區仁愛路四段300號", professional, company, 60, -1, seed::kOfficer, 1003, false},
        {"{CA3E5EED-0000-4000-8000-000000000006}", "已結案", "新建", "信義集合住宅新建工程",
         "臺北市信義區松仁路88號", professional, company, 120, 40, seed::kReviewer, 1004, false},
        {"{CA3E5EED-0000-4000-8000-000000000007}", "已結案", "改建", "南海大樓改建工程",
         "臺北市中正區南海路5號", professional, company, 900, 700, seed::kOfficer, 905, true},
        {"{CA3E5EED-0000-4000-8000-000000000008}", "未掛號", "新建", "板橋車站商場新建工程",
         "新北市板橋區縣民大道二段7號", "F228451316", "53212539", 3, -1, nullptr, 0, false},
    };
    for (const SeedCase& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const QString address = QString::fromUtf8(c.address);
        const bool received = c.officer != nullptr;
        ins("INSERT OR IGNORE INTO CAM (CAMID, USERCAMID, ADATE, STATUS, CDATE, USERID, KIND, CAMNAME, A02, "
            "ADDR,"
            " BUILDDATE, BUILDLIC, USETYPE, USELIC, BHEIGHT, UFLOOR, DFLOOR, ALLAREA, CASEAREA, BASEAREA, "
            "S204,"
            " KaUSERID, KaSUBUSERID, KaCOMPID, CAMNUM, USERMAN, USERTEL, ISHISTORY, CAMDEPNUM)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key,
             QStringLiteral("D-%1").arg(key.mid(35, 2)),
             DaysAgo(c.appliedDaysAgo, 9),
             QString::fromUtf8(c.status),
             c.closedDaysAgo >= 0 ? QVariant(DaysAgo(c.closedDaysAgo, 15)) : QVariant(),
             received ? QVariant(QString::fromUtf8(c.officer)) : QVariant(),
             QString::fromUtf8(c.kind),
             QString::fromUtf8(c.name),
             cases::DistrictFromAddress(address),
             address,
             DaysAgo(c.appliedDaysAgo + 200, 0),
             QStringLiteral("112建字第%1號").arg(c.appliedDaysAgo, 4, 10, QChar(u'0')),
             QStringLiteral("B類"),
             QStringLiteral("無"),
             36.5,
             12,
             2,
             8650.25,
             8650.25,
             1200.5,
             QStringLiteral("G02"),
             QString::fromUtf8(c.professional),
             QLatin1String(c.professional) == QLatin1String(professional)
                 ? QVariant(QStringLiteral("H221304585"))
                 : QVariant(),
             QString::fromUtf8(c.company),
             c.number > 0 ? QVariant(c.number) : QVariant(),
             QStringLiteral("王小明"),
             QStringLiteral("02-27001234"),
             c.archived ? QVariant(1) : QVariant(),
             c.number > 0 ? QVariant(QStringLiteral("北市消預字第113%1號").arg(c.number)) : QVariant()});

        // Parties, floors, one application kind and two pages.
        ins("INSERT OR IGNORE INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME, TEL, ADDR) VALUES (?, '起造人', "
            "?, ?, ?, ?)",
            {key, QStringLiteral("12345675"), QStringLiteral("幸福建設股份有限公司"),
             QStringLiteral("02-23456789"), address});
        ins("INSERT OR IGNORE INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME, DIPLOMA) VALUES (?, '設計人', ?, "
            "?, ?)",
            {key, QStringLiteral("A123456789"), QStringLiteral("王小明"),
             QStringLiteral("消設師字第0101號")});
        const char* floors[][3] = {{"B1F", "地下層", "停車場"},
                                   {"01F", "一般", "店鋪"},
                                   {"02F", "一般", "辦公室"},
                                   {"RF", "屋突層", "機房"}};
        int sequence = 0;
        for (const auto& f : floors)
            ins("INSERT OR IGNORE INTO CAMFLOOR (CAMID, BLEVEL, HEIGHT, AREA_ORIGINAL, AREA_APPLY, S204, "
                "PURPOSE,"
                " PROPERTY, CAMFSEQ) VALUES (?, ?, 3.6, 0, 2162.5, 'G02', ?, ?, ?)",
                {key, QString::fromUtf8(f[0]), QString::fromUtf8(f[2]), QString::fromUtf8(f[1]), ++sequence});
        ins("INSERT OR IGNORE INTO CAMKS (CAMID, CAMKDID) VALUES (?, '01')", {key});
        for (int code : {1, 2})
            ins("INSERT OR IGNORE INTO CAMPAGE (CAMPAGEGUID, CAMID, CAMCODEID, CAMDATA) VALUES (?, ?, ?, ?)",
                {QStringLiteral("{CA3E5EED-0000-4000-80%1-0000000000%2}")
                     .arg(code, 2, 10, QChar(u'0'))
                     .arg(key.mid(35, 2)),
                 key, code, QStringLiteral("1=%1").arg(QString::fromUtf8(c.name))});

        // Attachments: the application form once registered, and a drawing; their contents.
        const bool registered = QLatin1String(c.status) != QLatin1String("未掛號");
        struct Attachment {
            int sequence;
            const char* kind;
            const char* name;
        };
        const Attachment attachments[] = {{0, "00", "審查案件申請書.pdf"}, {1, "01", "消防設備平面圖.pdf"}};
        for (const Attachment& a : attachments) {
            if (a.sequence == 0 && !registered)
                continue;
            const QString attachmentKey = QStringLiteral("{CA3E5EED-0000-4000-81%1-0000000000%2}")
                                              .arg(a.sequence, 2, 10, QChar(u'0'))
                                              .arg(key.mid(35, 2));
            const bool deficient =
                received && a.sequence == 1 && QLatin1String(c.status) == QLatin1String("已收件");
            ins("INSERT OR IGNORE INTO CAMATTS (CAMATTSGUID, CAMID, CAMATTSKIND, CAMATTSNAME, CAMSEQ, "
                "CAMATTSDATE,"
                " CAMCHK, CAMCHKDATE, CAMATTSMEMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {attachmentKey, key, QString::fromUtf8(a.kind), QString::fromUtf8(a.name), a.sequence,
                 DaysAgo(c.appliedDaysAgo, 9),
                 received ? QVariant(deficient ? QStringLiteral("有缺失") : QStringLiteral("已審核"))
                          : QVariant(),
                 received ? QVariant(DaysAgo(c.appliedDaysAgo - 5, 10)) : QVariant(),
                 deficient ? QVariant(QStringLiteral("消防栓位置未標示")) : QVariant()});
            ins(c.archived ? "INSERT OR IGNORE INTO CAMFILESHIS (CAMFILESGUID, CAMFILE) VALUES (?, ?)"
                           : "INSERT OR IGNORE INTO CAMFILES (CAMFILESGUID, CAMFILE) VALUES (?, ?)",
                {attachmentKey, QByteArray("%PDF-1.4\n% ") + QByteArray(a.name) + QByteArray("\n%%EOF\n")});
        }

        // The history, newest last here.
        QList<std::pair<QString, QString>> events;
        if (registered)
            events.append({cases::history::Registration(), DaysAgo(c.appliedDaysAgo, 9)});
        if (c.number > 0)
            events.append({QStringLiteral("收件"), DaysAgo(c.appliedDaysAgo - 1, 10)});
        if (QLatin1String(c.status) == QLatin1String("已退件"))
            events.append({cases::history::Return(), DaysAgo(c.appliedDaysAgo - 3, 11)});
        if (c.closedDaysAgo >= 0)
            events.append({QStringLiteral("結案"), DaysAgo(c.closedDaysAgo, 16)});
        for (const auto& [kind, date] : events)
            ins("INSERT OR IGNORE INTO CAMHISTORY (CAMID, HDATE, HKIND, USERNAME) VALUES (?, ?, ?, ?)",
                {key, date, kind,
                 kind == cases::history::Registration() ? QStringLiteral("王小明")
                                                        : QStringLiteral("陳承辦")});
        if (c.number > 0)
            ins("INSERT OR IGNORE INTO CAMNUMS (CAMID, CAMNUM, CAMDEPNUM, ADATE, BDATE, CDATE, CAMSTATUS)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)",
                {key, c.number, QStringLiteral("北市消預字第113%1號").arg(c.number),
                 DaysAgo(c.appliedDaysAgo, 9), DaysAgo(c.appliedDaysAgo - 1, 10),
                 c.closedDaysAgo >= 0 ? QVariant(DaysAgo(c.closedDaysAgo, 16)) : QVariant(),
                 QString::fromUtf8(c.status)});
        if (received)
            ins("INSERT OR IGNORE INTO CAMSUBUSER (CAMID, USERID) VALUES (?, ?)", {key, seed::kReviewer});
    }
    // The received case's review record waits for the professional's replies.
    ins("INSERT OR IGNORE INTO CAMMANY (CAMID, CAMYDATE, MEMO, GRAPH) VALUES (?, ?, ?, ?)",
        {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}"), DaysAgo(15, 14),
         QStringLiteral("消防栓位置未標示"), QStringLiteral("F-01")});
}

}  // namespace casedesk::localserver
