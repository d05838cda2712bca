// Reading what is typed into number, date and time editors: which texts are values, which may
// still become one, which are refused as they are typed, and the words of a refusal.

#include "platform/text/typedinput.h"

#include <gtest/gtest.h>

using namespace casedesk::text;

namespace {

// Turns a state into a word so that a failed comparison prints "partial" and not a number. With no
// default branch, a compiler that checks switches can point out a state added later.
const char* stateName(TypedState s)
{
    switch (s) {
        case TypedState::Empty:
            return "empty";
        case TypedState::Partial:
            return "partial";
        case TypedState::Complete:
            return "complete";
        case TypedState::Wrong:
            return "wrong";
    }
    return "?";
}

}  // namespace

// Wrong means that no further typing can help, Partial that more typing may still make a value.
// The range counts too: "1000" can never come back under 999, while "5" can still grow to reach
// 100.
TEST(TypedNumbers, WhatEachTextStandsFor)
{
    const NumberForm whole = wholeNumbers();
    // The fields are the number of decimals, the lowest value and the highest value. Two decimals
    // make "12.345" wrong at its third.
    const NumberForm cents{2, -1000, 1000};
    // Zero as the lowest value rules out the minus sign itself, so "-5" is wrong and not merely
    // out of range.
    const NumberForm count{0, 0, 999};
    const NumberForm atLeast100{0, 100, 999};
    // Commas before the point are dropped wherever they stand, without checking for groups of
    // three: "1,2.5" reads as 12.5. After the point a comma is wrong. "2147483648" is one more
    // than a signed 32-bit integer can hold.
    struct Case {
        const char* text;
        NumberForm form;
        TypedState state;
        double value;
    } cases[] = {
        {"", whole, TypedState::Empty, 0},
        {"   ", whole, TypedState::Empty, 0},
        {"1001", whole, TypedState::Complete, 1001},
        {" 0012 ", whole, TypedState::Complete, 12},
        {"1,234", whole, TypedState::Complete, 1234},
        {"-5", whole, TypedState::Complete, -5},
        {"-", whole, TypedState::Partial, 0},
        {"1.5", whole, TypedState::Wrong, 0},  // no point in whole numbers
        {"12a", whole, TypedState::Wrong, 0},
        {"1 2", whole, TypedState::Wrong, 0},
        {"１２", whole, TypedState::Wrong, 0},  // full-width digits are not typed digits
        {"2147483648", whole, TypedState::Wrong, 0},
        {"12.34", cents, TypedState::Complete, 12.34},
        {"12.345", cents, TypedState::Wrong, 0},
        {".5", cents, TypedState::Complete, 0.5},
        {"12.", cents, TypedState::Complete, 12},
        {".", cents, TypedState::Partial, 0},
        {"-.", cents, TypedState::Partial, 0},
        {"1.2.3", cents, TypedState::Wrong, 0},
        {"1,2.5", cents, TypedState::Complete, 12.5},
        {"1.2,5", cents, TypedState::Wrong, 0},
        {"-1000.01", cents, TypedState::Wrong, 0},
        {"-5", count, TypedState::Wrong, 0},        // no minus when the range starts at 0
        {"1000", count, TypedState::Wrong, 0},      // more digits only go further
        {"5", atLeast100, TypedState::Partial, 0},  // "500" is still to come
    };
    for (const Case& c : cases) {
        const TypedNumber n = readTypedNumber(QString::fromUtf8(c.text), c.form);
        EXPECT_STREQ(stateName(n.state), stateName(c.state)) << c.text;
        // The value is compared only for complete texts, so the zeros in the other rows are
        // fillers. The comparison allows for rounding, since a number such as 12.34 has no exact
        // binary form.
        if (c.state == TypedState::Complete) {
            EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
        }
    }
}

TEST(TypedNumbers, ShownTextAndRefusals)
{
    EXPECT_EQ(numberText(1001, wholeNumbers()), QStringLiteral("1001"));
    EXPECT_EQ(numberText(12.5, decimalNumbers()), QStringLiteral("12.5"));
    // The number of decimals is an upper bound, not a fixed width: 3 is shown without ".00".
    EXPECT_EQ(numberText(3, decimalNumbers(2)), QStringLiteral("3"));
    // Rounded to two decimals this is zero, and the minus sign must go with the lost digits.
    EXPECT_EQ(numberText(-0.0001, decimalNumbers(2)), QStringLiteral("0"));
    EXPECT_EQ(numberRefusal(QStringLiteral("-"), wholeNumbers()), QStringLiteral("「-」不是正確的數字"));
    // While being typed, "5" is only Partial for this form. Once refused, it is a proper number
    // below 100, so the message gives the range and does not call it malformed.
    EXPECT_EQ(numberRefusal(QStringLiteral("5"), NumberForm{0, 100, 999}),
              QStringLiteral("「5」超出範圍，請輸入 100 到 999 之間的數字"));
}

