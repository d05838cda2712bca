#pragma once
// The national identification number of the Republic of China: a letter, nine digits (the
// second character may also be a letter) of which the last is a check digit.

#include <QString>

namespace casedesk::card {

// True for a well-formed number (lower-case letters count as capitals). Never raises.
bool IsValidRocID(const QString& text);

}  // namespace casedesk::card
