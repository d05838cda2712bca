/*
 * Builds the tables and provider rules of a case module for either of two twins, whose table and
 * column names come from patterns with "@" that CaseModuleNames fills in. MakeTwinEngine puts the
 * rules together: visible and changeable give SQL conditions for the rows a user reaches, and the
 * prepare and beforeDelete hooks then check one row against the stored case and throw RowRefused
 * when it breaks a rule. The case's status decides most of these checks. Hooks keep a pointer to
 * the TwinModule, so it must outlive the engine. CreateTwinTables expects the module's own case
 * table to exist.
 */
#include "localserver/providers/twinmodule.h"

#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/cam_cbm/caserules.h"
#include "localserver/providers/userscopes.h"
#include "platform/data/dataerror.h"
#include "platform/text/commatext.h"

namespace casedesk::localserver {

using cases::CaseStatus;
using cases::StatusText;
using data::UpdateKind;

// Ties a rule to the case found by keyExpression, an SQL expression valid in the rule's query,
// such as "M." plus the key column or a joined attachment's case column. The last argument of
// CaseReachable separates reading (false) from changing (true). With writable false, changeable
// stays unset, and a caller that wants looser writing sets it afterwards and checks the status in
// its prepare hook.
void PerCase(ProviderRule& rule, const CaseModuleNames& names, const QString& keyExpression, bool writable)
{
    rule.visible = [names, keyExpression](const TKaUserInfo& u) {
        return CaseReachable(names, keyExpression, u, false);
    };
    if (writable)
        rule.changeable = [names, keyExpression](const TKaUserInfo& u) {
            return CaseReachable(names, keyExpression, u, true);
        };
}

namespace {

// Evaluates a condition that depends on the user and not on a row: SELECT without FROM gives one
// row when the condition holds and none otherwise.
bool Holds(QSqlDatabase& db, const SqlFragment& condition)
{
    return ExecSql(db, QStringLiteral("SELECT 1 WHERE ") + condition.sql, condition.values).next();
}

// Closed by the authority and not archived: what maintenance may add attachments to.
SqlFragment CaseClosedLive(const QString& alias)
{
    return And(CaseLive(alias), {alias + QStringLiteral(".STATUS = ?"), {StatusText(CaseStatus::Closed)}});
}

// Fills in the "@" patterns one by one; names without "@", such as KIND or TEL, stand in the same
// lists.
QStringList Names(const CaseModuleNames& n, std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << n.text(name);
    return list;
}

// Upper case is the form the hooks look columns up by: "KaUSERID" in a list becomes "KAUSERID",
// the key used with the row's values.
QSet<QString> Writable(const QStringList& columns)
{
    QSet<QString> upper;
    for (const QString& c : columns)
        upper.insert(c.toUpper());
    return upper;
}

// The cases a content record belongs to (%1: its key): an attachment's content, a kept
// original's, a change request's (a request for a change or a deletion takes the attachment's key).
QString CasesOfAttachment(const CaseModuleNames& n)
{
    // The %1 stays open here; the user of the query puts a column or a value there. The alias A1
    // keeps the subquery apart from the M and A of the queries around it.
    return n.text("SELECT A1.@ID FROM @ATTS A1 WHERE A1.@ATTSGUID = %1");
}
QString CasesOfRemarkFile(const CaseModuleNames& n)
{
    return n.text(
        "SELECT A1.@ID FROM @ATTF F1 JOIN @ATTS A1 ON A1.@ATTSGUID = F1.@ATTSGUID WHERE F1.@ATTFGUID = %1");
}
QString CasesOfRequestFile(const CaseModuleNames& n)
{
    // UNION covers both meanings of the key: that of a request's own row, or that of an existing
    // attachment. A key that fits both for one case gives the case once.
    return n.text(
        "SELECT R1.@ID FROM @ATTC R1 WHERE R1.@ATTCGUID = %1"
        " UNION SELECT A1.@ID FROM @ATTS A1 WHERE A1.@ATTSGUID = %1");
}
// This and the next two name a content table, its key column and the query for the cases a key
// belongs to. ClaimContentKey gets them when a row is about to take a key under which content may
// already be stored.
ContentOwners AttachmentContents(const CaseModuleNames& n)
{
    return {n.files(), n.filesKey, CasesOfAttachment(n)};
}
ContentOwners RequestContents(const CaseModuleNames& n)
{
    return {n.text("@ATTCFILES"), n.text("@ATTCGUID"), CasesOfRequestFile(n)};
}
ContentOwners RemarkFileContents(const CaseModuleNames& n)
{
    return {n.text("@ATTFFILES"), n.text("@ATTFGUID"), CasesOfRemarkFile(n)};
}

// The closing signature: the case's professional signed every attachment (of a case that has
// any) with the key of the certificate stored for the case (the check "P-verify" makes); the client stores
// the signatures and the certificate before it moves the case.
void CheckClosingSignature(const CaseModuleNames& names, QSqlDatabase& db, const TKaUserInfo& u,
                           const RowWrite& w)
{
    // The user is compared with the professional in the stored row, so a write that names another
    // professional at the same time gains nothing by it.
    if (!IsProfessional(u) || w.old.value(QStringLiteral("KAUSERID")).toString() != u.UserID())
        throw RowRefused(QStringLiteral("只有案件的專技人員可以結案簽章"));
    // Only role 2, the professional's, is asked for and judged. The first attachment whose result
    // is not Verified ends the check, and its number, name and result go into the message.
    const std::vector<AttachmentSignature> checked =
        CheckCaseSignatures(db, names, w.old.value(names.key()).toString(), false,
                            QStringLiteral("A.") + names.attachmentName(), {2});
    for (const AttachmentSignature& s : checked)
        if (s.role == 2 && s.result != AttachmentSignature::Result::Verified)
            throw RowRefused(QStringLiteral("附件 %1 %2:%3,無法結案簽章")
                                 .arg(s.sequence.toString(), s.name, SignatureResultText(s.result)));
}

// The case master: a new case starts "未掛號"; afterwards its status moves only as the client's
// registration, withdrawal and closing signature move it, and its data change only while it is
// editable.
void PrepareCaseWrite(const TwinModule& m, QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    // Works in a fixed order: the parties, the new-case rules, the kind of status move, then what
    // that move permits. Later checks rely on "move" and on the old status, so a new move has to
    // be added to the chain that sets it and to the column checks below. An unlisted change of
    // status is refused, never treated as a plain edit.
    const CaseModuleNames& names = m.names;
    const QString status = QStringLiteral("STATUS");
    const QString closing = QStringLiteral("CDATE");
    const QString depNumber = names.depNumber();
    CheckParties(db, u, w);
    if (w.kind == UpdateKind::Insert) {
        // A blank status is filled in by the server only where the module allows it; elsewhere a
        // blank fails the comparison below and is refused like a wrong status.
        if (m.newCaseWithoutStatus && IsBlank(w.values.value(status)))
            w.serverValues.insert(status, StatusText(CaseStatus::Unregistered));
        else if (w.values.value(status).toString() != StatusText(CaseStatus::Unregistered))
            throw RowRefused(
                QStringLiteral("新案件的單況必須是「%1」").arg(StatusText(CaseStatus::Unregistered)));
        // A new case can bring neither a closing date nor the authority's number, since both
        // belong to later steps. Blank values are let through, so a client may send the empty
        // columns.
        for (const QString& column : {closing, depNumber})
            if (!IsBlank(w.values.value(column)))
                throw RowRefused(data::msg::FieldReadOnly(column));
        return;
    }
    RefuseKeyChange(w, names.key());
    const QString before = w.old.value(status).toString();
    // After gives the sent value, or the stored one when the column was not sent, so a write
    // without STATUS leaves before and after equal and makes no move.
    const QString after = After(w, status).toString();
    enum class Move { None, Register, Withdraw, Sign } move = Move::None;
    // Three moves exist: unregistered to registered, back again, and awaiting signature to signed.
    // For example, registered straight to signed matches no branch and is refused with both texts
    // in the message.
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
    // Comes before the editable check, so a case row without changes of its own, sent along with
    // its details, is not refused here; the details have their own conditions.
    if (w.values.isEmpty())
        return;  // nothing of the case changes (its details may)
    // Signing goes its own way past the editable check, and in return the row may carry nothing
    // but the status and the closing date. Any other move or plain edit needs a case that is
    // editable by its old status, not by the new one.
    if (move == Move::Sign) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (it.key() != status && it.key() != closing)
                RefuseStatus(before, QStringLiteral("簽章時只能異動單況及審查日期"));
        CheckClosingSignature(names, db, u, w);
    } else if (!cases::IsEditable(before, w.old.value(QStringLiteral("ISHISTORY")))) {
        RefuseStatus(before, QStringLiteral("資料不可異動"));
    }
    // The closing date is accepted together with the signing move alone, even if the case is
    // otherwise editable.
    if (w.values.contains(closing) && move != Move::Sign)
        throw RowRefused(data::msg::FieldReadOnly(closing));
    // The authority's number can be sent only while registering, and then only blank: registering
    // may clear an old number, while setting one is refused.
    if (w.values.contains(depNumber) && (move != Move::Register || !IsBlank(w.values.value(depNumber))))
        throw RowRefused(data::msg::FieldReadOnly(depNumber));
    if (move == Move::Register) {
        if (!IsProfessional(u))
            throw RowRefused(QStringLiteral("專技人員身份才能掛號"));
        // Looks at the row as it will be, so the professional may be set in the same write that
        // registers the case.
        if (IsBlank(After(w, QStringLiteral("KAUSERID"))))
            throw RowRefused(QStringLiteral("案件未設定專技人員,無法掛號"));
    }
    if (move == Move::Withdraw) {
        if (!IsProfessional(u))
            throw RowRefused(QStringLiteral("專技人員身份才能取消掛件"));
        // The status to return to is worked out from the kinds of history rows stored for the
        // case. The client must arrive at the same text; the server does not correct a different
        // one, it refuses the move.
        const QString expected =
            cases::StatusBeforeRegistration(HistoryKinds(db, names, w.old.value(names.key()).toString()));
        if (after != expected)
            throw RowRefused(QStringLiteral("取消掛件後的單況應為「%1」").arg(expected));
    }
}

// A floor stored or given a property takes one of the authority's list (the client's editor
// offers no other): a typo or a blank the list does not hold would make the required-equipment
// rules pass the floor by. A floor stored before keeps its property until it is changed.
void CheckFloorProperty(const TwinModule& m, const RowWrite& w)
{
    // A module without a floorProperties function has no list and skips the check. On an insert
    // the column is checked even if it was not sent, because a missing value reads as empty text;
    // on a change it is checked only when sent.
    const QString column = QStringLiteral("PROPERTY");
    if (!m.floorProperties || (w.kind != UpdateKind::Insert && !w.values.contains(column)))
        return;
    const QString property = w.values.value(column).toString();
    // The list depends on the authority the row is written for, so the same property can be
    // accepted by one and refused by another.
    const QString items = m.floorProperties(w.authorityIndex);
    if (cases::IsListedFloorProperty(items, property))
        return;
    if (property.isEmpty())
        throw RowRefused(QStringLiteral("未輸入樓層屬性"));
    // Empty entries are dropped so the message shows no gaps between the separators.
    QStringList offered = text::splitCommaText(items);
    offered.removeAll(QString());
    throw RowRefused(QStringLiteral("樓層屬性「%1」不是可選的項目(%2)").arg(property, offered.join(u'、')));
}

// The case of a row keyed by the case key (insert: the new value; modify and delete: the old).
std::optional<StoredCase> CaseOfRow(QSqlDatabase& db, const CaseModuleNames& names, const RowWrite& w)
{
    // An inserted row has no old values, and a deleted or changed one need not send its key, hence
    // the two sources. The result is empty when no case has that key.
    const QString key = names.key();
    const QVariant value = w.kind == UpdateKind::Insert ? w.values.value(key) : w.old.value(key);
    return ReadCase(db, names, value.toString());
}

// A closed case changes only by the maintainer's attachments: rows added and deleted.
bool InMaintenance(const std::optional<StoredCase>& stored)
{
    // A missing case is not in maintenance, so callers fall through to the ordinary, stricter
    // rules.
    return stored && cases::IsClosed(stored->status, stored->isHistory);
}

// An attachment row: a new one is not reviewed yet (its upload time is now unless given); the
// client's only review state is "有更正" for a deficient or corrected attachment. Maintenance adds
// attachments to a closed case but changes none.
void PrepareAttachmentWrite(const TwinModule& m, QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w)
{
    // The key and the file name are checked for new and changed rows alike; after that an insert
    // returns early, and the rest concerns changes. A changed row passes the maintenance, sequence
    // and review checks in turn, and the first that fails refuses it.
    const CaseModuleNames& names = m.names;
    const QString review = names.review();
    const QString corrected = QStringLiteral("有更正");
    RefuseKeyChange(w, names.attachmentKey());
    if (w.values.contains(names.attachmentName()))
        CheckAttachmentName(w.values.value(names.attachmentName()));
    if (w.kind == UpdateKind::Insert) {
        if (!IsBlank(w.values.value(review)))
            throw RowRefused(data::msg::FieldReadOnly(review));
        // Both content tables are named because a request for a change or deletion uses the
        // attachment's key, so content under this key may lie in either. The claim is made for the
        // case the new row names.
        ClaimContentKey(db, u, {AttachmentContents(names), RequestContents(names)},
                        w.values.value(names.attachmentKey()), w.values.value(names.key()));
        const QString uploaded = names.text("@ATTSDATE");
        if (IsBlank(w.values.value(uploaded)))
            w.serverValues.insert(uploaded, StoredNow());
        return;
    }
    // The changeable condition admits the maintainer to closed cases for adding and deleting, and
    // a condition on rows can't tell those from a change. This check does.
    if (m.maintainerEditsClosedAttachments) {
        const std::optional<StoredCase> stored = CaseOfRow(db, names, w);
        if (InMaintenance(stored))
            RefuseStatus(stored->status, QStringLiteral("附件只能新增或刪除"));
    }
    // Sequence 0 is the application form's, which keeps it.
    const QString sequence = names.sequence();
    if (w.values.contains(sequence)) {
        const QVariant before = w.old.value(sequence);
        const QVariant after = w.values.value(sequence);
        // Blank is tested first because toInt gives 0 for it too, which would make an attachment
        // without a number look like the form. So 3 to 5 passes, while 0 to 5, 3 to 0 and blank to
        // 0 are refused.
        const bool wasForm = !IsBlank(before) && before.toInt() == 0;
        const bool isForm = !IsBlank(after) && after.toInt() == 0;
        if (wasForm != isForm)
            throw RowRefused(QStringLiteral("申請書附件的序號不可變更"));
    }
    if (!w.values.contains(review))
        return;
    // The state may be sent again for an attachment already marked as corrected; from a blank or
    // any other state the move is refused, as is any new state but "有更正".
    const QString was = w.old.value(review).toString();
    if (w.values.value(review).toString() != corrected ||
        (was != QStringLiteral("有缺失") && was != corrected))
        throw RowRefused(data::msg::FieldReadOnly(review));
}

// Deleting an attachment takes its content along; the application form and a reviewed
// attachment stay, except when the maintainer deletes them from a closed case.
void BeforeAttachmentDelete(const TwinModule& m, QSqlDatabase& db, const QVariantMap& old)
{
    const CaseModuleNames& names = m.names;
    // Reads the case as stored now. If it can't be found, maintenance is false and the two
    // refusals below apply.
    const bool maintenance = m.maintainerEditsClosedAttachments &&
                             InMaintenance(ReadCase(db, names, old.value(names.key()).toString()));
    if (!maintenance) {
        // A blank number is not the form's 0, so such an attachment can be deleted as long as it
        // has no review state.
        const QVariant sequence = old.value(names.sequence());
        if (!IsBlank(sequence) && sequence.toInt() == 0)
            throw RowRefused(QStringLiteral("申請書附件不可刪除"));
        if (!IsBlank(old.value(names.review())))
            throw RowRefused(QStringLiteral("已審核的附件不可刪除"));
    }
    // The content row has no reference that would remove it, so it is deleted here by the
    // attachment's key before the row that holds the key goes.
    ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(names.files(), names.filesKey),
            {old.value(names.attachmentKey())});
}

