#include "localserver/serverstate.h"

#include <cmath>

namespace casedesk::localserver {
namespace {

const QString kServiceVersion = QStringLiteral("ServiceVersion");
const QString kClockSkew = QStringLiteral("ClockSkewSeconds");

}  // namespace

QString ServerState::value(const QString& name) const
{
    const QVariant v = m_database.scalar(QStringLiteral("SELECT VALUE FROM SYSSTATE WHERE NAME = ?"), {name});
    if (!v.isValid())
        throw DatabaseError(QStringLiteral("資料庫缺少系統設定 %1").arg(name));
    return v.toString();
}

void ServerState::setValue(const QString& name, const QString& value)
{
    m_database.exec(QStringLiteral("INSERT INTO SYSSTATE (NAME, VALUE) VALUES (?, ?)"
                                   " ON CONFLICT(NAME) DO UPDATE SET VALUE = excluded.VALUE"),
                    {name, value});
}

double ServerState::serviceVersion() const
{
    bool ok = false;
    const QString text = value(kServiceVersion);
    const double version = text.toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("資料庫的服務版本不是數字: %1").arg(text));
    return version;
}

void ServerState::setServiceVersion(double version)
{
    if (!std::isfinite(version))
        throw DatabaseError(QStringLiteral("服務版本必須是數字"));
    // 17 significant digits: the number reads back exactly as it was set.
    setValue(kServiceVersion, QString::number(version, 'g', 17));
}

qint64 ServerState::clockSkewSeconds() const
{
    bool ok = false;
    const QString text = value(kClockSkew);
    const qint64 seconds = text.toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("資料庫的時鐘偏移不是整數: %1").arg(text));
    return seconds;
}

void ServerState::setClockSkewSeconds(qint64 seconds)
{
    setValue(kClockSkew, QString::number(seconds));
}

QDateTime ServerState::now() const
{
    return QDateTime::currentDateTime().addSecs(clockSkewSeconds());
}

}  // namespace casedesk::localserver
