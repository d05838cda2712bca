#include "platform/data/utf8.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define CASEDESK_UTF8_VECTORS 1
#include <immintrin.h>
#endif

namespace casedesk::data {
namespace {

#if defined(__SSE2__)
// Whether the sixteen bytes at p are all ASCII.
inline bool Ascii16(const unsigned char* p)
{
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
}
#endif

// Whether the eight bytes at p are all ASCII.
bool AsciiWord(const unsigned char* p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

// A three-byte sequence at p (lead byte 0xE0 to 0xEF), most of the CJK text: its code point, or
// 0 when it is not well-formed (cut short, a continuation missing, overlong, a surrogate).
inline char32_t ThreeByteSequence(const unsigned char* p, const unsigned char* end)
{
    if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
        return 0;
    const char32_t cp = (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return cp;
}

// The code point of the multi-byte sequence that starts at p (lead byte c, not ASCII), and
// its length; 0 when the bytes are not one well-formed sequence (overlong forms, surrogates and
// values past U+10FFFF included).
int Sequence(const unsigned char* p, const unsigned char* end, char32_t& cp)
{
    const unsigned char c = *p;
    if (c >= 0xC2 && c <= 0xDF) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return 0;
        cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if ((c & 0xF0) == 0xE0) {
        cp = ThreeByteSequence(p, end);
        return cp != 0 ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;  // a continuation byte, an overlong two-byte lead (C0, C1) or F5 and above
}

// How many ASCII bytes start at p, in the steps ReadUtf8 takes: 16, 8 or 1 (p[0] is ASCII).
inline int AsciiRun(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    if (end - p >= 16 && Ascii16(p))
        return 16;
#endif
    return end - p >= 8 && AsciiWord(p) ? 8 : 1;
}

// Reads well-formed UTF-8 from p to end and hands what it holds to `sink`: runs of ASCII bytes
// (sink.ascii(p, n), n being 16, 8 or 1) and the code points of longer sequences
// (sink.codePoint(cp)). False at the first byte that is not well-formed.
template <typename Sink>
inline bool ReadUtf8(const unsigned char* p, const unsigned char* end, Sink& sink)
{
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            const int run = AsciiRun(p, end);
            sink.ascii(p, run);
            p += run;
        } else if ((c & 0xF0) == 0xE0) {
            const char32_t cp = ThreeByteSequence(p, end);
            if (cp == 0)
                return false;
            sink.codePoint(cp);
            p += 3;
        } else {
            char32_t cp;
            const int length = Sequence(p, end, cp);
            if (length == 0)
                return false;
            sink.codePoint(cp);
            p += length;
        }
    }
    return true;
}

// What ReadUtf8 hands over, dropped: the check alone.
struct NoUtf16 {
    void ascii(const unsigned char*, int) {}
    void codePoint(char32_t) {}
};

// What ReadUtf8 hands over, as UTF-16 at `at` (room for as many units as there are bytes).
struct Utf16Out {
    char16_t* at;

    void ascii(const unsigned char* p, int n)
    {
#if defined(__SSE2__)
        if (n == 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(bytes, zero));
            at += 16;
            return;
        }
#endif
        for (int i = 0; i < n; ++i)
            at[i] = p[i];
        at += n;
    }
    void codePoint(char32_t cp)
    {
        if (cp < 0x10000) {
            *at++ = static_cast<char16_t>(cp);
        } else {
            *at++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *at++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
};

// One unit at chars[i] (and its pair's low half) as UTF-8 at out, then the units after it up to
// the next ASCII one; false at a lone surrogate.
inline bool EncodeRun(const char16_t* chars, qsizetype size, qsizetype& i, unsigned char*& out)
{
    do {
        const char16_t c = chars[i++];
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xc0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3f));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = static_cast<unsigned char>(0xe0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(chars[i])) {
            const char32_t u = QChar::surrogateToUcs4(c, chars[i++]);
            *out++ = static_cast<unsigned char>(0xf0 | (u >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3f));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3f));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3f));
        } else {
            return false;
        }
    } while (i < size && chars[i] >= 0x80);
    return true;
}

#if defined(CASEDESK_UTF8_VECTORS)