// A content provider keyed by keyColumn (also its parameter): seen with the cases casesOf finds
// (or by who stored it while there are none); changed while those cases are editable, or, with
// statusInPrepare, whenever seen (its rule checks the case's state itself).
void ContentRules(ProviderRule& rule, const CaseModuleNames& names, const QString& casesOf,
                  const QString& keyColumn, bool statusInPrepare)
{
    // The parameter has the name of the key column, so the client fetches a content by its key.
    // Both conditions use the same query for the cases and differ only in the state they ask of
    // them.
    rule.params.insert(keyColumn, QStringLiteral("M.") + keyColumn);
    rule.visible = [names, casesOf, keyColumn](const TKaUserInfo& u) {
        return ContentReachable(names, casesOf, keyColumn, u, CaseLive);
    };
    rule.changeable = [names, casesOf, keyColumn, statusInPrepare](const TKaUserInfo& u) {
        // CaseEditable would shut out two legitimate writes of attachment contents: a signature
        // while the case awaits it, and a maintainer's file for a closed case. Callers with such
        // writes pass true and must then check the status in prepare.
        return ContentReachable(names, casesOf, keyColumn, u, statusInPrepare ? CaseLive : CaseEditable);
    };
}

// The professional's signature and certificate are written only while the case waits for them.
void CheckSigning(const std::optional<StoredCase>& stored)
{
    // A signature or certificate needs a stored case; if it is gone, the client is told that the
    // record has changed.
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    if (stored->status != StatusText(CaseStatus::AwaitingSignature))
        RefuseStatus(stored->status, QStringLiteral("不能簽章"));
}

