// When a frame's distance update is settled by its addends alone.
//
// A frame moves y by K spacings of y's lattice when its exact addends a + b
// lie within half a spacing of K u by more than the error of the double sums
// (at most 2^-52 (|y| + |a| + |b|)), wherever y is in the lattice's interior:
// the double then lies within u / 2 of y + K u, which rounds to it.
#ifndef QUORVANE_DISTANCE_WINDOW_H
#define QUORVANE_DISTANCE_WINDOW_H

#include "flight_rules.h"
#include "float_lattice.h"

#include <cmath>
#include <cstdint>

inline constexpr double kDoubleEpsilon = 0x1p-52;

// How far a frame's exact addends sit from the edge of the window that
// settles a step of k units: positive when inside it, with room for the
// error of the sums. The room is concave in each addend.
template <FlightRule R>
double WindowRoom(const FloatLattice& lattice, std::int64_t k, Addends add) {
    const double u = SpacingOf(lattice);
    const double sum = ExactIncrement<R>(add); // within 2^-53 |sum|
    const double step = static_cast<double>(lattice.negative ? -k : k) * u;
    double error = kDoubleEpsilon * std::fabs(sum);
    if constexpr (!kOneFloatSum<R>) {
        error += 2 * kDoubleEpsilon * (TopOf(lattice) + std::fabs(add.a) + std::fabs(add.b));
    }
    return u / 2 - error - std::fabs(sum - step);
}

// The double sum a frame rounds to a float for y.
template <FlightRule R>
double DoubleSum(float y, Addends add) {
    const double first = static_cast<double>(y) + add.a;
    return kSubtractsFallSpeed<R> ? first - add.b : first + add.b;
}

// Whether y and both partial sums of a frame stay in y's binade, two spacings
// clear of its ends. The doubles of that binade are spaced 2^-29 u and y is
// an even multiple of that spacing, so each sum rounds as its addends alone
// would on that grid, ties included: the increment the double sum adds to y
// depends on the addends and not on y, it grows with each addend that is
// added (falls with one subtracted), and subtracting y from the sum is exact.
inline bool SumsStayInBinade(const FloatLattice& lattice, float y, Addends add) {
    const double u = SpacingOf(lattice);
    const double magnitude = std::fabs(static_cast<double>(y));
    const double spread =
        std::fabs(static_cast<double>(add.a)) + std::fabs(static_cast<double>(add.b));
    constexpr double kBinadeStart = 0x1p23; // in spacings, for a normal binade
    constexpr double kBinadeEnd = 0x1p24;
    const bool normal = lattice.lowest > 1;
    return normal && magnitude - spread >= (kBinadeStart + 2) * u &&
           magnitude + spread <= (kBinadeEnd - 2) * u;
}

// Whether the increment the double sum adds to y lies strictly inside the
// window of a step of k units: the float rounding then takes that step
// whatever the parity of y.
template <FlightRule R>
bool SettlesStep(const FloatLattice& lattice, std::int64_t k, float y, Addends add) {
    const double u = SpacingOf(lattice);
    const double increment = DoubleSum<R>(y, add) - y;
    const double step = static_cast<double>(lattice.negative ? -k : k) * u;
    return std::fabs(increment - step) < u / 2;
}

#endif
