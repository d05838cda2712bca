#include "localserver/serversettings.h"

#include "framework/core/settings.h"
#include "platform/rpc/bodylimit.h"

namespace casedesk::localserver {
namespace {

int PositiveSetting(const char* key, int fallback)
{
    const int value = SettingInt(QLatin1String(key), fallback);
    if (value <= 0)
        throw SettingsError(QStringLiteral("設定 %1 必須是正整數 (%2)")
                                .arg(QLatin1String(key), SettingsFilePath())
                                .toStdString());
    return value;
}

}  // namespace

qint64 MaxRequestBytesSetting()
{
    return PositiveSetting(kMaxRequestBytesSetting, kDefaultMaxRequestBytes);
}

std::chrono::milliseconds HeadTimeoutSetting()
{
    const auto fallback =
        std::chrono::duration_cast<std::chrono::seconds>(rpc::ConnectionLimits::kDefaultHeadTimeout);
    return std::chrono::seconds(PositiveSetting(kHeadTimeoutSetting, static_cast<int>(fallback.count())));
}

int MaxConnectionsSetting()
{
    return PositiveSetting(kMaxConnectionsSetting, rpc::ConnectionLimits::kDefaultMaxConnections);
}

}  // namespace casedesk::localserver
