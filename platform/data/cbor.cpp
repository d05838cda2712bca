#include "platform/data/cbor.h"

#include "platform/data/dataerror.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace casedesk::data {

// Writing ---------------------------------------------------------------------------------------

int CborWriter::longHeadOf(char type, quint64 value, char* out)
{
    if (value <= 0xff) {
        out[0] = char(type | 24);
        out[1] = char(value);
        return 2;
    }
    if (value <= 0xffff) {
        out[0] = char(type | 25);
        qToBigEndian(quint16(value), out + 1);
        return 3;
    }
    if (value <= 0xffffffffu) {
        out[0] = char(type | 26);
        qToBigEndian(quint32(value), out + 1);
        return 5;
    }
    out[0] = char(type | 27);
    qToBigEndian(value, out + 1);
    return 9;
}

void CborWriter::append(double v)
{
    char bytes[9];
    bytes[0] = char(0xfb);
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToBigEndian(bits, bytes + 1);
    std::memcpy(room(9), bytes, 9);
}

char* CborWriter::grow(qsizetype size)
{
    const qsizetype at = m_out.size();
    m_out.resize(at + size);
    return m_out.data() + at;
}

void CborWriter::appendText(QStringView text)
{
    // The bytes go after a head for the most they can be (three per unit); once their count is
    // known the head is made to fit, and the bytes move up only when it came out shorter. Text
    // with a lone surrogate goes through Qt's encoder, which replaces it.
    const qsizetype size = text.size();
    const qsizetype start = m_out.size();
    const quint64 most = quint64(size) * 3;
    char headBytes[9];
    const int roomHead = headOf(3, most, headBytes);
    auto* const begin = reinterpret_cast<unsigned char*>(room(roomHead + Utf8Room(size))) + roomHead;
    const unsigned char* const end = EncodeUtf8(text.utf16(), size, begin);
    if (!end) {
        cut(start);
        const QByteArray utf8 = text.toUtf8();
        appendTextUtf8(utf8.constData(), utf8.size());
        return;
    }
    const qsizetype bytes = end - begin;
    const int headSize = headOf(3, quint64(bytes), headBytes);
    char* const at = m_out.data_ptr().data() + start;
    if (headSize != roomHead)
        std::memmove(at + headSize, begin, size_t(bytes));
    std::memcpy(at, headBytes, size_t(headSize));
    cut(start + headSize + bytes);
}

void CborWriter::appendText(QLatin1StringView text)
{
    const char* chars = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(chars[i]) >= 0x80) {
            appendText(QStringView(QString(text)));
            return;
        }
    appendTextUtf8(chars, size);
}

// Reading ---------------------------------------------------------------------------------------

namespace {

constexpr int kMaxSkipDepth = 64;

}  // namespace

namespace {

double HalfToDouble(quint16 half)
{
    const int exponent = (half >> 10) & 0x1f;
    const int mantissa = half & 0x3ff;
    double value;
    if (exponent == 0)
        value = std::ldexp(mantissa, -24);
    else if (exponent != 31)
        value = std::ldexp(mantissa + 1024, exponent - 25);
    else
        value = mantissa == 0 ? INFINITY : NAN;
    return (half & 0x8000) ? -value : value;
}

}  // namespace

CborReader::CborReader(QByteArrayView bytes)
    : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size())
{
    m_levels.reserve(8);
}

void CborReader::fail(const QString& reason)
{
    throw PacketError(msg::InvalidPacket(reason));
}

// type() reads the major types 0 to 6 as these.
static_assert(int(CborReader::Type::Unsigned) == 0 && int(CborReader::Type::Negative) == 1 &&
              int(CborReader::Type::Bytes) == 2 && int(CborReader::Type::Text) == 3 &&
              int(CborReader::Type::Array) == 4 && int(CborReader::Type::Map) == 5 &&
              int(CborReader::Type::Tag) == 6);
// and the simple values F4 to F7 as these.
static_assert(int(CborReader::Type::True) == int(CborReader::Type::False) + 1 &&
              int(CborReader::Type::Null) == int(CborReader::Type::False) + 2 &&
              int(CborReader::Type::Undefined) == int(CborReader::Type::False) + 3);

