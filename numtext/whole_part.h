// The whole part of a non-negative real as the six-decimal writer takes it,
// shared with the hitstun step, which rounds its frame count the same way.
#ifndef QUORVANE_WHOLE_PART_H
#define QUORVANE_WHOLE_PART_H

#include <cstdint>

// `value` - 0.4999995, rounded to the nearest integer with ties to even: the
// floor of `value`, except that a fraction of 0.9999995 or more rounds up.
// Results outside the signed 32-bit range saturate to its nearer end; NaN
// gives 0.
std::int32_t WholePart(double value);

// `value` rounded to the nearest integer, ties to even, for |value| < 2^52;
// larger magnitudes, infinities and NaN come back unchanged.
double RoundHalfEven(double value);

#endif
