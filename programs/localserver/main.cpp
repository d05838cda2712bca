// casedesk-localserver: the development and test authority server.

#include "localserver/commandline.h"

int main(int argc, char* argv[])
{
    return casedesk::localserver::RunLocalServerProgram(argc, argv);
}
