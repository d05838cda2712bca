#pragma once
// UTF-8 as packets carry it: checked, decoded and encoded. Each has a vector form for the
// processors that have the instructions (x86 with SSSE3, asked once at run time) and a portable
// form for the others; both give the same answers, and the tests run both.

#include <QString>

namespace casedesk::data {

namespace detail {
// IsUtf8 past its quick look at short ASCII.
bool IsUtf8Checked(const char* text, qsizetype size);
}  // namespace detail

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
inline bool IsUtf8(const char* text, qsizetype size)
{
    // Names, words and numbers, the most of what packets hold, are short and ASCII.
    if (size < 16) {
        unsigned char any = 0;
        for (qsizetype i = 0; i < size; ++i)
            any |= static_cast<unsigned char>(text[i]);
        if (any < 0x80)
            return true;
    }
    return detail::IsUtf8Checked(text, size);
}
// The UTF-16 text of UTF-8 bytes, checked as IsUtf8 checks them while they are decoded; false
// (and `out` untouched) when they are not UTF-8.
bool DecodeUtf8(const char* text, qsizetype size, QString& out);

// The most bytes EncodeUtf8 writes for `size` UTF-16 units: three per unit and a little room
// that the vector form writes past the end of what it keeps.
constexpr qsizetype Utf8Room(qsizetype size)
{
    return 3 * size + 32;
}
// UTF-16 units as UTF-8 at `out`, which has Utf8Room(size) bytes; the end of what was written,
// or nullptr when the text holds a lone surrogate (nothing useful written then).
unsigned char* EncodeUtf8(const char16_t* chars, qsizetype size, unsigned char* out);

namespace detail {

// The portable forms, and whether the vector forms are in use on this processor.
bool IsUtf8Portable(const char* text, qsizetype size);
unsigned char* EncodeUtf8Portable(const char16_t* chars, qsizetype size, unsigned char* out);
bool HasVectorUtf8();

}  // namespace detail

}  // namespace casedesk::data