// The vector check reads each byte with the one before it (Keiser and Lemire's table method):
// three tables, looked up by the high and low half of the earlier byte and the high half of the
// later one, each give the faults that pair may be part of; a fault is real when all three
// name it. A continuation after a continuation is a fault unless the lead two or three bytes
// back asked for it.
constexpr uint8_t kTooShort = 1 << 0;      // a lead not followed by a continuation
constexpr uint8_t kTooLong = 1 << 1;       // a continuation after ASCII
constexpr uint8_t kOverlong3 = 1 << 2;     // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3;      // F4 90-BF, F5-FF
constexpr uint8_t kSurrogate = 1 << 4;     // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5;     // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;  // F5-FF 80-8F
constexpr uint8_t kOverlong4 = 1 << 6;     // F0 80-8F
constexpr uint8_t kTwoConts = 1 << 7;      // a continuation after a continuation
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

constexpr std::array<uint8_t, 16> kFirstHigh = {
    // 0___: ASCII
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    // 10__: a continuation
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    // 1100, 1101: a two-byte lead
    kTooShort | kOverlong2, kTooShort,
    // 1110: a three-byte lead
    kTooShort | kOverlong3 | kSurrogate,
    // 1111: a four-byte lead (or worse)
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};

constexpr std::array<uint8_t, 16> kFirstLow = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,  // ____0000
                                               kCarry | kOverlong2,                            // ____0001
                                               kCarry,
                                               kCarry,
                                               kCarry | kTooLarge,                  // ____0100
                                               kCarry | kTooLarge | kTooLarge1000,  // ____0101
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000,  // ____1000
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000 | kSurrogate,  // ____1101
                                               kCarry | kTooLarge | kTooLarge1000,
                                               kCarry | kTooLarge | kTooLarge1000};

constexpr std::array<uint8_t, 16> kSecondHigh = {
    // 0___: ASCII
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    // 1000
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
    // 1001
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    // 101_
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    // 11__: a lead
    kTooShort, kTooShort, kTooShort, kTooShort};

__attribute__((target("ssse3"))) inline __m128i Table(const std::array<uint8_t, 16>& t)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data()));
}

// The faults of the sixteen bytes `in`, `prev` the sixteen before them (zeros at the start).
__attribute__((target("ssse3"))) inline __m128i Utf8Faults(__m128i in, __m128i prev)
{
    const __m128i lowNibble = _mm_set1_epi8(0x0f);
    const __m128i prev1 = _mm_alignr_epi8(in, prev, 15);
    const __m128i firstHigh =
        _mm_shuffle_epi8(Table(kFirstHigh), _mm_and_si128(_mm_srli_epi16(prev1, 4), lowNibble));
    const __m128i firstLow = _mm_shuffle_epi8(Table(kFirstLow), _mm_and_si128(prev1, lowNibble));
    const __m128i secondHigh =
        _mm_shuffle_epi8(Table(kSecondHigh), _mm_and_si128(_mm_srli_epi16(in, 4), lowNibble));
    const __m128i pairs = _mm_and_si128(_mm_and_si128(firstHigh, firstLow), secondHigh);
    // Where a third or fourth byte of a sequence must be: two bytes after a lead of E0 or more,
    // three after one of F0 or more.
    const __m128i prev2 = _mm_alignr_epi8(in, prev, 14);
    const __m128i prev3 = _mm_alignr_epi8(in, prev, 13);
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(char(0xe0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(char(0xf0 - 0x80)));
    const __m128i wanted = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
    return _mm_xor_si128(wanted, pairs);
}

// Nonzero where the last bytes of `last` begin a sequence that needs more bytes than follow.
__attribute__((target("ssse3"))) inline __m128i Unfinished(__m128i last)
{
    const __m128i most = _mm_setr_epi8(char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), char(0xff),
                                       char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), char(0xff),
                                       char(0xff), char(0xef), char(0xdf), char(0xbf));
    return _mm_subs_epu8(last, most);
}

