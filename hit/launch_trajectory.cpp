/*
 * Turns a launch's angle and knockback into a speed and a deceleration per axis, runs the
 * horizontal and the vertical flight on them, and writes speeds, multipliers and distances to the
 * form. The check boxes steer it: a downward ground spike either stops at once or bounces with
 * damped speed, an air spike picks the falling loops, and the zero-hitstun box gives the flights a
 * frame budget. Both flights report to the same observer, the horizontal one first.
 */
#include "launch_trajectory.h"

#include "float_bits.h"

#include "numtext/decimal_text.h"
#include "resources/control_ids.h" // IDC_SPIKE_*, IDC_END_AT_ZERO_HITSTUN, IDC_COMBO_DELAY, results

#include "numtext/bit_cast.h"

#include <cmath>

namespace {

constexpr float kDeceleration = FloatWithBits(0x3FD9999A);   // 1.7: speed lost per frame, per unit
constexpr double kBounceDamping = 0.8;                       // 0x3FE999999999999A
constexpr std::uint32_t kRightAngle = 0x3FC90FDB;            // the float nearest pi/2
constexpr std::uint32_t kMinus80Degrees = 0xBFB2B8C3;        // -1.3962634
constexpr float kBounceVertical = FloatWithBits(0x3FD47FE6); // 1.6601532
constexpr float kBounceHorizontal = FloatWithBits(0x3EBB58D7); // 0.36591217
// The comparison is unsigned: 31 stays put, 32 bounces, and a negative hitstun wraps to a huge
// value and bounces too.
constexpr std::uint32_t kShortestBouncingHitstun = 32;

static_assert(BitCast<std::uint64_t>(kBounceDamping) == 0x3FE999999999999Aull);

void WriteReal(const FormFields& fields, int control, float value) {
    char text[kFixed6BufferSize];
    FormatFixed6(value, text);
    WriteText(fields, control, text);
}

struct Decelerations {
    float horizontal;
    float vertical;
};

} // namespace

void LaunchTrajectory(const FormFields& fields, const LaunchInput& launch,
                      const FlightObserver* observer) {
    const std::uint32_t angleBits = BitCast<std::uint32_t>(launch.angle);
    // This reads the sign bit, so -0.0 counts as downward as well.
    const bool downward = (angleBits >> 31) != 0;

    // Direction of the launch, per axis.
    float sy = static_cast<float>(std::fabs(std::sin(static_cast<double>(launch.angle))));
    float sx = static_cast<float>(std::fabs(std::cos(static_cast<double>(launch.angle))));
    // The cosine of this float is about -4.4e-8, not 0, and would leave a vertical launch drifting
    // sideways. The mask drops the sign, so straight down is covered too.
    if ((angleBits & 0x7FFFFFFFu) == kRightAngle) {
        sx = 0;
    }
    Decelerations slow = {0, kDeceleration * sy};

    if (IsChecked(fields, IDC_SPIKE_GROUND) && downward) {
        // A short ground spike leaves the fighter where it was; the multiplier
        // fields keep what the previous pass showed.
        if (static_cast<std::uint32_t>(launch.hitstun) < kShortestBouncingHitstun) {
            WriteUnsigned(fields, IDC_X_VELOCITY, 0);
            WriteUnsigned(fields, IDC_Y_VELOCITY, 0);
            WriteReal(fields, IDC_X_DISTANCE, 0);
            WriteReal(fields, IDC_Y_DISTANCE, 0);
            return;
        }
        // Longer ones bounce off the ground. The vertical deceleration keeps
        // the undamped direction, except at -80 degrees, which has its own pair.
        sy = static_cast<float>(sy * kBounceDamping);
        // Only this exact pattern takes the fixed pair, about 0.366 and 1.660, where kDeceleration
        // would give about 0.295 and 1.674.
        if (angleBits == kMinus80Degrees) {
            slow = {kBounceHorizontal, kBounceVertical};
        } else {
            slow.horizontal = kDeceleration * sx;
        }
    } else {
        slow.horizontal = kDeceleration * sx;
    }

    // For a straight-down bounce at knockback 100, sy is 0.8 by now, so vy is 80 while
    // slow.vertical stays 1.7.
    const float vy = sy * launch.knockback;
    const float vx = sx * launch.knockback;
    WriteReal(fields, IDC_X_VELOCITY, vx);
    WriteReal(fields, IDC_Y_VELOCITY, vy);
    WriteReal(fields, IDC_ATTACK_MULTIPLIER, launch.attackMultiplier);
    WriteReal(fields, IDC_DEFENSE_MULTIPLIER, launch.defenseMultiplier);

    const float g = launch.fallAcceleration;
    const float m = launch.maxFallSpeed;
    const bool air = IsChecked(fields, IDC_SPIKE_AIR);
    float x = 0;
    float y = 0;
    if (IsChecked(fields, IDC_END_AT_ZERO_HITSTUN)) {
        // A delay of 0 means none is set, and the hitstun gives the budget instead.
        const std::uint32_t comboDelay = ReadUnsigned(fields, IDC_COMBO_DELAY);
        const FrameBudget budget =
            FramesBefore(comboDelay != 0 ? static_cast<std::int32_t>(comboDelay) : launch.hitstun);
        x = HorizontalFlight(vx, slow.horizontal, budget, observer);
        y = air ? SpikedFallForFrames(vy, slow.vertical, g, m, budget, observer)
                : RisingFlight(vy, slow.vertical, g, m, budget, observer);
    } else {
        x = HorizontalFlight(vx, slow.horizontal, kUntilSpeedRunsOut, observer);
        y = air ? SpikedFallUntilSlow(vy, slow.vertical, g, m, observer)
                : RisingFlight(vy, slow.vertical, g, m, kUntilSpeedRunsOut, observer);
    }
    WriteReal(fields, IDC_X_DISTANCE, x);
    WriteReal(fields, IDC_Y_DISTANCE, y);
}
