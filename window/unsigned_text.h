// Unsigned decimal text as the dialog's number boxes hold it: read by every
// front end's ReadUnsigned and written by its WriteUnsigned.
#ifndef QUORVANE_UNSIGNED_TEXT_H
#define QUORVANE_UNSIGNED_TEXT_H

#include <cstdint>
#include <string_view>

// Room for 4294967295 and its NUL.
struct UnsignedDigits {
    char chars[11];
};

// True, with `value` set, for one or more digits with a value of at most
// 4294967295; false, leaving `value` alone, for anything else.
bool ParseUnsignedText(std::string_view text, std::uint32_t& value);

// The value of such a text; anything else, the empty text included, gives 0.
std::uint32_t ReadUnsignedText(const char* text);

// `value` in decimal digits, no sign, no leading zeros, NUL-terminated.
UnsignedDigits UnsignedText(std::uint32_t value);

#endif
