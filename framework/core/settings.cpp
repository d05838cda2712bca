#include "framework/core/settings.h"

#include <QSettings>
#include <QDir>
#include <QStandardPaths>

namespace casedesk {

QString SettingsFilePath()
{
    const QString named = qEnvironmentVariable("CASEDESK_CONFIG");
    if (!named.isEmpty())
        return named;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/casedesk/casedesk.ini");
}

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
}

QVariant SettingValue(const QString& key, const QVariant& fallback)
{
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    return settings.value(key, fallback);
}

QString SettingText(const QString& key, const QString& fallback)
{
    return SettingValue(key, fallback).toString();
}

int SettingInt(const QString& key, int fallback)
{
    const QVariant value = SettingValue(key, fallback);
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        throw SettingsError(QStringLiteral("設定 %1 必須是整數: %2 (%3)")
                                .arg(key, value.toString(), SettingsFilePath())
                                .toStdString());
    return number;
}

}  // namespace casedesk
