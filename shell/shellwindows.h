#pragma once
// The shell's own module windows in the main menu: "公佈欄" (the bulletin board) and "共用檔案"
// (the shared files); and the bulletin when the main window is first shown, closed again at once
// when the default period has no post. The program's main registers them before the main window
// is made.

namespace casedesk {

void RegisterShellModuleWindows();

}  // namespace casedesk
