/*
 * Lets the case commands name cases and officers the way people see them, and does work those
 * commands share. ResolveCaseKey and RequireOfficer both try the given text as a key first and
 * then as a visible number or name. They answer exactly one match, or throw an AdminError that
 * lists the candidates when there are several. AddHistoryRow and VerifyCaseSignatures then work
 * with a case key and leave the choice of tables to the caller. Nothing here opens a transaction,
 * so a command that needs several steps to hold together must open its own.
 */
#include "localserver/caseadmin.h"

#include "localserver/providers/casemodule.h"
#include "localserver/providers/providerengine.h"
#include "platform/pkcs11/certificate.h"

#include <QDateTime>

#include <memory>

namespace casedesk::localserver {

namespace {

QString Shown(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().isEmpty() ? QStringLiteral("-") : v.toString();
}

// The case numbers a command may name a case of the kind by, as its refusals say.
QString CaseNumberNames(const AdminCaseKind& kind)
{
    return kind.caseNumbers ? QStringLiteral("自定編號、案件號") : QStringLiteral("自定編號");
}

}  // namespace

// Table and column names cannot be bound as SQL parameters, so they are built from kind.code,
// which must come from the program; the operator's text is always bound. For CAM the key column is
// CAMID and the filer's number USERCAMID. A key match wins at once, even if the text is also
// another case's number.
QString ResolveCaseKey(Database& database, const AdminCaseKind& kind, const QString& given)
{
    const QString text = given.trimmed();
    const QString table = kind.code;
    const QString key = kind.code + QStringLiteral("ID");
    if (database.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {text}).isValid())
        return text;

    // By the numbers the client shows: the filer's own, and the authority's where it gives one.
    QString sql =
        QStringLiteral(
            "SELECT M.%2, M.USER%2, %3, P.CNAME, M.KaUSERID FROM %1 M"
            " LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID WHERE M.USER%2 = ?")
            .arg(table, key,
                 kind.caseNumbers ? QStringLiteral("M.%1NUM").arg(kind.code) : QStringLiteral("NULL"));
    // The values must follow the order of the question marks: the filer's number first, then the
    // authority's if its condition is added. "R-03" is no integer and searches only the first;
    // "1001" searches both and may find two different cases.
    QVariantList values{text};
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (kind.caseNumbers && isNumber) {
        sql += QStringLiteral(" OR M.%1NUM = ?").arg(kind.code);
        values << number;
    }
    QSqlQuery q = database.exec(sql + QStringLiteral(" ORDER BY M.%1").arg(key), values);
    QStringList keys;
    QStringList listed;
    while (q.next()) {
        // Column 2 is selected as NULL for kinds without case numbers, so columns 3 and 4 keep
        // their places. The left join keeps a case whose professional has no KaUSER row; its name
        // shows as "-".
        keys << q.value(0).toString();
        QString line = QStringLiteral("  %1  自定編號 %2").arg(q.value(0).toString(), Shown(q.value(1)));
        if (kind.caseNumbers)
            line += QStringLiteral("  案件號 %1").arg(Shown(q.value(2)));
        listed << line + QStringLiteral("  專技人員 %1 (%2)").arg(Shown(q.value(3)), Shown(q.value(4)));
    }
    if (keys.size() == 1)
        return keys.first();
    if (keys.isEmpty())
        throw AdminError(QStringLiteral("沒有這個案件: %1 (請用用戶端顯示的%2, 或案件代碼 %3)")
                             .arg(text, CaseNumberNames(kind), key));
    throw AdminError(QStringLiteral("%1 符合 %2 個案件, 請改用其中一個的案件代碼:\n%3")
                         .arg(text, QString::number(keys.size()), listed.join(u'\n')));
}

QString OfficerName(Database& database, const QVariant& officer)
{
    return database.scalar(QStringLiteral("SELECT USERNAME FROM SUSER WHERE USERID = ?"), {officer})
        .toString();
}

Officer RequireOfficer(Database& database, const QString& given)
{
    const QString text = given.trimmed();
    // The code is tried before the name, so a code that is also somebody's name means the officer
    // with that code. An officer stored with an empty name is not found by code.
    const QString name = OfficerName(database, text);
    if (!name.isEmpty())
        return {text, name};
    QSqlQuery q = database.exec(
        QStringLiteral("SELECT USERID, USERNAME FROM SUSER WHERE USERNAME = ? ORDER BY USERID"), {text});
    QList<Officer> found;
    while (q.next())
        found.append({q.value(0).toString(), q.value(1).toString()});
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty())
        throw AdminError(QStringLiteral("沒有這位承辦人: %1 (請用承辦人的姓名或代號)").arg(text));
    QStringList codes;
    for (const Officer& o : found)
        codes << o.id;
    throw AdminError(QStringLiteral("有 %1 位承辦人名叫 %2, 請改用代號: %3")
                         .arg(QString::number(found.size()), text, codes.join(QStringLiteral(", "))));
}

void DescribeCaseArguments(AdminCommands& commands)
{
    // More than one command group can call this on the same table, because describe accepts the
    // same text again.
    commands.describe(
        QStringLiteral("CASE"),
        QStringLiteral("案件: 用戶端顯示的自定編號 (例如 R-03) 或案件號 (例如 1001; 檢修申報沒有"
                       "案件號), 或案件代碼 (CAMID、CBMID、CCMID、CDMID)"));
    commands.describe(QStringLiteral("OFFICER"),
                      QStringLiteral("承辦人: 用戶端顯示的姓名 (例如 陳承辦) 或承辦人代號 (例如 FD0001)"));
    commands.describe(QStringLiteral("NUMBER"), QStringLiteral("案件號: 1 到 999999 的整數"));
    commands.describe(QStringLiteral("TEXT"), QStringLiteral("文字 (有空白時加上引號)"));
}

QString AddHistoryRow(Database& database, const QString& historyTable, const QString& keyColumn,
                      const QString& key, const QString& now, const QString& kind, const QString& memo,
                      const QString& userName)
{
    // The row may get a later time than now when the case already has history at that second, so
    // callers should use the returned time. An empty memo is stored as NULL.
    const QString date = FreeHistoryTime(database.connection(), historyTable, keyColumn, key, now);
    database.exec(QStringLiteral("INSERT INTO %1 (%2, HDATE, HKIND, HMEMO, USERNAME) VALUES (?, ?, ?, ?, ?)")
                      .arg(historyTable, keyColumn),
                  {key, date, kind, memo.isEmpty() ? QVariant() : QVariant(memo), userName});
    return date;
}

void VerifyCaseSignatures(Database& database, const CaseModuleNames& names, const QString& key, bool archived,
                          const QString& attachmentName, const QList<int>& required, QTextStream& out)
{
    int good = 0, bad = 0;
    for (const AttachmentSignature& s :
         CheckCaseSignatures(database.connection(), names, key, archived, attachmentName, required)) {
        // Every result other than Verified counts as a failure. The lines and the summary are
        // written before the check below, so a refused case still shows its report: two verified
        // and one not gives 2 and 1, then the error. No signatures at all is refused too.
        ++(s.result == AttachmentSignature::Result::Verified ? good : bad);
        out << s.sequence.toString() << '\t' << s.name << '\t' << "M" << s.role << '\t'
            << SignatureResultText(s.result) << '\n';
    }
    out << QStringLiteral("簽章驗證: %1 筆成功, %2 筆失敗").arg(good).arg(bad) << '\n';
    if (bad > 0 || good == 0)
        throw AdminError(QStringLiteral("案件 %1 的簽章驗證未通過").arg(key));
}

}  // namespace casedesk::localserver
