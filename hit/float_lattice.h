// The floats of one binade, one sign, as integer coordinates: within it every
// float is its coordinate times one power of two, and sums that stay inside
// it are exact in those units. The subnormals share the lattice of the
// lowest normal binade, whose spacing they have.
#ifndef QUORVANE_FLOAT_LATTICE_H
#define QUORVANE_FLOAT_LATTICE_H

#include "numtext/bit_cast.h"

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

// The lattice's parts of a float's bits. Every flight loop's shortcut asks
// for these on each frame it checks, so they are defined here, inline.
namespace lattice_bits {
inline constexpr std::uint32_t kSign = 0x80000000u;
inline constexpr std::uint32_t kMagnitude = 0x7FFFFFFFu;
inline constexpr std::uint32_t kExponent = 0x7F800000u;
inline constexpr std::int64_t kImplicitBit = std::int64_t{1} << 23;
inline constexpr std::int64_t kBinadeEnd = std::int64_t{1} << 24;
inline constexpr int kLowestNormalExponent = -126;
inline constexpr int kFractionBits = 23;
inline constexpr int kExponentBias = 127;
} // namespace lattice_bits

inline FloatLattice LatticeOf(float x) {
    using namespace lattice_bits;
    const std::uint32_t bits = BitCast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & kMagnitude;
    if (magnitude == 0 || (magnitude & kExponent) == kExponent) {
        return {};
    }
    const int field = static_cast<int>(magnitude >> kFractionBits);
    // Subnormals (field 0) and the lowest normal binade (field 1) have the
    // same spacing, and their bits run on without a gap: one lattice.
    const int binade = field == 0 ? kLowestNormalExponent : field - kExponentBias;
    const bool subnormalLattice = binade == kLowestNormalExponent;
    return {
        .valid = true,
        .negative = (bits >> 31) != 0,
        .exponent = binade - kFractionBits,
        .base = (binade - kLowestNormalExponent) << kFractionBits,
        .lowest = subnormalLattice ? 1 : kImplicitBit + 1,
        .highest = kBinadeEnd - 1,
    };
}

// |x| in units of the lattice's spacing; x must lie on the lattice.
inline std::int64_t CoordinateOf(float x, const FloatLattice& lattice) {
    const std::uint32_t magnitude = BitCast<std::uint32_t>(x) & lattice_bits::kMagnitude;
    return static_cast<std::int64_t>(magnitude) - lattice.base;
}

// Whether two lattices are the same one, and whether x lies on one.
inline bool SameLattice(const FloatLattice& a, const FloatLattice& b) {
    return a.valid && b.valid && a.exponent == b.exponent && a.negative == b.negative;
}

inline bool OnLattice(float x, const FloatLattice& lattice) {
    return SameLattice(LatticeOf(x), lattice);
}

inline bool InInterior(std::int64_t coordinate, const FloatLattice& lattice) {
    return coordinate >= lattice.lowest && coordinate <= lattice.highest;
}

// The float at a coordinate of the interior.
inline float FloatAt(std::int64_t coordinate, const FloatLattice& lattice) {
    const auto magnitude = static_cast<std::uint32_t>(lattice.base + coordinate);
    return BitCast<float>(magnitude | (lattice.negative ? lattice_bits::kSign : 0u));
}

// The float's 32-bit pattern read as signed, at a coordinate of the interior.
inline std::int64_t SignedBitsAt(std::int64_t coordinate, const FloatLattice& lattice) {
    const std::int64_t magnitude = lattice.base + coordinate;
    return lattice.negative ? magnitude - (std::int64_t{1} << 31) : magnitude;
}

// 2^e as a double built from its bits, for e of a normal double: the flight
// loops ask for a lattice's spacing on every frame they track, and a library
// scaling call there costs more than the frame itself.
inline double PowerOfTwo(int e) {
    constexpr int kDoubleBias = 1023;
    constexpr int kDoubleFractionBits = 52;
    return BitCast<double>(static_cast<std::uint64_t>(e + kDoubleBias) << kDoubleFractionBits);
}

// The spacing and the largest magnitude of the lattice, as doubles. Lattice
// exponents run from -149 to 104, well inside the normal doubles.
inline double SpacingOf(const FloatLattice& lattice) {
    return PowerOfTwo(lattice.exponent);
}
inline double TopOf(const FloatLattice& lattice) {
    return PowerOfTwo(lattice.exponent + 24);
}

// Doubles that are all multiples of one unit add up exactly while their
// magnitudes sum to less than this many units: one digit short of a
// double's 53, so that a bound rounded on the way to it still holds.
inline constexpr double kExactSumUnits = 0x1p52;

// The value of the lowest set bit of a nonzero finite float, from its bits.
inline double LowestBitOf(float x) {
    using namespace lattice_bits;
    const std::uint32_t magnitude = BitCast<std::uint32_t>(x) & kMagnitude;
    const auto field = static_cast<int>(magnitude >> kFractionBits);
    const std::uint32_t fraction = magnitude & ((1u << kFractionBits) - 1);
    // The subnormals have the lowest normal binade's spacing, without its
    // implicit bit.
    const std::uint32_t significand =
        field == 0 ? fraction : fraction | static_cast<std::uint32_t>(kImplicitBit);
    const int spacing = (field == 0 ? 1 : field) - kExponentBias - kFractionBits;
    return PowerOfTwo(spacing + std::countr_zero(significand));
}

#endif
