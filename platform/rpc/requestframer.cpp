#include "platform/rpc/requestframer.h"

#include <algorithm>

namespace casedesk::rpc {
namespace {

// The longest chunk size line: fifteen hexadecimal digits and the carriage return.
constexpr qsizetype kMaxChunkSizeLine = 16;

bool isTokenChar(char c)
{
    static constexpr QByteArrayView others("!#$%&'*+-.^_`|~");
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || others.contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isDigits(QByteArrayView text, bool hex)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
}

// A field value: no control character but the tab.
bool isFieldValue(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

QByteArrayView trimmedBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// METHOD SP target SP HTTP/1.x, the method in capitals, the target printable without spaces.
bool isRequestLine(QByteArrayView text)
{
    const qsizetype methodEnd = text.indexOf(' ');
    if (methodEnd <= 0 || methodEnd > 20)
        return false;
    const QByteArrayView method = text.first(methodEnd);
    if (!std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return false;
    const QByteArrayView rest = text.sliced(methodEnd + 1);
    const qsizetype targetEnd = rest.indexOf(' ');
    if (targetEnd <= 0)
        return false;
    const QByteArrayView target = rest.first(targetEnd);
    if (!std::all_of(target.begin(), target.end(), [](char c) { return c > ' ' && c < 0x7f; }))
        return false;
    const QByteArrayView version = rest.sliced(targetEnd + 1);
    return version == "HTTP/1.1" || version == "HTTP/1.0";
}

}  // namespace

RequestFramer::RequestFramer(qint64 maxBodyBytes) : m_maxBodyBytes(maxBodyBytes) {}

RequestFramer::Step RequestFramer::follow(QByteArrayView bytes, qsizetype& taken)
{
    const qsizetype given = bytes.size();
    bool ended = false;
    while (!bytes.isEmpty() && !ended && m_part != Part::Refused) {
        switch (m_part) {
            case Part::RequestLine:
                if (takeHeadLine(bytes))
                    requestLine();
                break;
            case Part::Header:
                if (takeHeadLine(bytes)) {
                    if (m_line == "\r")
                        ended = endOfHead();
                    else
                        headerLine();
                }
                break;
            case Part::Body:
            case Part::ChunkData: {
                const qint64 n = std::min<qint64>(bytes.size(), m_remaining);
                m_remaining -= n;
                bytes = bytes.sliced(n);
                if (m_remaining > 0)
                    break;
                if (m_part == Part::Body) {
                    startRequest();
                    ended = true;
                } else {
                    m_part = Part::ChunkDataEnd;
                    m_lineEndTaken = 0;
                }
                break;
            }
            case Part::ChunkSize:
                if (takeChunkSizeLine(bytes))
                    chunkSize();
                break;
            case Part::ChunkDataEnd:
                if (takeLineEnd(bytes, QStringLiteral("要求的區塊資料後沒有換行")))
                    m_part = Part::ChunkSize;
                break;
            case Part::LastChunkEnd:
                if (takeLineEnd(bytes, QStringLiteral("要求的最後區塊後有不受支援的內容"))) {
                    startRequest();
                    ended = true;
                }
                break;
            case Part::Refused:
                break;
        }
    }
    taken = given - bytes.size();
    if (m_part == Part::Refused)
        return Step::Refused;
    return ended ? Step::RequestEnded : Step::NeedMore;
}

bool RequestFramer::skipWithinData(qint64 count)
{
    if ((m_part != Part::Body && m_part != Part::ChunkData) || count >= m_remaining)
        return false;
    m_remaining -= count;
    return true;
}

// Moves bytes up to the next line feed into m_line; true when the line is complete (m_line then
// holds it without the line feed). Every byte counts towards the head's cap.
bool RequestFramer::takeHeadLine(QByteArrayView& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype n = lf < 0 ? bytes.size() : lf + 1;
    if (m_headBytes + n > kMaxHeadBytes) {
        refuse(431, "Request Header Fields Too Large",
               QStringLiteral("要求標頭超過 %1 位元組的上限").arg(kMaxHeadBytes));
        return false;
    }
    m_headBytes += n;
    m_line.append(bytes.first(lf < 0 ? n : lf));
    bytes = bytes.sliced(n);
    return lf >= 0;
}

bool RequestFramer::takeChunkSizeLine(QByteArrayView& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype n = lf < 0 ? bytes.size() : lf + 1;
    m_line.append(bytes.first(lf < 0 ? n : lf));
    bytes = bytes.sliced(n);
    if (m_line.size() > kMaxChunkSizeLine) {
        // Decided on the line's first bytes, so the same however they arrive.
        if (isDigits(QByteArrayView(m_line).first(kMaxChunkSizeLine), true))
            refuseTooLarge();
        else
            refuseBad(QStringLiteral("要求的區塊長度無法辨識"));
        return false;
    }
    return lf >= 0;
}

bool RequestFramer::takeLineEnd(QByteArrayView& bytes, const QString& reason)
{
    while (!bytes.isEmpty() && m_lineEndTaken < 2) {
        if (bytes.front() != (m_lineEndTaken == 0 ? '\r' : '\n')) {
            refuseBad(reason);
            return false;
        }
        ++m_lineEndTaken;
        bytes = bytes.sliced(1);
    }
    return m_lineEndTaken == 2;
}

void RequestFramer::requestLine()
{
    if (m_line == "\r") {  // an empty line before the request line
        m_line.clear();
        return;
    }
    if (!m_line.endsWith('\r') || !isRequestLine(QByteArrayView(m_line).chopped(1))) {
        refuseBad(QStringLiteral("要求行格式錯誤"));
        return;
    }
    m_line.clear();
    m_part = Part::Header;
}

void RequestFramer::headerLine()
{
    const QByteArrayView line(m_line);
    const qsizetype colon = line.indexOf(':');
    if (!line.endsWith('\r') || colon <= 0 || !isToken(line.first(colon)) ||
        !isFieldValue(line.sliced(colon + 1).chopped(1))) {
        refuseBad(QStringLiteral("要求標頭有無法辨識的行"));
        return;
    }
    if (++m_fields > kMaxHeaderFields) {
        refuse(431, "Request Header Fields Too Large",
               QStringLiteral("要求標頭超過 %1 個欄位的上限").arg(kMaxHeaderFields));
        return;
    }
    const QByteArray name = line.first(colon).toByteArray().toLower();
    const QByteArrayView value = trimmedBlanks(line.sliced(colon + 1).chopped(1));
    if (name == "content-length") {
        if (m_hasLength) {
            refuseBad(QStringLiteral("要求有多個內容長度"));
            return;
        }
        if (m_chunked) {
            refuseBad(QStringLiteral("要求同時有內容長度與分塊傳輸"));
            return;
        }
        if (!isDigits(value, false)) {
            refuseBad(QStringLiteral("要求的內容長度無法辨識"));
            return;
        }
        // A length past what a qint64 holds is past every limit.
        bool fits = false;
        const qint64 length = value.toLongLong(&fits);
        m_hasLength = true;
        m_lengthPastAnyLimit = !fits;
        m_length = fits ? length : 0;
    } else if (name == "transfer-encoding") {
        if (m_chunked) {
            refuseBad(QStringLiteral("要求有多個傳輸編碼"));
            return;
        }
        if (m_hasLength) {
            refuseBad(QStringLiteral("要求同時有內容長度與分塊傳輸"));
            return;
        }
        if (value.compare("chunked", Qt::CaseInsensitive) != 0) {
            refuseBad(QStringLiteral("要求的傳輸編碼不受支援"));
            return;
        }
        m_chunked = true;
    }
    m_line.clear();
}

// True when the request ends with its head.
bool RequestFramer::endOfHead()
{
    m_line.clear();
    if (m_chunked) {
        m_chunkedTotal = 0;
        m_part = Part::ChunkSize;
    } else if (m_lengthPastAnyLimit || m_length > m_maxBodyBytes) {
        refuseTooLarge();
    } else if (m_length > 0) {
        m_remaining = m_length;
        m_part = Part::Body;
    } else {
        startRequest();
        return true;
    }
    return false;
}

void RequestFramer::chunkSize()
{
    const QByteArrayView line(m_line);
    if (!line.endsWith('\r') || !isDigits(line.chopped(1), true)) {
        refuseBad(QStringLiteral("要求的區塊長度無法辨識"));
        return;
    }
    const qint64 size = line.chopped(1).toLongLong(nullptr, 16);
    m_line.clear();
    // What is left of the limit, so that a total near the largest limit cannot overflow.
    if (size > m_maxBodyBytes - m_chunkedTotal) {
        refuseTooLarge();
        return;
    }
    m_chunkedTotal += size;
    m_lineEndTaken = 0;
    if (size == 0) {
        m_part = Part::LastChunkEnd;
    } else {
        m_remaining = size;
        m_part = Part::ChunkData;
    }
}

void RequestFramer::startRequest()
{
    m_part = Part::RequestLine;
    m_line.clear();
    m_headBytes = 0;
    m_fields = 0;
    m_hasLength = false;
    m_lengthPastAnyLimit = false;
    m_chunked = false;
    m_length = 0;
    m_remaining = 0;
}

void RequestFramer::refuseTooLarge()
{
    refuse(413, "Payload Too Large", QStringLiteral("要求內容超過 %1 位元組的上限").arg(m_maxBodyBytes));
}

void RequestFramer::refuse(int status, const char* statusText, const QString& reason)
{
    m_part = Part::Refused;
    m_line.clear();
    m_refusal = Refusal{status, QByteArray(statusText), reason};
}

}  // namespace casedesk::rpc
