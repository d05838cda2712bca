// casedesk-localserver: the development and test authority server.

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "casedesk-localserver: no services yet\n";
    return 0;
}
