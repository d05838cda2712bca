// The request framer on its own: where each request ends, what is refused and why, and the same
// verdict however the bytes are cut into pieces (every cut into two, and byte by byte).

#include "platform/rpc/requestframer.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace casedesk::rpc;

namespace {

// Small enough for the cases to sit right on its edge: a Content-Length of 100 passes and 101 gets
// 413.
constexpr qint64 kLimit = 100;
// This is 2^63 - 1, or 9223372036854775807. Limits at and just below it show whether adding one
// more digit or one more chunk can overflow the count.
constexpr qint64 kLargestLimit = std::numeric_limits<qint64>::max();

// What a framer makes of a stream: where each request ended (in stream offsets) and the status
// it was refused with (0: none), the stream given in the pieces `cut` makes.
struct Verdict {
    QList<qsizetype> ends;
    int status = 0;
    QString reason;
    // Compares the ends, the status and the reason, so wording that changes with the cut fails a
    // case just as a different status does.
    bool operator==(const Verdict&) const = default;
};

// `nextCut` is given how many bytes have arrived and returns the new total. The total must be
// larger than what it was given, or the loop never gets past that point.
Verdict follow(const QByteArray& stream, const std::function<qsizetype(qsizetype)>& nextCut,
               qint64 limit = kLimit)
{
    RequestFramer framer(limit);
    Verdict verdict;
    qsizetype offset = 0;     // what the framer has followed
    qsizetype available = 0;  // what has arrived
    while (verdict.status == 0) {
        // More bytes arrive only once the framer has taken all the earlier ones. When a request
        // ends in the middle of a piece, the rest of that piece is offered again as the start of
        // the next request.
        if (offset == available) {
            if (available == stream.size())
                break;
            // The minimum lets a cut overshoot, so callers may return a total beyond the end of
            // the stream.
            available = std::min(stream.size(), nextCut(available));
        }
        qsizetype taken = 0;
        const RequestFramer::Step step =
            framer.follow(QByteArrayView(stream).sliced(offset, available - offset), taken);
        // A refusal ends the stream for good. `taken` is not added, and the ends of requests
        // finished before it stay in the verdict.
        if (step == RequestFramer::Step::Refused) {
            verdict.status = framer.refusal().status;
            verdict.reason = framer.refusal().reason;
            break;
        }
        offset += taken;
        // Recorded after `taken` is added, so the offset is that of the first byte after the
        // request.
        if (step == RequestFramer::Step::RequestEnded)
            verdict.ends.append(offset);
    }
    return verdict;
}

Verdict whole(const QByteArray& stream, qint64 limit = kLimit)
{
    // An empty stream never reaches this call: both offsets already equal its size, and the
    // verdict stays empty with status 0.
    const auto allAtOnce = [&](qsizetype) { return stream.size(); };
    return follow(stream, allAtOnce, limit);
}

}  // namespace

// Three requests arrive in one piece and must be told apart by length, by an empty line and by
// chunks. They are 42, 30 and 75 bytes long, so the expected ends are 42, 72 and 147.
TEST(RequestFramer, EndsRequestsWhereTheHttpServerEndsThem)
{
    const QByteArray first = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    // The empty line in front counts towards this request and not the one before: the first
    // request still ends at 42.
    const QByteArray second = "\r\nGET /b HTTP/1.0\r\nHost: h\r\n\r\n";
    // Chunk sizes are hexadecimal, so "A" announces the ten digits that follow it. The request
    // ends after the empty line that follows the 0 chunk.
    const QByteArray third =
        "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nxy\r\nA\r\n0123456789\r\n0\r\n\r\n";
    const Verdict verdict = whole(first + second + third);
    EXPECT_EQ(verdict.status, 0) << verdict.reason.toStdString();
    EXPECT_EQ(verdict.ends, (QList<qsizetype>{first.size(), first.size() + second.size(),
                                              first.size() + second.size() + third.size()}));
}

