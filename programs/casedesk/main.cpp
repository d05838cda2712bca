// casedesk: the desktop client.

#include "ebook/bookfonts.h"
#include "pages/widgets/userpageform.h"
#include "shell/programstart.h"

int main(int argc, char* argv[])
{
    casedesk::TClientApplication app(argc, argv);
    casedesk::ebook::InstallBookFonts();
    casedesk::pages::RegisterUserPageForm();
    return casedesk::RunClient(casedesk::TClientApplication::arguments());
}
