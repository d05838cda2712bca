// casedesk: the desktop client.

#include "ebook/bookfonts.h"
#include "framework/core/runtimefolder.h"
#include "framework/gui/web/bulletinpanel.h"
#include "programs/casedesk/clientwindows.h"
#include "shell/programstart.h"

int main(int argc, char* argv[])
{
    casedesk::EnsureRuntimeFolder();    // before Qt reads it
    casedesk::PrepareBulletinEngine();  // before the application object and any thread
    casedesk::TClientApplication app(argc, argv);
    casedesk::ebook::InstallBookFonts();
    casedesk::RegisterClientWindows();
    return casedesk::RunClient(casedesk::TClientApplication::arguments());
}
