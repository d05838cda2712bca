#pragma once
// The module windows the main menu opens. The shell knows the menu entries; the modules that
// build their windows register what an entry does (the program's main does this before the main
// window is made). An entry whose window is not built is not offered in the menu.
//
//   RegisterMenuCommand(MenuEntry::CAM, [] { MainForm->ShowMDIForm(CAMForm); });
//   RegisterFirstShowCommand([] { ...open the bulletin, close it at once when it has no post... });

#include "shell/usermenus.h"

#include <functional>

namespace casedesk {

using MenuCommand = std::function<void()>;

void RegisterMenuCommand(MenuEntry entry, MenuCommand command);
// The command of the entry; empty when no module registered one.
MenuCommand MenuCommandOf(MenuEntry entry);
bool IsMenuEntryBuilt(MenuEntry entry);

// Run when the main window is first shown with a user logged in (the bulletin).
void RegisterFirstShowCommand(MenuCommand command);
MenuCommand FirstShowCommand();

// Forgets every registration (tests).
void ClearModuleWindows();

}  // namespace casedesk
