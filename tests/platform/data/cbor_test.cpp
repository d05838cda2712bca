// The packets' own CBOR writer and reader against Qt's: the same bytes written for every kind of
// item, and everything Qt may write (chunked strings, indefinite containers, half and single
// floats) read back as written.

#include "platform/data/cbor.h"
#include "platform/data/dataerror.h"

#include <QCborStreamWriter>
#include <QCborValue>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace casedesk::data;

// Runs the same items through both writers and compares the bytes, so a difference in head length
// counts even where both forms would read back alike.
TEST(Cbor, WritesWhatQtWrites)
{
    // Values on either side of each head size: 23 fits the first byte and 24 needs one more, 255
    // and 256 part one byte from two, and so on. A negative v is stored as -1 - v, so -24 is 23
    // and still short, -25 is 24, and -257 is 256. The tables are static so that the lambdas can
    // use them without a capture.
    static constexpr qint64 kIntegers[] = {0,
                                           23,
                                           24,
                                           255,
                                           256,
                                           65535,
                                           65536,
                                           4294967295LL,
                                           4294967296LL,
                                           -1,
                                           -24,
                                           -25,
                                           -257,
                                           std::numeric_limits<qint64>::min(),
                                           std::numeric_limits<qint64>::max()};
    // Zero appears with both signs because the two are equal as numbers but differ in the sign
    // bit, which a byte comparison sees.
    static constexpr double kDoubles[] = {0.0, -0.0, 0.25, 1.0 / 3, 1e300, -2.5};
    // Texts around eight-unit runs of ASCII, heads shorter than the most the text could take,
    // surrogates across a run's end, lone ones after and at the end of ASCII.
    static const QString kTexts[] = {
        QString(),
        QStringLiteral("{0F6E1A2C-3B4D-4E5F-8A9B-0C1D2E3F4A5B}"),
        QStringLiteral("第12版檔案345.pdf"),
        QStringLiteral("abcdefghijkl\u00e9abcdefghijklmnopqrst"),
        QStringLiteral("abcdefg\U0001F525abcdefgh"),
        QStringLiteral("1234567消"),
        QStringLiteral("消防安全設備檢修"),
        QString(100, u'y'),
        QString(20, u'a') + QChar(0xdc00) + QStringLiteral("tail"),
        QStringLiteral("abcdefgh") + QChar(0xd83d),
    };
    // The two functions of a case must append the same items in the same order; a change to one
    // needs the same change in the other.
    const struct {
        const char* what;
        std::function<void(CborWriter&)> ours;
        std::function<void(QCborStreamWriter&)> qt;
    } cases[] = {
        {"small and large integers",
         [](CborWriter& w) {
             for (qint64 v : kIntegers)
                 w.append(v);
             // Does not fit a qint64, so it is apart from the table and goes through the unsigned
             // overload.
             w.append(std::numeric_limits<quint64>::max());
         },
         [](QCborStreamWriter& w) {
             for (qint64 v : kIntegers)
                 w.append(v);
             w.append(std::numeric_limits<quint64>::max());
         }},
        {"doubles",
         [](CborWriter& w) {
             for (double d : kDoubles)
                 w.append(d);
         },
         [](QCborStreamWriter& w) {
             for (double d : kDoubles)
                 w.append(d);
         }},
        {"texts, bytes and simple values",
         [](CborWriter& w) {
             w.appendText(QStringView(u"ascii"));
             w.appendText(QStringView(u"消防安全設備 \U0001F525"));
             w.appendText(QLatin1StringView("name"));
             // One Latin-1 byte that becomes two in UTF-8: four characters in, and the length
             // written must be 5.
             w.appendText(QLatin1StringView("caf\xe9"));
             // Longer than 255, so the length takes two bytes after the first.
             w.appendText(QString(300, u'x'));
             // The edges of the two- and three-byte forms: 2 + 2 + 3 + 3 gives a length of 10 for
             // four units.
             w.appendText(QStringView(u"\u00e9\u07ff\u0800\uffff"));
             w.appendText(QString(QChar(0xd800)) + u'x');  // a lone surrogate
             // For example, a hundred y could take 300 bytes at three a unit and so a two-byte
             // length, but takes 100 and needs one. In the text with seven letters before the
             // surrogate pair, the pair's first half is the eighth unit and the second falls in
             // the next run.
             for (const QString& t : kTexts)
                 w.appendText(t);
             // The length is passed because the data starts with a zero byte, at which a C string
             // would end.
             w.appendBytes("\0\1\2", 3);
             w.append(true);
             w.append(false);
             w.appendNull();
             w.appendUndefined();
         },
         [](QCborStreamWriter& w) {
             w.append(QStringView(u"ascii"));
             w.append(QStringView(u"消防安全設備 \U0001F525"));
             w.append(QLatin1StringView("name"));
             w.append(QLatin1StringView("caf\xe9"));
             w.append(QString(300, u'x'));
             w.append(QStringView(u"\u00e9\u07ff\u0800\uffff"));
             w.append(QString(QChar(0xd800)) + u'x');
             for (const QString& t : kTexts)
                 w.append(t);
             w.appendByteString("\0\1\2", 3);
             w.append(true);
             w.append(false);
             w.append(nullptr);
             w.append(QCborSimpleType::Undefined);
         }},
        {"containers and tags",
         [](CborWriter& w) {
             // Two elements: a decimal fraction, whose exponent -2 and mantissa 12345 make 123.45,
             // and an open-ended map. The tag is a prefix and takes no place in the count.
             w.startArray(2);
             w.appendTag(4);
             w.startArray(2);
             w.append(qint64(-2));
             w.append(qint64(12345));
             w.startIndefiniteMap();
             w.appendText(QLatin1StringView("id"));
             w.append(quint64(7));
             // Only the open-ended map needs a closing byte. The lists are closed by their count,
             // so our writer has no call for their end.
             w.endIndefinite();
             w.startMap(0);
         },
         [](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(QCborKnownTags::Decimal);
             w.startArray(2);
             w.append(qint64(-2));
             w.append(qint64(12345));
             // Qt's writer keeps track of open containers and wants each one ended, though ending
             // one of known length writes nothing.
             w.endArray();
             w.startMap();
             w.append(QLatin1StringView("id"));
             w.append(quint64(7));
             w.endMap();
             w.endArray();
             w.startMap(0);
             w.endMap();
         }},
    };
    for (const auto& c : cases) {
        QByteArray ours, qt;
        CborWriter w(ours);
        c.ours(w);
        {
            // The stream writer is gone before its bytes are compared.
            QCborStreamWriter q(&qt);
            c.qt(q);
        }
        EXPECT_EQ(ours.toHex(), qt.toHex()) << c.what;
    }
}