// The attachment a remark or a remark file belongs to must be deficient: its original is kept
// only when it is corrected.
void CheckKeepsOriginal(const CaseModuleNames& names, QSqlDatabase& db, const RowWrite& w)
{
    // An attachment that doesn't exist is refused with the same message. The state is read as
    // stored, so a remark and its file have to be written before the attachment itself is set to
    // "有更正"; afterwards this check no longer lets them in.
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(names.review(), names.attachments(), names.attachmentKey()),
                          {w.values.value(names.attachmentKey())});
    if (!q.next() || q.value(0).toString() != QStringLiteral("有缺失"))
        throw RowRefused(QStringLiteral("只有有缺失的附件可以保留原件"));
}

// Everything of a case, before the case itself goes.
void DeleteCaseDetails(const TwinModule& m, QSqlDatabase& db, const QVariant& key)
{
    // The order matters: contents, remarks and remark files are found through the attachments, and
    // remark contents through the remark files. Each table is therefore emptied before the one
    // that leads to it, and the attachments and requests go in the second loop. Deleting
    // attachments first would leave these rows behind with nothing to find them by.
    const CaseModuleNames& n = m.names;
    const QString atts = n.text("SELECT @ATTSGUID FROM @ATTS WHERE @ID = ?");
    const QString statements[] = {
        QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(n.files(), n.filesKey, atts),
        QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
            .arg(CaseModuleNames::archive(n.files()), n.filesKey, atts),
        n.text("DELETE FROM @ATTFFILES WHERE @ATTFGUID IN (SELECT @ATTFGUID FROM @ATTF WHERE @ATTSGUID IN "
               "(%1))")
            .arg(atts),
        n.text("DELETE FROM @ATTF WHERE @ATTSGUID IN (%1)").arg(atts),
        n.text("DELETE FROM @ATTZ WHERE @ATTSGUID IN (%1)").arg(atts),
        n.text("DELETE FROM @ATTCFILES WHERE @ATTCGUID IN (%1)"
               " OR @ATTCGUID IN (SELECT @ATTCGUID FROM @ATTC WHERE @ID = ?)")
            .arg(atts),
    };
    // A statement takes the case key once for each "?". The one for request contents has two, one
    // in the attachment query put in for %1 and one in its own subquery; the others have one.
    for (const QString& sql : statements)
        ExecSql(db, sql, sql.count(u'?') == 2 ? QVariantList{key, key} : QVariantList{key});
    // These tables carry the case key themselves, so one statement form serves them. A new table
    // with a row per case belongs in this list, or in ownCaseTables if only one twin has it.
    const QStringList tables = Names(n, {"@ATTC", "@ATTS", "@MAN", "@FLOOR", "@PAGE", "@PROF", "@NUMS", "@KS",
                                         "@CER", "@CERHIS", "@HISTORY", "@SUBUSER", "@FI"}) +
                               m.ownCaseTables;
    for (const QString& table : tables)
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, n.key()), {key});
}

