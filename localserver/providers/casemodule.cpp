/*
 * Builds the SQL conditions, row checks and stored-state readers from which the case providers are
 * put together. A CaseModuleNames value supplies the table and column names, so the same
 * statements serve both modules. Conditions travel as SqlFragment, SQL text plus its bound values,
 * and the values must stay in the order of the question marks. Checks on a RowWrite throw
 * RowRefused to stop the write, or move a column from the client's values to the server's. Content
 * records are tied together by INSUSER: KeepOwner sets it, and ContentReachable and
 * ClaimContentKey rely on it while no case owns the record.
 */
#include "localserver/providers/casemodule.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/workspace/caseupload.h"
#include "localserver/providers/providerengine.h"
#include "localserver/providers/userscopes.h"
#include "framework/core/uploadrules.h"
#include "platform/data/dataerror.h"
#include "platform/pkcs11/certificate.h"

#include <QDateTime>

namespace casedesk::localserver {

using cases::CaseStatus;
using cases::StatusText;
using data::UpdateKind;

// The empty third name makes attachmentKey() fall back to CAMATTSGUID, while the content table is
// keyed by CAMFILESGUID. Queries that join the two must therefore use both names. With this
// receipt word, depNumberText(5) gives "北市消預字第1130005號".
const CaseModuleNames& PlanReviewNames()
{
    static const CaseModuleNames names{QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID"), QString(),
                                       QStringLiteral("消預字")};
    return names;
}

// Here filesKey equals what attachmentKey() derives, so an attachment and its content carry the
// same column name. A join of both tables has to qualify it with an alias.
const CaseModuleNames& SiteInspectionNames()
{
    static const CaseModuleNames names{QStringLiteral("CBM"), QStringLiteral("CBMATTSGUID"), QString(),
                                       QStringLiteral("消查字")};
    return names;
}

ArchivedContents ArchiveCase(QSqlDatabase db, const CaseModuleNames& names, const QString& key)
{
    const QString files = names.files();
    // For plan review this reads CAMFILESGUID IN (SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID =
    // ?). It finds contents through the attachment rows, which must still exist when it runs.
    const QString ofCase = QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4 = ?)")
                               .arg(names.filesKey, names.attachmentKey(), names.attachments(), names.key());
    // Only the columns listed here reach the archive. A new column that has to survive archiving
    // must be added to this list and to the archive table.
    const QString fileColumns = QStringLiteral("%1, %2, %3, %4, %5")
                                    .arg(names.filesKey, names.fileContent(), names.signature(1),
                                         names.signature(2), names.signature(3));
    const QString certificates = names.certificates();
    const QString certificateColumns =
        QStringLiteral("%1, %2, %3, %4")
            .arg(names.key(), names.certificate(1), names.certificate(2), names.certificate(3));
    ArchivedContents moved;
    // The copy must come before the delete below, which removes its source. The count is that of
    // the rows copied, so archiving again with no live contents left returns 0 and leaves the
    // archive's rows alone.
    moved.files = ExecSql(db,
                          QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %2 FROM %3 WHERE %4")
                              .arg(CaseModuleNames::archive(files), fileColumns, files, ofCase),
                          {key})
                      .numRowsAffected();
    ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(files, ofCase), {key});
    moved.certificates =
        ExecSql(
            db,
            QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 = ?")
                .arg(CaseModuleNames::archive(certificates), certificateColumns, certificates, names.key()),
            {key})
            .numRowsAffected();
    ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(certificates, names.key()), {key});
    // The attachment rows themselves stay in the live table. CheckCaseSignatures depends on that
    // when it joins them to archived contents.
    ExecSql(db, QStringLiteral("UPDATE %1 SET ISHISTORY = 1 WHERE %2 = ?").arg(names.table(), names.key()),
            {key});
    return moved;
}

// The tests run in order, professional first, and a user who is neither professional nor assistant
// is matched by company. Each branch yields exactly one bound value.
SqlFragment CaseVisible(const QString& alias, const TKaUserInfo& user)
{
    if (IsProfessional(user))
        return {alias + QStringLiteral(".KaUSERID = ?"), {user.UserID()}};
    if (IsAssistant(user))
        return {alias + QStringLiteral(".KaSUBUSERID = ?"), {user.UserID()}};
    return {alias + QStringLiteral(".KaCOMPID = ?"), {CompanyOf(user)}};
}

