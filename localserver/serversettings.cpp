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

}  // namespace casedesk::localserver
