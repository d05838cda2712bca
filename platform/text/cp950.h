#pragma once
// The narrow ("ANSI") code page of the authority's data: CP950, Traditional Chinese Big5.
// Every byte count of narrow text in the system goes through here: an ASCII character is one
// byte, any other character CP950 knows is two, and a character it does not know is written
// as "?" (one byte).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace casedesk::text {

// Bytes the text takes in CP950 (unknown characters count as their "?" replacement).
int ansiLength(QStringView text);

// True when every character of the text has a CP950 form.
bool isAnsiEncodable(QStringView text);
bool isAnsiChar(char16_t ch);

// The CP950 bytes of the text; a character without a CP950 form becomes "?".
QByteArray toAnsi(QStringView text);

// CP950 bytes to text; an invalid byte sequence becomes U+FFFD.
QString fromAnsi(QByteArrayView bytes);

// Keeps at most maxBytes bytes of CP950 text, dropping a double-byte character cut in half. A
// character outside the BMP counts as its one "?" byte, as in ansiLength, and is kept or dropped
// whole: its surrogate pair is never split.
QString leftAnsi(QStringView text, int maxBytes);

}  // namespace casedesk::text
