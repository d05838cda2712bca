#pragma once
// The settings of the remote calls, shared by the client, renewer and localserver:
//   [Rpc] SendKey, ReceiveKey   the message keys, 64 hexadecimal digits each (the client seals
//                               with SendKey and opens with ReceiveKey; the server the reverse)
//   [Rpc] TimeoutSeconds        how long a call waits for the server without any byte moving
// Each has a compiled-in development default; a deployment sets its own keys.

#include "platform/rpc/crypto.h"

#include <chrono>

namespace casedesk {

inline constexpr const char* kSendKeySetting = "Rpc/SendKey";
inline constexpr const char* kReceiveKeySetting = "Rpc/ReceiveKey";
inline constexpr const char* kTimeoutSetting = "Rpc/TimeoutSeconds";
inline constexpr int kDefaultTimeoutSeconds = 120;

// Raises rpc::KeyError naming the setting when a key is not 64 hexadecimal digits.
rpc::MessageKeys MessageKeysSetting();
// Raises SettingsError when the value is not a whole number of at least 1.
std::chrono::milliseconds RemoteCallTimeoutSetting();

}  // namespace casedesk
