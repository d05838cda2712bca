#pragma once
// The keys the server shares with the client, read from the same settings file
// (framework/core/settings.h). The message keys come from services/messagesettings.h; here is
// the account-application access key:
//   [Accounts] AccessKey   a record key in its 38-character form; the pre-login account
//                          requests carry it as their "KEY" parameter
// Its compiled-in value is a development default; a deployment sets its own. And the server's
// own limit:
//   [Server] MaxRequestBytes   the largest request body the server reads (bytes, default 256 MB:
//                              the largest attachment with room to spare); a longer one is
//                              answered with HTTP 413 before it is read

#include <QString>

namespace casedesk::localserver {

inline constexpr const char* kAccessKeySetting = "Accounts/AccessKey";
inline constexpr const char* kDefaultAccessKey = "{5D0C4E0B-8F1A-4C36-9B7E-2A61D3F4C8E5}";

// Raises SettingsError naming the setting when the value is not a record key.
QString AccessKeySetting();

inline constexpr const char* kMaxRequestBytesSetting = "Server/MaxRequestBytes";
inline constexpr int kDefaultMaxRequestBytes = 256 * 1024 * 1024;

// Raises SettingsError naming the setting when the value is not a positive whole number.
qint64 MaxRequestBytesSetting();

}  // namespace casedesk::localserver
