#pragma once
// The folder an export is written into: it must exist and hold no ordinary file, so that the
// export's files stand alone and nothing of the user's is overwritten. Subfolders and hidden
// files do not count; nor do sockets, pipes and devices.

#include <QString>

namespace casedesk::signing {

// The check of the chosen folder (an absolute path): empty when it may take the export, else
// the hint "目錄不存在，請重新選擇" or "目錄存在其他檔案，請重新選擇".
QString ExportFolderHint(const QString& path);

}  // namespace casedesk::signing
