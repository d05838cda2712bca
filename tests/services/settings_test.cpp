// The remote-call settings: compiled-in defaults, values from the file CASEDESK_CONFIG names,
// and a clear error naming the setting for a value that cannot be used.

#include "framework/core/settings.h"
#include "platform/rpc/errors.h"
#include "services/messagesettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

class SettingsFile {
public:
    SettingsFile() : m_saved(qgetenv("CASEDESK_CONFIG")) { qputenv("CASEDESK_CONFIG", path().toLocal8Bit()); }
    ~SettingsFile()
    {
        if (m_saved.isNull())
            qunsetenv("CASEDESK_CONFIG");
        else
            qputenv("CASEDESK_CONFIG", m_saved);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("casedesk.ini")); }
    void set(const QString& key, const QVariant& value)
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

const QString kKeyA = QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf");
const QString kKeyB = QStringLiteral("C0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF");

}  // namespace

TEST(MessageSettings, DefaultsApplyWithoutAFile)
{
    SettingsFile file;  // names a file that does not exist
    EXPECT_EQ(SettingsFilePath(), file.path());
    const rpc::MessageKeys keys = MessageKeysSetting();
    EXPECT_FALSE(keys.sendKey == keys.receiveKey);
    EXPECT_EQ(RemoteCallTimeoutSetting(), std::chrono::seconds(120));
}

TEST(MessageSettings, ValuesComeFromTheFile)
{
    SettingsFile file;
    file.set(QLatin1String(kSendKeySetting), kKeyA);
    file.set(QLatin1String(kReceiveKeySetting), kKeyB);
    file.set(QLatin1String(kTimeoutSetting), 30);
    const rpc::MessageKeys keys = MessageKeysSetting();
    EXPECT_TRUE(keys.sendKey == rpc::AesKey::fromHex(kKeyA));
    EXPECT_TRUE(keys.receiveKey == rpc::AesKey::fromHex(kKeyB));
    EXPECT_EQ(RemoteCallTimeoutSetting(), std::chrono::seconds(30));
}

TEST(MessageSettings, UnusableValuesNameTheirSetting)
{
    SettingsFile file;
    file.set(QLatin1String(kReceiveKeySetting), QStringLiteral("1234"));
    try {
        MessageKeysSetting();
        FAIL() << "short key accepted";
    } catch (const rpc::KeyError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Rpc/ReceiveKey"))) << e.what();
    }
    for (const char* bad : {"abc", "0", "-5"}) {
        file.set(QLatin1String(kTimeoutSetting), QString::fromLatin1(bad));
        try {
            RemoteCallTimeoutSetting();
            FAIL() << "timeout " << bad << " accepted";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("Rpc/TimeoutSeconds"), std::string::npos) << e.what();
        }
    }
}
