#include "float_lattice.h"

#include <bit>
#include <cmath>

namespace {

constexpr std::uint32_t kMagnitudeMask = 0x7FFFFFFFu;
constexpr std::uint32_t kExponentMask = 0x7F800000u;
constexpr std::int64_t kImplicitBit = std::int64_t{1} << 23;
constexpr std::int64_t kBinadeEnd = std::int64_t{1} << 24;
constexpr int kLowestNormalExponent = -126;
constexpr int kFractionBits = 23;
constexpr int kExponentBias = 127;

} // namespace

FloatLattice LatticeOf(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & kMagnitudeMask;
    if (magnitude == 0 || (magnitude & kExponentMask) == kExponentMask) {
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

std::int64_t CoordinateOf(float x, const FloatLattice& lattice) {
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(x) & kMagnitudeMask;
    return static_cast<std::int64_t>(magnitude) - lattice.base;
}

bool InInterior(std::int64_t coordinate, const FloatLattice& lattice) {
    return coordinate >= lattice.lowest && coordinate <= lattice.highest;
}

float FloatAt(std::int64_t coordinate, const FloatLattice& lattice) {
    const auto magnitude = static_cast<std::uint32_t>(lattice.base + coordinate);
    return std::bit_cast<float>(magnitude | (lattice.negative ? 0x80000000u : 0u));
}

std::int64_t SignedBitsAt(std::int64_t coordinate, const FloatLattice& lattice) {
    const std::int64_t magnitude = lattice.base + coordinate;
    return lattice.negative ? magnitude - (std::int64_t{1} << 31) : magnitude;
}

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
