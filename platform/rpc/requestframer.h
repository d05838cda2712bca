#pragma once
// Where each request on a connection ends, read from its bytes alone, for the guard in front of
// the HTTP server (bodylimit.h). It frames the way Qt's HTTP server does on every request it lets
// through, and lets through only requests that leave no room for another reading:
//   - empty lines (CRLF) may come before a request line;
//   - the request line is METHOD SP target SP HTTP/1.x, every line ends with CRLF, and a line
//     of the head is a header "name: value" (name a token, value without control characters
//     but tabs) or the empty line that ends the head;
//   - at most one Content-Length (digits only) or one Transfer-Encoding, which is "chunked";
//   - a chunk size is hexadecimal digits alone; each chunk's data ends with CRLF; the last
//     chunk is followed by CRLF (no trailer fields).
// Anything else is refused with 400; a head longer than kMaxHeadBytes or with more than
// kMaxHeaderFields fields with 431 (Qt's server reads fewer fields than that); a body longer
// than the limit with 413, as soon as its head (or the chunk that passes it) has been read.
//
// The verdict depends on the bytes alone, never on how they are cut into pieces: a refusal comes
// at the same byte however the bytes arrive (a line is judged at its line feed, a cap at the byte
// that passes it).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace casedesk::rpc {

class RequestFramer {
public:
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxHeaderFields = 64;

    enum class Step {
        NeedMore,      // every byte given was taken; the request goes on
        RequestEnded,  // a request ended: `taken` bytes belong to it (and those before it)
        Refused,       // the request is refused (refusal())
    };

    struct Refusal {
        int status = 0;
        QByteArray statusText;
        QString reason;  // one line, the system's own words
    };

    explicit RequestFramer(qint64 maxBodyBytes);

    // Follows the bytes up to the end of the first request that ends among them. taken: how
    // many of them were followed (all of them unless a request ended or was refused).
    Step follow(QByteArrayView bytes, qsizetype& taken);

    // Counts bytes known to lie within a body or a chunk's data without looking at them; false
    // (nothing counted) when they reach its end.
    bool skipWithinData(qint64 count);

    // No byte of the next request has come yet.
    bool betweenRequests() const { return m_part == Part::RequestLine && m_headBytes == 0; }
    // The head of the current request is still coming.
    bool inHead() const { return m_part == Part::RequestLine || m_part == Part::Header; }
    bool refused() const { return m_part == Part::Refused; }
    const Refusal& refusal() const { return m_refusal; }

private:
    enum class Part { RequestLine, Header, Body, ChunkSize, ChunkData, ChunkDataEnd, LastChunkEnd, Refused };

    bool takeHeadLine(QByteArrayView& bytes);
    bool takeChunkSizeLine(QByteArrayView& bytes);
    bool takeLineEnd(QByteArrayView& bytes, const QString& reason);
    void requestLine();
    void headerLine();
    bool endOfHead();
    void chunkSize();
    void startRequest();
    void refuse(int status, const char* statusText, const QString& reason);
    void refuseBad(const QString& reason) { refuse(400, "Bad Request", reason); }
    void refuseTooLarge();

    const qint64 m_maxBodyBytes;
    Part m_part = Part::RequestLine;
    QByteArray m_line;       // the line being read, without its line feed
    qint64 m_headBytes = 0;  // bytes of the head so far (with the empty lines before it)
    int m_fields = 0;
    bool m_hasLength = false;
    bool m_lengthPastAnyLimit = false;  // a Content-Length larger than a qint64 holds
    bool m_chunked = false;
    qint64 m_length = 0;
    qint64 m_remaining = 0;  // of the body or of the chunk's data
    int m_lineEndTaken = 0;  // bytes of an expected CRLF taken
    qint64 m_chunkedTotal = 0;
    Refusal m_refusal;
};

}  // namespace casedesk::rpc
