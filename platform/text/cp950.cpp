#include "platform/text/cp950.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace casedesk::text {
namespace {

// Both directions of the code page, read once from glibc's CP950 converter.
class Cp950Tables {
public:
    static const Cp950Tables& instance()
    {
        static const Cp950Tables tables;
        return tables;
    }

    // 0 = no CP950 form; 1..0x7F = single byte; otherwise the two bytes (lead << 8 | trail).
    std::vector<quint16> toBig5 = std::vector<quint16>(0x10000, 0);
    // Indexed by (lead << 8 | trail); 0 = not a valid pair.
    std::vector<char16_t> fromBig5 = std::vector<char16_t>(0x10000, 0);

private:
    Cp950Tables()
    {
        iconv_t enc = iconv_open("CP950", "UTF-16LE");
        iconv_t dec = iconv_open("UTF-16LE", "CP950");
        if (enc == reinterpret_cast<iconv_t>(-1) || dec == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("The CP950 code page is not available (glibc iconv).");

        for (unsigned cp = 1; cp < 0x80; ++cp)
            toBig5[cp] = static_cast<quint16>(cp);
        for (unsigned cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            char in[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = 2, outLeft = sizeof out;
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
            if (iconv(enc, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
                continue;
            const size_t produced = sizeof out - outLeft;
            if (produced == 2)
                toBig5[cp] = static_cast<quint16>((static_cast<unsigned char>(out[0]) << 8) |
                                                  static_cast<unsigned char>(out[1]));
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char out[8];
                char* inPtr = in;
                char* outPtr = out;
                size_t inLeft = 2, outLeft = sizeof out;
                iconv(dec, nullptr, nullptr, nullptr, nullptr);
                if (iconv(dec, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
                    continue;
                if (sizeof out - outLeft == 2)
                    fromBig5[(lead << 8) | trail] = static_cast<char16_t>(
                        static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
            }
        }
        iconv_close(enc);
        iconv_close(dec);
    }
};

// The tables are built on the first character outside ASCII: text that is all ASCII (names of
// files, versions, codes) never needs them, so it never loads the converter.
const std::vector<quint16>& toBig5Table()
{
    return Cp950Tables::instance().toBig5;
}

// The CP950 bytes of the character at i (1 or 2), moving i past it. A surrogate pair is one
// character outside the BMP, which has no CP950 form and takes its one-byte "?"; it is never
// taken apart.
int nextCharacter(QStringView text, qsizetype& i)
{
    const char16_t ch = text[i].unicode();
    ++i;
    if (ch < 0x80)
        return 1;
    if (QChar::isHighSurrogate(ch)) {
        if (i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
            ++i;
        return 1;
    }
    return !QChar::isSurrogate(ch) && toBig5Table()[ch] > 0xFF ? 2 : 1;
}

}  // namespace

bool isAnsiChar(char16_t ch)
{
    return ch < 0x80 || toBig5Table()[ch] != 0;
}

int ansiLength(QStringView text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();)
        bytes += nextCharacter(text, i);
    return bytes;
}

bool isAnsiEncodable(QStringView text)
{
    for (QChar ch : text)
        if (!isAnsiChar(ch.unicode()))
            return false;
    return true;
}

QByteArray toAnsi(QStringView text)
{
    const std::vector<quint16>* map = nullptr;
    QByteArray out;
    out.reserve(text.size() * 2);
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p != end; ++p) {
        const char16_t ch = *p;
        if (ch < 0x80) {
            out.append(static_cast<char>(ch));
            continue;
        }
        if (QChar::isHighSurrogate(ch) && p + 1 != end && QChar::isLowSurrogate(p[1]))
            ++p;
        if (!map)
            map = &toBig5Table();
        const quint16 code = QChar::isSurrogate(ch) ? 0 : (*map)[ch];
        if (code > 0xFF) {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    const std::vector<char16_t>* map = nullptr;
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.append(QChar(lead));
            continue;
        }
        if (i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            if (!map)
                map = &Cp950Tables::instance().fromBig5;
            const char16_t ch = (*map)[(lead << 8) | trail];
            if (ch != 0) {
                out.append(QChar(ch));
                ++i;
                continue;
            }
        }
        out.append(QChar::ReplacementCharacter);
    }
    return out;
}

QString leftAnsi(QStringView text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < text.size();) {
        const int width = nextCharacter(text, i);
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end = i;
    }
    return text.left(end).toString();
}

}  // namespace casedesk::text
