// Unsigned decimal text as the dialog's number boxes hold it: read by every
// front end's ReadUnsigned and written by its WriteUnsigned.
#ifndef QUORVANE_UNSIGNED_TEXT_H
#define QUORVANE_UNSIGNED_TEXT_H

#include <cstdint>

// Room for 4294967295 and its NUL.
struct UnsignedDigits {
    char chars[11];
};

// One or more digits with a value of at most 4294967295 give that value;
// anything else, the empty text included, gives 0.
std::uint32_t ReadUnsignedText(const char* text);

// `value` in decimal digits, no sign, no leading zeros, NUL-terminated.
UnsignedDigits UnsignedText(std::uint32_t value);

#endif