TEST(TypedDates, WhatEachTextStandsFor)
{
    // The fields say whether there is a date, which time parts follow, and the first and last day.
    // Both days are included: 1899/12/31 and 2099/12/31 are complete, the day on either side is
    // not.
    const DateTimeForm date{true, TimeParts::None, QDate(1899, 12, 31), QDate(2099, 12, 31)};
    const DateTimeForm minutes{true, TimeParts::HourMinute, QDate(1899, 12, 31), QDate(2099, 12, 31)};
    // Without a date the form needs no range, and a "/" is wrong in it.
    const DateTimeForm clock{false, TimeParts::HourMinuteSecond};
    // A text with only a time still gives a full QDateTime, placed on this day. The expected
    // values have to carry the same day to compare equal.
    const QDate timeDay(1899, 12, 30);
    // Texts without separators are divided by their number of digits: eight make a date, twelve a
    // date with hour and minute, six a time. "2026121" and "08305" fit none of these and stay
    // Partial. Time parts left out count as zero, so "8" is 08:00:00. A character the form has no
    // place for is wrong at once, while an impossible day or hour is only Partial.
    struct Case {
        const char* text;
        DateTimeForm form;
        TypedState state;
        QDateTime value;
    } cases[] = {
        {"", date, TypedState::Empty, {}},
        {"2026/12/01", date, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"20261201", date, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {" 2026/1/5 ", date, TypedState::Complete, QDateTime(QDate(2026, 1, 5), QTime(0, 0))},
        {"2026/12/", date, TypedState::Partial, {}},
        {"2026121", date, TypedState::Partial, {}},
        {"2026/02/30", date, TypedState::Partial, {}},  // no such day: refused when left
        {"2026/13/01", date, TypedState::Partial, {}},
        {"26/12/01", date, TypedState::Partial, {}},
        {"2024/03/051", date, TypedState::Partial, {}},
        {"2100/01/01", date, TypedState::Partial, {}},  // beyond the range
        {"1899/12/30", date, TypedState::Partial, {}},  // the day before the first
        {"1899/12/31", date, TypedState::Complete, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {"2099/12/31", date, TypedState::Complete, QDateTime(QDate(2099, 12, 31), QTime(0, 0))},
        {"2099/12/31 23:59", minutes, TypedState::Complete, QDateTime(QDate(2099, 12, 31), QTime(23, 59))},
        {"2026-12-01", date, TypedState::Wrong, {}},
        {"2026/12/01 08:30", date, TypedState::Wrong, {}},  // no time in a date editor
        {"2026年", date, TypedState::Wrong, {}},
        {"2026/12/01 08:30", minutes, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(8, 30))},
        {"2026/12/01  8:5", minutes, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(8, 5))},
        {"202612010830", minutes, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(8, 30))},
        {"2026/12/01", minutes, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"2026/12/01 08", minutes, TypedState::Complete, QDateTime(QDate(2026, 12, 1), QTime(8, 0))},
        {"2026/12/01 08:30:15", minutes, TypedState::Partial, {}},  // seconds are not shown
        {"2026/12/01 24:00", minutes, TypedState::Partial, {}},
        {"08:30:15", clock, TypedState::Complete, QDateTime(timeDay, QTime(8, 30, 15))},
        {"083015", clock, TypedState::Complete, QDateTime(timeDay, QTime(8, 30, 15))},
        {"8", clock, TypedState::Complete, QDateTime(timeDay, QTime(8, 0))},
        {"08:3", clock, TypedState::Complete, QDateTime(timeDay, QTime(8, 3))},
        {"08:", clock, TypedState::Partial, {}},
        {"08305", clock, TypedState::Partial, {}},
        {"08/30", clock, TypedState::Wrong, {}},
    };
    for (const Case& c : cases) {
        const TypedDateTime t = readTypedDateTime(QString::fromUtf8(c.text), c.form);
        EXPECT_STREQ(stateName(t.state), stateName(c.state)) << c.text;
        // The empty values in the other rows are invalid QDateTimes and are not compared.
        if (c.state == TypedState::Complete) {
            EXPECT_EQ(t.value, c.value) << c.text;
        }
    }
}

TEST(TypedDates, ShownTextAndRefusals)
{
    const DateTimeForm date{true, TimeParts::None, QDate(1899, 12, 31), QDate(2099, 12, 31)};
    // No first or last day is given here, so the range wording is tested with `date` alone.
    const DateTimeForm seconds{true, TimeParts::HourMinuteSecond};
    const DateTimeForm clock{false, TimeParts::HourMinute};
    const QDateTime at(QDate(2026, 1, 5), QTime(8, 30, 15));
    EXPECT_EQ(dateTimeText(at, date), QStringLiteral("2026/01/05"));
    EXPECT_EQ(dateTimeText(at, seconds), QStringLiteral("2026/01/05 08:30:15"));
    // Parts the form lacks are cut off without rounding: 08:30:15 shows as 08:30.
    EXPECT_EQ(dateTimeText(at, clock), QStringLiteral("08:30"));
    // An invalid QDateTime stands for an empty editor and shows as no text.
    EXPECT_TRUE(dateTimeText(QDateTime(), date).isEmpty());

    EXPECT_EQ(dateTimeRefusal(QStringLiteral("2026/13/01"), date),
              QStringLiteral("「2026/13/01」不是正確的日期，請依 yyyy/mm/dd 輸入"));
    // An unfinished date gets the same wording as an impossible one. The noun and the pattern both
    // follow from the form: date, date with time, or time.
    EXPECT_EQ(dateTimeRefusal(QStringLiteral("2026/1"), seconds),
              QStringLiteral("「2026/1」不是正確的日期時間，請依 yyyy/mm/dd hh:nn:ss 輸入"));
    EXPECT_EQ(dateTimeRefusal(QStringLiteral("25:00"), clock),
              QStringLiteral("「25:00」不是正確的時間，請依 hh:nn 輸入"));
    // Single-digit months and days are accepted, so this is a real day and only the range is at
    // fault. The message writes the bounds in the editor's own format, padded with zeros.
    EXPECT_EQ(dateTimeRefusal(QStringLiteral("2100/1/1"), date),
              QStringLiteral("「2100/1/1」超出範圍，請輸入 1899/12/31 到 2099/12/31 之間的日期"));
    EXPECT_EQ(dateTimeRefusal(QStringLiteral("1899/12/30"), date),
              QStringLiteral("「1899/12/30」超出範圍，請輸入 1899/12/31 到 2099/12/31 之間的日期"));
}
