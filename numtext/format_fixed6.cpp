#include "decimal_text.h"

#include "whole_part.h"

#include "numtext/bit_cast.h"

#include <cmath>
#include <cstring>

namespace {

// "00" to "99": the digits are written two at a time.
constexpr struct DigitPairs {
    char digits[200];
} kDigitPairs = [] {
    DigitPairs pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs.digits[2 * n] = static_cast<char>('0' + n / 10);
        pairs.digits[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes the two digits of n, which is below 100.
void WritePair(std::uint32_t n, char* out) {
    std::memcpy(out, kDigitPairs.digits + 2 * n, 2);
}

// How many decimal digits n has, 1 for 0.
int DigitCount(std::uint32_t n) {
    constexpr int kMostDigits = 10;
    int count = 1;
    for (std::uint32_t below = 10; count < kMostDigits && n >= below; below *= 10u) {
        ++count;
    }
    return count;
}

} // namespace

char* WriteUnsignedDigits(std::uint32_t n, char* out) {
    // One or two digits, which most counts of frames are, need no count.
    if (n < 10u) {
        *out = static_cast<char>('0' + n);
        return out + 1;
    }
    if (n < 100u) {
        WritePair(n, out);
        return out + 2;
    }
    char* const end = out + DigitCount(n);
    char* at = end;
    while (n >= 100u) {
        at -= 2;
        WritePair(n % 100u, at);
        n /= 100u;
    }
    if (n >= 10u) {
        WritePair(n, at - 2);
    } else {
        at[-1] = static_cast<char>('0' + n);
    }
    return end;
}

namespace {

// Appends the exact digits of a whole float of any size. Such a float is a
// 24-bit mantissa times 2^e with e at most 104, so it fits four 32-bit limbs.
char* WriteWholeFloatDigits(float whole, char* out) {
    int exponent = 0;
    const float fraction = std::frexp(whole, &exponent); // whole = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    std::uint32_t limbs[4] = {mantissa, 0, 0, 0}; // least significant first
    for (int shift = exponent - 24; shift > 0; --shift) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint32_t next = limb >> 31;
            limb = (limb << 1) | carry;
            carry = next;
        }
    }
    // Long division by 10 yields the digits least significant first.
    char reversed[40];
    int count = 0;
    bool nonzero = true;
    while (nonzero) {
        std::uint64_t remainder = 0;
        nonzero = false;
        for (int i = 3; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / 10u);
            remainder = part % 10u;
            nonzero = nonzero || limbs[i] != 0;
        }
        reversed[count++] = static_cast<char>('0' + remainder);
    }
    while (count > 0) {
        *out++ = reversed[--count];
    }
    return out;
}

// Appends '.' and the six decimals of m, which lies in 0 to 999999.
char* WriteSixDecimals(std::uint32_t m, char* out) {
    out[0] = '.';
    WritePair(m / 10000u, out + 1);
    WritePair(m / 100u % 100u, out + 3);
    WritePair(m % 100u, out + 5);
    return out + 7;
}

} // namespace

void FormatFixed6(float value, char (&buffer)[kFixed6BufferSize]) {
    const std::uint32_t bits = BitCast<std::uint32_t>(value);
    const float magnitude = BitCast<float>(bits & 0x7FFFFFFFu);
    if (std::isnan(magnitude)) {
        std::strcpy(buffer, "nan");
        return;
    }
    char* out = buffer;
    if (bits >> 31) {
        *out++ = '-';
    }
    if (std::isinf(magnitude)) {
        std::strcpy(out, "inf");
        return;
    }
    if (magnitude >= 2147483648.0f) {
        out = WriteWholeFloatDigits(magnitude, out);
        out = WriteSixDecimals(0, out);
    } else {
        const double v = magnitude;
        const std::int32_t whole = WholePart(v);
        // The fraction is slightly negative when the whole part rounded up; the
        // tiny addend keeps exact decimal fractions from rounding down.
        const double millionths = RoundHalfEven((v - whole) * 1000000.0 + 1.11e-10);
        out = WriteUnsignedDigits(static_cast<std::uint32_t>(whole), out);
        out = WriteSixDecimals(static_cast<std::uint32_t>(millionths), out);
    }
    *out = '\0';
}
