/*
 * Downloads a fixed list of files one after another into a folder and enters the outcome of each
 * in the caller's report, so a refused or failed download becomes an entry there and the loop goes
 * on.
 */
#include "signing/verifytool.h"

#include "platform/rpc/errors.h"
#include "services/autoupdate.h"

#include <QDir>

namespace casedesk::signing {

const QStringList& VerifyToolFiles()
{
    static const QStringList files{QStringLiteral("Veritor2.exe"), QStringLiteral("HiSecure.dll"),
                                   QStringLiteral("HiCOSPKCS11.dll")};
    return files;
}

void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step,
                      ExportReport& report)
{
    TAutoUpdate update(aHttp);
    for (const QString& file : VerifyToolFiles()) {
        // An empty function is accepted and means no progress. The call stands outside the try, so
        // an exception from step ends the whole run.
        if (step)
            step();
        try {
            if (update.FetchFile(QDir(aDir).filePath(file)))
                report.Written(file);
            else
                report.NotWritten(file, NotOnUpdateServiceReason());
        } catch (const DownloadRefusedError& e) {
            report.NotWritten(file, e.message());
        } catch (const rpc::RpcError& e) {
            report.NotWritten(file, e.message());
        }
    }
}

}  // namespace casedesk::signing
