#include "platform/data/binarytable.h"

#include "platform/data/dataerror.h"

#include <QtEndian>

#include <zlib.h>

namespace casedesk::data {
namespace {

constexpr char kMagic[4] = {'C', 'D', 'M', 'T'};
constexpr quint16 kVersion = 1;
constexpr int kHeaderSize = 16;

[[noreturn]] void fail(const QString& reason)
{
    throw PacketError(msg::InvalidTableFile(reason));
}

quint32 crcOf(const char* data, qsizetype size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = static_cast<uInt>(std::min<qsizetype>(size, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<quint32>(crc);
}

}  // namespace

QByteArray EncodeBinaryTable(const DataPacket& packet)
{
    const QByteArray payload = packet.encode();
    QByteArray out(kHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, 4);
    qToLittleEndian<quint16>(kVersion, out.data() + 4);
    qToLittleEndian<quint16>(0, out.data() + 6);
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), out.data() + 8);
    qToLittleEndian<quint32>(crcOf(payload.constData(), payload.size()), out.data() + 12);
    out += payload;
    return out;
}

DataPacket DecodeBinaryTable(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize)
        fail(msg::TableFileTooShort());
    if (bytes.size() > kMaxBinaryTableSize)
        fail(msg::TableFileTooLarge());
    if (std::memcmp(bytes.constData(), kMagic, 4) != 0)
        fail(msg::NotATableFile());
    const quint16 version = qFromLittleEndian<quint16>(bytes.constData() + 4);
    if (version != kVersion)
        fail(msg::TableFileVersion(QString::number(version)));
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (static_cast<qint64>(length) != bytes.size() - kHeaderSize)
        fail(msg::TableFileLength());
    const quint32 crc = qFromLittleEndian<quint32>(bytes.constData() + 12);
    if (crc != crcOf(bytes.constData() + kHeaderSize, length))
        fail(msg::TableFileChecksum());
    try {
        return DataPacket::decode(bytes.mid(kHeaderSize));
    } catch (const PacketError& e) {
        fail(e.message());
    }
}

}  // namespace casedesk::data
