#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>

namespace casedesk::test {

QString binDir()
{
    const QString fromEnv = qEnvironmentVariable("CASEDESK_BIN_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
}

QString testBinDir()
{
    return QCoreApplication::applicationDirPath();
}

QString sourceDir()
{
    return qEnvironmentVariable("CASEDESK_SOURCE_DIR");
}

}  // namespace casedesk::test
