// casedesk-ebook-dump: prints the trace of one form page (see books/tools/ebookdump.h).

#include "books/tools/dumpbooks.h"
#include "ebook/bookfonts.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    casedesk::ebook::InstallBookFonts();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = casedesk::books::RunEBookDump(QApplication::arguments().mid(1),
                                                 casedesk::books::KnownBooks(), out, err);
    out.flush();
    err.flush();
    return rc;
}
