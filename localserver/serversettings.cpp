#include "localserver/serversettings.h"

#include "framework/core/settings.h"

namespace casedesk::localserver {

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
