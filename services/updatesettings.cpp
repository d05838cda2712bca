#include "services/updatesettings.h"

#include "framework/core/settings.h"

namespace casedesk {

UpdateSettings UpdateSettings::load()
{
    UpdateSettings settings;
    settings.isapiEndpoint = SettingValue(QLatin1String(kUpdateIsapiEndpointSetting), true).toBool();
    settings.chunkSize = SettingInt(QLatin1String(kUpdateChunkSizeSetting), kDefaultUpdateChunkSize);
    if (settings.chunkSize < 1)
        throw SettingsError(QStringLiteral("設定 %1 必須至少為 1").arg(QLatin1String(kUpdateChunkSizeSetting)).toStdString());
    settings.publicKeyFile = SettingText(QLatin1String(kUpdatePublicKeySetting), QString()).trimmed();
    return settings;
}

}  // namespace casedesk
