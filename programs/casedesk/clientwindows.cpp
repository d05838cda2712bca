#include "programs/casedesk/clientwindows.h"

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/cam_cbm/widgets/selfchecklist.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "pages/widgets/userpageform.h"
#include "shell/accountdialogs.h"
#include "shell/shellwindows.h"

namespace casedesk {

void RegisterClientWindows()
{
    RegisterAccountMaintenance();
    pages::RegisterUserPageForm();
    RegisterShellModuleWindows();
    camrm::RegisterLstCAMManXForm();
    ccmrm::RegisterCCMForm();
    cdmrm::RegisterCDMForm();
    camrm::RegisterCAMForm();
    cbmrm::RegisterCBMForm();
}

}  // namespace casedesk
