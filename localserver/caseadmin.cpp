#include "localserver/caseadmin.h"

#include "localserver/providers/casemodule.h"
#include "localserver/providers/providerengine.h"
#include "platform/pkcs11/certificate.h"

#include <QDateTime>

#include <memory>

namespace casedesk::localserver {

QString OfficerName(Database& database, const QVariant& officer)
{
    return database.scalar(QStringLiteral("SELECT USERNAME FROM SUSER WHERE USERID = ?"), {officer})
        .toString();
}

QString RequireOfficer(Database& database, const QString& officer)
{
    const QString name = OfficerName(database, officer);
    if (name.isEmpty())
        throw AdminError(QStringLiteral("沒有這位承辦人: %1").arg(officer));
    return name;
}

QString AddHistoryRow(Database& database, const QString& historyTable, const QString& keyColumn,
                      const QString& key, const QString& now, const QString& kind, const QString& memo,
                      const QString& userName)
{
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
        ++(s.result == AttachmentSignature::Result::Verified ? good : bad);
        out << s.sequence.toString() << '\t' << s.name << '\t' << "M" << s.role << '\t'
            << SignatureResultText(s.result) << '\n';
    }
    out << QStringLiteral("簽章驗證: %1 筆成功, %2 筆失敗").arg(good).arg(bad) << '\n';
    if (bad > 0 || good == 0)
        throw AdminError(QStringLiteral("案件 %1 的簽章驗證未通過").arg(key));
}

}  // namespace casedesk::localserver