// A case leaves the list (with everything of it) only while no officer has it and it is not
// registered with the authority.
void BeforeCaseDelete(const TwinModule& m, QSqlDatabase& db, const QVariantMap& old)
{
    const QVariant key = old.value(m.names.key());
    // The state is read from the database by key, not taken from the list row. A case that has
    // gone in the meantime gives the message for a changed record.
    const std::optional<StoredCase> stored = ReadCase(db, m.names, key.toString());
    if (!stored)
        throw RowRefused(RecordChangedMessage());
    // Three things each block the deletion: an officer, a status other than unregistered, and the
    // archive mark. The details are deleted only after all three have been passed.
    if (!IsBlank(stored->officer) || !cases::IsUnregistered(stored->status) ||
        cases::IsArchivedCase(stored->isHistory))
        RefuseStatus(stored->status, QStringLiteral("不可刪除"));
    DeleteCaseDetails(m, db, key);
}

// The nested details of p@ both twins have.
void AddCaseDetails(const TwinModule& m, ProviderRule& master)
{
    const CaseModuleNames& n = m.names;
    // Shared by the details that follow the plain rule: writing needs a case the user may change.
    // It holds its own copy of the names, so it does not depend on this function's variables.
    const auto editable = [n](const TKaUserInfo& u) {
        return CaseReachable(n, QStringLiteral("M.") + n.key(), u, true);
    };
    const QStringList link{n.key()};
    // The UTF-8 buffers are temporaries that last until the call to Detail has returned.
    const auto detail = [&n](const char* name, const char* table) {
        return Detail(n.text(name).toUtf8().constData(), n.text(table).toUtf8().constData());
    };

    auto man = detail("q@Man", "@MAN");
    man->changeable = editable;
    man->writable = Writable(
        Names(n, {"@ID", "KIND", "INVOICE_NO", "CNAME", "@NOTIFY", "TEL", "EMAIL", "DIPLOMA", "ADDR"}));
    man->orderBy = QStringLiteral("M.rowid");

    auto floor = detail("q@Floor", "@FLOOR");
    floor->changeable = editable;
    // A twin's extra floor columns join the common ones here; a column missing from both lists is
    // not writable.
    floor->writable = Writable(Names(n, {"@ID", "BLEVEL", "HEIGHT", "AREA_ORIGINAL", "AREA_APPLY", "S204",
                                         "PURPOSE", "PURPOSE_CHANGE", "PROPERTY", "@FSEQ"}) +
                               m.ownFloorColumns);
    floor->orderBy = QStringLiteral("M.rowid");
    floor->prepare = [module = &m](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        CheckFloorProperty(*module, w);
    };

    auto page = detail("q@Page", "@PAGE");
    // A LEFT JOIN keeps a page whose code is not in the catalogue; its two display columns are
    // then NULL. The page order also comes from the catalogue.
    page->joins = n.text("LEFT JOIN @CODE K ON K.@CODEID = M.@CODEID");
    page->expressions.insert(n.text("@DISP"), n.text("K.@DISP"));
    page->expressions.insert(n.text("@SUBDISP"), n.text("K.@SUBDISP"));
    page->changeable = editable;
    page->writable = Writable(Names(n, {"@PAGEGUID", "@ID", "@CODEID", "@DATA", "@PAGENOTE"}));
    page->orderBy = n.text("K.@DISP, K.@SUBDISP, M.rowid");
    page->prepare = [n](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, n.text("@PAGEGUID"));
    };

    auto atts = detail("q@Atts", "@ATTS");
    // Both content tables have the attachment key as primary key, so the joins can't multiply a
    // row. XSIZE is the length in bytes of the live content and YSIZE that of the archived one;
    // where no content is stored the length is NULL, not 0.
    atts->joins = QStringLiteral("LEFT JOIN %1 F ON F.%2 = M.%3 LEFT JOIN %4 H ON H.%2 = M.%3")
                      .arg(n.files(), n.filesKey, n.attachmentKey(), CaseModuleNames::archive(n.files()));
    atts->expressions.insert(QStringLiteral("XSIZE"), QStringLiteral("LENGTH(F.%1)").arg(n.fileContent()));
    atts->expressions.insert(QStringLiteral("YSIZE"), QStringLiteral("LENGTH(H.%1)").arg(n.fileContent()));
    atts->changeable = editable;
    if (m.maintainerEditsClosedAttachments)
        atts->changeable = [n, editable](const TKaUserInfo& u) {
            // The maintainer's way in: both the role and a closed, unarchived case are needed. It
            // is added to the ordinary condition with OR, so for open cases nothing changes.
            const SqlFragment maintained =
                And(Maintainer(u), CaseReachable(n, QStringLiteral("M.") + n.key(), u, CaseClosedLive));
            const SqlFragment open = editable(u);
            // The values are bound by position, so they must be joined in the order in which the
            // two conditions stand in the text.
            return SqlFragment{u'(' + open.sql + QStringLiteral(") OR (") + maintained.sql + u')',
                               open.values + maintained.values};
        };
    atts->writable =
        Writable(Names(n, {"@ATTSGUID", "@ID", "@ATTSKIND", "@ATTSNAME", "@SEQ", "@ATTSDATE", "@CHK"}));
    atts->orderBy = n.text("M.@SEQ, M.rowid");
    const TwinModule* module = &m;
    atts->prepare = [module](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        PrepareAttachmentWrite(*module, db, u, w);
    };
    atts->beforeDelete = [module](QSqlDatabase& db, const QVariantMap& old) {
        BeforeAttachmentDelete(*module, db, old);
    };

    // Without a changeable condition or writable columns the detail can only be read; the same
    // goes for the numbers below.
    auto prof = detail("q@Prof", "@PROF");  // the authority's: read only
    prof->orderBy = QStringLiteral("M.rowid");

    auto numbers = detail("q@Num", "@NUMS");  // the authority's: read only
    numbers->orderBy = QStringLiteral("M.") + n.number();

    auto kinds = detail("q@KS", "@KS");
    kinds->joins = n.text("LEFT JOIN @KD D ON D.@KDID = M.@KDID");
    kinds->expressions.insert(n.text("@KDNAME"), n.text("D.@KDNAME"));
    kinds->changeable = editable;
    kinds->writable = Writable(Names(n, {"@ID", "@KDID"}));

    // The case key is the link on both sides, in the case row and in the detail row. The twin's
    // own details are added after these six and before the kinds, which stay last.
    for (const auto& d : {man, floor, page, atts, prof, numbers})
        master.nested.push_back({d->name, d, link, link});
    // A twin without details of its own leaves this function unset.
    if (m.addOwnDetails)
        m.addOwnDetails(master);
    master.nested.push_back({kinds->name, kinds, link, link});
}