SqlFragment CaseLive(const QString& alias)
{
    // A null ISHISTORY counts as live. Without COALESCE, NULL <> 1 would be NULL and the case
    // would drop out of the result.
    return {QStringLiteral("COALESCE(%1.ISHISTORY, 0) <> 1").arg(alias), {}};
}

SqlFragment CaseArchived(const QString& alias)
{
    // No COALESCE is needed, since NULL = 1 is not true either. Each case thus satisfies exactly
    // one of CaseLive and CaseArchived.
    return {QStringLiteral("%1.ISHISTORY = 1").arg(alias), {}};
}

SqlFragment CaseEditable(const QString& alias)
{
    // The four markers match the four status texts, so a further locked status needs one of each.
    // A null STATUS also fails, because NULL NOT IN (...) is NULL.
    return And(CaseLive(alias), {alias + QStringLiteral(".STATUS NOT IN (?, ?, ?, ?)"),
                                 {StatusText(CaseStatus::AwaitingSignature), StatusText(CaseStatus::Signed),
                                  StatusText(CaseStatus::AwaitingClose), StatusText(CaseStatus::Closed)}});
}

SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          bool editable)
{
    return CaseReachable(names, keyExpression, user, editable ? CaseEditable : CaseLive);
}

SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          CaseStateCondition state)
{
    // keyExpression goes into the text inside the subquery, so a column in it needs its outer
    // alias: a bare CAMID would mean RC's own column and match every row. If it holds a question
    // mark, the caller must bind that value ahead of the returned ones.
    const SqlFragment condition =
        SqlFragment::allOf({CaseVisible(QStringLiteral("RC"), user), state(QStringLiteral("RC"))});
    return {QStringLiteral("EXISTS (SELECT 1 FROM %1 RC WHERE RC.%2 = %3 AND %4)")
                .arg(names.table(), names.key(), keyExpression, condition.sql),
            condition.values};
}

namespace {

// The select order must follow the fields of StoredCase, which is filled by position. join has to
// start with a blank, where must hold exactly one question mark, and both refer to the case as C.
// Only the first row is read.
std::optional<StoredCase> ReadCaseWhere(QSqlDatabase& db, const CaseModuleNames& names, const QString& join,
                                        const QString& where, const QString& value)
{
    QSqlQuery q =
        ExecSql(db,
                QStringLiteral("SELECT C.%1, C.STATUS, C.ISHISTORY, C.USERID, C.%2, C.KaUSERID FROM %3 C")
                        .arg(names.key(), names.number(), names.table()) +
                    join + QStringLiteral(" WHERE ") + where,
                {value});
    if (!q.next())
        return std::nullopt;
    return StoredCase{
        q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5)};
}

}  // namespace

// No visibility or state condition applies here, so archived cases and those of other users are
// found too. Callers judge the returned fields themselves.
std::optional<StoredCase> ReadCase(QSqlDatabase& db, const CaseModuleNames& names, const QString& key)
{
    return ReadCaseWhere(db, names, QString(), QStringLiteral("C.%1 = ?").arg(names.key()), key);
}

std::optional<StoredCase> ReadCaseOfAttachment(QSqlDatabase& db, const CaseModuleNames& names,
                                               const QString& attachmentKey)
{
    return ReadCaseWhere(db, names,
                         QStringLiteral(" JOIN %1 A ON A.%2 = C.%2").arg(names.attachments(), names.key()),
                         QStringLiteral("A.%1 = ?").arg(names.attachmentKey()), attachmentKey);
}

// It only looks for a free time and reserves nothing: until the row is written, another call with
// the same arguments gets the same answer.
QString FreeHistoryTime(QSqlDatabase db, const QString& historyTable, const QString& keyColumn,
                        const QVariant& key, const QString& from)
{
    // The text must have this format, because stepping starts from the parsed time. If 23:59:59 is
    // taken, the next try is 00:00:00 of the following day.
    QDateTime at = QDateTime::fromString(from, QLatin1String("yyyy/MM/dd HH:mm:ss"));
    QString date = from;
    while (ExecSql(db,
                   QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND HDATE = ?").arg(historyTable, keyColumn),
                   {key, date})
               .next()) {
        at = at.addSecs(1);
        date = StoredDateTimeText(at);
    }
    return date;
}

