#pragma once
// The user's runtime folder (XDG_RUNTIME_DIR), where the single-instance guard keeps its lock and
// its socket. A desktop session provides one; where there is none (a console, a virtual display
// started by hand), the program makes its own private folder in the temporary folder instead of
// letting every use of it print a warning.

#include <QString>

namespace casedesk {

// Makes sure XDG_RUNTIME_DIR names a folder of this user that only this user may enter (mode
// 0700): the one set when it is such a folder, else tmp/casedesk-runtime-<uid> (created, or
// given mode 0700 when it is this user's own). Call it before the application object exists.
// Returns the folder; empty when no safe folder could be had (XDG_RUNTIME_DIR is then left as
// it was).
QString EnsureRuntimeFolder(const QString& tempFolder = {});

}  // namespace casedesk
