// Reading decimal text as the user types it, and writing numbers with six
// decimals, as every real-valued field of the window shows them.
#ifndef QUORVANE_DECIMAL_TEXT_H
#define QUORVANE_DECIMAL_TEXT_H

#include <cstdint>

// Reads a number from the front of a NUL-terminated text: leading spaces, an
// optional '-', digits, and an optional '.' with fraction digits; reading
// stops at the first character that does not fit. The integer part, the
// fraction digits and the fraction's divisor are each kept as a 32-bit integer
// that wraps around, read as signed. Never fails: text that does not start
// with a number reads as 0, and "-" alone reads as -0. Reads nothing past the
// terminating NUL.
double ParseDecimal(const char* text);

// Writes the decimal digits of n, most significant first, "0" for 0: at most
// 10 bytes, no NUL. Returns the end of what it wrote.
char* WriteUnsignedDigits(std::uint32_t n, char* out);

// Room for the longest text FormatFixed6 writes: a sign, the 39 integer digits
// of the largest float, a point, six decimals and the NUL.
inline constexpr int kFixed6BufferSize = 48;

// Writes `value` as an optional '-', the integer digits, '.', and exactly six
// decimals, NUL-terminated. The sign bit decides the '-', so -0 writes
// "-0.000000". Magnitudes of 2^31 and above (always whole numbers) write all
// their digits and ".000000"; infinities write "inf" and "-inf", NaN "nan".
void FormatFixed6(float value, char (&buffer)[kFixed6BufferSize]);

#endif
