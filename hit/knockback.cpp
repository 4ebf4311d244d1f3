#include "knockback.h"

#include "single_rounding.h"

#include <bit>

namespace {

constexpr float Bits(std::uint32_t pattern) {
    return std::bit_cast<float>(pattern);
}

constexpr float kTenth = Bits(0x3DCCCCCD);        // 0.1
constexpr float kTwentieth = Bits(0x3D4CCCCD);    // 0.05
constexpr float kWeightFactor = Bits(0x3FB33333); // 1.4
constexpr float kHundredth = Bits(0x3C23D70A);    // 0.01
constexpr float kBaseTerm = 18.0f;

} // namespace

float Knockback(const KnockbackInput& in) {
    const float a = RoundedProduct(in.percent, kTenth);
    const float b = RoundedProduct(in.damage, in.percent) * kTwentieth;
    float s = a + b;
    s = s * in.weight;
    s = s * kWeightFactor;
    s = s + kBaseTerm;
    const float scale = RoundedProduct(in.kbScale, kHundredth);
    s = s * scale;
    s = RoundedSum(s, in.baseKb);
    s = s * in.attackMultiplier;
    return s * in.defenseMultiplier;
}