// The attachment contents and certificates, live and archived.
void AddContents(const TwinModule& m, ProviderEngine& engine)
{
    const CaseModuleNames& n = m.names;
    const QString casesOfAttachment = CasesOfAttachment(n);
    const TwinModule* module = &m;

    ProviderRule files = m.rule(n.text("p@Files"), n.files());
    // True, because this provider takes writes in three different states of the case; the prepare
    // hook below sorts them out.
    ContentRules(files, n, casesOfAttachment, n.filesKey, true);
    files.canDelete = false;  // an attachment's content goes with the attachment
    // Of the signatures only number 2, the professional's, can be written; the other signature
    // columns are read only here.
    files.writable = Writable({n.filesKey, n.fileContent(), n.signature(2)});
    files.prepare = [module](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        const CaseModuleNames& n = module->names;
        KeepOwner(u, w);
        RefuseKeyChange(w, n.filesKey);
        // The case is found through the attachment with this key: the new key on an insert, the
        // stored one on a change.
        const QVariant key =
            w.kind == UpdateKind::Insert ? w.values.value(n.filesKey) : w.old.value(n.filesKey);
        const std::optional<StoredCase> stored = ReadCaseOfAttachment(db, n, key.toString());
        const bool content = w.values.contains(n.fileContent());
        const bool signature = w.values.contains(n.signature(2));
        if (content)
            CheckAttachmentContent(w.values.value(n.fileContent()));
        // Content may arrive before its attachment row, and then there is no case whose status
        // could be checked. KeepOwner has dealt with the owner above, and the attachment's insert
        // later claims the key. A signature makes no sense at that point and is refused.
        if (!stored) {  // stored before its attachment row: content only
            if (signature)
                throw RowRefused(data::msg::FieldReadOnly(n.signature(2)));
            return;
        }
        // All of this must hold for a maintainer's file: the module allows it, the row is new, the
        // case is closed but not archived, and the user has the role. The role query comes last,
        // so it runs only when the rest is true. Replacing stored content of a closed case is
        // therefore refused below.
        const bool maintained = module->maintainerEditsClosedAttachments && w.kind == UpdateKind::Insert &&
                                stored->status == StatusText(CaseStatus::Closed) &&
                                !cases::IsArchivedCase(stored->isHistory) && Holds(db, Maintainer(u));
        if (content && !maintained && !cases::IsEditable(stored->status, stored->isHistory))
            RefuseStatus(stored->status, QStringLiteral("檔案不可異動"));
        // Content and signature are judged separately, so a row that carries both must satisfy
        // both.
        if (signature)
            CheckSigning(stored);
    };
    engine.add(std::move(files));

    ProviderRule certificates = m.rule(n.text("p@CER"), n.certificates());
    certificates.params.insert(n.key(), QStringLiteral("M.") + n.key());
    PerCase(certificates, n, QStringLiteral("M.") + n.key(), false);
    // Writing is opened to whoever sees the case, because the general condition for changes is not
    // the one wanted here; CheckSigning then narrows it to a case awaiting signature.
    certificates.changeable = certificates.visible;
    certificates.canDelete = false;
    certificates.writable = Writable({n.key(), n.certificate(2)});
    certificates.prepare = [module](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, module->names.key());
        CheckSigning(CaseOfRow(db, module->names, w));
    };
    engine.add(std::move(certificates));

    // The archive: what the authority moved there when it archived the case; read only.
    const auto archived = [n](const QString& caseKey) {
        // The names and the key expression are copied into the inner function, which is called
        // long after this one has returned.
        return [n, caseKey](const TKaUserInfo& u) { return CaseReachable(n, caseKey, u, CaseArchived); };
    };
    ProviderRule archivedFiles = m.rule(n.text("p_@Files"), CaseModuleNames::archive(n.files()));
    archivedFiles.params.insert(n.filesKey, QStringLiteral("M.") + n.filesKey);
    // The query for the cases is put in brackets to serve as a single value: an attachment key
    // leads to at most one case, as the key is the attachments' primary key.
    archivedFiles.visible = archived(u'(' + casesOfAttachment.arg(QStringLiteral("M.") + n.filesKey) + u')');
    engine.add(std::move(archivedFiles));

    ProviderRule archivedCertificates = m.rule(n.text("p_@CER"), CaseModuleNames::archive(n.certificates()));
    archivedCertificates.params.insert(n.key(), QStringLiteral("M.") + n.key());
    archivedCertificates.visible = archived(QStringLiteral("M.") + n.key());
    engine.add(std::move(archivedCertificates));
}

