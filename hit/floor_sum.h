// Sums of floors of a linear function over consecutive integers, exactly,
// in a number of steps that grows with the logarithm of the divisor (the
// Euclidean algorithm on the slope and the divisor).
#ifndef QUORVANE_FLOOR_SUM_H
#define QUORVANE_FLOOR_SUM_H

#include <cstdint>

using Wide = __int128;

// floor(x / d) and x - d floor(x / d) for d > 0, any sign of x.
inline Wide FloorDivide(Wide x, Wide d) {
    const Wide q = x / d;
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
        n = top / m;
        b = top % m;
        const Wide swapped = m;
        m = a;
        a = swapped;
    }
    return sum;
}

#endif
