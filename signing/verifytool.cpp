#include "signing/verifytool.h"

#include "services/autoupdate.h"

#include <QDir>

namespace casedesk::signing {

void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step)
{
    static const char* const files[] = {"Veritor2.exe", "HiSecure.dll", "HiCOSPKCS11.dll"};
    TAutoUpdate update(aHttp);
    for (const char* file : files) {
        if (step)
            step();
        update.FetchFile(QDir(aDir).filePath(QLatin1String(file)));
    }
}

}  // namespace casedesk::signing
