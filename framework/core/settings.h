#pragma once
// The settings file of casedesk, renewer and localserver: an INI file named by the environment
// variable CASEDESK_CONFIG, else ~/.config/casedesk/casedesk.ini. Every key has a compiled-in
// default that applies while the file does not hold the key (or there is no file at all).

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace casedesk {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path of the settings file (it need not exist).
QString SettingsFilePath();

// The settings file opened read-write as INI.
std::unique_ptr<QSettings> OpenSettings();

// The key's value from the settings file, or fallback when the file lacks the key.
// Keys are "Group/Name", written in the file as [Group] and Name=value.
QVariant SettingValue(const QString& key, const QVariant& fallback);
QString SettingText(const QString& key, const QString& fallback);
// An integer setting; a value that is not a whole number raises SettingsError naming the key.
int SettingInt(const QString& key, int fallback);

}  // namespace casedesk
