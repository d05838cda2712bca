// casedesk: the desktop client.

#include "cases/cam_cbm/widgets/selfchecklist.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "ebook/bookfonts.h"
#include "framework/core/runtimefolder.h"
#include "pages/widgets/userpageform.h"
#include "shell/accountdialogs.h"
#include "shell/programstart.h"
#include "shell/shellwindows.h"

int main(int argc, char* argv[])
{
    casedesk::EnsureRuntimeFolder();  // before Qt reads it
    casedesk::TClientApplication app(argc, argv);
    casedesk::ebook::InstallBookFonts();
    casedesk::RegisterAccountMaintenance();
    casedesk::pages::RegisterUserPageForm();
    casedesk::RegisterShellModuleWindows();
    casedesk::camrm::RegisterLstCAMManXForm();
    casedesk::ccmrm::RegisterCCMForm();
    casedesk::cdmrm::RegisterCDMForm();
    casedesk::camrm::RegisterCAMForm();
    casedesk::cbmrm::RegisterCBMForm();
    return casedesk::RunClient(casedesk::TClientApplication::arguments());
}