void StampHistoryRow(QSqlDatabase& db, const TKaUserInfo& u, const CaseModuleNames& names, RowWrite& w)
{
    const QString timeColumn = QStringLiteral("HDATE");
    const QString authorColumn = QStringLiteral("USERNAME");
    // The client's time is dropped whatever it was. The case key must already be in w.values, as
    // the search for a free second is limited to that case.
    w.values.remove(timeColumn);
    w.serverValues.insert(timeColumn, FreeHistoryTime(db, names.history(), names.key(),
                                                      w.values.value(names.key()), StoredNow()));
    // A blank author is left as sent, so a row may stay without one. A name the client did send is
    // replaced, so nobody can write history under another's name.
    if (!IsBlank(w.values.value(authorColumn))) {
        w.values.remove(authorColumn);
        w.serverValues.insert(authorColumn, u.UserName());
    }
}

QStringList HistoryKinds(QSqlDatabase& db, const CaseModuleNames& names, const QString& key)
{
    // HDATE is fixed-width text with the year first, so sorting it as text also sorts it by time.
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("SELECT HKIND FROM %1 WHERE %2 = ? ORDER BY HDATE DESC")
                              .arg(names.history(), names.key()),
                          {key});
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

// Rule pieces the case modules share ---------------------------------------------------------------

std::shared_ptr<ProviderRule> Detail(const char* name, const char* table)
{
    auto rule = std::make_shared<ProviderRule>();
    rule->name = QLatin1String(name);
    rule->table = QLatin1String(table);
    return rule;
}

// A seed row's time: the day so many days before today, at the hour, as stored.
QString DaysAgo(int days, int hour)
{
    // DaysAgo(3, 9) is 09:00 three days back. The hour must lie in 0 to 23 to form a valid time.
    return StoredDateTimeText(QDateTime(QDate::currentDate().addDays(-days), QTime(hour, 0)));
}

bool IsBlank(const QVariant& v)
{
    // Zero is not blank, as its text is "0", and neither is a text made of spaces.
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

// The value a row has after the write: the client's new value, else the old one.
QVariant After(const RowWrite& w, const QString& column)
{
    // The test is for presence, not for a value: a column the client sets to null yields null and
    // does not fall back to the old one.
    return w.values.contains(column) ? w.values.value(column) : w.old.value(column);
}

void RefuseKeyChange(const RowWrite& w, const QString& column)
{
    // Sending the key back unchanged is accepted, so a client may return the whole row.
    if (w.kind == UpdateKind::Modify && w.values.contains(column) &&
        w.values.value(column) != w.old.value(column))
        throw RowRefused(data::msg::FieldReadOnly(column));
}

[[noreturn]] void RefuseStatus(const QString& status, const QString& what)
{
    throw RowRefused(QStringLiteral("案件單況為「%1」,%2").arg(status, what));
}

// Rows that are only ever added.
void InsertOnly(const RowWrite& w, const QString& what)
{
    // Every kind other than Insert is refused, deletion included.
    if (w.kind != UpdateKind::Insert)
        throw RowRefused(QStringLiteral("%1不可修改").arg(what));
}

// The case's parties must be people the user may reach (those his pickers list).
void CheckParties(QSqlDatabase& db, const TKaUserInfo& u, const RowWrite& w)
{
    struct Party {
        const char* column;
        const char* label;
        SqlFragment (*scope)(const QString&, const TKaUserInfo&);
    };
    const Party parties[] = {{"KAUSERID", "專技人員", ProfessionalScope},
                             {"KASUBUSERID", "助理", AssistantScope},
                             {"KACOMPID", "檢修公司", CompanyScope}};
    for (const Party& p : parties) {
        const QString column = QLatin1String(p.column);
        // Columns not written are not checked again, so a case keeps a party who has since left
        // the user's lists. A blank value passes, which lets a party be cleared.
        if (!w.values.contains(column) || IsBlank(w.values.value(column)))
            continue;
        const SqlFragment scope = p.scope(QStringLiteral("X.V"), u);
        // The value becomes a one-row table X with column V, so the scope condition can be tested
        // on it directly. Its marker comes first in the text, hence it is bound before the scope's
        // values.
        QSqlQuery q = ExecSql(db, QStringLiteral("SELECT 1 FROM (SELECT ? AS V) X WHERE ") + scope.sql,
                              QVariantList{w.values.value(column)} + scope.values);
        if (!q.next())
            throw RowRefused(QStringLiteral("%1 %2 不在您可選擇的名單中")
                                 .arg(QString::fromUtf8(p.label), w.values.value(column).toString()));
    }
}

// The display-only names of the case's officer and parties.
void JoinCaseNames(ProviderRule& rule)
{
    // Left joins keep a case in the list when its officer or a party is empty or unknown. The
    // assignment replaces joins already in the rule, so a module must add its own afterwards.
    rule.joins = QStringLiteral(
        "LEFT JOIN SUSER O ON O.USERID = M.USERID LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID"
        " LEFT JOIN KaSUBUSER S ON S.KaSUBUSERID = M.KaSUBUSERID LEFT JOIN KaCOMP K ON K.KaCOMPID = "
        "M.KaCOMPID");
    rule.expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("O.USERNAME"));
    rule.expressions.insert(QStringLiteral("KAUSERNAME"), QStringLiteral("P.CNAME"));
    rule.expressions.insert(QStringLiteral("KASUBUSERNAME"), QStringLiteral("S.KaSUBUSERNAME"));
    rule.expressions.insert(QStringLiteral("KACOMPNAME"), QStringLiteral("K.CNAME"));
}

