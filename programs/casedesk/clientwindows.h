#pragma once
// Every window the client's main menu opens, registered with the shell (modulewindows.h): the
// shell's own, the saved pages, and the case modules'. The program's main calls it before the
// main window is made; tests call it to see the menu the program offers.

namespace casedesk {

void RegisterClientWindows();

}  // namespace casedesk
