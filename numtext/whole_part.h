// The whole part of a non-negative real as the six-decimal writer takes it,
// shared with the hitstun step, which rounds its frame count the same way.
// Both are inline: the writer runs them for every real a pass shows.
#ifndef QUORVANE_WHOLE_PART_H
#define QUORVANE_WHOLE_PART_H

#include "numtext/bit_cast.h"

#include <cmath>
#include <cstdint>

namespace whole_part_detail {
// The double 0x3FDFFFFDE7210BEB, two units above the double nearest 0.4999995.
inline constexpr double kJustUnderHalf = BitCast<double>(0x3FDFFFFDE7210BEBull);
// 2^52: from here on every double is a whole number.
inline constexpr double kTwoTo52 = 4503599627370496.0;
} // namespace whole_part_detail

// `value` rounded to the nearest integer, ties to even, for |value| < 2^52;
// larger magnitudes, infinities and NaN come back unchanged.
inline double RoundHalfEven(double value) {
    using whole_part_detail::kTwoTo52;
    if (!(std::fabs(value) < kTwoTo52)) {
        return value;
    }
    // Adding 2^52 leaves no bits below the units, so the addition itself rounds
    // to the nearest integer, ties to even; subtracting it again is exact.
    return value >= 0 ? (value + kTwoTo52) - kTwoTo52 : (value - kTwoTo52) + kTwoTo52;
}

// `value` - 0.4999995, rounded to the nearest integer with ties to even: the
// floor of `value`, except that a fraction of 0.9999995 or more rounds up.
// Results outside the signed 32-bit range saturate to its nearer end; NaN
// gives 0.
inline std::int32_t WholePart(double value) {
    const double rounded = RoundHalfEven(value - whole_part_detail::kJustUnderHalf);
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

#endif
