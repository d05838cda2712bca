#include "tests/support/documentsfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

namespace casedesk::test {

DocumentsFolder::Saved DocumentsFolder::save(const char* name)
{
    return {name, qEnvironmentVariableIsSet(name), qgetenv(name)};
}

void DocumentsFolder::restore(const Saved& saved)
{
    if (saved.set)
        qputenv(saved.name, saved.value);
    else
        qunsetenv(saved.name);
}

DocumentsFolder::DocumentsFolder() : m_oldHome(save("HOME")), m_oldConfig(save("XDG_CONFIG_HOME"))
{
    // Without a user-dirs file the documents folder is the home's "Documents".
    QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    if (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) != path())
        throw std::runtime_error("the documents folder did not follow HOME");
}

DocumentsFolder::~DocumentsFolder()
{
    restore(m_oldHome);
    restore(m_oldConfig);
}

QString DocumentsFolder::path() const
{
    return m_home.filePath(QStringLiteral("Documents"));
}

}  // namespace casedesk::test
