// The traced cycle of the fall speed against f stepped frame by frame: its
// length, its extremes, the value at each phase and the phase of each value.
#include "hit/fall_speed_cycle.h"
#include "hit/flight_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Longer than any cycle below, short of a stepping that takes long.
constexpr std::int64_t kLongestStepped = std::int64_t{1} << 26;

// Frames from m back to m, or 0 when f is held short of it.
std::int64_t SteppedPeriod(float g, float m) {
    float f = m;
    for (std::int64_t frames = 1; frames <= kLongestStepped; ++frames) {
        const float next = GrowFallSpeed(f, g, m);
        if (SameBits(next, m)) {
            return frames;
        }
        if (SameBits(next, f)) {
            return 0;
        }
        f = next;
    }
    return 0;
}

struct FallValues {
    float g, m;
};

// From a cycle of two frames to one of some 2^24, with runs through many
// binades and across 0; and fall values that settle at m or never return.
const FallValues kCases[] = {
    {0.5f, -1.0f},  {0.3f, -1000.0f}, {1e-4f, -1.0f},          {0.001f, -44.0f}, {1e-7f, -1.0f},
    {3e-8f, -1.0f}, {0.25f, -0.3f},   {1e-5f, -2147483648.0f}, {2.4f, 44.0f},    {-0.25f, 1.0f},
    {1e-9f, -1.0f}, {0.7f, -1e-30f},  {1e-45f, -1e-44f},
};

TEST(FallSpeedCycle, MatchesSteppingTheFallSpeed) {
    for (const FallValues& c : kCases) {
        const std::int64_t period = SteppedPeriod(c.g, c.m);
        FallSpeedCycle cycle;
        TraceFallSpeedCycle(c.g, c.m, cycle);
        ASSERT_EQ(cycle.period, period) << "g " << c.g << " m " << c.m;
        if (period < 2) {
            EXPECT_FALSE(cycle.mapped);
            continue;
        }
        ASSERT_TRUE(cycle.mapped) << "g " << c.g << " m " << c.m;
        const std::int64_t stride = period > (1 << 20) ? 7 : 1;
        float f = c.m;
        float least = f, greatest = f;
        std::int32_t leastBits = SignedBits(f), greatestBits = SignedBits(f);
        for (std::int64_t phase = 0; phase < period; ++phase) {
            if (phase % stride == 0 || phase + 1 == period) {
                ASSERT_TRUE(SameBits(FallSpeedAt(cycle, phase), f))
                    << "g " << c.g << " m " << c.m << " phase " << phase;
                ASSERT_EQ(PhaseOf(cycle, f), phase) << "g " << c.g << " m " << c.m;
            }
            least = std::min(least, f);
            greatest = std::max(greatest, f);
            leastBits = std::min(leastBits, SignedBits(f));
            greatestBits = std::max(greatestBits, SignedBits(f));
            f = GrowFallSpeed(f, c.g, c.m);
        }
        EXPECT_TRUE(SameBits(cycle.least, least) && SameBits(cycle.greatest, greatest));
        EXPECT_EQ(cycle.leastBits, leastBits);
        EXPECT_EQ(cycle.greatestBits, greatestBits);
    }
}

TEST(FallSpeedCycle, ValuesOffTheCycleHaveNoPhase) {
    FallSpeedCycle cycle;
    TraceFallSpeedCycle(1e-4f, -1.0f, cycle);
    ASSERT_TRUE(cycle.mapped);
    const float on = FallSpeedAt(cycle, 4321);
    EXPECT_EQ(PhaseOf(cycle, std::nextafter(on, 0.0f)), -1);
    EXPECT_EQ(PhaseOf(cycle, 0.5f), -1);
    EXPECT_EQ(PhaseOf(cycle, -2.0f), -1);
    EXPECT_EQ(PhaseOf(cycle, std::nanf("")), -1);
}

} // namespace