// A content record (table under alias M, key column keyColumn) belongs to the cases that
// casesOf (SQL with %1 for the key expression, giving case keys) finds, or, while it finds
// none, to the user who stored it (INSUSER).
SqlFragment ContentReachable(const CaseModuleNames& names, const QString& casesOf, const QString& keyColumn,
                             const TKaUserInfo& u, CaseStateCondition state)
{
    // casesOf appears twice in the condition and must hold no question mark, since only the case
    // condition's values and the user are bound. The second use ignores state: once any case owns
    // the content, the user who stored it has no access by INSUSER, even if that case is in the
    // wrong state.
    const QString owners = casesOf.arg(QStringLiteral("M.") + keyColumn);
    const SqlFragment condition =
        SqlFragment::allOf({CaseVisible(QStringLiteral("RC"), u), state(QStringLiteral("RC"))});
    return {QStringLiteral("EXISTS (SELECT 1 FROM %1 RC WHERE RC.%2 IN (%3) AND %4)"
                           " OR (M.INSUSER = ? AND NOT EXISTS (%3))")
                .arg(names.table(), names.key(), owners, condition.sql),
            condition.values + QVariantList{u.UserID()}};
}

// A content rule: who stored a record is kept while it waits for its row.
void KeepOwner(const TKaUserInfo& u, RowWrite& w)
{
    // Later modifications leave INSUSER alone, so changing a waiting record does not hand it to
    // another user.
    if (w.kind == UpdateKind::Insert)
        w.serverValues.insert(QStringLiteral("INSUSER"), u.UserID());
}

void CheckAttachmentName(const QVariant& name)
{
    CheckAttachmentName(name, caseupload::ExcludeExt());
}

void CheckAttachmentName(const QVariant& name, const QStringList& excluded)
{
    if (IsBlank(name))
        return;
    const QString refusal = UploadNameRefusal(name.toString(), excluded);
    if (!refusal.isEmpty())
        throw RowRefused(refusal);
}

void CheckAttachmentContent(const QVariant& content, int megabytes)
{
    // The size check throws the upload dialogs' own error type. It is turned into RowRefused here,
    // so callers meet one kind of refusal for names and contents alike.
    try {
        caseupload::CheckContentSize(content.toByteArray().size(), megabytes);
    } catch (const CaseUploadError& e) {
        throw RowRefused(e.message());
    }
}

QString SignatureResultText(AttachmentSignature::Result result)
{
    // Failed leaves the switch for the last return. Having no default lets the compiler warn when
    // a new result is not handled.
    switch (result) {
        case AttachmentSignature::Result::Verified:
            return QStringLiteral("驗證成功");
        case AttachmentSignature::Result::Missing:
            return QStringLiteral("缺少簽章");
        case AttachmentSignature::Result::NoCertificate:
            return QStringLiteral("缺少憑證");
        case AttachmentSignature::Result::Failed:
            break;
    }
    return QStringLiteral("驗證失敗");
}

