#pragma once
// The settings of the update step, each with its compiled-in default:
//   [Update] IsapiEndpoint   true: the update service is the host followed by
//                            "/UpdateISAPI.dll/bin"; false: the host followed by ":21400/bin"
//   [Update] ChunkSize       bytes asked for per UpdateChunk call (102400)
//   [Update] PublicKey       a PEM public key file; when set, every downloaded program file must
//                            come with a detached signature "<name>.sig" made with its private
//                            key (SHA-256, as "openssl dgst -sha256 -sign" writes it). Empty: no
//                            signature is asked for.

#include <QString>

namespace casedesk {

inline constexpr const char* kUpdateIsapiEndpointSetting = "Update/IsapiEndpoint";
inline constexpr const char* kUpdateChunkSizeSetting = "Update/ChunkSize";
inline constexpr const char* kUpdatePublicKeySetting = "Update/PublicKey";
inline constexpr int kDefaultUpdateChunkSize = 102400;

struct UpdateSettings {
    bool isapiEndpoint = true;
    int chunkSize = kDefaultUpdateChunkSize;
    QString publicKeyFile;

    // Raises SettingsError naming the setting for a chunk size below 1.
    static UpdateSettings load();
};

}  // namespace casedesk
