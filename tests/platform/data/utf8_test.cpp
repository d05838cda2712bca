// UTF-8 checking and encoding, the vector forms and the portable ones alike, against Qt's own
// conversions: every kind of sequence at every place around the vectors' widths.

#include "platform/data/utf8.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <random>

using namespace casedesk::data;

namespace {

// What Qt makes of the bytes: UTF-8 exactly when they come back unchanged from UTF-16.
bool QtReadsAsUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

void ExpectChecked(const QByteArray& bytes, bool utf8)
{
    EXPECT_EQ(IsUtf8(bytes.constData(), bytes.size()), utf8) << bytes.toHex().constData();
    EXPECT_EQ(detail::IsUtf8Portable(bytes.constData(), bytes.size()), utf8) << bytes.toHex().constData();
}

}  // namespace

TEST(Utf8, EveryKindOfSequenceAtEveryPlaceAroundTheVectorWidths)
{
    const struct {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"\x7f", true},
        {"\xc2\x80", true},
        {"\xdf\xbf", true},
        {"\xe0\xa0\x80", true},
        {"\xe6\xb6\x88", true},  // CJK
        {"\xed\x9f\xbf", true},  // below the surrogates
        {"\xee\x80\x80", true},  // above them
        {"\xef\xbf\xbf", true},
        {"\xf0\x90\x80\x80", true},
        {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF
        {"\x80", false},             // a lone continuation
        {"\xbf\x80", false},
        {"\xc0\xaf", false},  // overlong, two bytes
        {"\xc1\xbf", false},
        {"\xe0\x9f\xbf", false},      // overlong, three bytes
        {"\xf0\x8f\xbf\xbf", false},  // overlong, four bytes
        {"\xed\xa0\x80", false},      // surrogates
        {"\xed\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xf8\x88\x80\x80\x80", false},  // five bytes
        {"\xff", false},
        {"\xc2", false},  // cut short
        {"\xe6\xb6", false},
        {"\xe6", false},
        {"\xf0\x9f\x98", false},
        {"\xf0\x9f", false},
        {"\xe6\x41\x88", false},  // a continuation missing
        {"\xe6\xb6\x41", false},
        {"\xf0\x9f\x98\x41", false},
        {"\xe6\xb6\x88\x88", false},  // one continuation too many
        {"\xc2\xc2\x80", false},      // a lead after a lead
    };
    for (const auto& c : cases) {
        ASSERT_EQ(QtReadsAsUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
        // After 0 to 40 ASCII bytes, at the end or before more text of each kind.
        for (int before = 0; before <= 40; ++before)
            for (const QByteArray& after : {QByteArray(), QByteArray("a"), QByteArray(20, 'b'),
                                            QByteArray("\xe6\xb6\x88\xe9\x98\xb2")}) {
                ExpectChecked(QByteArray(before, 'x') + c.bytes + after, c.utf8);
                // and after CJK text, which keeps the vector form off its ASCII path
                QByteArray cjk;
                for (int i = 0; i < before / 3; ++i)
                    cjk += "\xe6\xb6\x88";
                ExpectChecked(cjk + QByteArray(before % 3, 'x') + c.bytes + after, c.utf8);
            }
    }
}

TEST(Utf8, EveryTwoAndThreeByteStartAcrossAVectorsEdge)
{
    // Each lead byte with every second byte and a spread of third and fourth bytes, the sequence
    // starting one byte before a sixteen-byte block ends; checked as Qt reads it.
    const unsigned char later[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f,
                                   0xa0, 0xbf, 0xc0, 0xe0, 0xf0, 0xff};
    for (int lead = 0x80; lead <= 0xff; ++lead)
        for (int second = 0; second <= 0xff; ++second)
            for (unsigned char third : later) {
                QByteArray bytes(15, 'x');
                bytes += char(lead);
                bytes += char(second);
                bytes += char(third);
                const int fourths = lead >= 0xf0 && lead <= 0xf4 ? int(sizeof later) : 1;
                for (int f = 0; f < fourths; ++f) {
                    QByteArray text = bytes;
                    if (fourths > 1)
                        text += char(later[f]);
                    const bool utf8 = QtReadsAsUtf8(text);
                    ASSERT_EQ(IsUtf8(text.constData(), text.size()), utf8) << text.toHex().constData();
                    ASSERT_EQ(detail::IsUtf8Portable(text.constData(), text.size()), utf8)
                        << text.toHex().constData();
                }
            }
}

TEST(Utf8, EncodesMixedTextAsQtDoes)
{
    // Units of every length, pairs split across eight-unit blocks, lone surrogates anywhere.
    const char16_t alphabet[] = {u'a',   u'7',   0x00e9, 0x07ff, 0x0800, 0x6d88,
                                 0x9632, 0xd7ff, 0xe000, 0xffff, 0xd83d, 0xdd25};
    std::mt19937 random(20261218);
    for (int size = 0; size <= 40; ++size)
        for (int round = 0; round < 200; ++round) {
            QString text(size, Qt::Uninitialized);
            // Mostly CJK and ASCII, as the packets' text is; now and then anything.
            for (int i = 0; i < size; ++i) {
                const auto pick = random() % 16;
                text[i] = QChar(pick < 6    ? 0x6d88 + int(random() % 256)
                                : pick < 12 ? u'a' + int(random() % 26)
                                            : alphabet[random() % std::size(alphabet)]);
            }
            const QByteArray expected = text.toUtf8();
            const bool lone = QString::fromUtf8(expected) != text;
            std::vector<unsigned char> out(size_t(Utf8Room(size)));
            for (auto encode : {&EncodeUtf8, &detail::EncodeUtf8Portable}) {
                const unsigned char* end =
                    encode(reinterpret_cast<const char16_t*>(text.utf16()), size, out.data());
                if (lone) {
                    EXPECT_EQ(end, nullptr);
                    continue;
                }
                ASSERT_NE(end, nullptr);
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), end - out.data()).toHex(),
                          expected.toHex());
            }
        }
}

TEST(Utf8, VectorFormsRunWhereTheProcessorHasThem)
{
#if defined(__x86_64__)
    EXPECT_EQ(detail::HasVectorUtf8(), __builtin_cpu_supports("ssse3") != 0);
#else
    EXPECT_FALSE(detail::HasVectorUtf8());
#endif
}
