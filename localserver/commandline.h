#pragma once
// The command line of casedesk-localserver:
//   casedesk-localserver serve --port PORT --db FILE [--files FOLDER]
//       answers on 127.0.0.1 (port 0: any free one) and prints
//       "casedesk-localserver listening on 127.0.0.1:<port>"; SIGTERM or SIGINT stop it cleanly
//   casedesk-localserver admin --db FILE <command> ...
//       one of the authority's commands (admin.h)
// Exit codes: 0 done, 1 failure, 2 a command line that is not understood.

namespace casedesk::localserver {

int RunLocalServerProgram(int argc, char* argv[]);

}  // namespace casedesk::localserver
