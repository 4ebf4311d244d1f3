/*
 * Turns the form's numbers into one hit's damage, hitlag, knockback and hitstun. Stale damage
 * comes first, because the percent, the knockback and the hitlag all build on it. The stance then
 * changes hitlag and knockback, and the final knockback sets the hitstun. Both go on to
 * LaunchTrajectory, which runs last and alone receives the observer.
 */
#include "recalculate.h"

#include "float_bits.h"
#include "handicap_tables.h"
#include "knockback.h"
#include "launch_trajectory.h"
#include "staleness.h"

#include "numtext/decimal_text.h"
#include "numtext/whole_part.h"
#include "resources/control_ids.h" // IDC_* inputs, results, state and effect radios

#include "numtext/bit_cast.h"

namespace {

constexpr float kPi = FloatWithBits(0x40490FDB); // 3.1415927
constexpr float kKnockbackCap = 2500.0f;
constexpr float kCrouchFactor = FloatWithBits(0x3F2AAAAB); // 0.6666667
constexpr double kHitstunPerKnockback = 8.0 / 15.0;        // 0x3FE1111111111111

// Stops the build if the division ever rounds to another double, which could shift a hitstun by a
// frame.
static_assert(BitCast<std::uint64_t>(kHitstunPerKnockback) == 0x3FE1111111111111ull);

float ReadReal(const FormFields& fields, int control) {
    return static_cast<float>(ParseDecimal(ReadText(fields, control).chars));
}

// A third of the damage plus five frames; half as long again for electric
// moves. Frame counts wrap around in 32 bits.
std::uint32_t Hitlag(std::uint32_t damage, bool electric) {
    const std::uint32_t frames = damage / 3u + 5u;
    // Multiplying before dividing keeps the half frame until the end: damage 12 gives 9 frames,
    // and 27 / 2 gives 13 when electric.
    return electric ? 3u * frames / 2u : frames;
}

} // namespace

void Recalculate(const FormFields& fields, const FlightObserver* observer) {
    const float weight = ReadReal(fields, IDC_WEIGHT);
    std::uint32_t percent = ReadUnsigned(fields, IDC_HEALTH);
    const std::uint32_t baseKb = ReadUnsigned(fields, IDC_BASE_KB);
    const std::uint32_t kbScale = ReadUnsigned(fields, IDC_KB_SCALE);
    const std::uint32_t damage = StaleDamage(fields, ReadUnsigned(fields, IDC_DAMAGE));

    const float attack = AttackMultiplier(ReadUnsigned(fields, IDC_ATK_HANDICAP));
    const float defense = DefenseMultiplier(ReadUnsigned(fields, IDC_DEF_HANDICAP));

    const float angle = ReadReal(fields, IDC_ANGLE) * kPi / 180;
    const float fallAcceleration = ReadReal(fields, IDC_FALL_ACCELERATION);
    const float maxFallSpeed = ReadReal(fields, IDC_MAX_FALL_SPEED);

    // A lying fighter takes half the damage, rounded up, and its hitlag
    // follows the damage shown.
    std::uint32_t hitlag = 0;
    std::uint32_t shownDamage = damage;
    if (IsChecked(fields, IDC_LAYING)) {
        // Halving first and adding the odd bit rounds up without overflow: 7 gives 3 + 1 = 4.
        shownDamage = (damage >> 1) + (damage & 1u);
        hitlag = Hitlag(shownDamage, IsChecked(fields, IDC_EFFECT_ELECTRIC));
    }
    // Knockback sees the percent after the hit, raised by the halved damage when lying, while its
    // damage term stays unhalved.
    percent += shownDamage;
    WriteUnsigned(fields, IDC_DAMAGE_RESULT, shownDamage);

    // A fixed knockback stands in for the damage at a percent of 10; it
    // changes neither the damage dealt nor the hitlag.
    const std::uint32_t fixedKb = ReadUnsigned(fields, IDC_FIXED_KB);
    float knockback = Knockback({
        .percent = fixedKb != 0 ? 10 : static_cast<std::int32_t>(percent),
        .damage = static_cast<std::int32_t>(fixedKb != 0 ? fixedKb : damage),
        .weight = weight,
        .kbScale = static_cast<std::int32_t>(kbScale),
        .baseKb = static_cast<std::int32_t>(baseKb),
        .attackMultiplier = attack,
        .defenseMultiplier = defense,
    });
    // The cap comes before the crouch factor, so a crouching fighter gets at most about 1666.67.
    if (knockback > kKnockbackCap) {
        knockback = kKnockbackCap;
    }

    // Crouching wins over standing and replaces a lying hitlag. With none of the three checked,
    // hitlag stays 0.
    if (IsChecked(fields, IDC_CROUCHING)) {
        knockback = knockback * kCrouchFactor;
        hitlag = 2u * Hitlag(damage, IsChecked(fields, IDC_EFFECT_ELECTRIC)) / 3u;
    } else if (IsChecked(fields, IDC_STANDING)) {
        hitlag = Hitlag(damage, IsChecked(fields, IDC_EFFECT_ELECTRIC));
    }

    char knockbackText[kFixed6BufferSize];
    FormatFixed6(knockback, knockbackText);
    WriteUnsigned(fields, IDC_HITLAG, hitlag);
    // The double constant makes this a double product: knockback 100 gives about 53.33 before
    // WholePart.
    const std::int32_t hitstun = WholePart(knockback * kHitstunPerKnockback);
    WriteText(fields, IDC_KNOCKBACK, knockbackText);
    WriteUnsigned(fields, IDC_HITSTUN, static_cast<std::uint32_t>(hitstun));

    LaunchTrajectory(fields,
                     {knockback, angle, hitstun, attack, defense, fallAcceleration, maxFallSpeed},
                     observer);
}