// Review remarks with the originals kept on correction, and change requests.
void AddRemarksAndRequests(const TwinModule& m, ProviderEngine& engine)
{
    const CaseModuleNames& n = m.names;
    const QString attachmentCase = n.text("A.@ID");
    // An inner join: a remark or remark file whose attachment is gone does not appear, and the
    // case is known only through the attachment.
    const QString joinAttachment = n.text("JOIN @ATTS A ON A.@ATTSGUID = M.@ATTSGUID");

    ProviderRule remarks = m.rule(n.text("p@Attz"), n.text("@ATTZ"));
    remarks.joins = joinAttachment + n.text(
                                         " LEFT JOIN @ERR E1 ON E1.@ERRID = M.@ERR1ID"
                                         " LEFT JOIN @ERR E2 ON E2.@ERRID = M.@ERR2ID"
                                         " LEFT JOIN @ERR E3 ON E3.@ERRID = M.@ERR3ID");
    // For "2" this makes the column @ERR2NAME from E2.@ERRNAME. The numbers must match the aliases
    // E1 to E3 joined above; a level without an entry gives NULL.
    for (const char* level : {"1", "2", "3"})
        remarks.expressions.insert(n.text("@ERR%1NAME").arg(QLatin1String(level)),
                                   n.text("E%1.@ERRNAME").arg(QLatin1String(level)));
    remarks.params.insert(n.key(), attachmentCase);
    PerCase(remarks, n, attachmentCase, true);
    remarks.canDelete = false;
    remarks.writable = Writable(Names(n, {"@ATTZGUID", "@ATTSGUID", "@ATTZKIND", "@ATTZDATE", "@ATTZMEMO"}));
    remarks.orderBy = n.text("M.@ATTZDATE, M.rowid");
    remarks.prepare = [n](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        InsertOnly(w, QStringLiteral("審核意見"));
        // The client can add only the remark that records a kept original; a remark of any other
        // kind, or with none, is refused before the attachment is looked up.
        if (w.values.value(n.text("@ATTZKIND")).toString() != QStringLiteral("原件"))
            throw RowRefused(QStringLiteral("審核意見由消防局填寫"));
        CheckKeepsOriginal(n, db, w);
    };
    engine.add(std::move(remarks));

    ProviderRule remarkFiles = m.rule(n.text("p@Attf"), n.text("@ATTF"));
    remarkFiles.joins = joinAttachment;
    remarkFiles.params.insert(n.key(), attachmentCase);
    PerCase(remarkFiles, n, attachmentCase, true);
    remarkFiles.canDelete = false;
    remarkFiles.writable = Writable(Names(n, {"@ATTFGUID", "@ATTSGUID", "@ATTFDATE", "@ATTFNAME"}));
    remarkFiles.orderBy = n.text("M.@ATTFDATE, M.rowid");
    remarkFiles.prepare = [n](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("原件檔案"));
        CheckAttachmentName(w.values.value(n.text("@ATTFNAME")));
        const std::optional<StoredCase> attachmentCase =
            ReadCaseOfAttachment(db, n, w.values.value(n.attachmentKey()).toString());
        // Refuses an attachment that is missing or not deficient before the key is claimed, so a
        // refused file claims nothing.
        CheckKeepsOriginal(n, db, w);
        ClaimContentKey(db, u, {RemarkFileContents(n)}, w.values.value(n.text("@ATTFGUID")),
                        attachmentCase ? QVariant(attachmentCase->key) : QVariant());
    };
    engine.add(std::move(remarkFiles));

    ProviderRule remarkContents = m.rule(n.text("p@AttfFiles"), n.text("@ATTFFILES"));
    // False: originals are stored while the case is being corrected, so the condition itself can
    // ask for an editable case.
    ContentRules(remarkContents, n, CasesOfRemarkFile(n), n.text("@ATTFGUID"), false);
    remarkContents.canDelete = false;
    remarkContents.writable = Writable(Names(n, {"@ATTFGUID", "@ATTFFILE"}));
    remarkContents.prepare = [n](QSqlDatabase&, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("原件檔案"));
        // The content may be sent before its remark file row; the owner noted here is what ties it
        // to the user until ClaimContentKey is called for that row.
        KeepOwner(u, w);
        CheckAttachmentContent(w.values.value(n.text("@ATTFFILE")));
    };
    engine.add(std::move(remarkContents));

    ProviderRule requests = m.rule(n.text("p@AttC"), n.text("@ATTC"));
    requests.params.insert(n.key(), QStringLiteral("M.") + n.key());
    PerCase(requests, n, QStringLiteral("M.") + n.key(), true);
    requests.canDelete = false;
    requests.writable = Writable(
        Names(n, {"@ATTCGUID", "@ATTCKIND", "@ATTSNAME", "@ATTSKIND", "@ATTCMEMO", "@ATTCSTATUS", "@ID"}));
    requests.orderBy = QStringLiteral("M.rowid");
    requests.prepare = [n](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        RefuseKeyChange(w, n.text("@ATTCGUID"));
        RefuseKeyChange(w, n.key());
        // Only a new request claims its key. For a change or a deletion that key is the
        // attachment's own, which RequestContents allows for by looking up both.
        if (w.kind == UpdateKind::Insert)
            ClaimContentKey(db, u, {RequestContents(n)}, w.values.value(n.text("@ATTCGUID")),
                            w.values.value(n.key()));
        if (w.values.contains(n.attachmentName()))
            CheckAttachmentName(w.values.value(n.attachmentName()));
        // Checks the kind the row will have, so a change that doesn't send it is judged by the
        // stored one.
        const QString kind = After(w, n.text("@ATTCKIND")).toString();
        if (kind != QStringLiteral("新增") && kind != QStringLiteral("變更") &&
            kind != QStringLiteral("刪除"))
            throw RowRefused(QStringLiteral("申請類別必須是新增、變更或刪除"));
        const QString state = n.text("@ATTCSTATUS");
        // A new request must state "申請" explicitly; a blank is refused. A later change may leave
        // the state out, but can't send another one.
        if (w.values.contains(state) || w.kind == UpdateKind::Insert) {
            if (w.values.value(state).toString() != QStringLiteral("申請"))
                throw RowRefused(data::msg::FieldReadOnly(state));
        }
    };
    engine.add(std::move(requests));

    ProviderRule requestContents = m.rule(n.text("p@AttcFiles"), n.text("@ATTCFILES"));
    ContentRules(requestContents, n, CasesOfRequestFile(n), n.text("@ATTCGUID"), false);
    requestContents.writable = Writable(Names(n, {"@ATTCGUID", "@ATTCFILE"}));
    requestContents.prepare = [n](QSqlDatabase&, const TKaUserInfo& u, RowWrite& w) {
        // Unlike the originals' contents, these may be replaced after they are stored, so the key
        // is guarded against change and the content is checked only when it is sent.
        KeepOwner(u, w);
        RefuseKeyChange(w, n.text("@ATTCGUID"));
        if (w.values.contains(n.text("@ATTCFILE")))
            CheckAttachmentContent(w.values.value(n.text("@ATTCFILE")));
    };
    engine.add(std::move(requestContents));
}

}  // namespace

void StoreAttachmentKinds(QSqlDatabase& db, const cases::TwinCase& client)
{
    // REPLACE makes a repeated run renew the names from the client's list. A kind that has left
    // that list stays in the table, so older attachments still find its name.
    const QString sql =
        client.Name(u"INSERT OR REPLACE INTO @ATTSKIND (@ATTSKIND, @ATTSKINDNAME) VALUES (?, ?)");
    for (const cases::TAttachmentKind& kind : cases::AttachmentKinds(client))
        ExecSql(db, sql, {kind.Kind, kind.Name});
}

