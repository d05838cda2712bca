#include "localserver/caseadmin.h"

#include "localserver/providers/providerengine.h"

#include <QDateTime>

namespace casedesk::localserver {

CaseCommandLine ParseCaseCommand(const QStringList& args, qsizetype positional,
                                 const QSet<QString>& valueOptions, const QSet<QString>& flagOptions)
{
    CaseCommandLine line;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size())
                throw AdminError(QStringLiteral("%1 之後缺少值").arg(a));
            line.values.insert(a, args[++i]);
        } else if (flagOptions.contains(a)) {
            line.flags.insert(a);
        } else if (a.startsWith(QStringLiteral("--"))) {
            throw AdminError(QStringLiteral("%1 不接受選項 %2").arg(args.first(), a));
        } else {
            line.positional << a;
        }
    }
    if (line.positional.size() != positional)
        throw AdminError(QStringLiteral("參數數目不符: %1\n%2").arg(args.join(u' '), AdminUsage()));
    return line;
}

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
