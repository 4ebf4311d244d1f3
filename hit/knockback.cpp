/*
 * Carries one running float through the formula, so regrouping or merging steps can change the
 * result's last bits.
 */
#include "knockback.h"

#include "float_bits.h"
#include "single_rounding.h"

namespace {

constexpr float kTenth = FloatWithBits(0x3DCCCCCD);        // 0.1
constexpr float kTwentieth = FloatWithBits(0x3D4CCCCD);    // 0.05
constexpr float kWeightFactor = FloatWithBits(0x3FB33333); // 1.4
constexpr float kHundredth = FloatWithBits(0x3C23D70A);    // 0.01
constexpr float kBaseTerm = 18.0f;

} // namespace

float Knockback(const KnockbackInput& in) {
    const float a = RoundedProduct(in.percent, kTenth);
    const float b = RoundedProduct(in.damage, in.percent) * kTwentieth;
    // With percent 100 and damage 10, a is about 10 and b about 50; weight 1 then takes s through
    // 60 and 84 to 102.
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
