#pragma once
// The rules by which a card's certificate becomes the card kind, the holder's name and local
// validity dates.

#include "platform/pkcs11/middleware.h"

#include <QDateTime>
#include <QString>

namespace casedesk::card {

// The card kind of a subject type identifier (exact text): 1 citizen certificate, 2 to 4
// organisations with a uniform number, 10 to 24 other organisations; 0 unknown.
int CardTypeOfSubjectType(const QString& subjectType);

// The holder's name from the subject name text: the values of its items, in order, except the
// item "C=TW" and serialNumber items (comma text; blanks outside quotes also separate items).
QString CardNameFromSubject(const QString& subject);
// Every character from U+20000 on becomes "?".
QString ReplaceSupplementaryCharacters(const QString& name);
// A name longer than 8 characters holding "#", "<" and ">" carries a character in escaped form
// from the first "#" to the first ">": it becomes "?" (at most 255 characters after it are kept).
QString FixedCardName(const QString& name);

// A universal calendar time as local date and time (the system's time zone, summer time
// included); invalid when the fields are not a date and time.
QDateTime LocalTimeOfUniversal(const pkcs11::CalendarTime& time);

}  // namespace casedesk::card
