#pragma once
// Dates as the screens, the SQL conditions and the statutory forms write them.
// A date on or before 1899/12/30 (the zero of the stored date values), or an invalid date,
// is "no date".

#include <QDate>
#include <QDateTime>
#include <QString>

namespace casedesk {

inline constexpr const char* kDateFormat = "yyyy/MM/dd";  // shown as yyyy/mm/dd
inline constexpr const char* kTimeFormat = "HH:mm:ss";    // hh:nn:ss
inline constexpr const char* kDateTimeFormat = "yyyy/MM/dd HH:mm:ss";
inline constexpr const char* kTimeStampFormat = "yyyy/MM/dd HH:mm";

bool IsNoDate(const QDate& date);

// The local date and time, to the second.
QDateTime LocalNow();

QString DateText(const QDate& date);
QString QuotedDateText(const QDate& date);
// "113年03月05日"; without a date "  年  月  日" when asked for, else "".
QString RocDateText(const QDate& date, bool blankPlaceholder);

}  // namespace casedesk