CborReader::Type CborReader::otherType()
{
    if (m_pos >= m_end)
        fail(QStringLiteral("damaged or truncated (the data ends early)"));
    const auto first = static_cast<unsigned char>(*m_pos);
    switch (first) {
        case 0xf4:
            return Type::False;
        case 0xf5:
            return Type::True;
        case 0xf6:
            return Type::Null;
        case 0xf7:
            return Type::Undefined;
        case 0xf9:
        case 0xfa:
        case 0xfb:
            return Type::Float;
        case 0xff:
            fail(QStringLiteral("damaged or truncated (an unexpected break)"));
        default:
            if ((first & 0x1f) > 24)
                fail(QStringLiteral("damaged or truncated (an unknown simple value)"));
            return Type::Simple;
    }
}

quint64 CborReader::argument(int info)
{
    if (info < 24)
        return quint64(info);
    const int size = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
    if (size == 0)
        fail(QStringLiteral("damaged or truncated (an unknown length)"));
    if (m_end - m_pos < size)
        fail(QStringLiteral("damaged or truncated (the data ends early)"));
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(m_pos[i]);
    m_pos += size;
    return value;
}

void CborReader::headOf(int& major, quint64& value)
{
    type();  // checks there is an item
    const auto first = static_cast<unsigned char>(*m_pos++);
    major = first >> 5;
    value = argument(first & 0x1f);
}

void CborReader::enterContainer()
{
    const Type t = type();
    if (t != Type::Array && t != Type::Map)
        fail(QStringLiteral("damaged or truncated (not a container)"));
    const auto first = static_cast<unsigned char>(*m_pos);
    qint64 left = t == Type::Map ? kMapEven : kIndefinite;
    if ((first & 0x1f) == 31) {
        ++m_pos;
    } else {
        int major;
        quint64 count;
        headOf(major, count);
        const quint64 items = major == 5 ? count * 2 : count;
        if (count > quint64(m_end - m_pos) || items > quint64(m_end - m_pos))
            fail(QStringLiteral("damaged or truncated (a list longer than the data)"));
        left = qint64(items);
    }
    m_levels.push_back({left});
}

qint64 CborReader::containerLength()
{
    const Type t = type();
    const auto first = static_cast<unsigned char>(*m_pos);
    if ((t != Type::Array && t != Type::Map) || (first & 0x1f) == 31)
        return -1;
    const char* at = m_pos++;
    const quint64 count = argument(first & 0x1f);
    m_pos = at;
    return count > quint64(m_end - m_pos) ? -1 : qint64(count);
}

bool CborReader::hasNextUncounted()
{
    if (m_levels.empty())
        return m_pos < m_end;
    if (m_pos >= m_end)
        fail(QStringLiteral("damaged or truncated (the data ends early)"));
    return static_cast<unsigned char>(*m_pos) != 0xff;
}

void CborReader::leave()
{
    if (m_levels.empty())
        fail(QStringLiteral("damaged or truncated (no list to leave)"));
    if (hasNext())
        fail(QStringLiteral("unexpected extra items"));
    const qint64 left = m_levels.back().left;
    if (left == kMapOdd)
        fail(QStringLiteral("damaged or truncated (a map key without its value)"));
    if (left < 0)
        ++m_pos;  // the break
    m_levels.pop_back();
    countItem();
}

quint64 CborReader::toUnsigned()
{
    int major;
    quint64 value;
    headOf(major, value);
    countItem();
    return value;
}

quint64 CborReader::toNegativeBits()
{
    return toUnsigned();
}

quint64 CborReader::toTag()
{
    int major;
    quint64 value;
    headOf(major, value);
    // The tagged item is what counts against the container.
    return value;
}