// A shuffle that moves sixteen bytes down by `by` (0 to 15) and fills zeros in after them.
constexpr std::array<uint8_t, 32> kShiftDown = [] {
    std::array<uint8_t, 32> bytes{};
    for (size_t i = 0; i < 32; ++i)
        bytes[i] = i < 16 ? uint8_t(i) : 0x80;
    return bytes;
}();

inline __m128i ShiftDown(qsizetype by)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShiftDown.data() + by));
}

// At least sixteen bytes (shorter text goes the portable way, as quick at that length).
__attribute__((target("ssse3"))) bool IsUtf8Vector(const char* text, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = p + size;
    __m128i prev = _mm_setzero_si128();
    __m128i faults = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(in) == 0)
            faults = _mm_or_si128(faults, Unfinished(prev));  // ASCII: only what came before can fail
        else
            faults = _mm_or_si128(faults, Utf8Faults(in, prev));
        prev = in;
        p += 16;
    }
    if (p < end) {
        // The rest, read as the last sixteen bytes moved down, zeros after it: a sequence cut
        // short meets a zero byte.
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const __m128i in = _mm_shuffle_epi8(tail, ShiftDown(16 - (end - p)));
        faults = _mm_or_si128(faults, Utf8Faults(in, prev));
        prev = in;
    }
    faults = _mm_or_si128(faults, Unfinished(prev));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(faults, _mm_setzero_si128())) == 0xffff;
}

// Shuffles that put four units' UTF-8 bytes in order, by which of them are ASCII (bit j: unit
// j): from `lead` (the lead or ASCII bytes of eight units, then their second bytes) and `last`
// (their third bytes). `group` 1 takes the upper four units.
struct Utf8Shuffle {
    std::array<std::array<uint8_t, 16>, 16> lead;
    std::array<std::array<uint8_t, 16>, 16> last;
    std::array<uint8_t, 16> size;
};

constexpr Utf8Shuffle MakeShuffle(int group)
{
    Utf8Shuffle s{};
    for (int mask = 0; mask < 16; ++mask) {
        auto& lead = s.lead[size_t(mask)];
        auto& last = s.last[size_t(mask)];
        for (size_t k = 0; k < 16; ++k)
            lead[k] = last[k] = 0x80;  // a zero byte
        size_t at = 0;
        for (int j = 0; j < 4; ++j) {
            const auto unit = uint8_t(4 * group + j);
            lead[at++] = unit;
            if (!(mask & (1 << j))) {
                lead[at++] = uint8_t(8 + unit);
                last[at++] = unit;
            }
        }
        s.size[size_t(mask)] = uint8_t(at);
    }
    return s;
}

constexpr Utf8Shuffle kLowShuffle = MakeShuffle(0);
constexpr Utf8Shuffle kHighShuffle = MakeShuffle(1);