TEST(RequestFramer, TheVerdictIsTheSameHoweverTheBytesAreCut)
{
    const QByteArray post = "POST / HTTP/1.1\r\n";
    // A head with this Content-Length, and after it a body that is refused if it is taken for a
    // request of its own.
    const auto length = [&post](const char* digits) {
        // The text after the head is 20 bytes. With an accepted length of 100 the stream stops
        // inside the body, which gives status 0 and no ends. Were the length lost, those 20 bytes
        // would be read as a request line and refused.
        return post + "Content-Length: " + digits + "\r\n\r\nnot a request line\r\n";
    };
    // The statuses separate malformed input (400) from input that is too large (413 for bodies,
    // 431 for heads). An over-long chunk size gets 413 although its value is 1, but 400 once a
    // digit in it is invalid. In "chunks past the limit", hexadecimal 64 is 100 and fills the
    // limit exactly, so the next chunk of 1 is refused.
    const struct {
        const char* name;
        QByteArray stream;
        int status;
        qint64 limit = kLimit;
    } cases[] = {
        {"two requests", post + "Content-Length: 2\r\n\r\nok" + post + "\r\n", 0},
        {"chunks", post + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n" + post + "\r\n", 0},
        {"whitespace-only line", post + "Host: h\r\n \r\nContent-Length: 5\r\n\r\nhello", 400},
        {"two lengths", post + "Content-Length: 5\r\nContent-Length: 0\r\n\r\nhello", 400},
        {"two codings", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n", 400},
        {"cut-dependent head", post + "\r\r\nTransferE-nc.1\r\nTransfer-Encoding: chunked\r\n\n\r\n", 400},
        {"bare carriage return", post + "X: a\rb\r\n\r\n", 400},
        {"trailer", post + "Transfer-Encoding: chunked\r\n\r\n0\r\nX: y\r\n\r\n", 400},
        {"chunk data without its line end", post + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", 400},
        {"long chunk size", post + "Transfer-Encoding: chunked\r\n\r\n00000000000000001\r\n", 413},
        {"bad long chunk size", post + "Transfer-Encoding: chunked\r\n\r\n000000000000000z1\r\n", 400},
        {"length past the limit", post + "Content-Length: 101\r\n\r\n", 413},
        {"length of the limit", length("100"), 0},
        {"length of 20 digits, largest limit", length("99999999999999999999"), 413, kLargestLimit},
        {"length of 21 digits, largest limit", length("100000000000000000000"), 413, kLargestLimit},
        {"length of 22 digits, largest limit", length("9223372036854775807000"), 413, kLargestLimit},
        {"length of 22 digits, limit below the largest", length("9999999999999999999999"), 413,
         kLargestLimit - 1},
        {"length of the largest limit", length("9223372036854775807"), 0, kLargestLimit},
        {"length one past the largest limit", length("9223372036854775808"), 413, kLargestLimit},
        {"length of a limit below the largest", length("9223372036854775806"), 0, kLargestLimit - 1},
        {"length one past a limit below the largest", length("9223372036854775807"), 413, kLargestLimit - 1},
        {"chunks past the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n64\r\n" + QByteArray(100, 'x') + "\r\n1\r\n", 413},
        {"head past its cap", post + "X: " + QByteArray(RequestFramer::kMaxHeadBytes, 'x') + "\r\n\r\n", 431},
        {"empty lines past the cap", QByteArray(RequestFramer::kMaxHeadBytes + 2, '\n').replace("\n", "\r\n"),
         431},
    };
    for (const auto& c : cases) {
        // The uncut stream gives the reference. Only its status is checked against the table, and
        // the cut runs are then compared with it in full.
        const Verdict expected = whole(c.stream, c.limit);
        EXPECT_EQ(expected.status, c.status) << c.name << ": " << expected.reason.toStdString();
        const auto nextByte = [](qsizetype at) { return at + 1; };
        const Verdict byByte = follow(c.stream, nextByte, c.limit);
        EXPECT_TRUE(byByte == expected) << c.name << " byte by byte";
        // Each cut follows the whole stream again, so the work grows with the square of its
        // length. Longer streams keep only the check byte by byte.
        if (c.stream.size() > 2000)
            continue;
        // Starting at 1 and stopping before the size keeps both pieces non-empty.
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut) {
            // The first call returns the cut itself. The second adds 2^20, far more than the 2000
            // bytes allowed here, and `follow` trims that to the end of the stream.
            const auto upToCutThenRest = [cut](qsizetype at) { return at < cut ? cut : at + (1 << 20); };
            const Verdict twoPieces = follow(c.stream, upToCutThenRest, c.limit);
            EXPECT_TRUE(twoPieces == expected) << c.name << " cut at " << cut;
        }
    }
}

TEST(RequestFramer, BytesWithinABodyAreCountedUnread)
{
    RequestFramer framer(kLimit);
    qsizetype taken = 0;
    EXPECT_FALSE(framer.skipWithinData(1)) << "not in a body";
    const QByteArray head = "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n";
    EXPECT_EQ(framer.follow(head, taken), RequestFramer::Step::NeedMore);
    EXPECT_FALSE(framer.inHead());
    // Nine of the ten body bytes may be skipped. The last has to go through `follow`, because that
    // is the call which reports RequestEnded.
    EXPECT_TRUE(framer.skipWithinData(9));
    EXPECT_FALSE(framer.skipWithinData(1)) << "the body's last byte is followed";
    EXPECT_EQ(framer.follow("x", taken), RequestFramer::Step::RequestEnded);
    EXPECT_TRUE(framer.betweenRequests());
}

// Chunks whose sizes add up past the largest limit (their data counted unread): the total never
// wraps round to look small.
TEST(RequestFramer, ChunksPastTheLargestLimitAreRefused)
{
    RequestFramer framer(kLargestLimit);
    qsizetype taken = 0;
    ASSERT_EQ(framer.follow("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", taken),
              RequestFramer::Step::NeedMore);
    // Fifteen hexadecimal f digits are 60 one bits.
    const QByteArray chunkSize = "fffffffffffffff\r\n";  // 2^60 - 1
    const qint64 size = (qint64(1) << 60) - 1;
    // Eight of them stay within the limit (2^63 - 8 bytes), the ninth passes it.
    for (int chunk = 1; chunk <= 8; ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_EQ(framer.follow(chunkSize, taken), RequestFramer::Step::NeedMore);
        // All but the last data byte is skipped, and the "x" below supplies that byte along with
        // the line end that closes the chunk. This way no test data of 2^60 bytes is needed.
        ASSERT_TRUE(framer.skipWithinData(size - 1));
        ASSERT_EQ(framer.follow("x\r\n", taken), RequestFramer::Step::NeedMore);
    }
    // After eight chunks only 7 more bytes fit below 2^63 - 1. The ninth is refused on its size
    // line alone, before any of its data.
    EXPECT_EQ(framer.follow(chunkSize, taken), RequestFramer::Step::Refused);
    EXPECT_EQ(framer.refusal().status, 413);
}
