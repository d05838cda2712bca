#pragma once
// The CBOR that data packets are made of, written straight into a byte array and read straight
// from one: a packet carries hundreds of thousands of values, and going through a device per
// value costs more than the values themselves.
//
// CborWriter writes the shortest head for each length and number, as QCborStreamWriter does.
// CborReader takes any well-formed CBOR (definite and indefinite lengths, text and byte strings
// in chunks, half, single and double floats) and raises PacketError ("Invalid data packet: ...")
// for anything else: damaged heads, input that ends early, text that is not UTF-8.

#include "platform/data/utf8.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <vector>

namespace casedesk::data {

class CborWriter {
public:
    explicit CborWriter(QByteArray& out) : m_out(out) {}

    void startArray(quint64 count) { head(4, count); }
    void startMap(quint64 count) { head(5, count); }
    void startIndefiniteMap() { put(char(0xbf)); }
    void endIndefinite() { put(char(0xff)); }

    void append(qint64 v) { v >= 0 ? head(0, quint64(v)) : head(1, quint64(-1 - v)); }
    void append(quint64 v) { head(0, v); }
    void append(bool v) { put(char(v ? 0xf5 : 0xf4)); }
    void append(double v);
    void appendNull() { put(char(0xf6)); }
    void appendUndefined() { put(char(0xf7)); }
    void appendTag(quint64 tag) { head(6, tag); }

    void appendText(QStringView text);
    // ASCII names and words.
    void appendText(QLatin1StringView text);
    void appendTextUtf8(const char* utf8, qsizetype size) { string(3, utf8, size); }
    void appendBytes(const char* data, qsizetype size) { string(2, data, size); }
    // Items already in CBOR, as they are.
    void appendEncoded(const char* cbor, qsizetype size) { std::memcpy(room(size), cbor, size_t(size)); }

private:
    // The head of an item (major type, argument) into out; its length.
    static int headOf(int major, quint64 value, char* out)
    {
        const char type = char(major << 5);
        if (value < 24) {
            out[0] = char(type | char(value));
            return 1;
        }
        return longHeadOf(type, value, out);
    }
    static int longHeadOf(char type, quint64 value, char* out);
    // Room for size more bytes at the end: in the array's free capacity when it is its own,
    // else grown as appending grows it (the terminating null kept either way).
    char* room(qsizetype size)
    {
        auto& d = m_out.data_ptr();
        if (!d.needsDetach() && d.freeSpaceAtEnd() > size) {
            char* at = d.data() + d.size;
            d.size += size;
            at[size] = '\0';
            return at;
        }
        return grow(size);
    }
    char* grow(qsizetype size);
    // Drops what was written past size (room() made the array its own).
    void cut(qsizetype size)
    {
        m_out.data_ptr().size = size;
        m_out.data_ptr().data()[size] = '\0';
    }
    void put(char byte) { *room(1) = byte; }
    void head(int major, quint64 value)
    {
        char bytes[9];
        const int size = headOf(major, value, bytes);
        std::memcpy(room(size), bytes, size_t(size));
    }
    // A string's head and bytes in one step.
    void string(int major, const char* data, qsizetype size)
    {
        char bytes[9];
        const int headSize = headOf(major, quint64(size), bytes);
        char* out = room(headSize + size);
        std::memcpy(out, bytes, size_t(headSize));
        if (size > 0)
            std::memcpy(out + headSize, data, size_t(size));
    }

    QByteArray& m_out;
};

class CborReader {
public:
    enum class Type {
        Unsigned,
        Negative,
        Bytes,
        Text,
        Array,
        Map,
        Tag,
        Simple,
        False,
        True,
        Null,
        Undefined,
        Float
    };

    explicit CborReader(QByteArrayView bytes);

    // The type of the next item; PacketError when there is none (the input ends or is damaged).
    // Inline for the major types, which every read asks first.
    Type type()
    {
        if (m_pos < m_end) {
            const auto first = static_cast<unsigned char>(*m_pos);
            if (first < 0xe0)
                return static_cast<Type>(first >> 5);
            if (first >= 0xf4 && first <= 0xf7)  // false, true, null, undefined
                return static_cast<Type>(int(Type::False) + (first - 0xf4));
        }
        return otherType();
    }
    bool atEnd() const { return m_pos == m_end; }
    qsizetype offset() const { return m_pos - m_begin; }

