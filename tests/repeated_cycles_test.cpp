// Stretches of whole cycles repeated with the distance shifted, against the
// cycles stepped one by one: fall values on a coarse grid, so that many
// frames land on ties of the distance's rounding, and speeds on either side
// of half a spacing of the distance's doubles.
#include "hit/repeated_cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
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

// A float of coordinate k in the binade of 2^e, of either sign.
float FloatInBinade(std::int64_t k, int e, bool negative) {
    const float x = std::ldexp(static_cast<float>(k), e - 23);
    return negative ? -x : x;
}

// A few frames to shift: y within a few hundred spacings u of its
// binade's ends; the addends on a grid of a quarter of u, so that many
// roundings are ties, or anywhere down to 2^-40 of it, so that the double
// sums round too.
struct ShiftCase {
    FlightLoop loop;
    FlightState start;
    std::int64_t frames;
    float u;
};

template <FlightRule R>
ShiftCase RandomShiftCase(std::mt19937_64& random) {
    constexpr int kMostFrames = 48;
    const int e = static_cast<int>(random() % 60) - 20;
    const float u = std::ldexp(1.0f, e - 23);
    const std::int64_t near = 1 + static_cast<std::int64_t>(random() % 512);
    const std::int64_t k =
        random() % 2 == 0 ? (std::int64_t{1} << 23) + near : (std::int64_t{1} << 24) - near;
    const float y = FloatInBinade(k, e, random() % 2 == 0);
    auto addend = [&](std::int64_t most) {
        const float sign = random() % 2 == 0 ? 1.0f : -1.0f;
        if (random() % 2 == 0) {
            return sign * u * static_cast<float>(random() % most) / 4;
        }
        const int below = static_cast<int>(random() % 40);
        return sign * FloatInBinade((std::int64_t{1} << 23) +
                                        static_cast<std::int64_t>(random() % (1u << 23)),
                                    e - below, false);
    };
    const float m = addend(4096);
    const float g = addend(64);
    const float v = addend(4096);
    const float c = random() % 2 == 0 ? 0.0f : addend(16);
    const FlightLoop loop{R, c, g, m, std::int64_t{1} << 31, false, FlightAxis::Vertical};
    const FlightState start{random() % 2 == 0 ? m : addend(4096), v, y};
    return {loop, start, static_cast<std::int64_t>(1 + random() % kMostFrames), u};
}

// Whether the frames stepped from the case's start with y shifted by `by`
// take every y shifted by it; true where the shifted y is no float, which
// no needs speak of, since the y a frame starts from is a rounding of the
// frame before.
template <FlightRule R>
::testing::AssertionResult StepsShifted(const ShiftCase& sc, double by) {
    FlightState a = sc.start;
    FlightState b{a.f, a.v, static_cast<float>(a.y + by)};
    if (static_cast<double>(b.y) != a.y + by) {
        return ::testing::AssertionSuccess();
    }
    for (std::int64_t t = 1; t <= sc.frames; ++t) {
        StepFrame<R>(a, sc.loop);
        StepFrame<R>(b, sc.loop);
        if (static_cast<double>(b.y) != a.y + by) {
            return ::testing::AssertionFailure()
                   << "frame " << t << " of " << sc.frames << ", shifted by " << by << ": y " << a.y
                   << ", " << b.y;
        }
    }
    return ::testing::AssertionSuccess();
}

// The needs gathered on a few frames, against the frames stepped again with
// y shifted by j D for the most j they allow and for one: each y must come
// out shifted by j D. D is a multiple of half the spacing.
template <FlightRule R>
void ExpectShiftsMatchStepping(std::mt19937_64& random, int cases) {
    int shifted = 0;
    int far = 0;
    for (int i = 0; i < cases; ++i) {
        const ShiftCase sc = RandomShiftCase<R>(random);
        const double shift =
            (random() % 2 == 0 ? 0.5 : -0.5) * sc.u * static_cast<double>(1 + random() % 16);
        ShiftNeeds needs{shift, LowestBitOfDouble(shift), 0,
                         std::numeric_limits<double>::infinity()};
        FlightState end = sc.start;
        if (!NeedsOfFrames<R>(sc.loop, end, sc.frames, needs)) {
            continue;
        }
        StretchRepeats repeats{0, end, 0};
        ShiftRepeats(repeats, needs, sc.frames, sc.frames << 20);
        if (repeats.times == 0) {
            continue;
        }
        ++shifted;
        far += repeats.times > 1;
        for (const std::int64_t j : {std::int64_t{1}, repeats.times}) {
            ASSERT_TRUE(StepsShifted<R>(sc, static_cast<double>(j) * shift))
                << "case " << i << ", " << j << " times " << shift;
        }
    }
    EXPECT_GT(shifted, cases / 10);
    EXPECT_GT(far, cases / 20);
}

// The needs gathered on a few frames for a shift one grid long, a power of
// two times the spacing, against the frames stepped again with y shifted by
// other multiples of that grid, or of the needs' unit where coarser: the
// greatest the room allows, and the least. Each must come out shifted as
// far, as the needs say of every such multiple, not only of those of one
// shift.
template <FlightRule R>
void ExpectGridShiftsMatchStepping(std::mt19937_64& random, int cases) {
    int wide = 0;
    for (int i = 0; i < cases; ++i) {
        const ShiftCase sc = RandomShiftCase<R>(random);
        const double shiftBit =
            std::ldexp(static_cast<double>(sc.u), static_cast<int>(random() % 6) - 2);
        const double sign = random() % 2 == 0 ? 1 : -1;
        ShiftNeeds needs{sign * shiftBit, shiftBit, 0, std::numeric_limits<double>::infinity()};
        FlightState end = sc.start;
        if (!NeedsOfFrames<R>(sc.loop, end, sc.frames, needs)) {
            continue;
        }
        const double grid = std::max(needs.shiftBit, needs.unit);
        const double most = std::floor(std::min(needs.room, 0x1p40 * grid) / grid) * grid;
        wide += most >= 64 * grid;
        for (const double by : {most, grid}) {
            if (by > 0 && by <= needs.room) {
                ASSERT_TRUE(StepsShifted<R>(sc, sign * by)) << "case " << i << ", grid " << grid;
            }
        }
    }
    EXPECT_GT(wide, cases / 10);
}

TEST(RepeatedCycles, ShiftsTheNeedsAllowMatchStepping) {
    std::mt19937_64 random(5);
    ExpectShiftsMatchStepping<FlightRule::AirForFrames>(random, 20000);
    ExpectShiftsMatchStepping<FlightRule::AirUntilSlow>(random, 20000);
    ExpectShiftsMatchStepping<FlightRule::Rising>(random, 20000);
}

TEST(RepeatedCycles, ShiftsOnTheGridWithinTheRoomMatchStepping) {
    std::mt19937_64 random(7);
    ExpectGridShiftsMatchStepping<FlightRule::AirForFrames>(random, 20000);
    ExpectGridShiftsMatchStepping<FlightRule::AirUntilSlow>(random, 20000);
    ExpectGridShiftsMatchStepping<FlightRule::Rising>(random, 20000);
}

TEST(RepeatedCycles, RepeatsMatchSteppingTheCycles) {
    std::mt19937_64 random(3);
    ExpectRepeatsMatchStepping<FlightRule::AirForFrames>(random, 2000);
    ExpectRepeatsMatchStepping<FlightRule::AirUntilSlow>(random, 2000);
    ExpectRepeatsMatchStepping<FlightRule::Rising>(random, 2000);
}

} // namespace
