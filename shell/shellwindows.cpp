#include "shell/shellwindows.h"

#include "shell/bulletinform.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"
#include "shell/sharedfilesform.h"

namespace casedesk {

void RegisterShellModuleWindows()
{
    RegisterMenuCommand(MenuEntry::Bulletin, [] { MainForm->ShowMDIForm(SYS030Form); });
    RegisterMenuCommand(MenuEntry::CoFiles, [] { MainForm->ShowMDIForm(CMAttsForm); });
    RegisterFirstShowCommand([] {
        TSYS030Form* board = MainForm->ShowMDIForm(SYS030Form);
        if (board->cdSugg->IsEmpty())
            board->close();
    });
}

}  // namespace casedesk
