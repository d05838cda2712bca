#pragma once
// Where the tests find the built programs and the source tree.

#include <QString>

namespace casedesk::test {

// The folder of the built programs (casedesk, renewer, casedesk-localserver, test helpers).
QString binDir();
// The folder of the built test programs and their helpers.
QString testBinDir();
// The root of the source tree.
QString sourceDir();

}  // namespace casedesk::test
