/*
 * Serves the supervision cases of the "CDM" tables to clients through one provider engine. Reads
 * are limited by SQL conditions built per user, mostly by whether the user may see the case.
 * Writes pass through prepare hooks and deletes through beforeDelete hooks, which throw RowRefused
 * to stop a change and fill in the values the server decides. For an existing case the status
 * already stored governs most of these decisions, so a client cannot unlock a row by sending a
 * different one. The tables must exist before seeding, and the plan-review rows should be there
 * first, because the seed copies permit numbers from them.
 */
#include "localserver/providers/cdmrmmodule.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/cdmrmcds.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/demofiles.h"
#include "localserver/providers/userscopes.h"
#include "platform/data/dataerror.h"

#include <QDateTime>

namespace casedesk::localserver {
namespace {

using cdm::CDMStatus;
using cdm::StatusText;
using data::UpdateKind;

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The helpers shared between case modules take it to learn this module's table and key names.
const CaseModuleNames& Names()
{
    static const CaseModuleNames names{QStringLiteral("CDM"), QStringLiteral("CDMATTSGUID"), QString(),
                                       QString()};
    return names;
}

// Starts a rule from the client's dataset classes, looked up by provider name. The callers below
// then add what the classes do not say: visibility, order, writable columns and hooks.
ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(cdmrm::CDMRMProviderClasses(), provider, table);
}

// The supervision cases the user may see whose key equals keyExpression.
SqlFragment SupervisionReachable(const QString& keyExpression, const TKaUserInfo& u)
{
    const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
    // keyExpression becomes part of the SQL text, so it must come from this code and hold no "?"
    // of its own: the bound values returned are those of the visibility condition alone. Both
    // placeholders are filled in one arg call, so a "%" sequence inside the inserted text is not
    // replaced again.
    return {QStringLiteral("EXISTS (SELECT 1 FROM CDM RC WHERE RC.CDMID = %1 AND %2)")
                .arg(keyExpression, visible.sql),
            visible.values};
}

// A plan-review case (key in keyExpression) that a supervision case the user may see follows.
SqlFragment FollowedPlanReview(const QString& keyExpression, const TKaUserInfo& u)
{
    const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
    // Matches on RC.CAMID, the link to the plan review, where SupervisionReachable matches on the
    // supervision's own key. A user thus reaches a plan review through any visible supervision
    // that refers to it, even if he has no part in the review itself.
    return {QStringLiteral("EXISTS (SELECT 1 FROM CDM RC WHERE RC.CAMID = %1 AND %2)")
                .arg(keyExpression, visible.sql),
            visible.values};
}

// The plan-review cases a supervision case may follow: closed or archived.
SqlFragment ApprovedPlanReview(const QString& alias)
{
    // The parentheses are needed because callers join this with AND; without them the OR would let
    // an archived case through whatever the other condition says.
    return {QStringLiteral("(%1.STATUS = ? OR %1.ISHISTORY = 1)").arg(alias),
            {cases::StatusText(cases::CaseStatus::Closed)}};
}

// A provider of one case's rows (the case key in M.CDMID), seen with the case.
void PerCase(ProviderRule& rule, bool writable)
{
    rule.params.insert(QStringLiteral("CDMID"), QStringLiteral("M.CDMID"));
    rule.visible = [](const TKaUserInfo& u) { return SupervisionReachable(QStringLiteral("M.CDMID"), u); };
    // Without writable the rule gets no changeable condition from here. A caller that wants a
    // narrower one must set it after this call, as pCDMWork does, or it would be overwritten.
    if (writable)
        rule.changeable = rule.visible;
}

// A work-log row: its author (CDMUNAME) is the session user and its edit time (CDMEDATE, the
// row's key with the case) the server's, the first second from now the case's log has free.
void PrepareWorkWrite(QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    const QString author = QStringLiteral("CDMUNAME");
    const QString edited = QStringLiteral("CDMEDATE");
    RefuseKeyChange(w, Names().key());
    // Drops whatever the client sent for the two columns before the server's values are set. This
    // runs for changes as well as new rows, so each edit gives the row a new CDMEDATE and with it
    // a new key.
    w.values.remove(author);
    w.values.remove(edited);
    w.serverValues.insert(author, u.UserName());
    const QVariant key = After(w, Names().key());
    // The time is parsed back into a QDateTime so that seconds can be added with correct carry.
    // The pattern must match what StoredNow writes, or the parsed time is invalid and cannot be
    // advanced.
    QDateTime at = QDateTime::fromString(StoredNow(), QLatin1String("yyyy/MM/dd HH:mm:ss"));
    QString time = StoredDateTimeText(at);
    // CDMID and CDMEDATE form the primary key, so two entries in one second would collide. With
    // rows at 10:00:00 and 10:00:01 already in the log, an entry made at 10:00:00 is stored as
    // 10:00:02.
    while (ExecSql(db, QStringLiteral("SELECT 1 FROM CDMWORK WHERE CDMID = ? AND CDMEDATE = ?"), {key, time})
               .next()) {
        at = at.addSecs(1);
        time = StoredDateTimeText(at);
    }
    w.serverValues.insert(edited, time);
}

// The case: the related plan-review case must be one a supervision may follow; its permit
// numbers are copied from it.
void FollowPlanReview(QSqlDatabase& db, RowWrite& w)
{
    const QString camId = QStringLiteral("CAMID");
    // A write that does not touch CAMID leaves the copied permit numbers as they are, even if the
    // plan review has changed since.
    if (!w.values.contains(camId))
        return;
    // Both stay null when CAMID is being blanked, so removing the link also clears the permit
    // numbers copied from the former plan review.
    QVariant useLicence, buildLicence;
    if (!IsBlank(w.values.value(camId))) {
        // The same condition decides what pCAMOriList offers, so what a client can pick there is
        // what is accepted here. The check is repeated because the client could send a key that
        // was never on that list.
        const SqlFragment approved = ApprovedPlanReview(QStringLiteral("C"));
        QSqlQuery q = ExecSql(
            db,
            QStringLiteral("SELECT C.USELIC, C.BUILDLIC FROM CAM C WHERE C.CAMID = ? AND ") + approved.sql,
            QVariantList{w.values.value(camId)} + approved.values);
        if (!q.next())
            throw RowRefused(
                QStringLiteral("審查案件 %1 不存在或尚未結案").arg(w.values.value(camId).toString()));
        useLicence = q.value(0);
        buildLicence = q.value(1);
    }
    w.serverValues.insert(QStringLiteral("CAMUSELIC"), useLicence);
    w.serverValues.insert(QStringLiteral("CAMBUILDLIC"), buildLicence);
}

// The case record, through pCDM or pCDMList: a new case starts "編輯中"; afterwards its status
// moves only by registration, withdrawal and closing application, and its data change only
// while it may.
void PrepareCaseWrite(QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    const QString status = QStringLiteral("CDMSTATUS");
    // Runs ahead of the insert and modify branches, so the parties are checked for both kinds of
    // write.
    CheckParties(db, u, w);
    if (w.kind == UpdateKind::Insert) {
        // The client must send the editing status itself; a missing status reads as an empty
        // string and is refused as well.
        if (w.values.value(status).toString() != StatusText(CDMStatus::Editing))
            throw RowRefused(QStringLiteral("新案件的單況必須是「%1」").arg(StatusText(CDMStatus::Editing)));
        FollowPlanReview(db, w);
        w.serverValues.insert(QStringLiteral("INSDATE"), StoredNow());
        return;
    }
    RefuseKeyChange(w, Names().key());
    // before comes from the old row and after from the row as it will be once written. A write
    // that leaves the status out gives equal texts and skips the transition rules below.
    const QString before = w.old.value(status).toString();
    const QString after = After(w, status).toString();
    if (after != before) {
        const bool professional = IsProfessional(u);
        // The three accepted moves are tested in turn, and anything else falls to the final
        // refusal. Each test checks both ends of the move, so a permitted starting status alone is
        // not enough.
        if (cdm::CanRegister(before) && after == StatusText(CDMStatus::Registered)) {
            if (!professional)
                throw RowRefused(QStringLiteral("專技人員身份才能申請監造"));
            if (IsBlank(After(w, QStringLiteral("KAUSERID"))))
                throw RowRefused(QStringLiteral("案件未設定專技人員,無法申請監造"));
            // Set anew on each registration. As pCDMList sorts by ADATE first, a case registered
            // again moves up the list.
            w.serverValues.insert(QStringLiteral("ADATE"), StoredNow());
        } else if (cdm::CanWithdraw(before) &&
                   (cdm::CanRegister(after) || after == StatusText(CDMStatus::Refused))) {
            if (!professional || After(w, QStringLiteral("KAUSERID")).toString() != u.UserID())
                throw RowRefused(QStringLiteral("只有案件的專技人員才能取消掛件"));
            // Several statuses can follow a withdrawal, and the case's stored history kinds tell
            // which one is right. The client must arrive at the same answer; the server refuses a
            // different status instead of correcting it.
            const QString expected =
                cdm::StatusAfterWithdrawal(HistoryKinds(db, Names(), w.old.value(Names().key()).toString()));
            if (after != expected)
                throw RowRefused(QStringLiteral("取消掛件後的單況應為「%1」").arg(expected));
        } else if (cdm::CanApplyForClosing(before) && after == StatusText(CDMStatus::Closing)) {
            if (!professional)
                throw RowRefused(QStringLiteral("專技人員身份才能申請結案"));
        } else {
            throw RowRefused(QStringLiteral("單況不能由「%1」改為「%2」").arg(before, after));
        }
    }
    // Tests the status before the write, so data sent together with a registration is still
    // accepted if the case was editable until then. Once it is not, the user's own number, the two
    // LH columns and the status itself may still be written; the presence of any other column
    // refuses the whole write.
    if (!cdm::CanModifyCase(before))
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (it.key() != QStringLiteral("USERCDMID") && it.key() != QStringLiteral("LHDATE") &&
                it.key() != QStringLiteral("LHKIND") && it.key() != status)
                RefuseStatus(before, QStringLiteral("資料不可異動"));
    // Comes after the status and data checks, so a CAMID sent for a locked case is refused before
    // any plan review is looked up.
    FollowPlanReview(db, w);
}

// The case of a document and the status that decides whether the document may change.
void CheckDocumentChange(QSqlDatabase& db, const QString& caseKey, const QString& kind)
{
    // Reads the case from the database, not from the client's copy of the row, so a status that
    // changed in the meantime counts. A case that has gone is reported as a changed record.
    const std::optional<StoredSupervision> stored = ReadSupervision(db, caseKey);
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    // An empty kind is treated as the first category, the general attachments, whose kind may be
    // chosen later. A kind that belongs to no category is refused.
    const cdm::CDMDocumentCategory* category =
        kind.isEmpty() ? cdm::CDMCategory(1) : cdm::CategoryOfKind(kind);
    if (!category)
        throw RowRefused(QStringLiteral("沒有這個檔案類別: %1").arg(kind));
    // Categories marked changesInEveryStatus skip the status test, so their documents can be added
    // or changed after the case itself is locked.
    if (!category->changesInEveryStatus && !cdm::CanModifyCase(stored->status))
        RefuseStatus(stored->status, QStringLiteral("%1不可異動").arg(category->tab));
}

// A document row: a name the upload dialogs allow, a kind from the lists (a general attachment's
// may stay empty and is later set to one of 1.x); uploaded now unless the client gives the time.
void PrepareDocumentWrite(QSqlDatabase& db, const TKaUserInfo&, RowWrite& w)
{
    const QString kindColumn = QStringLiteral("CDMATTSKIND");
    RefuseKeyChange(w, QStringLiteral("CDMATTSID"));
    RefuseKeyChange(w, Names().key());
    if (w.values.contains(QStringLiteral("CDMATTSNAME")))
        CheckAttachmentName(w.values.value(QStringLiteral("CDMATTSNAME")));
    const QString kind = After(w, kindColumn).toString();
    // A kind may change within its category but not leave it, since the category decides whether
    // the status locks the document. An empty kind may become one from the first category, but a
    // set kind may not be emptied again. If neither the old nor the new kind is known, both
    // lookups give null and compare equal; CheckDocumentChange below then refuses the write.
    if (w.kind == UpdateKind::Modify && w.values.contains(kindColumn)) {
        const QString was = w.old.value(kindColumn).toString();
        const cdm::CDMDocumentCategory* from = was.isEmpty() ? cdm::CDMCategory(1) : cdm::CategoryOfKind(was);
        if (kind.isEmpty() || from != cdm::CategoryOfKind(kind))
            throw RowRefused(QStringLiteral("檔案類別不能由「%1」改為「%2」").arg(was, kind));
    }
    // After gives the stored case key and kind where the write leaves them out, so even a plain
    // rename is tested against the case's status.
    CheckDocumentChange(db, After(w, Names().key()).toString(), kind);
    if (w.kind == UpdateKind::Insert && IsBlank(w.values.value(QStringLiteral("CDMATTSUDATE"))))
        w.serverValues.insert(QStringLiteral("CDMATTSUDATE"), StoredNow());
}

// A document the officer annotated stays; its content goes with it.
void BeforeDocumentDelete(QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant key = old.value(QStringLiteral("CDMATTSID"));
    // Takes nothing but the key from the client's old row and reads the case, kind and annotation
    // date afresh. An annotation the officer made after the client loaded the list therefore still
    // protects the document.
    QSqlQuery q = ExecSql(
        db, QStringLiteral("SELECT CDMID, CDMATTSKIND, MEMODATE FROM CDMATTS WHERE CDMATTSID = ?"), {key});
    if (!q.next())
        throw RowRefused(RecordChangedMessage());
    if (!IsBlank(q.value(2)))
        throw RowRefused(QStringLiteral("承辦人已註記的檔案不可刪除"));
    CheckDocumentChange(db, q.value(0).toString(), q.value(1).toString());
    // Done last, once every refusal above has been passed. CDMFILES uses the document's CDMATTSID
    // as its own key, and no foreign key in the table definitions would remove the content.
    ExecSql(db, QStringLiteral("DELETE FROM CDMFILES WHERE CDMATTSGUID = ?"), {key});
}

// A document's content: added once, after its document row, while the document may change, and
// within the upload dialogs' size limit.
void PrepareContentWrite(QSqlDatabase& db, const TKaUserInfo&, RowWrite& w)
{
    InsertOnly(w, QStringLiteral("檔案內容"));
    // The size is checked before any query, so an oversized upload is turned away without touching
    // the tables.
    CheckAttachmentContent(w.values.value(QStringLiteral("CDMFILE")));
    // Requires the document row first, because its case and kind decide whether the content may be
    // stored. A client must therefore save the CDMATTS row before sending the file.
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT CDMID, CDMATTSKIND FROM CDMATTS WHERE CDMATTSID = ?"),
                          {w.values.value(Names().filesKey)});
    if (!q.next())
        throw RowRefused(QStringLiteral("檔案 %1 不存在").arg(w.values.value(Names().filesKey).toString()));
    CheckDocumentChange(db, q.value(0).toString(), q.value(1).toString());
}

