// The floats of one binade, one sign, as integer coordinates: within it every
// float is its coordinate times one power of two, and sums that stay inside
// it are exact in those units. The subnormals share the lattice of the
// lowest normal binade, whose spacing they have.
#ifndef QUORVANE_FLOAT_LATTICE_H
#define QUORVANE_FLOAT_LATTICE_H

#include <bit>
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

// 2^e as a double built from its bits, for e of a normal double: the flight
// loops ask for a lattice's spacing on every frame they track, and a library
// scaling call there costs more than the frame itself.
inline double PowerOfTwo(int e) {
    constexpr int kDoubleBias = 1023;
    constexpr int kDoubleFractionBits = 52;
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + kDoubleBias)
                                 << kDoubleFractionBits);
}

// The spacing and the largest magnitude of the lattice, as doubles. Lattice
// exponents run from -149 to 104, well inside the normal doubles.
inline double SpacingOf(const FloatLattice& lattice) {
    return PowerOfTwo(lattice.exponent);
}
inline double TopOf(const FloatLattice& lattice) {
    return PowerOfTwo(lattice.exponent + 24);
}

// The value of the lowest set bit of a nonzero finite float.
double LowestBitOf(float x);

#endif
