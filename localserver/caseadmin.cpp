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
    QDateTime at = QDateTime::fromString(now, QLatin1String("yyyy/MM/dd HH:mm:ss"));
    QString date = now;
    while (database
               .scalar(
                   QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND HDATE = ?").arg(historyTable, keyColumn),
                   {key, date})
               .isValid()) {
        at = at.addSecs(1);
        date = StoredDateTimeText(at);
    }
    database.exec(QStringLiteral("INSERT INTO %1 (%2, HDATE, HKIND, HMEMO, USERNAME) VALUES (?, ?, ?, ?, ?)")
                      .arg(historyTable, keyColumn),
                  {key, date, kind, memo.isEmpty() ? QVariant() : QVariant(memo), userName});
    return date;
}

void VerifyCaseSignatures(Database& database, const CaseModuleNames& names, const QString& key, bool archived,
                          const QString& attachmentName, const QList<int>& required, QTextStream& out)
{
    const QString certificates =
        archived ? CaseModuleNames::archive(names.certificates()) : names.certificates();
    const QString files = archived ? CaseModuleNames::archive(names.files()) : names.files();

    std::unique_ptr<pkcs11::Certificate> signers[4];
    QSqlQuery cer = database.exec(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
            .arg(names.certificate(1), names.certificate(2), names.certificate(3), certificates, names.key()),
        {key});
    if (cer.next())
        for (int role = 1; role <= 3; ++role)
            signers[role] = pkcs11::Certificate::fromDer(cer.value(role - 1).toByteArray());
    cer.finish();

    int good = 0, bad = 0;
    QSqlQuery q = database.exec(
        QStringLiteral("SELECT A.%1, %2, F.%3, F.%4, F.%5, F.%6 FROM %7 A LEFT JOIN %8 F ON F.%9 = A.%10"
                       " WHERE A.%11 = ? ORDER BY A.%1, A.rowid")
            .arg(names.sequence(), attachmentName, names.fileContent(), names.signature(1),
                 names.signature(2), names.signature(3), names.attachments(), files, names.filesKey)
            .arg(names.attachmentKey(), names.key()),
        {key});
    while (q.next()) {
        const QByteArray content = q.value(2).toByteArray();
        for (int role = 1; role <= 3; ++role) {
            const QByteArray signature = q.value(2 + role).toByteArray();
            if (signature.isEmpty() && !required.contains(role))
                continue;
            QString result;
            if (signature.isEmpty())
                result = QStringLiteral("缺少簽章");
            else if (!signers[role])
                result = QStringLiteral("缺少憑證");
            else if (!signers[role]->verifiesSha1RsaSignature(content, signature))
                result = QStringLiteral("驗證失敗");
            else
                result = QStringLiteral("驗證成功");
            ++(result == QStringLiteral("驗證成功") ? good : bad);
            out << q.value(0).toString() << '\t' << q.value(1).toString() << '\t' << "M" << role << '\t'
                << result << '\n';
        }
    }
    out << QStringLiteral("簽章驗證: %1 筆成功, %2 筆失敗").arg(good).arg(bad) << '\n';
    if (bad > 0 || good == 0)
        throw AdminError(QStringLiteral("案件 %1 的簽章驗證未通過").arg(key));
}

}  // namespace casedesk::localserver