// A work row the officer annotated stays.
void BeforeWorkDelete(QSqlDatabase& db, const QVariantMap& old)
{
    // CDMSDATE marks a row as annotated. It is looked up in the table, not in the client's old
    // row, which may predate the annotation.
    QSqlQuery q = ExecSql(
        db, QStringLiteral("SELECT 1 FROM CDMWORK WHERE CDMID = ? AND CDMEDATE = ? AND CDMSDATE IS NOT NULL"),
        {old.value(QStringLiteral("CDMID")), old.value(QStringLiteral("CDMEDATE"))});
    if (q.next())
        throw RowRefused(QStringLiteral("承辦人已註記的進度不可刪除"));
}

// A case leaves the list, with everything of it, only while it is being edited.
void BeforeCaseDelete(QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant key = old.value(Names().key());
    const std::optional<StoredSupervision> stored = ReadSupervision(db, key.toString());
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (!cdm::CanDeleteCase(stored->status))
        RefuseStatus(stored->status, QStringLiteral("不可刪除"));
    // Contents carry no case key and are found through their document rows, so they must go before
    // CDMATTS is emptied. In the other order the subselect would find nothing and the contents
    // would be left behind.
    ExecSql(db,
            QStringLiteral(
                "DELETE FROM CDMFILES WHERE CDMATTSGUID IN (SELECT CDMATTSID FROM CDMATTS WHERE CDMID = ?)"),
            {key});
    // A table name cannot be a bound value, so it is inserted into the text from this fixed list;
    // the case key is bound. A new table with rows per case has to be added here, or its rows
    // outlive the case.
    for (const char* table : {"CDMATTS", "CDMCER", "CDMHISTORY", "CDMWORK"})
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE CDMID = ?").arg(QLatin1String(table)), {key});
}

