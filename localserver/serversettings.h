#pragma once
// The keys the server shares with the client, read from the same settings file
// (framework/core/settings.h). The message keys come from services/messagesettings.h, the
// account-application access key ([Accounts] AccessKey) from shell/data/newidrmcds.h. Here is the
// server's own limit:
//   [Server] MaxRequestBytes   the largest request body the server reads (bytes, default 256 MB:
//                              the largest attachment with room to spare); a longer one is
//                              answered with HTTP 413 before it is read

#include <QString>

namespace casedesk::localserver {

inline constexpr const char* kMaxRequestBytesSetting = "Server/MaxRequestBytes";
inline constexpr int kDefaultMaxRequestBytes = 256 * 1024 * 1024;

// Raises SettingsError naming the setting when the value is not a positive whole number.
qint64 MaxRequestBytesSetting();

}  // namespace casedesk::localserver