double CborReader::toFloat()
{
    const auto first = static_cast<unsigned char>(*m_pos);
    const int size = first == 0xf9 ? 2 : first == 0xfa ? 4 : 8;
    if (m_end - m_pos < 1 + size)
        fail(QStringLiteral("damaged or truncated (the data ends early)"));
    ++m_pos;
    double value;
    if (size == 2) {
        value = HalfToDouble(qFromBigEndian<quint16>(m_pos));
    } else if (size == 4) {
        const quint32 bits = qFromBigEndian<quint32>(m_pos);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        value = f;
    } else {
        const quint64 bits = qFromBigEndian<quint64>(m_pos);
        std::memcpy(&value, &bits, sizeof value);
    }
    m_pos += size;
    countItem();
    return value;
}

void CborReader::next()
{
    type();
    const auto first = static_cast<unsigned char>(*m_pos++);
    if ((first & 0x1f) == 24) {
        if (m_pos >= m_end)
            fail(QStringLiteral("damaged or truncated (the data ends early)"));
        // Simple values below 32 have a one-byte form only.
        if (static_cast<unsigned char>(*m_pos) < 32)
            fail(QStringLiteral("damaged or truncated (a simple value in its long form)"));
        ++m_pos;
    }
    countItem();
}

QByteArrayView CborReader::take(quint64 size)
{
    if (size > quint64(m_end - m_pos))
        fail(QStringLiteral("damaged or truncated (a string longer than the data)"));
    const QByteArrayView out(m_pos, qsizetype(size));
    m_pos += size;
    return out;
}

// A string's bytes: in place, or joined from its chunks (each of the same major type).
QByteArrayView CborReader::chunks(int major, bool* eachUtf8)
{
    if (m_pos < m_end && (static_cast<unsigned char>(*m_pos) & 0x1f) < 24) {
        // Most strings are short: the length is in the head.
        const int size = static_cast<unsigned char>(*m_pos++) & 0x1f;
        return take(quint64(size));
    }
    const auto first = static_cast<unsigned char>(*m_pos);
    if ((first & 0x1f) != 31) {
        int m;
        quint64 size;
        headOf(m, size);
        return take(size);
    }
    ++m_pos;
    m_joined.clear();
    for (;;) {
        if (m_pos >= m_end)
            fail(QStringLiteral("damaged or truncated (the data ends early)"));
        const auto c = static_cast<unsigned char>(*m_pos);
        if (c == 0xff) {
            ++m_pos;
            break;
        }
        if ((c >> 5) != major || (c & 0x1f) == 31)
            fail(QStringLiteral("damaged or truncated (a damaged string chunk)"));
        int m;
        quint64 size;
        headOf(m, size);
        const QByteArrayView part = take(size);
        if (eachUtf8 && !IsUtf8(part.data(), part.size()))
            *eachUtf8 = false;
        m_joined.append(part.data(), part.size());
    }
    return QByteArrayView(m_joined);
}

bool CborReader::readUtf8Whole(QByteArrayView& utf8)
{
    bool eachUtf8 = true;
    utf8 = chunks(3, &eachUtf8);
    countItem();
    return eachUtf8 && IsUtf8(utf8.data(), utf8.size());
}

bool CborReader::readText(QString& text)
{
    bool eachUtf8 = true;
    const QByteArrayView utf8 = chunks(3, &eachUtf8);
    countItem();
    return eachUtf8 && DecodeUtf8(utf8.data(), utf8.size(), text);
}

QByteArray CborReader::readBytes()
{
    const QByteArrayView bytes = chunks(2);
    countItem();
    return bytes.toByteArray();
}

void CborReader::skip(int depth)
{
    if (depth > kMaxSkipDepth)
        fail(QStringLiteral("nested too deep"));
    switch (type()) {
        case Type::Unsigned:
        case Type::Negative:
            toUnsigned();
            return;
        case Type::Bytes:
            readBytes();
            return;
        case Type::Text: {
            QByteArrayView ignored;
            if (!readUtf8(ignored))
                fail(QStringLiteral("damaged or truncated (a text that is not UTF-8)"));
            return;
        }
        case Type::Array:
        case Type::Map:
            enterContainer();
            while (hasNext())
                skip(depth + 1);
            leave();
            return;
        case Type::Tag:
            toTag();
            skip(depth + 1);
            return;
        case Type::Float:
            toFloat();
            return;
        default:
            next();
            return;
    }
}

}  // namespace casedesk::data
