#include "single_rounding.h"

#include "numtext/bit_cast.h"

#include <cmath>
#include <limits>

float RoundedProduct(std::int32_t a, std::int32_t b) {
    // The product of two 32-bit integers is exact in 64 bits; converting it is
    // the one rounding.
    return static_cast<float>(std::int64_t{a} * b);
}

float RoundedProduct(std::int32_t n, float c) {
    // c = mantissa * 2^scale with a 24-bit integer mantissa, read off its bits;
    // n * mantissa is exact in 64 bits, its conversion is the one rounding,
    // and the power of two after it is exact.
    constexpr int kFractionBits = 23;
    constexpr int kExponentBias = 127;
    const std::uint32_t bits = BitCast<std::uint32_t>(c);
    const auto field = static_cast<int>((bits >> kFractionBits) & 0xFFu);
    std::int64_t mantissa = (bits & 0x7FFFFFu) | (std::int64_t{1} << kFractionBits);
    if ((bits >> 31) != 0) {
        mantissa = -mantissa;
    }
    const int scale = field - kExponentBias - kFractionBits;
    const double power = BitCast<double>(static_cast<std::uint64_t>(scale + 1023) << 52);
    return static_cast<float>(static_cast<double>(static_cast<float>(n * mantissa)) * power);
}

float RoundedSum(float s, std::int32_t n) {
    const double a = s;
    const double b = n;
    double sum = a + b;
    if (!std::isfinite(sum)) {
        return static_cast<float>(sum);
    }
    // Knuth's two-sum gives the exact error of the double sum.
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    const double error = (a - aPart) + (b - bPart);
    // Rounding the double to odd when it is inexact keeps the information a
    // second rounding needs: a 53-bit round-to-odd result then rounds to the
    // same float as the exact sum.
    if (error != 0 && (BitCast<std::uint64_t>(sum) & 1u) == 0) {
        sum = std::nextafter(sum, error > 0 ? std::numeric_limits<double>::infinity()
                                            : -std::numeric_limits<double>::infinity());
    }
    return static_cast<float>(sum);
}
