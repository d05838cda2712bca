#include "services/messagesettings.h"

#include "framework/core/settings.h"

namespace casedesk {
namespace {

// Development defaults; every deployment replaces them in its settings file.
constexpr const char* kDefaultSendKey = "eee6da5d43ebdc6fb775e7dfa524a51f5e3478b8f7f1a83aef53597436ec21c3";
constexpr const char* kDefaultReceiveKey = "76ffeca96a8417005181011bc583223471177f11c505f2b51e56897b869da6cf";

}  // namespace

rpc::MessageKeys MessageKeysSetting()
{
    const QString send =
        SettingText(QLatin1String(kSendKeySetting), QLatin1String(kDefaultSendKey)).trimmed();
    const QString receive =
        SettingText(QLatin1String(kReceiveKeySetting), QLatin1String(kDefaultReceiveKey)).trimmed();
    return rpc::MessageKeys{
        rpc::AesKey::fromHex(send, QStringLiteral("設定 %1").arg(QLatin1String(kSendKeySetting))),
        rpc::AesKey::fromHex(receive, QStringLiteral("設定 %1").arg(QLatin1String(kReceiveKeySetting)))};
}

std::chrono::milliseconds RemoteCallTimeoutSetting()
{
    const int seconds = SettingInt(QLatin1String(kTimeoutSetting), kDefaultTimeoutSeconds);
    if (seconds < 1)
        throw SettingsError(
            QStringLiteral("設定 %1 必須至少為 1 秒").arg(QLatin1String(kTimeoutSetting)).toStdString());
    return std::chrono::seconds(seconds);
}

}  // namespace casedesk