// The related plan-review case, read only, with its parties, floors and history.
void AddPlanReview(ProviderEngine& engine)
{
    ProviderRule original = Rule("pCAMOriList", "CAM");
    original.acceptsConditions = true;
    // The user is not consulted: the list depends on the plan review being closed or archived,
    // whereas pCAM and pCAMMan0 below also ask for a visible supervision that follows it.
    original.visible = [](const TKaUserInfo&) { return ApprovedPlanReview(QStringLiteral("M")); };
    original.orderBy = QStringLiteral("M.CDATE DESC, M.CAMID");
    engine.add(std::move(original));

    ProviderRule applicant = Rule("pCAMMan0", "CAMMAN");
    applicant.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    applicant.visible = [](const TKaUserInfo& u) {
        return And({QStringLiteral("M.KIND = '起造人'"), {}},
                   FollowedPlanReview(QStringLiteral("M.CAMID"), u));
    };
    applicant.orderBy = QStringLiteral("M.rowid");
    engine.add(std::move(applicant));

    ProviderRule cam = Rule("pCAM", "CAM");
    // Left joins keep the case in the result when its officer, professional or S204 code is empty
    // or has no matching row; the joined name is then null.
    cam.joins = QStringLiteral(
        "LEFT JOIN SUSER O ON O.USERID = M.USERID LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID"
        " LEFT JOIN S204 U ON U.S204 = M.S204");
    cam.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("O.USERNAME"));
    cam.expressions.insert(QStringLiteral("KAUSERNAME"), QStringLiteral("P.CNAME"));
    cam.expressions.insert(QStringLiteral("S204NAME"), QStringLiteral("U.S204NAME"));
    cam.params.insert(QStringLiteral("CAMID"), QStringLiteral("M.CAMID"));
    cam.visible = [](const TKaUserInfo& u) { return FollowedPlanReview(QStringLiteral("M.CAMID"), u); };
    auto parties = Detail("qCAMMan", "CAMMAN");
    parties->orderBy = QStringLiteral("M.rowid");
    auto floors = Detail("qCAMFloor", "CAMFLOOR");
    floors->joins = QStringLiteral("LEFT JOIN S204 U ON U.S204 = M.S204");
    floors->expressions.insert(QStringLiteral("S204NAME"), QStringLiteral("U.S204NAME"));
    floors->orderBy = QStringLiteral("M.CAMFSEQ, M.rowid");
    auto history = Detail("qCAMHistory", "CAMHISTORY");
    history->orderBy = QStringLiteral("M.HDATE DESC");
    // Each detail is tied to the master row by CAMID on both sides, so parties, floors and history
    // come from a plan review that has already passed the visibility test of pCAM.
    const QStringList link{QStringLiteral("CAMID")};
    for (const auto& detail : {parties, floors, history})
        cam.nested.push_back({detail->name, detail, link, link});
    engine.add(std::move(cam));
}

}  // namespace

