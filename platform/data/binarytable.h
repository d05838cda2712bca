#pragma once
// The binary file of an in-memory table (the saved-pages export file is one):
//
//   offset 0   4 bytes  "CDMT"
//          4   2 bytes  version, little-endian (1)
//          6   2 bytes  reserved, 0
//          8   4 bytes  payload length, little-endian
//         12   4 bytes  CRC-32 (zlib) of the payload, little-endian
//         16   payload  a data packet (packet.h): field metadata, then the rows
//
// Reading checks everything (size, magic, version, length, checksum, the whole packet) before
// it hands anything back, and throws PacketError "Invalid table file: <reason>"
// (msg::InvalidTableFile).

#include "platform/data/packet.h"

#include <QByteArray>

namespace casedesk::data {

inline constexpr qint64 kMaxBinaryTableSize = 512LL * 1024 * 1024;

QByteArray EncodeBinaryTable(const DataPacket& packet);
DataPacket DecodeBinaryTable(const QByteArray& bytes);

}  // namespace casedesk::data
