#include "localserver/caseadmin.h"

#include "localserver/providers/providerengine.h"

#include <QDateTime>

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

}  // namespace casedesk::localserver
