// Stretches of whole cycles repeated with the distance shifted, against the
// cycles stepped one by one: fall values on a coarse grid, so that many
// frames land on ties of the distance's rounding, and speeds on either side
// of half a spacing of the distance's doubles.
#include "hit/repeated_cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Steps from s, with f at m, until f is at m again; false when the loop
// ends first or the cycle is longer than `longest`.
template <FlightRule R>
bool StepStretch(const FlightLoop& loop, FlightState& s, CycleStretch& stretch,
                 std::int64_t longest) {
    stretch.start = s;
    stretch.low = stretch.high = s.y;
    for (std::int64_t t = 1; t <= longest; ++t) {
        if (!Continues<R>(s, loop)) {
            return false;
        }
        StepFrame<R>(s, loop);
        stretch.low = std::fmin(stretch.low, s.y);
        stretch.high = std::fmax(stretch.high, s.y);
        if (SameBits(s.f, loop.m)) {
            stretch.end = s;
            stretch.frames = t;
            return true;
        }
    }
    return false;
}

template <FlightRule R>
void ExpectRepeatsMatchStepping(std::mt19937_64& random, int cases) {
    static FallSpeedCycle cycle;
    int repeated = 0;
    for (int i = 0; i < cases; ++i) {
        // y of about 2^e with spacing u; fall values in quarters of u.
        const int e = static_cast<int>(random() % 40) - 10;
        const float u = std::ldexp(1.0f, e - 23);
        const float m = -u * static_cast<float>(1 + random() % 64) / 4;
        const float g = u * static_cast<float>(1 + random() % 8) / 4;
        TraceFallSpeedCycle(g, m, cycle);
        if (!cycle.mapped || cycle.period > 512) {
            continue;
        }
        // A speed about half a spacing of y's doubles, moving slowly, or
        // one that keeps its bits.
        const float d = std::ldexp(u, -29);
        const float v = d * static_cast<float>(1 + random() % 16) / 8;
        const float c =
            random() % 3 == 0 ? 0.0f : -d * std::ldexp(1.0f, -static_cast<int>(random() % 12));
        const float sign = random() % 2 == 0 ? 1.0f : -1.0f;
        const float y = sign * std::ldexp(1.0f + static_cast<float>(random() % 4096) / 4096, e);
        const FlightLoop loop{R, c, g, m, std::int64_t{1} << 31, false, FlightAxis::Vertical};
        FlightState s{m, v, std::nearbyint(y / u) * u};
        CycleStretch stretch;
        if (!StepStretch<R>(loop, s, stretch, 4096)) {
            continue;
        }
        const StretchRepeats repeats = RepeatsOf<R>(loop, stretch, cycle, std::int64_t{1} << 16);
        if (repeats.times == 0) {
            continue;
        }
        ++repeated;
        for (std::int64_t k = 0; k < repeats.times; ++k) {
            CycleStretch next;
            ASSERT_TRUE(StepStretch<R>(loop, s, next, stretch.frames)) << "case " << i;
            ASSERT_EQ(next.frames, stretch.frames);
        }
        ASSERT_TRUE(SameState(s, repeats.end))
            << "case " << i << " after " << repeats.times << " repeats: y " << s.y << " against "
            << repeats.end.y << ", v " << s.v << " against " << repeats.end.v;
    }
    EXPECT_GT(repeated, cases / 10);
}

TEST(RepeatedCycles, RepeatsMatchSteppingTheCycles) {
    std::mt19937_64 random(3);
    ExpectRepeatsMatchStepping<FlightRule::AirForFrames>(random, 2000);
    ExpectRepeatsMatchStepping<FlightRule::AirUntilSlow>(random, 2000);
    ExpectRepeatsMatchStepping<FlightRule::Rising>(random, 2000);
}

} // namespace
