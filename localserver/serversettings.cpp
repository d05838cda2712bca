#include "localserver/serversettings.h"

#include "framework/core/settings.h"
#include "localserver/recordkey.h"

namespace casedesk::localserver {

QString AccessKeySetting()
{
    const QString key =
        SettingText(QLatin1String(kAccessKeySetting), QLatin1String(kDefaultAccessKey)).trimmed().toUpper();
    if (!IsRecordKey(key))
        throw SettingsError(QStringLiteral("設定 %1 必須是 38 個字元的 GUID (%2)")
                                .arg(QLatin1String(kAccessKeySetting), SettingsFilePath())
                                .toStdString());
    return key;
}

qint64 MaxRequestBytesSetting()
{
    const int bytes = SettingInt(QLatin1String(kMaxRequestBytesSetting), kDefaultMaxRequestBytes);
    if (bytes <= 0)
        throw SettingsError(QStringLiteral("設定 %1 必須是正整數 (%2)")
                                .arg(QLatin1String(kMaxRequestBytesSetting), SettingsFilePath())
                                .toStdString());
    return bytes;
}

}  // namespace casedesk::localserver
