#pragma once
// The signature-verification tool handed on with an export: the tool and the card libraries it
// needs, fetched from the update service into the export folder.

#include <QString>

#include <functional>

namespace casedesk::signing {

// Fetches "Veritor2.exe", "HiSecure.dll" and "HiCOSPKCS11.dll" from the update service under the
// host URL aHttp into the folder aDir (its path, usually followed by a separator), always,
// whatever the program folder holds. step runs before each file (the wizard's progress).
// Failures pass on.
void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step);

}  // namespace casedesk::signing
