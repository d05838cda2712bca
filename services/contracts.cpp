#include "services/contracts.h"

#include "services/ghostscriplibrary.h"
#include "services/qrakalibrary.h"
#include "services/updatelibrary.h"
#include "services/versionsupport.h"

namespace casedesk {

void RegisterServiceContracts()
{
    RegisterQRAKaLibrary();
    RegisterVersionSupport();
    RegisterUpdateLibrary();
    RegisterGhostScripLibrary();
}

void UnregisterServiceContracts()
{
    UnregisterGhostScripLibrary();
    UnregisterUpdateLibrary();
    UnregisterVersionSupport();
    UnregisterQRAKaLibrary();
}

}  // namespace casedesk
