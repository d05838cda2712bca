#pragma once
// What a person types into a number, date or time editor, read as the value it stands for. An
// editor checks every keystroke with these readers (a keystroke that makes a text Wrong is
// refused), takes the value of a Complete text at once, and on leaving refuses a text that is
// still Partial with the message made here.
//
// Numbers: digits with an optional leading "-" (when the range goes below 0), one "." followed
// by at most `decimals` digits (none for whole numbers), commas between digits ignored, blanks
// around ignored. A number beyond the range is Wrong when typing more digits can only take it
// further away, else Partial ("5" when the least is 100).
//
// Dates: "yyyy/m/d" (four-digit year, one or two digits for month and day) or eight digits
// "yyyymmdd". Times: "h:m:s" (as many parts as the editor shows, fewer allowed, the missing ones
// 0) or two digits per part without colons ("hhmm", "hhmmss"). A date with time: the date, one or
// more blanks, the time; or all digits ("yyyymmddhhmm"); the time may be left out (midnight).
// Any other character is Wrong; a text of these characters that is no date (yet) is Partial.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace casedesk::text {

enum class TypedState {
    Empty,     // nothing but blanks: no value
    Partial,   // no value yet; more typing may make one
    Complete,  // a value
    Wrong,     // no typing can make a value of it
};

struct NumberForm {
    int decimals = 0;  // digits after the point; 0: whole numbers
    double minimum = -2147483648.0;
    double maximum = 2147483647.0;
};

// Whole numbers of a 32-bit integer (the default form), and numbers with decimals.
inline NumberForm wholeNumbers()
{
    return {};
}
inline NumberForm decimalNumbers(int decimals = 8)
{
    return {decimals, -1e15, 1e15};
}

struct TypedNumber {
    TypedState state = TypedState::Empty;
    double value = 0;  // Complete only
};

TypedNumber readTypedNumber(const QString& text, const NumberForm& form);
// The text an editor shows for a value: no group separators, no trailing zeros after the point.
QString numberText(double value, const NumberForm& form);
// Why a Partial text is no number, in the words the user sees.
QString numberRefusal(const QString& text, const NumberForm& form);

enum class TimeParts { None = 0, Hour = 1, HourMinute = 2, HourMinuteSecond = 3 };

struct DateTimeForm {
    bool date = true;
    TimeParts time = TimeParts::None;
    QDate first = QDate(1899, 12, 31);  // the dates a date form takes
    QDate last = QDate(9999, 12, 31);
};

struct TypedDateTime {
    TypedState state = TypedState::Empty;
    QDateTime value;  // Complete only; a time form's value has the day 1899/12/30
};

TypedDateTime readTypedDateTime(const QString& text, const DateTimeForm& form);
// "yyyy/mm/dd", "hh:nn:ss" (as many parts as the form has), or both with one blank between.
QString dateTimeText(const QDateTime& value, const DateTimeForm& form);
QString dateTimeRefusal(const QString& text, const DateTimeForm& form);

}  // namespace casedesk::text