std::optional<StoredSupervision> ReadSupervision(QSqlDatabase& db, const QString& key)
{
    QSqlQuery q = ExecSql(
        db, QStringLiteral("SELECT CDMID, CDMSTATUS, USERID, CDMNUM, KaUSERID FROM CDM WHERE CDMID = ?"),
        {key});
    if (!q.next())
        return std::nullopt;
    // Values are assigned by position, so the order of the SELECT list must stay in step with the
    // members of StoredSupervision.
    return StoredSupervision{q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3),
                             q.value(4)};
}

void CreateCDMRMTables(QSqlDatabase& db)
{
    // IF NOT EXISTS makes a second run harmless but also means that a column added here does not
    // reach a database that already has the table. No foreign keys are declared; the delete hooks
    // above keep the tables consistent.
    const char* statements[] = {
        // The case. INSDATE: when the client created it (orders the list before registration).
        "CREATE TABLE IF NOT EXISTS CDM (CDMID TEXT PRIMARY KEY, USERCDMID TEXT, CDMSTATUS TEXT NOT NULL,"
        " LHDATE TEXT, LHKIND TEXT, KaSUBUSERID TEXT, KaUSERID TEXT, KaCOMPID TEXT, SAMNAME TEXT, SAMADDR "
        "TEXT,"
        " CAMUSELIC TEXT, CAMBUILDLIC TEXT, SAMKIND TEXT, BDATE TEXT, EDATE TEXT, USERID TEXT, CAMID TEXT,"
        " USERTEL TEXT, USERMAN TEXT, USERMEMO TEXT, CDMNUM INTEGER, ADATE TEXT, CDATE TEXT, USERCOMMENT "
        "TEXT,"
        " INSDATE TEXT)",
        "CREATE INDEX IF NOT EXISTS CDM_KaUSERID ON CDM (KaUSERID)",
        "CREATE INDEX IF NOT EXISTS CDM_KaSUBUSERID ON CDM (KaSUBUSERID)",
        "CREATE INDEX IF NOT EXISTS CDM_KaCOMPID ON CDM (KaCOMPID)",
        "CREATE INDEX IF NOT EXISTS CDM_CAMID ON CDM (CAMID)",
        "CREATE TABLE IF NOT EXISTS CDMATTS (CDMATTSID TEXT PRIMARY KEY, CDMID TEXT NOT NULL, CDMATTSKIND "
        "TEXT,"
        " CDMATTSNAME TEXT, CDMATTSUDATE TEXT, MEMOUSERNAME TEXT, CDMATTSMEMO TEXT, MEMODATE TEXT)",
        "CREATE INDEX IF NOT EXISTS CDMATTS_CDMID ON CDMATTS (CDMID)",
        "CREATE TABLE IF NOT EXISTS CDMFILES (CDMATTSGUID TEXT PRIMARY KEY, CDMFILE BLOB, CDMM1SIG BLOB,"
        " CDMM2SIG BLOB, CDMM3SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS CDMCER (CDMID TEXT PRIMARY KEY, CDMM1CER BLOB, CDMM2CER BLOB, CDMM3CER "
        "BLOB)",
        "CREATE TABLE IF NOT EXISTS CDMHISTORY (CDMID TEXT NOT NULL, HDATE TEXT NOT NULL, HKIND TEXT, HMEMO "
        "TEXT,"
        " USERNAME TEXT, PRIMARY KEY (CDMID, HDATE))",
        "CREATE TABLE IF NOT EXISTS CDMWORK (CDMID TEXT NOT NULL, CDMEDATE TEXT NOT NULL, CDMUDATE TEXT,"
        " CDMUMEMO TEXT, CDMUNAME TEXT, CDEMSMEMO TEXT, CDMSDATE TEXT, CDMSNAME TEXT,"
        " PRIMARY KEY (CDMID, CDMEDATE))",
    };
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
}

