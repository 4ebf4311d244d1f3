/*
 * Finds a float's lowest set bit by shifting trailing zeros out of its 24-bit significand: 6 gives
 * 2.
 */
#include "float_lattice.h"

#include <cmath>

double LowestBitOf(float x) {
    int exponent = 0;
    const double fraction = std::frexp(static_cast<double>(x), &exponent);
    auto mantissa = static_cast<std::int64_t>(std::ldexp(std::fabs(fraction), 24));
    exponent -= 24;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return std::ldexp(1.0, exponent);
}
