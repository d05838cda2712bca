#pragma once
// The signature-verification tool handed on with an export: the tool and the card libraries it
// needs, fetched from the update service into the export folder.

#include "signing/exportreport.h"

#include <QString>

#include <functional>

namespace casedesk::signing {

// The files fetched: "Veritor2.exe", "HiSecure.dll" and "HiCOSPKCS11.dll".
const QStringList& VerifyToolFiles();

// Fetches each of VerifyToolFiles() from the update service under the host URL aHttp into the
// folder aDir (its path, usually followed by a separator), always, whatever the program folder
// holds. step runs before each file (the wizard's progress). Each file is noted in the report:
// written, or why not (the update service has no such file, the download was refused or could
// not be made, the file could not be written); one file that fails does not stop the others.
void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step,
                      ExportReport& report);

}  // namespace casedesk::signing
