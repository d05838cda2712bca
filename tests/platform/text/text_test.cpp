/*
 * Pins down the conversion between QString and CP950 bytes, the splitting and joining of comma
 * text, and trimming. The byte functions have to agree with each other: `ansiLength` counts one
 * "?" for a character CP950 lacks, `toAnsi` writes that "?", and `leftAnsi` cuts by the same
 * count. `joinCommaText` has to quote whatever `splitCommaText` would otherwise break apart or
 * lose. The tests share no state and can run in any order.
 */
#include "platform/text/commatext.h"
#include "platform/text/cp950.h"
#include "platform/text/trim.h"

#include <gtest/gtest.h>

using namespace casedesk::text;

TEST(Cp950, ByteLengthsOfMixedText)
{
    // Chinese and full-width characters take two bytes and ASCII takes one: "消防abc" is 2 + 2 + 3 =
    // 7.
    struct Case {
        QString text;
        int bytes;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("消防abc"), 7},
        {QStringLiteral("臺北市１"), 8},             // full-width digit is in CP950
        {QString(QChar(0x3000)), 2},                 // ideographic space
        {QStringLiteral("é"), 1},                    // not in CP950: one "?"
        {QString::fromUtf8("\xF0\x9F\x94\xA5"), 1},  // outside the BMP: one "?"
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansiLength(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp950, RoundTripAndTrailBytesThatLookLikeAscii)
{
    // The text also holds a real "_", "[" and "]", so decoding has to tell an ASCII byte from the
    // second half of a character.
    const QString text = QStringLiteral("北包 A_[消防]");
    const QByteArray bytes = toAnsi(text);
    // 北 and 包 end in the bytes of "_" and "]".
    EXPECT_EQ(bytes.left(4), QByteArray("\xA5\x5F\xA5\x5D", 4));
    EXPECT_EQ(fromAnsi(bytes), text);
    EXPECT_TRUE(isAnsiEncodable(text));
    EXPECT_FALSE(isAnsiEncodable(QStringLiteral("é")));
    // Encoding does not fail on "é" but loses it, so `isAnsiEncodable` is the way to find out
    // beforehand.
    EXPECT_EQ(toAnsi(QStringLiteral("aéb")), QByteArray("a?b"));
}

TEST(Cp950, InvalidBytesDecodeToReplacement)
{
    // A lead byte with nothing after it becomes one replacement character.
    EXPECT_EQ(fromAnsi(QByteArray("a\xA5", 2)), QStringLiteral("a") + QChar::ReplacementCharacter);
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. The decoded "b" shows that the bad byte does not swallow its neighbour.
    EXPECT_EQ(fromAnsi(QByteArray("\x80"
                                  "b",
                                  2)),
              QString(QChar::ReplacementCharacter) + u'b');
}

TEST(Cp950, LeftDropsHalfCharacters)
{
    EXPECT_EQ(leftAnsi(QStringLiteral("報告書"), 4), QStringLiteral("報告"));
    // The fifth byte would be the first half of "書", so the result is the same as for 4.
    EXPECT_EQ(leftAnsi(QStringLiteral("報告書"), 5), QStringLiteral("報告"));
    EXPECT_EQ(leftAnsi(QStringLiteral("a報"), 2), QStringLiteral("a"));
}

TEST(Cp950, LeftKeepsOrDropsACharacterOutsideTheBmpWhole)
{
    // The two counts differ, so a limit of 1 must keep both units. Cutting by units would leave
    // half a surrogate pair.
    const QString fire = QString::fromUtf8("\xF0\x9F\x94\xA5");  // one "?" byte, two UTF-16 units
    struct Case {
        QString text;
        int maxBytes;
        QString left;
    } cases[] = {
        {fire + u'a', 0, QString()},
        {fire + u'a', 1, fire},
        {fire + u'a', 2, fire + u'a'},
        {u'a' + fire, 1, QStringLiteral("a")},
        {QStringLiteral("報") + fire, 2, QStringLiteral("報")},
        {QStringLiteral("報") + fire, 3, QStringLiteral("報") + fire},
        {fire + fire, 1, fire},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leftAnsi(c.text, c.maxBytes), c.left) << c.text.toStdString() << " " << c.maxBytes;
}

TEST(CommaText, Split)
{
    // Blanks and tabs separate items as commas do, yet around a comma they add no empty item. Two
    // commas in a row do, as does one at either end.
    struct Case {
        QString text;
        QStringList items;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("a,b"), {"a", "b"}},
        {QStringLiteral("a b"), {"a", "b"}},
        {QStringLiteral(" a ,\tb "), {"a", "b"}},
        {QStringLiteral("a,,b"), {"a", "", "b"}},
        {QStringLiteral(",a"), {"", "a"}},
        {QStringLiteral("a,"), {"a", ""}},
        {QStringLiteral("\"\""), {""}},
        {QStringLiteral("\"x, \"\"y\"\"\",z"), {"x, \"y\"", "z"}},
        {QStringLiteral("一般,無開口"), {"一般", "無開口"}},
        {QStringLiteral("\u3000甲"), {"\u3000甲"}},  // U+3000 is not a separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommaText(c.text), c.items) << c.text.toStdString();
}

TEST(CommaText, JoinRoundTrips)
{
    const QList<QStringList> lists = {
        {},
        {""},
        {"a", "b"},
        {"", ""},
        {"a", ""},
        {"", "a"},
        {"with blank", "with,comma", "with\"quote\"", "tab\there"},
        {"消防", "\u3000全形空白", "line"},
    };
    for (const auto& items : lists)
        EXPECT_EQ(splitCommaText(joinCommaText(items)), items) << joinCommaText(items).toStdString();
    // Without the quotes, a list of one empty item would join to empty text, which splits into no
    // items at all.
    EXPECT_EQ(joinCommaText({""}), QStringLiteral("\"\""));
    EXPECT_EQ(joinCommaText({"a b", "c"}), QStringLiteral("\"a b\",c"));
}

// Unlike QString::trimmed, this keeps the ideographic space and the no-break space at the ends.
TEST(Trim, OnlyControlCodesAndBlank)
{
    EXPECT_EQ(trimControl(u" \t\r\nabc\x01 "), QStringLiteral("abc"));
    EXPECT_EQ(trimControl(QStringLiteral("\u3000甲\u3000")), QStringLiteral("\u3000甲\u3000"));
    EXPECT_EQ(trimControl(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(trimControl(u"   "), QString());
}
