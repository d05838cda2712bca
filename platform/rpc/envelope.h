#pragma once
// The envelope around every message body:
//   "CDKM" | version 1 | flags (bit 0 deflated, bit 1 encrypted) | client identifier (16 bytes)
//   | payload
// A body of 4096 bytes or more is deflated (zlib format); a sealed payload is AES-256-GCM with
// the 22-byte header as associated data. Opening checks every part and raises EnvelopeError
// with its reason.

#include "platform/rpc/crypto.h"

#include <QByteArray>
#include <QUuid>

namespace casedesk::rpc {

inline constexpr int kEnvelopeHeaderSize = 22;
inline constexpr quint8 kEnvelopeVersion = 1;
inline constexpr quint8 kFlagDeflated = 0x01;
inline constexpr quint8 kFlagEncrypted = 0x02;
inline constexpr qsizetype kDeflateThreshold = 4096;
// The largest body an envelope may inflate to unless its reader sets a smaller limit (a server
// sets its request limit).
inline constexpr qsizetype kMaxBodySize = qsizetype(512) * 1024 * 1024;

struct OpenedEnvelope {
    QUuid clientId;
    QByteArray body;
    quint8 flags = 0;
};

// key null: the payload stays plain (the update service's messages).
QByteArray SealEnvelope(QByteArrayView body, const QUuid& clientId, const AesKey* key);
// key null: a sealed envelope is refused (NoKey); with a key a plain one is (NotEncrypted).
// A deflated body that would inflate past maxBodySize is refused (TooLarge) before it does.
OpenedEnvelope OpenEnvelope(QByteArrayView envelope, const AesKey* key, qsizetype maxBodySize = kMaxBodySize);

// zlib-format deflate and its bounded inverse (EnvelopeError BadCompression / TooLarge).
QByteArray Deflate(QByteArrayView bytes);
QByteArray Inflate(QByteArrayView bytes, qsizetype maxSize = kMaxBodySize);

}  // namespace casedesk::rpc