void CreateTwinTables(QSqlDatabase& db, const TwinModule& module)
{
    // The texts are patterns: "@" is filled in for the twin, and %1 and %2 are the content table
    // and its key. Names without "@", such as S204 and SUSER, are the same for both twins, and IF
    // NOT EXISTS lets the second one pass. Changing a column here doesn't alter a table that
    // already exists.
    const char* statements[] = {
        // The case's nested details both twins have (the case and its floors are the module's).
        "CREATE INDEX IF NOT EXISTS @_KaUSERID ON @ (KaUSERID)",
        "CREATE INDEX IF NOT EXISTS @_KaSUBUSERID ON @ (KaSUBUSERID)",
        "CREATE INDEX IF NOT EXISTS @_KaCOMPID ON @ (KaCOMPID)",
        "CREATE TABLE IF NOT EXISTS @MAN (@ID TEXT NOT NULL, KIND TEXT NOT NULL, INVOICE_NO TEXT,"
        " CNAME TEXT NOT NULL, @NOTIFY INTEGER, TEL TEXT, EMAIL TEXT, DIPLOMA TEXT, ADDR TEXT,"
        " PRIMARY KEY (@ID, KIND, CNAME))",
        "CREATE TABLE IF NOT EXISTS @PAGE (@PAGEGUID TEXT PRIMARY KEY, @ID TEXT NOT NULL,"
        " @CODEID INTEGER, @DATA TEXT, @PAGENOTE TEXT)",
        "CREATE INDEX IF NOT EXISTS @PAGE_@ID ON @PAGE (@ID)",
        "CREATE TABLE IF NOT EXISTS @ATTS (@ATTSGUID TEXT PRIMARY KEY, @ID TEXT NOT NULL,"
        " @ATTSKIND TEXT, @ATTSNAME TEXT, @SEQ INTEGER, @ATTSDATE TEXT, @CHK TEXT, @CHKDATE TEXT,"
        " @ATTSMEMO TEXT)",
        "CREATE INDEX IF NOT EXISTS @ATTS_@ID ON @ATTS (@ID)",
        "CREATE TABLE IF NOT EXISTS @PROF (@PROFGUID TEXT PRIMARY KEY, @ID TEXT NOT NULL,"
        " @PROFNAME TEXT, @PROFEXT TEXT)",
        "CREATE TABLE IF NOT EXISTS @NUMS (@ID TEXT NOT NULL, @NUM INTEGER NOT NULL, @DEPNUM TEXT,"
        " ADATE TEXT, BDATE TEXT, CDATE TEXT, @STATUS TEXT, PRIMARY KEY (@ID, @NUM))",
        "CREATE TABLE IF NOT EXISTS @KS (@ID TEXT NOT NULL, @KDID TEXT NOT NULL,"
        " PRIMARY KEY (@ID, @KDID))",

        // Attachment contents and certificates, live and archived. INSUSER: who stored a content
        // before its attachment row existed.
        "CREATE TABLE IF NOT EXISTS %1 (%2 TEXT PRIMARY KEY, @FILE BLOB, @M1SIG BLOB,"
        " @M2SIG BLOB, @M3SIG BLOB, INSUSER TEXT)",
        "CREATE TABLE IF NOT EXISTS %1HIS (%2 TEXT PRIMARY KEY, @FILE BLOB, @M1SIG BLOB,"
        " @M2SIG BLOB, @M3SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS @CER (@ID TEXT PRIMARY KEY, @M1CER BLOB, @M2CER BLOB, @M3CER BLOB)",
        "CREATE TABLE IF NOT EXISTS @CERHIS (@ID TEXT PRIMARY KEY, @M1CER BLOB, @M2CER BLOB, @M3CER BLOB)",
        "CREATE TABLE IF NOT EXISTS @HISTORY (@ID TEXT NOT NULL, HDATE TEXT NOT NULL, HKIND TEXT,"
        " HMEMO TEXT, USERNAME TEXT, PRIMARY KEY (@ID, HDATE))",

        // Review remarks, their files, change requests and their files.
        "CREATE TABLE IF NOT EXISTS @ERR (@ERRID TEXT PRIMARY KEY, @ERRNAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS @ATTZ (@ATTZGUID TEXT PRIMARY KEY, @ATTSGUID TEXT NOT NULL,"
        " @ATTZKIND TEXT, @ATTZDATE TEXT, @ATTZMEMO TEXT, @ERR1ID TEXT, @ERR2ID TEXT, @ERR3ID TEXT)",
        "CREATE TABLE IF NOT EXISTS @ATTF (@ATTFGUID TEXT PRIMARY KEY, @ATTSGUID TEXT NOT NULL,"
        " @ATTFDATE TEXT, @ATTFNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS @ATTFFILES (@ATTFGUID TEXT PRIMARY KEY, @ATTFFILE BLOB, INSUSER TEXT)",
        "CREATE TABLE IF NOT EXISTS @ATTC (@ATTCGUID TEXT PRIMARY KEY, @ATTCKIND TEXT, @ATTSNAME TEXT,"
        " @ATTSKIND TEXT, @ATTCMEMO TEXT, @ATTCSTATUS TEXT, @ID TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS @ATTCFILES (@ATTCGUID TEXT PRIMARY KEY, @ATTCFILE BLOB, INSUSER TEXT)",

        // Fire-protection plan check, code tables, officers who share a case.
        "CREATE TABLE IF NOT EXISTS @FI (@ID TEXT PRIMARY KEY, @FI TEXT)",
        "CREATE TABLE IF NOT EXISTS @ATTSKIND (@ATTSKIND TEXT PRIMARY KEY, @ATTSKINDNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS S204 (S204 TEXT PRIMARY KEY, S204NAME TEXT, S204DESC TEXT)",
        "CREATE TABLE IF NOT EXISTS @KD (@KDID TEXT PRIMARY KEY, @KDNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS SUSER (USERID TEXT PRIMARY KEY, USERNAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS @SUBUSER (@ID TEXT NOT NULL, USERID TEXT NOT NULL,"
        " PRIMARY KEY (@ID, USERID))",
        "CREATE TABLE IF NOT EXISTS SUSERLINK (USERID TEXT NOT NULL, LINKUSERID TEXT NOT NULL,"
        " PRIMARY KEY (USERID, LINKUSERID))",
    };
    const CaseModuleNames& n = module.names;
    for (const char* sql : statements) {
        QString text = n.text(sql);
        // Only the two content tables have markers; QString::arg on a text without any would print
        // a warning. The name made by adding HIS to %1 has to be the one CaseModuleNames::archive
        // gives, since the queries use that.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(n.files(), n.filesKey);
        ExecSql(db, text);
    }
}