// Reads one list written by Qt, then two chunked strings put together by hand, all from one
// buffer, so each item must stop exactly where the next begins.
TEST(Cbor, ReadsChunksIndefiniteContainersAndEveryFloat)
{
    QByteArray bytes;
    {
        QCborStreamWriter w(&bytes);
        w.startArray();  // indefinite
        // Half, single and double precision in turn, since the reader must widen the first two.
        w.append(qfloat16(1.5f));
        w.append(-0.75f);
        w.append(1e300);
        w.append(qint64(-5));
        w.endArray();
    }
    // A text in two chunks ("消防" + "ok") and a byte string in two chunks, by hand.
    bytes += QByteArray::fromHex(
        "7f"
        "66e6b688e998b2"
        "626f6b"
        "ff"
        "5f"
        "4101"
        "420203"
        "ff");

    CborReader r(bytes);
    ASSERT_EQ(r.type(), CborReader::Type::Array);
    // No length is known in advance, so -1 is given and hasNext has to find the end.
    EXPECT_EQ(r.containerLength(), -1);
    r.enterContainer();
    // Both values are exact in the narrow formats, so widening to double loses nothing and plain
    // equality holds.
    EXPECT_EQ(r.toFloat(), 1.5);
    EXPECT_EQ(r.toFloat(), -0.75);
    EXPECT_EQ(r.toFloat(), 1e300);
    ASSERT_EQ(r.type(), CborReader::Type::Negative);
    // The raw number is given, not the value: -5 is stored as -1 - 4. The caller converts, as the
    // raw number can exceed what a qint64 holds.
    EXPECT_EQ(r.toNegativeBits(), 4u);
    EXPECT_FALSE(r.hasNext());
    // Steps past the closing byte; without it the next read would not start at the text.
    r.leave();
    QByteArrayView text;
    // The chunks are six bytes for the two Chinese characters and two for the letters, and the
    // caller gets them joined as one view.
    ASSERT_TRUE(r.readUtf8(text));
    EXPECT_EQ(QString::fromUtf8(text), QStringLiteral("消防ok"));
    EXPECT_EQ(r.readBytes(), QByteArray::fromHex("010203"));
    // Holds only if the closing bytes of both strings were consumed too.
    EXPECT_TRUE(r.atEnd());
}

