// The floats of one binade, one sign, as integer coordinates: within it every
// float is its coordinate times one power of two, and sums that stay inside
// it are exact in those units. The subnormals share the lattice of the
// lowest normal binade, whose spacing they have.
#ifndef QUORVANE_FLOAT_LATTICE_H
#define QUORVANE_FLOAT_LATTICE_H

#include <cstdint>

struct FloatLattice {
    bool valid; // false for zeros, infinities and NaNs
    bool negative;
    int exponent;         // the spacing is 2^exponent
    std::int32_t base;    // magnitude bits = base + coordinate
    std::int64_t lowest;  // coordinates of the interior, whose neighbours and
    std::int64_t highest; // the halfway points to them share the spacing
};

FloatLattice LatticeOf(float x);

// |x| in units of the lattice's spacing; x must lie on the lattice.
std::int64_t CoordinateOf(float x, const FloatLattice& lattice);

bool InInterior(std::int64_t coordinate, const FloatLattice& lattice);

// The float at a coordinate of the interior.
float FloatAt(std::int64_t coordinate, const FloatLattice& lattice);

// The float's 32-bit pattern read as signed, at a coordinate of the interior.
std::int64_t SignedBitsAt(std::int64_t coordinate, const FloatLattice& lattice);

// The spacing and the largest magnitude of the lattice, as doubles.
double SpacingOf(const FloatLattice& lattice);
double TopOf(const FloatLattice& lattice);

// The value of the lowest set bit of a nonzero finite float.
double LowestBitOf(float x);

#endif
