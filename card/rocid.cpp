#include "card/rocid.h"

namespace casedesk::card {
namespace {

// Letter values A to Z.
constexpr int kLetterValues[26] = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                   22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};

// A to Z, a to z counting as their capitals; any other character -1.
int letterValue(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return kLetterValues[c.unicode() - u'a'];
    return c >= u'A' && c <= u'Z' ? kLetterValues[c.unicode() - u'A'] : -1;
}

int digitValue(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

}  // namespace

bool IsValidRocID(const QString& text)
{
    if (text.size() != 10)
        return false;
    const int first = letterValue(text[0]);
    if (first < 0)
        return false;
    int sum = first / 10 + (first % 10) * 9;
    int second = digitValue(text[1]);
    if (second < 0)
        second = letterValue(text[1]);
    if (second < 0)
        return false;
    sum += second * 8;
    static constexpr int kWeights[8] = {7, 6, 5, 4, 3, 2, 1, 1};
    for (int i = 2; i < 10; ++i) {
        const int d = digitValue(text[i]);
        if (d < 0)
            return false;
        sum += d * kWeights[i - 2];
    }
    return sum % 10 == 0;
}

}  // namespace casedesk::card