std::vector<AttachmentSignature> CheckCaseSignatures(QSqlDatabase db, const CaseModuleNames& names,
                                                     const QString& key, bool archived,
                                                     const QString& attachmentName,
                                                     const QList<int>& required)
{
    // Both tables must switch together, because ArchiveCase moves contents and certificates in one
    // go.
    const QString certificates =
        archived ? CaseModuleNames::archive(names.certificates()) : names.certificates();
    const QString files = archived ? CaseModuleNames::archive(names.files()) : names.files();

    // Slot 0 stays unused so that the role number is the index. Without a certificate row all
    // slots stay null, and signatures found then come out as NoCertificate.
    std::unique_ptr<pkcs11::Certificate> signers[4];
    {
        QSqlQuery cer = ExecSql(db,
                                QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                    .arg(names.certificate(1), names.certificate(2), names.certificate(3),
                                         certificates, names.key()),
                                {key});
        if (cer.next())
            for (int role = 1; role <= 3; ++role)
                signers[role] = pkcs11::Certificate::fromDer(cer.value(role - 1).toByteArray());
    }

    std::vector<AttachmentSignature> checked;
    // The left join keeps attachments without a content record, so their required signatures are
    // reported as missing. The second arg call fills the two markers left, %10 and %11, so
    // attachmentName must contain no marker of that kind. rowid settles equal sequence numbers.
    QSqlQuery q = ExecSql(
        db,
        QStringLiteral("SELECT A.%1, %2, F.%3, F.%4, F.%5, F.%6 FROM %7 A LEFT JOIN %8 F ON F.%9 = A.%10"
                       " WHERE A.%11 = ? ORDER BY A.%1, A.rowid")
            .arg(names.sequence(), attachmentName, names.fileContent(), names.signature(1),
                 names.signature(2), names.signature(3), names.attachments(), files, names.filesKey)
            .arg(names.attachmentKey(), names.key()),
        {key});
    while (q.next()) {
        const QByteArray content = q.value(2).toByteArray();
        for (int role = 1; role <= 3; ++role) {
            // Columns 0 to 2 are sequence, name and content, so roles 1 to 3 sit in columns 3 to
            // 5.
            const QByteArray signature = q.value(2 + role).toByteArray();
            // An absent signature counts only for a required role. With roles 1 and 2 required and
            // only 2 signed, an attachment yields two entries: role 1 missing and role 2 checked.
            if (signature.isEmpty() && !required.contains(role))
                continue;
            AttachmentSignature one{q.value(0), q.value(1).toString(), role,
                                    AttachmentSignature::Result::Missing};
            // The order matters: an absent signature is reported as such even when the certificate
            // is absent too, and the null test guards the call on the signer.
            if (signature.isEmpty())
                one.result = AttachmentSignature::Result::Missing;
            else if (!signers[role])
                one.result = AttachmentSignature::Result::NoCertificate;
            else if (!signers[role]->verifiesSha1RsaSignature(content, signature))
                one.result = AttachmentSignature::Result::Failed;
            else
                one.result = AttachmentSignature::Result::Verified;
            checked.push_back(std::move(one));
        }
    }
    return checked;
}

void ClaimContentKey(QSqlDatabase& db, const TKaUserInfo& u, const std::vector<ContentOwners>& contents,
                     const QVariant& key, const QVariant& caseKey)
{
    // A row that names no content has nothing to claim.
    if (IsBlank(key))
        return;
    // The key must pass both tests for each kind of content, and the first failure ends the write.
    for (const ContentOwners& c : contents) {
        const QString owners = c.casesOf.arg(QStringLiteral("?"));
        // Every question mark in owners stands for the key, so it is repeated once for each. In
        // the first query EXCEPT takes away the row's own case: owners A and B with case A leave B
        // and are refused, while A alone leaves nothing and passes. In the second, a null INSUSER
        // counts as another user's.
        const QVariantList keys(owners.count(u'?'), key);
        // A row of another case has the key already.
        if (ExecSql(db, QStringLiteral("SELECT 1 FROM (%1 EXCEPT SELECT ?)").arg(owners),
                    keys + QVariantList{caseKey})
                .next())
            throw RowRefused(data::msg::KeyViolation());
        // A content that waits for its row is its owner's.
        if (ExecSql(db,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND COALESCE(INSUSER, '') <> ?"
                                   " AND NOT EXISTS (%3)")
                        .arg(c.table, c.keyColumn, owners),
                    QVariantList{key, u.UserID()} + keys)
                .next())
            throw RowRefused(data::msg::KeyViolation());
    }
}

}  // namespace casedesk::localserver