    // Containers: hasNext() inside one says whether an item follows; leave() needs none left.
    void enterContainer();
    bool hasNext()
    {
        if (!m_levels.empty()) {
            const qint64 left = m_levels.back().left;
            if (left >= 0)
                return left > 0;
            if (m_pos < m_end)  // in a container of no given length: up to its break
                return static_cast<unsigned char>(*m_pos) != 0xff;
        }
        return hasNextUncounted();
    }
    void leave();
    // The count of items of the container about to be entered; -1 when it is not given.
    qint64 containerLength();

    quint64 toUnsigned();      // Unsigned
    quint64 toNegativeBits();  // Negative: the value is -1 - bits
    quint64 toTag();           // Tag; the tagged item follows
    double toFloat();          // Float (half, single or double)
    void next();               // past a null, undefined, Boolean or simple value

    // Past the next item when its bytes are exactly `cbor` (a whole item, as CborWriter writes
    // it); false, and nothing read, otherwise.
    bool takeEncoded(const char* cbor, qsizetype size)
    {
        if (m_end - m_pos < size)
            return false;
        for (qsizetype i = 0; i < size; ++i)  // short, and most often wrong at the first byte
            if (m_pos[i] != cbor[i])
                return false;
        m_pos += size;
        countItem();
        return true;
    }

    // A text string's UTF-8 bytes, checked: a view into the input or, for text in chunks, into
    // a buffer of the reader's that the next read reuses. Returns false when it is not UTF-8.
    bool readUtf8(QByteArrayView& utf8)
    {
        // Most texts are short and whole: their length in the head or in one byte after it.
        if (m_pos < m_end) {
            const auto first = static_cast<unsigned char>(*m_pos);
            const qsizetype headSize = first < 0x78 ? 1 : 2;
            if ((first >= 0x60 && first < 0x78) || (first == 0x78 && m_end - m_pos >= 2)) {
                const qsizetype size =
                    headSize == 1 ? qsizetype(first & 0x1f) : qsizetype(static_cast<unsigned char>(m_pos[1]));
                if (size <= m_end - m_pos - headSize) {
                    utf8 = QByteArrayView(m_pos + headSize, size);
                    m_pos += headSize + size;
                    countItem();
                    return IsUtf8(utf8.data(), size);
                }
            }
        }
        return readUtf8Whole(utf8);
    }
    // A text string decoded, checked on the way. Returns false when it is not UTF-8.
    bool readText(QString& text);
    QByteArray readBytes();
    // Skips one whole item, containers and tags with what they hold.
    void skip(int depth = 0);

    [[noreturn]] static void fail(const QString& reason);

private:
    Type otherType();                          // the type of a simple value, a float, or a failure
    bool hasNextUncounted();                   // hasNext() at the top or in a container of no given length
    bool readUtf8Whole(QByteArrayView& utf8);  // readUtf8() for any text
    // A whole item read counts against its container; in a map of no given length it turns
    // the count of items read between even and odd.
    void countItem()
    {
        if (!m_levels.empty()) {
            qint64& left = m_levels.back().left;
            if (left > 0)
                --left;
            else if (left < kIndefinite)
                left = kMapEven + kMapOdd - left;
        }
    }
    quint64 argument(int info);  // the head's value after its first byte
    void headOf(int& major, quint64& value);
    QByteArrayView take(quint64 size);
    // A string's bytes (major type 2 or 3); for text, eachUtf8 tells whether each chunk is
    // UTF-8 on its own, as a text in chunks must be.
    QByteArrayView chunks(int major, bool* eachUtf8 = nullptr);

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    // A container of no given length ends at a break; a map of them must end after a value.
    static constexpr qint64 kIndefinite = -1;  // a list
    static constexpr qint64 kMapEven = -2;     // a map, after a key's value (or none)
    static constexpr qint64 kMapOdd = -3;      // a map, after a key
    struct Level {
        qint64 left;  // items left; or one of the three above
    };
    std::vector<Level> m_levels;
    QByteArray m_joined;
};

}  // namespace casedesk::data