std::unique_ptr<ProviderEngine> MakeCDMRMEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kCDMRMModule));
    const auto visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };

    ProviderRule cdm = Rule("pCDM", "CDM");
    JoinCaseNames(cdm);
    cdm.params.insert(QStringLiteral("CDMID"), QStringLiteral("M.CDMID"));
    cdm.visible = visible;
    cdm.changeable = visible;
    cdm.canDelete = false;  // a case is deleted through the list
    // ADATE, CDATE, CDMNUM and the officer's USERID are left out because the client does not set
    // them. PrepareCaseWrite supplies ADATE and INSDATE, and FollowPlanReview the two permit
    // numbers.
    cdm.writable = Columns({"USERCDMID", "CDMID", "CDMSTATUS", "LHDATE", "LHKIND", "KaSUBUSERID", "KaUSERID",
                            "KaCOMPID", "SAMNAME", "SAMADDR", "SAMKIND", "BDATE", "EDATE", "CAMID", "USERTEL",
                            "USERMAN", "USERMEMO"});
    cdm.prepare = PrepareCaseWrite;
    engine->add(std::move(cdm));

    // The authority's number and times are shown, never compared: the server sets them.
    ProviderRule list = Rule("pCDMList", "CDM");
    JoinCaseNames(list);
    for (const char* column : {"CDMNUM", "ADATE", "CDATE"})
        list.expressions.insert(QLatin1String(column), QStringLiteral("M.") + QLatin1String(column));
    list.acceptsConditions = true;
    list.visible = visible;
    list.changeable = visible;
    list.canInsert = false;  // new cases come through pCDM
    list.writable = Columns({"CDMID", "CDMSTATUS", "LHDATE", "LHKIND"});
    // The same hook as pCDM, so a status move made from the list obeys the same rules as one made
    // from the case form.
    list.prepare = PrepareCaseWrite;
    list.beforeDelete = BeforeCaseDelete;
    // Cases not yet registered have no ADATE and sort by their creation time instead. In the seed,
    // the case created one day ago comes before the one registered 30 days ago. The key settles
    // ties, so the order is stable.
    list.orderBy = QStringLiteral("COALESCE(M.ADATE, M.INSDATE) DESC, M.CDMID");
    engine->add(std::move(list));

    ProviderRule documents = Rule("pCDMATTS", "CDMATTS");
    documents.acceptsConditions = true;
    documents.visible = [](const TKaUserInfo& u) {
        return SupervisionReachable(QStringLiteral("M.CDMID"), u);
    };
    documents.changeable = documents.visible;
    documents.writable = Columns({"CDMATTSID", "CDMID", "CDMATTSKIND", "CDMATTSNAME", "CDMATTSUDATE"});
    documents.prepare = PrepareDocumentWrite;
    documents.beforeDelete = BeforeDocumentDelete;
    documents.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(documents));

    ProviderRule contents = Rule("pCDMFiles", "CDMFILES");
    contents.params.insert(QStringLiteral("CDMATTSGUID"), QStringLiteral("M.CDMATTSGUID"));
    // A content row names its document but not its case, so the case is found through CDMATTS.
    // Without a document row the subselect is null, nothing matches, and the content is not
    // visible.
    contents.visible = [](const TKaUserInfo& u) {
        return SupervisionReachable(
            QStringLiteral("(SELECT A.CDMID FROM CDMATTS A WHERE A.CDMATTSID = M.CDMATTSGUID)"), u);
    };
    contents.changeable = contents.visible;
    contents.canDelete = false;  // a content goes with its document
    contents.writable = Columns({"CDMATTSGUID", "CDMFILE"});
    contents.prepare = PrepareContentWrite;
    engine->add(std::move(contents));

    ProviderRule certificates = Rule("pCDMCER", "CDMCER");  // the authority's: read only
    PerCase(certificates, false);
    engine->add(std::move(certificates));

    ProviderRule history = Rule("pCDMHistory", "CDMHISTORY");
    PerCase(history, true);
    history.canDelete = false;
    history.writable = Columns({"CDMID", "HDATE", "HKIND", "HMEMO", "USERNAME"});
    history.orderBy = QStringLiteral("M.HDATE DESC");
    history.prepare = [](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("處理歷程"));
        const QString kind = w.values.value(QStringLiteral("HKIND")).toString();
        // Clients may record some kinds of entry and the rest are refused here. The name before
        // "::" still means the namespace although a local variable is also called cdm, because
        // that lookup ignores variables.
        if (!cdm::history::IsClientKind(kind))
            throw RowRefused(QStringLiteral("處理歷程「%1」由消防局記錄").arg(kind));
        StampHistoryRow(db, u, Names(), w);
    };
    engine->add(std::move(history));

    ProviderRule work = Rule("pCDMWork", "CDMWORK");
    PerCase(work, true);
    // Replaces the wider condition PerCase has just set: others with access to the case can read
    // the entry but not change it. IS, unlike =, also matches when both sides are null.
    work.changeable = [](const TKaUserInfo& u) {  // its author's alone
        return And(SupervisionReachable(QStringLiteral("M.CDMID"), u),
                   {QStringLiteral("M.CDMUNAME IS ?"), {u.UserName()}});
    };
    work.writable = Columns({"CDMID", "CDMEDATE", "CDMUDATE", "CDMUMEMO", "CDMUNAME"});
    work.orderBy = QStringLiteral("M.CDMUDATE, M.CDMEDATE");
    work.prepare = PrepareWorkWrite;
    work.beforeDelete = BeforeWorkDelete;
    engine->add(std::move(work));

    AddPlanReview(*engine);
    return engine;
}

