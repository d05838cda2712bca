#pragma once
// Text shaping for SQL lists, fixed-width listings and the vertical captions of the forms.

#include <QByteArray>
#include <QString>

namespace casedesk {

// Each comma-text item in single quotes (inner single quotes doubled), joined by ",".
QString QuotedCommaList(const QString& text);

// The text in CP950 bytes, padded with blanks to width bytes (a longer text is kept whole).
QByteArray PadRightAnsi(const QString& text, int width);

// Fixed-point with exactly `decimals` digits (no point for 0), right-aligned in `width`
// characters; a longer number is not cut.
QString FloatStrWidth(double value, int width, int decimals);

// FloatStrWidth with 0 decimals and blanks turned into "0" (7 in 3 gives "007").
QString ZeroPadInt(qint64 value, int width);

// One character per line, each followed by a line feed; "(" and ")" become "︵" and "︶".
QString VerticalText(const QString& text);

}  // namespace casedesk