TEST(Cbor, RefusesDamagedInput)
{
    // Each input breaks the structure itself. For example, 1b announces eight bytes and two
    // follow, 65 announces five and three follow, and 9a7fffffff announces 2147483647 items with
    // one byte behind it.
    const struct {
        const char* hex;
        const char* what;
    } cases[] = {
        {"", "nothing"},
        {"1b0000", "an integer cut short"},
        {"65616263", "a text cut short"},
        {"9a7fffffff01", "a list longer than the data"},
        {"1c", "an unknown length"},
        {"ff", "a break outside a container"},
        {"7f4161ff", "a byte chunk in a text"},
        {"fc", "a reserved simple value"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        CborReader r(bytes);
        // Skipping has to check as strictly as reading, because damage in a skipped item would
        // shift everything after it.
        EXPECT_THROW(r.skip(), PacketError) << c.what;
    }
    // The length is right but c3 must be followed by a byte from 80 to bf and 28 is not one. The
    // item's end is known, so this is reported by the return value and not by an exception.
    const QByteArray notUtf8 = QByteArray::fromHex("62c328");
    CborReader r(notUtf8);
    QByteArrayView text;
    EXPECT_FALSE(r.readUtf8(text));
}

// Well-formed in shape but not valid CBOR: Qt's reader refuses each, and so does ours, whether
// the item is read or skipped.
TEST(Cbor, RefusesWhatQtRefuses)
{
    // Here lengths and breaks are in order and the contents are wrong. In bf28ff the key -9 meets
    // the closing byte where its value belongs; in 7f61c361a9ff the two bytes of one character lie
    // in separate chunks, though joined they would be valid.
    const struct {
        const char* hex;
        const char* what;
    } cases[] = {
        {"f811", "a simple value below 32 in its two-byte form"},
        {"f800", "simple value 0 in its two-byte form"},
        {"bf28ff", "an open-ended map whose last key has no value"},
        {"bf6161016162ff", "an open-ended map of three items"},
        {"7f61c361a9ff", "a UTF-8 sequence split across text chunks"},
        {"827f61c361a9ff01", "the same inside a list"},
        {"a16178bf6162ff", "an open-ended map with a lone key, as a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        QCborParserError qtError;
        QCborValue::fromCbor(bytes, &qtError);
        // Checks the table against Qt first, so that a case Qt accepts fails here and not as a
        // fault of our reader.
        EXPECT_NE(qtError.error, QCborError::NoError) << "Qt reads it";
        CborReader skipped(bytes);
        EXPECT_THROW(skipped.skip(), PacketError);
    }
    // Read item by item: the split text is not UTF-8, the lone key fails where its map ends.
    const QByteArray split = QByteArray::fromHex("7f61c361a9ff");
    // The bytes that skip refuses with an exception give false here, as for any text that is not
    // UTF-8.
    CborReader text(split);
    QByteArrayView utf8;
    EXPECT_FALSE(text.readUtf8(utf8));
    QString decoded;
    // A fresh reader, since the one above has already moved through the item.
    CborReader decoding(split);
    EXPECT_FALSE(decoding.readText(decoded));
    const QByteArray loneKey = QByteArray::fromHex("bf28ff");
    CborReader map(loneKey);
    map.enterContainer();
    ASSERT_TRUE(map.hasNext());
    // Takes the key. What follows is the closing byte, so hasNext reports the end and leave is the
    // call that notices an odd number of items.
    map.toNegativeBits();
    EXPECT_FALSE(map.hasNext());
    EXPECT_THROW(map.leave(), PacketError);
    // What Qt writes in chunks on its own is still read: whole characters in each chunk.
    const QByteArray whole = QByteArray::fromHex("7f62c3a9616162c3a9ff");
    // Three chunks, of two, one and two bytes, each ending on a whole character.
    CborReader chunks(whole);
    EXPECT_TRUE(chunks.readText(decoded));
    EXPECT_EQ(decoded, QString::fromUtf8("\xc3\xa9\x61\xc3\xa9"));
}

TEST(Cbor, TextIsCheckedAndDecodedAsQtDecodesIt)
{
    const QByteArray ascii = "an ASCII run longer than a word";
    // The refused rows sit just beyond the accepted ones: e09fbf would spell U+07FF in three bytes
    // where two suffice, eda080 is U+D800, and f4908080 is U+110000. The rows with fifteen digits
    // put a character across the sixteenth byte, where a check that takes ASCII in blocks has to
    // change over.
    const struct {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {ascii, true},
        {"0123456789abcdef消防", true},
        {"消防安全設備檔案12345.pdf", true},
        {"\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf", true},  // the ends of each length
        {"\xf0\x9f\x98\x80 and \xf4\x8f\xbf\xbf", true},     // past U+FFFF: surrogate pairs
        {"\xed\x9f\xbf\xee\x80\x80", true},                  // either side of the surrogates
        {ascii + "\xff", false},
        {"0123456789abcde\xe6\xb6\x88", true},
        {"0123456789abcde\xe6\xb6", false},
        {"\xc0\x80", false},              // overlong
        {"\xe0\x9f\xbf", false},          // overlong
        {"\xf0\x8f\xbf\xbf", false},      // overlong
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", false},  // five bytes
        {"\x80", false},                  // a lone continuation
        {"\xe6\xb6", false},              // cut short
        {"abcdefg\xe6\xb6", false},       // cut short after ASCII
        {"\xe6\x41\x88", false},          // a continuation missing
    };
    for (const auto& c : cases) {
        const QString hex = QString::fromLatin1(c.bytes.toHex());
        // Checking and decoding are separate functions and must agree on every row.
        EXPECT_EQ(IsUtf8(c.bytes.constData(), c.bytes.size()), c.utf8) << qPrintable(hex);
        // A value no row decodes to, so the last check can tell that a refused text left the
        // caller's string alone.
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(DecodeUtf8(c.bytes.constData(), c.bytes.size(), text), c.utf8) << qPrintable(hex);
        EXPECT_EQ(text, c.utf8 ? QString::fromUtf8(c.bytes) : QStringLiteral("untouched")) << qPrintable(hex);
    }
}
