#pragma once
// The signature-verification tool handed on with an export: the tool and the card libraries it
// needs, fetched from the update service into the export folder.

#include <QStringList>

#include <functional>

namespace casedesk::signing {

// The files, in the order they are fetched.
const QStringList& VerifyToolFiles();

// Fetches every file of VerifyToolFiles from the update service under the host URL aHttp into
// the folder aDir (its path, usually followed by a separator), always, whatever the program folder holds.
// step runs before each file (the wizard's progress). Failures pass on.
void ExportVerifyTool(const QString& aHttp, const QString& aDir, const std::function<void()>& step);

}  // namespace casedesk::signing
