// Sums of floors of a linear function over consecutive integers, exactly,
// in a number of steps that grows with the logarithm of the divisor (the
// Euclidean algorithm on the slope and the divisor).
#ifndef QUORVANE_FLOOR_SUM_H
#define QUORVANE_FLOOR_SUM_H

#include <cstdint>
#include <limits>

using Wide = __int128;

// x / d rounded toward 0, for d > 0. Where both fit in 64 bits, as they
// most often do, the division takes 64 bits: one of 128 bits is a call
// that costs several times more.
inline Wide Quotient(Wide x, Wide d) {
    constexpr Wide kLeast = std::numeric_limits<std::int64_t>::min();
    constexpr Wide kMost = std::numeric_limits<std::int64_t>::max();
    if (x >= kLeast && x <= kMost && d > 0 && d <= kMost) {
        return static_cast<std::int64_t>(x) / static_cast<std::int64_t>(d);
    }
    return x / d;
}

// floor(x / d) and x - d floor(x / d) for d > 0, any sign of x.
inline Wide FloorDivide(Wide x, Wide d) {
    const Wide q = Quotient(x, d);
    return q * d > x ? q - 1 : q;
}
inline Wide FloorModulo(Wide x, Wide d) {
    return x - FloorDivide(x, d) * d;
}

// The sum of floor((a i + b) / m) for i from 0 to n - 1, for n >= 0 and
// m > 0. The caller keeps n below 2^32, m below 2^60 and the terms' floors
// below 2^60 in magnitude, so that nothing overflows.
inline Wide FloorSum(Wide n, Wide m, Wide a, Wide b) {
    Wide sum = 0;
    // Whole multiples of m in a and b add plain arithmetic series; what is
    // left counts the lattice points under the line, which is counted again
    // with the axes swapped and the divisor now the slope.
    while (n > 0) {
        const Wide wholeA = FloorDivide(a, m);
        const Wide wholeB = FloorDivide(b, m);
        sum += n * (n - 1) / 2 * wholeA + n * wholeB;
        a -= wholeA * m;
        b -= wholeB * m;
        const Wide top = a * n + b;
        if (top < m) {
            break;
        }
        n = Quotient(top, m);
        b = top - n * m;
        const Wide swapped = m;
        m = a;
        a = swapped;
    }
    return sum;
}

#endif