__attribute__((target("ssse3"))) inline unsigned char* PutGroup(const Utf8Shuffle& s, int mask, __m128i lead,
                                                                __m128i last, unsigned char* out)
{
    const __m128i bytes = _mm_or_si128(_mm_shuffle_epi8(lead, Table(s.lead[size_t(mask)])),
                                       _mm_shuffle_epi8(last, Table(s.last[size_t(mask)])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return out + s.size[size_t(mask)];
}

// Eight units at a time while they are ASCII or three bytes long (CJK text and what is mixed
// into it); the others a run at a time.
__attribute__((target("ssse3"))) unsigned char* EncodeUtf8Vector(const char16_t* chars, qsizetype size,
                                                                 unsigned char* out)
{
    qsizetype i = 0;
    while (i < size) {
        // The last units short of eight are read with zeros after them (ASCII, one byte each,
        // written last and then dropped): the eight units that end the text moved down, or
        // for text shorter than that, a copy.
        const qsizetype left = size - i;
        const qsizetype dropped = left < 8 ? 8 - left : 0;
        __m128i units;
        if (dropped == 0) {
            units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        } else if (size >= 8) {
            const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + size - 8));
            units = _mm_shuffle_epi8(last, ShiftDown(2 * dropped));
        } else {
            char16_t copy[8] = {};
            for (qsizetype k = 0; k < left; ++k)
                copy[k] = chars[i + k];
            units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy));
        }
        const __m128i zero = _mm_setzero_si128();
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xff80))), zero);
        const int asciiBits = _mm_movemask_epi8(ascii);
        if (asciiBits == 0xffff) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
            out += 8 - dropped;
            i += 8 - dropped;
            continue;
        }
        const __m128i top = _mm_and_si128(units, _mm_set1_epi16(short(0xf800)));
        const __m128i twoBytes = _mm_andnot_si128(ascii, _mm_cmpeq_epi16(top, zero));
        const __m128i surrogates = _mm_cmpeq_epi16(top, _mm_set1_epi16(short(0xd800)));
        if (_mm_movemask_epi8(_mm_or_si128(twoBytes, surrogates)) == 0) {
            const __m128i low6 = _mm_set1_epi16(0x3f);
            const __m128i mark = _mm_set1_epi16(0x80);
            const __m128i leads = _mm_or_si128(_mm_srli_epi16(units, 12), _mm_set1_epi16(0xe0));
            const __m128i first = _mm_or_si128(_mm_and_si128(ascii, units), _mm_andnot_si128(ascii, leads));
            const __m128i second = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), low6), mark);
            const __m128i third = _mm_or_si128(_mm_and_si128(units, low6), mark);
            const __m128i lead = _mm_packus_epi16(first, second);
            const __m128i last = _mm_packus_epi16(third, third);
            const int mask = _mm_movemask_epi8(_mm_packs_epi16(ascii, ascii)) & 0xff;
            out = PutGroup(kLowShuffle, mask & 0xf, lead, last, out);
            out = PutGroup(kHighShuffle, mask >> 4, lead, last, out) - dropped;
            i += 8 - dropped;
            continue;
        }
        // The ASCII units up to the first that is not (never a dropped one), then the run
        // from there.
        const int kept = __builtin_ctz(static_cast<unsigned>(~asciiBits)) / 2;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
        out += kept;
        i += kept;
        if (!EncodeRun(chars, size, i, out))
            return nullptr;
    }
    return out;
}

bool DetectVectors()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

const bool kVectors = DetectVectors();

#endif

}  // namespace

namespace detail {

bool HasVectorUtf8()
{
#if defined(CASEDESK_UTF8_VECTORS)
    return kVectors;
#else
    return false;
#endif
}

bool IsUtf8Portable(const char* text, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    NoUtf16 sink;
    return ReadUtf8(p, p + size, sink);
}

unsigned char* EncodeUtf8Portable(const char16_t* chars, qsizetype size, unsigned char* out)
{
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (i + 8 <= size) {
            // Eight units as bytes (the room is there); the ones up to the first that is not
            // ASCII are kept.
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(short(0xff80)));
            const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128()));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
            if (ascii == 0xffff) {
                out += 8;
                i += 8;
                continue;
            }
            const int kept = __builtin_ctz(static_cast<unsigned>(~ascii)) / 2;
            out += kept;
            i += kept;
        }
#endif
        if (!EncodeRun(chars, size, i, out))
            return nullptr;
    }
    return out;
}

bool IsUtf8Checked(const char* text, qsizetype size)
{
#if defined(CASEDESK_UTF8_VECTORS)
    // Below a vector's width the portable check is as quick.
    if (size >= 16 && kVectors)
        return IsUtf8Vector(text, size);
#endif
    return IsUtf8Portable(text, size);
}

}  // namespace detail

unsigned char* EncodeUtf8(const char16_t* chars, qsizetype size, unsigned char* out)
{
#if defined(CASEDESK_UTF8_VECTORS)
    if (kVectors)
        return EncodeUtf8Vector(chars, size, out);
#endif
    return detail::EncodeUtf8Portable(chars, size, out);
}

bool DecodeUtf8(const char* text, qsizetype size, QString& out)
{
    if (size == 0) {
        out = QString::fromUtf8(QByteArrayView(text, size));
        return true;
    }
    // Never more UTF-16 units than bytes.
    QString decoded(size, Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(decoded.data());
    Utf16Out sink{begin};
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (!ReadUtf8(p, p + size, sink))
        return false;
    decoded.truncate(sink.at - begin);
    out = std::move(decoded);
    return true;
}

}  // namespace casedesk::data
