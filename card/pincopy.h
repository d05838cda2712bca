#pragma once
// A copy of a typed PIN as the card classes take it (8-bit text). The card classes take the PIN
// by reference and leave the caller's copy alone; this copy is wiped when it goes, on every path,
// exceptions included.

#include <QByteArray>
#include <QString>

namespace casedesk::card {

class PinCopy {
public:
    // The CP950 bytes of the typed text; the text handed in is wiped as far as it is this
    // caller's own (a buffer still shared with the editor belongs to the editor).
    explicit PinCopy(QString typed);
    ~PinCopy();
    PinCopy(const PinCopy&) = delete;
    PinCopy& operator=(const PinCopy&) = delete;

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

}  // namespace casedesk::card
