#include "signing/verifytool.h"

#include "services/autoupdate.h"

#include <QDir>

namespace casedesk::signing {

const QStringList& VerifyToolFiles()
{
    static const QStringList files{QStringLiteral("Veritor2.exe"), QStringLiteral("HiSecure.dll"),
                                   QStringLiteral("HiCOSPKCS11.dll")};
    return files;
}

void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step)
{
    TAutoUpdate update(aHttp);
    for (const QString& file : VerifyToolFiles()) {
        if (step)
            step();
        update.FetchFile(QDir(aDir).filePath(file));
    }
}

}  // namespace casedesk::signing
