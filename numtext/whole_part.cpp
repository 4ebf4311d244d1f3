#include "whole_part.h"

#include "numtext/bit_cast.h"

#include <cmath>

namespace {

// The double 0x3FDFFFFDE7210BEB, two units above the double nearest 0.4999995.
const double kJustUnderHalf = BitCast<double>(0x3FDFFFFDE7210BEBull);

// 2^52: from here on every double is a whole number.
constexpr double kTwoTo52 = 4503599627370496.0;

} // namespace

double RoundHalfEven(double value) {
    if (!(std::fabs(value) < kTwoTo52)) {
        return value;
    }
    // Adding 2^52 leaves no bits below the units, so the addition itself rounds
    // to the nearest integer, ties to even; subtracting it again is exact.
    return value >= 0 ? (value + kTwoTo52) - kTwoTo52 : (value - kTwoTo52) + kTwoTo52;
}

std::int32_t WholePart(double value) {
    const double rounded = RoundHalfEven(value - kJustUnderHalf);
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= 2147483647.0) {
        return INT32_MAX;
    }
    if (rounded <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(rounded);
}
