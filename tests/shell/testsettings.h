#pragma once
// A settings file of the test's own: CASEDESK_CONFIG names it while the object lives.

#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

namespace casedesk::test {

class TestSettingsFile {
public:
    TestSettingsFile() : m_saved(qgetenv("CASEDESK_CONFIG"))
    {
        qputenv("CASEDESK_CONFIG", path().toLocal8Bit());
    }
    ~TestSettingsFile()
    {
        if (m_saved.isNull())
            qunsetenv("CASEDESK_CONFIG");
        else
            qputenv("CASEDESK_CONFIG", m_saved);
    }
    TestSettingsFile(const TestSettingsFile&) = delete;
    TestSettingsFile& operator=(const TestSettingsFile&) = delete;

    QString path() const { return m_dir.filePath(QStringLiteral("casedesk.ini")); }
    QString folder() const { return m_dir.path(); }
    void set(const QString& key, const QVariant& value)
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

}  // namespace casedesk::test