std::unique_ptr<ProviderEngine> MakeTwinEngine(const TwinModule& m)
{
    const CaseModuleNames& n = m.names;
    const TwinModule* module = &m;
    auto engine = std::make_unique<ProviderEngine>(m.moduleName);
    const QString caseKey = QStringLiteral("M.") + n.key();

    // The case with its details. The condition for changes asks only that the case is visible and
    // live; which columns may change in which state is decided in PrepareCaseWrite, so STATUS,
    // CDATE and the number can be writable here.
    ProviderRule master = m.rule(n.text("p@"), n.table());
    JoinCaseNames(master);
    master.params.insert(n.key(), caseKey);
    master.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    master.changeable = [](const TKaUserInfo& u) {
        return And(CaseVisible(QStringLiteral("M"), u), CaseLive(QStringLiteral("M")));
    };
    master.canDelete = false;  // a case is deleted through the list
    master.writable = Writable(
        Names(n, {"USER@ID",  "@ID",         "ADATE",    "STATUS",    "CDATE",    "KIND",      "@NAME",
                  "A02",      "ADDR",        "@GDDR",    "BUILDDATE", "BUILDLIC", "USETYPE",   "USELIC",
                  "BHEIGHT",  "UFLOOR",      "DFLOOR",   "ALLAREA",   "CASEAREA", "BASEAREA",  "S204",
                  "KaUSERID", "KaSUBUSERID", "KaCOMPID", "USERMAN",   "USERTEL",  "@USERMEMO", "@DEPNUM"}) +
        m.ownCaseColumns);
    master.prepare = [module](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        PrepareCaseWrite(*module, db, u, w);
    };
    // The details must be added before the master is moved into the engine, as the local rule is
    // no longer usable afterwards.
    AddCaseDetails(m, master);
    engine->add(std::move(master));

    // The same table as the master, used for searching and deleting. It names no writable columns,
    // and deletion goes through BeforeCaseDelete, which clears the details first.
    ProviderRule list = m.rule(n.text("p@List"), n.table());
    JoinCaseNames(list);
    list.acceptsConditions = true;
    list.visible = [](const TKaUserInfo& u) { return CaseVisible(QStringLiteral("M"), u); };
    list.changeable = list.visible;
    list.canInsert = false;  // rows change only by deletion
    // The case key settles the order among cases with the same date, so repeated searches list
    // them alike.
    list.orderBy = QStringLiteral("M.ADATE DESC, ") + caseKey;
    list.beforeDelete = [module](QSqlDatabase& db, const QVariantMap& old) {
        BeforeCaseDelete(*module, db, old);
    };
    engine->add(std::move(list));

    ProviderRule history = m.rule(n.text("p@History"), n.history());
    history.params.insert(n.key(), caseKey);
    PerCase(history, n, caseKey, false);
    // History is written also when the case can't be edited, for instance along with a closing
    // signature, so seeing the case is enough. Rows are only added: the hook refuses changes and
    // canDelete is off.
    history.changeable = history.visible;
    history.canDelete = false;
    history.writable = Writable({n.key(), QStringLiteral("HDATE"), QStringLiteral("HKIND"),
                                 QStringLiteral("HMEMO"), QStringLiteral("USERNAME")});
    history.orderBy = QStringLiteral("M.HDATE DESC");
    history.prepare = [n](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        InsertOnly(w, QStringLiteral("處理歷程"));
        const QString kind = w.values.value(QStringLiteral("HKIND")).toString();
        namespace h = cases::history;
        // The client may record its own four kinds of step; a blank or any other kind is refused,
        // before StampHistoryRow completes the row.
        if (kind != h::Registration() && kind != h::Withdrawal() && kind != h::ClosingSignature() &&
            kind != h::CaseChange())
            throw RowRefused(QStringLiteral("處理歷程「%1」由消防局記錄").arg(kind));
        StampHistoryRow(db, u, n, w);
    };
    engine->add(std::move(history));

    AddContents(m, *engine);

    // The closed plan-review cases, whichever module searches them.
    ProviderRule original = m.rule(QStringLiteral("pCAMOriList"), QStringLiteral("CAM"));
    original.acceptsConditions = true;
    original.visible = [](const TKaUserInfo&) {
        return SqlFragment{QStringLiteral("M.STATUS = ? OR M.ISHISTORY = 1"),
                           {StatusText(CaseStatus::Closed)}};
    };
    original.orderBy = QStringLiteral("M.CDATE DESC, M.CAMID");
    engine->add(std::move(original));

    // Catalogues, read only, by code.
    const char* catalogues[][3] = {{"p@Code", "@CODE", "@CODEID"},
                                   {"p@AttsKind", "@ATTSKIND", "@ATTSKIND"},
                                   {"pS204", "S204", "S204"},
                                   {"p@KD", "@KD", "@KDID"}};
    for (const auto& c : catalogues) {
        ProviderRule catalogue = m.rule(n.text(c[0]), n.text(c[1]));
        catalogue.orderBy = QStringLiteral("M.") + n.text(c[2]);
        engine->add(std::move(catalogue));
    }

    // Names shown with the case's officer.
    ProviderRule sharing = m.rule(n.text("p@SubUser"), n.text("@SUBUSER"));
    sharing.joins = QStringLiteral("JOIN SUSER S ON S.USERID = M.USERID");
    sharing.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("S.USERNAME"));
    sharing.params.insert(n.key(), caseKey);
    PerCase(sharing, n, caseKey, false);
    sharing.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(sharing));
    ProviderRule colleagues = m.rule(n.text("p@UserLink"), QStringLiteral("SUSERLINK"));
    colleagues.joins = QStringLiteral("JOIN SUSER S ON S.USERID = M.LINKUSERID");
    colleagues.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("S.USERNAME"));
    colleagues.params.insert(QStringLiteral("USERID"), QStringLiteral("M.USERID"));
    colleagues.visible = [n](const TKaUserInfo& u) {  // the officers of the user's cases
        const SqlFragment visible = CaseVisible(QStringLiteral("RC"), u);
        // An officer's colleagues are shown only if that officer has a case the user can see.
        // EXISTS keeps one row per link, however many such cases there are, and the alias RC keeps
        // the case apart from M.
        return SqlFragment{QStringLiteral("EXISTS (SELECT 1 FROM %1 RC WHERE RC.USERID = M.USERID AND %2)")
                               .arg(n.table(), visible.sql),
                           visible.values};
    };
    colleagues.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(colleagues));

    AddRemarksAndRequests(m, *engine);

    ProviderRule plan = m.rule(n.text("p@Fi"), n.text("@FI"));
    plan.params.insert(n.key(), caseKey);
    PerCase(plan, n, caseKey, true);
    // The name @FI is both the table and its text column. The case key is the primary key, so a
    // case has at most one such row, and the hook keeps the row from being moved to another case.
    plan.writable = Writable({n.key(), n.text("@FI")});
    plan.prepare = [n](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) { RefuseKeyChange(w, n.key()); };
    engine->add(std::move(plan));
    return engine;
}

}  // namespace casedesk::localserver
