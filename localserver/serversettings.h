#pragma once
// The keys the server shares with the client, read from the same settings file
// (framework/core/settings.h). The message keys come from services/messagesettings.h, the
// account-application access key ([Accounts] AccessKey) from shell/data/newidrmcds.h. Here are
// the server's own limits:
//   [Server] MaxRequestBytes     the largest request body the server reads, also once inflated
//                                (bytes, default 256 MB: the largest attachment with room to
//                                spare); a longer one is answered with HTTP 413 before it is read
//   [Server] HeadTimeoutSeconds  how long a connection may take to send a whole request head,
//                                from its start or from the end of the request before; it is
//                                closed when it takes longer
//   [Server] MaxConnections      the most connections open at once; one more is answered with
//                                HTTP 503 and closed
// (the last two default to rpc::ConnectionLimits': 30 seconds, 256 connections)

#include <QString>

#include <chrono>

namespace casedesk::localserver {

inline constexpr const char* kMaxRequestBytesSetting = "Server/MaxRequestBytes";
inline constexpr int kDefaultMaxRequestBytes = 256 * 1024 * 1024;
inline constexpr const char* kHeadTimeoutSetting = "Server/HeadTimeoutSeconds";
inline constexpr const char* kMaxConnectionsSetting = "Server/MaxConnections";

// Each raises SettingsError naming the setting when the value is not a positive whole number.
qint64 MaxRequestBytesSetting();
std::chrono::milliseconds HeadTimeoutSetting();
int MaxConnectionsSetting();

}  // namespace casedesk::localserver