// Seed ---------------------------------------------------------------------------------------------------

void SeedCDMRM(QSqlDatabase& db)
{
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };
    const QString supervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
    const QString editing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
    const char* professional = "A123456789";  // 王小明 of 12345675, with his assistant H221304585

    // Under supervision, following the closed plan review of 信義集合住宅; and one being edited,
    // following the archived 南海大樓.
    struct SeedCase {
        QString key;
        const char* status;
        const char* plan;
        const char* name;
        const char* address;
        int registeredDaysAgo;  // -1: not registered
        int number;             // 0: none
    };
    const SeedCase cases[] = {
        {supervising, "監造中", "{CA3E5EED-0000-4000-8000-000000000006}", "信義集合住宅新建工程",
         "臺北市信義區松仁路88號", 30, 2001},
        {editing, "編輯中", "{CA3E5EED-0000-4000-8000-000000000007}", "南海大樓改建工程",
         "臺北市中正區南海路5號", -1, 0},
    };
    for (const SeedCase& c : cases) {
        // A registered case gets an officer, the LH columns and its dates; the other keeps them
        // null. With 30 days, INSDATE is taken at 31, ADATE at 30, and LHDATE and CDATE at 28,
        // which keeps creation, registration and acceptance in order.
        const bool registered = c.registeredDaysAgo >= 0;
        ins("INSERT OR IGNORE INTO CDM (CDMID, USERCDMID, CDMSTATUS, LHDATE, LHKIND, KaSUBUSERID, KaUSERID,"
            " KaCOMPID, SAMNAME, SAMADDR, SAMKIND, BDATE, EDATE, USERID, CAMID, USERTEL, USERMAN, CDMNUM,"
            " ADATE, CDATE, INSDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.key,
             QStringLiteral("S-%1").arg(c.key.mid(35, 2)),
             QString::fromUtf8(c.status),
             registered ? QVariant(DaysAgo(c.registeredDaysAgo - 2, 10)) : QVariant(),
             registered ? QVariant(cdm::history::Acceptance()) : QVariant(),
             QStringLiteral("H221304585"),
             QString::fromUtf8(professional),
             QStringLiteral("12345675"),
             QString::fromUtf8(c.name),
             QString::fromUtf8(c.address),
             QStringLiteral("RC造"),
             DaysAgo(10, 0),
             DaysAgo(-200, 0),
             registered ? QVariant(QStringLiteral("FD0001")) : QVariant(),
             QString::fromUtf8(c.plan),
             QStringLiteral("02-27001234"),
             QStringLiteral("王小明"),
             c.number > 0 ? QVariant(c.number) : QVariant(),
             registered ? QVariant(DaysAgo(c.registeredDaysAgo, 9)) : QVariant(),
             registered ? QVariant(DaysAgo(c.registeredDaysAgo - 2, 10)) : QVariant(),
             DaysAgo(registered ? c.registeredDaysAgo + 1 : 1, 8)});
    }
    // Does for the seed what FollowPlanReview does for client writes, which these direct inserts
    // bypass. It covers every row of CDM, and a case whose plan review is not in CAM ends up with
    // null numbers.
    ins("UPDATE CDM SET CAMUSELIC = (SELECT USELIC FROM CAM WHERE CAM.CAMID = CDM.CAMID),"
        " CAMBUILDLIC = (SELECT BUILDLIC FROM CAM WHERE CAM.CAMID = CDM.CAMID)",
        {});
    // The offsets and hours repeat those of the supervised case above, 30 at 9 for ADATE and 28 at
    // 10 for CDATE. Change them together, or the history will disagree with the case.
    ins("INSERT OR IGNORE INTO CDMHISTORY (CDMID, HDATE, HKIND, USERNAME) VALUES (?, ?, ?, ?), (?, ?, ?, ?)",
        {supervising, DaysAgo(30, 9), cdm::history::Registration(), QStringLiteral("王小明"), supervising,
         DaysAgo(28, 10), cdm::history::Acceptance(), QStringLiteral("陳承辦")});

    // Documents of the case under supervision: its letter, a plan, and two site checks, one
    // annotated by the officer; each a file of the kind its name says.
    struct Document {
        const char* kind;
        const char* name;
        int uploadedDaysAgo;
        const char* note;
        QByteArray content;
    };
    // The document texts describe cases[0] while their rows are attached to the supervising key,
    // so that case must stay first in the array.
    const QString site = QString::fromUtf8(cases[0].name), address = QString::fromUtf8(cases[0].address);
    const QString supervisor = QStringLiteral("王小明 (消設師字第0101號)");
    const Document documents[] = {
        {"1.1", "監造人委託書.pdf", 29, nullptr,
         seed::TextPdf(QStringLiteral("監造人委託書"),
                       {QStringLiteral("委託人(起造人): 幸福建設股份有限公司"),
                        QStringLiteral("受託人(監造人): ") + supervisor, QStringLiteral("工程名稱: ") + site,
                        QStringLiteral("工程地址: ") + address,
                        QStringLiteral("茲委託上列消防設備師擔任本工程消防安全設備監造人。")})},
        {"2.1", "監造計劃書.pdf", 27, nullptr,
         seed::TextPdf(QStringLiteral("消防安全設備監造計劃書"),
                       {QStringLiteral("一、工程概要"), QStringLiteral("    工程名稱: ") + site,
                        QStringLiteral("    工程地址: ") + address, QStringLiteral("二、監造範圍"),
                        QStringLiteral("    火警自動警報設備、室內消防栓設備、自動撒水設備"),
                        QStringLiteral("三、查核時機"), QStringLiteral("    預埋管線、設備安裝、綜合測試"),
                        QStringLiteral("監造人: ") + supervisor})},
        {"4.2", "預埋管線查核表.pdf", 20, "管線已查核",
         seed::TextPdf(
             QStringLiteral("預埋管線查核表"),
             {QStringLiteral("工程名稱: ") + site, QStringLiteral("查核日期: ") + DaysAgo(21, 0).left(10),
              QStringLiteral("查核項目:"), QStringLiteral("    1. 管線材質與圖說相符    合格"),
              QStringLiteral("    2. 管線固定間距          合格"),
              QStringLiteral("    3. 出線盒位置            合格"), QStringLiteral("查核人: ") + supervisor})},
        {"4.2", "預埋管線照片.jpg", 19, nullptr,
         seed::PhotoPicture(seed::PhotoSubject::Conduits,
                            QStringLiteral("地下室預埋管線 ") + DaysAgo(21, 0).left(10),
                            image::PictureFormat::Jpeg)},
    };
    int n = 0;
    for (const Document& d : documents) {
        // The running number is padded to two digits, so the first document ends in "01". The
        // fourth group is 8100 where the case keys have 8000, which keeps the two sets of keys
        // apart.
        const QString key =
            QStringLiteral("{CD3E5EED-0000-4000-8100-0000000000%1}").arg(++n, 2, 10, QChar(u'0'));
        // A note fills all three annotation columns and a null note leaves them all null. The
        // check sheet, uploaded at 20 days and annotated at 19, is therefore one that
        // BeforeDocumentDelete refuses to remove.
        ins("INSERT OR IGNORE INTO CDMATTS (CDMATTSID, CDMID, CDMATTSKIND, CDMATTSNAME, CDMATTSUDATE, "
            "MEMOUSERNAME,"
            " CDMATTSMEMO, MEMODATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {key, supervising, QString::fromUtf8(d.kind), QString::fromUtf8(d.name),
             DaysAgo(d.uploadedDaysAgo, 14), d.note ? QVariant(QStringLiteral("陳承辦")) : QVariant(),
             d.note ? QVariant(QString::fromUtf8(d.note)) : QVariant(),
             d.note ? QVariant(DaysAgo(d.uploadedDaysAgo - 1, 11)) : QVariant()});
        ins("INSERT OR IGNORE INTO CDMFILES (CDMATTSGUID, CDMFILE) VALUES (?, ?)", {key, d.content});
    }
    // One entry with the officer's remark and one without, so both outcomes of BeforeWorkDelete
    // can be seen: the first has a CDMSDATE and stays, while the second may be deleted.
    ins("INSERT OR IGNORE INTO CDMWORK (CDMID, CDMEDATE, CDMUDATE, CDMUMEMO, CDMUNAME, CDEMSMEMO, CDMSDATE, "
        "CDMSNAME)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, NULL, NULL, NULL)",
        {supervising, DaysAgo(21, 17), DaysAgo(21, 0), QStringLiteral("地下室預埋管線施工"),
         QStringLiteral("王小明"), QStringLiteral("已到場查看"), DaysAgo(20, 9), QStringLiteral("陳承辦"),
         supervising, DaysAgo(7, 17), DaysAgo(7, 0), QStringLiteral("一樓消防栓箱安裝"),
         QStringLiteral("王小明")});
}

}  // namespace casedesk::localserver
