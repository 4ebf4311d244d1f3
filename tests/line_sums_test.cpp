// Runs along the lines of f and v against the frames stepped one by one: the
// floor sums against adding the floors up, and every run found against
// stepping its frames, for the three loops that add a fall speed.
#include "hit/line_sums.h"
#include "numtext/bit_cast.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

TEST(LineSums, FloorSumsAddTheFloorsUp) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t n = static_cast<std::int64_t>(random() % 300);
        const int mBits = 1 + static_cast<int>(random() % 40);
        const Wide m =
            i % 2 == 0 ? Wide{1} << mBits : 1 + static_cast<Wide>(random() >> (64 - mBits));
        const auto spread = [&](int bits) {
            const Wide x = static_cast<Wide>(random() >> (64 - bits));
            return random() % 2 == 0 ? x : -x;
        };
        const Wide a = spread(1 + static_cast<int>(random() % 50));
        const Wide b = spread(1 + static_cast<int>(random() % 55));
        Wide sum = 0;
        for (std::int64_t t = 0; t < n; ++t) {
            sum += FloorDivide(a * t + b, m);
        }
        ASSERT_TRUE(FloorSum(n, m, a, b) == sum) << "n " << n << " case " << i;
    }
}

// Floors within 64 bits and past them: q d <= x < (q + 1) d.
TEST(LineSums, FloorsDivideWithinAndPast64Bits) {
    std::mt19937_64 random(7);
    // A random magnitude below 2^bits, bits below 128.
    const auto wide = [&](int bits) {
        using Unsigned = unsigned __int128;
        const Unsigned x = static_cast<Unsigned>(random()) << 64 | random();
        return static_cast<Wide>(x >> (128 - bits));
    };
    for (int i = 0; i < 20000; ++i) {
        const Wide magnitude = wide(1 + static_cast<int>(random() % 120));
        const Wide x = random() % 2 == 0 ? magnitude : -magnitude;
        const Wide d = 1 + wide(1 + static_cast<int>(random() % 100));
        const Wide q = FloorDivide(x, d);
        const Wide r = x - q * d;
        ASSERT_TRUE(r >= 0 && r < d) << "case " << i;
        ASSERT_TRUE(FloorModulo(x, d) == r) << "case " << i;
    }
}

// The frames over which a path along a line of steps surely stays within
// its bounds, and those over which it possibly does, against the path added
// up frame by frame: every frame up to the first stays within, and some
// frame up to one past the second surely leaves (the upper steps below the
// bounds, or the path with every tie's step lowered above them).
TEST(LineSums, PathsStayWithinTheFramesTheirLineTells) {
    std::mt19937_64 random(9);
    constexpr std::int64_t kFrames = 3000;
    int left = 0;
    for (int i = 0; i < 3000; ++i) {
        StepLine line{};
        line.q = Wide{1} << (random() % 8);
        line.m = line.q << 29;
        const auto below = [&](Wide bound) { return static_cast<Wide>(random() % bound); };
        // Steps of up to 40 either way, changing by up to 80 over the frames
        // or not at all; on every third line each frame meets a tie, and on
        // the next ones every few frames, their steps changing by a share of
        // one each frame.
        const Wide whole = static_cast<Wide>(static_cast<std::int64_t>(random() % 81) - 40);
        line.first = whole * line.m + below(line.m);
        line.slope = i % 4 == 0 ? 0 : below(line.m * 80 / kFrames) - line.m * 40 / kFrames;
        if (i % 3 == 1) {
            line.first = whole * line.m + line.q / 2;
            line.slope = 0;
        } else if (i % 3 == 2) {
            const Wide period = Wide{2} << (random() % 5);
            const Wide share = line.m / period;
            line.first = whole * line.m + line.q / 2 + below(period) * share;
            line.slope = (2 * below(period / 2) + 1) * share * (random() % 2 == 0 ? 1 : -1);
        }
        const Wide low = -below(3000);
        const Wide high = below(3000);
        const std::int64_t surely = FramesWithin(line, kFrames, low, high, Stay::Surely);
        const std::int64_t possibly = FramesWithin(line, kFrames, low, high, Stay::Possibly);
        ASSERT_LE(surely, possibly) << "case " << i;
        Wide upper = 0;
        Wide ties = 0;
        bool surelyLeft = false;
        for (std::int64_t t = 1; t <= std::min(possibly + 1, kFrames); ++t) {
            const Wide sum = line.first + (t - 1) * line.slope;
            upper += FloorDivide(sum, line.m);
            ties += FloorModulo(sum, line.m) == line.q / 2 ? 1 : 0;
            if (t <= surely) {
                ASSERT_TRUE(upper <= high && upper - ties >= low) << "case " << i << " frame " << t;
            }
            surelyLeft = surelyLeft || upper < low || upper - ties > high;
        }
        if (possibly < kFrames) {
            ASSERT_TRUE(surelyLeft) << "case " << i << " after " << possibly << " frames";
            ++left;
        }
    }
    // Most paths leave their bounds within the frames.
    EXPECT_GT(left, 1500);
}

float FromBits(std::uint32_t bits) {
    return BitCast<float>(bits);
}

// A magnitude 2^e times a mantissa in [1, 2), either sign.
float Random(std::mt19937_64& random, int low, int high) {
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(low, high);
    const float x = std::ldexp(mantissa(random), exponent(random));
    return random() % 2 == 0 ? x : -x;
}

// Finds the run along lines from s, at most `most` frames, and checks it
// against stepping its frames one by one. False when no run starts there.
template <FlightRule R>
bool RunMatchesStepping(const FlightLoop& loop, const FlightState& s, FallSpeedCycle& cycle,
                        std::int64_t most, int label) {
    const FallPath fall = FallPathFrom(s.f, loop.g, loop.m, cycle);
    if (fall.kind == FallPathKind::None || !Continues<R>(s, loop)) {
        return false;
    }
    const LineRun run = LineRunFrom<R>(loop, s, fall, most);
    if (run.frames == 0) {
        return false;
    }
    EXPECT_LE(run.frames, most) << "case " << label;
    FlightState stepped = s;
    for (std::int64_t t = 0; t < run.frames; ++t) {
        if (!Continues<R>(stepped, loop)) {
            ADD_FAILURE() << "case " << label << " ends at frame " << t;
            return true;
        }
        StepFrame<R>(stepped, loop);
    }
    EXPECT_TRUE(SameState(stepped, run.end))
        << "case " << label << " after " << run.frames << " frames: y " << stepped.y << " against "
        << run.end.y;
    return true;
}

template <FlightRule R>
void ExpectRunsMatchStepping(std::mt19937_64& random, int cases) {
    static FallSpeedCycle cycle;
    int runs = 0;
    for (int i = 0; i < cases; ++i) {
        // A fall speed that cycles (m below 0, g above it), or moves on,
        // or is held; a speed and a distance of many magnitudes.
        const float m = i % 3 == 0 ? Random(random, -20, 12) : -std::fabs(Random(random, -12, 12));
        const float g = i % 3 == 0
                            ? Random(random, -30, 4)
                            : -m / std::ldexp(1.0f + static_cast<float>(random() % 1000) / 1000.0f,
                                              static_cast<int>(random() % 16) + 1);
        TraceFallSpeedCycle(g, m, cycle);
        float f = i % 3 == 0 ? Random(random, -20, 12) : m;
        if (cycle.mapped && i % 3 != 0) {
            f = FallSpeedAt(cycle, static_cast<std::int64_t>(random() % cycle.period));
        }
        const FlightLoop loop{R,     Random(random, -40, 2), g, m, std::int64_t{1} << 31,
                              false, FlightAxis::Vertical};
        FlightState s{f, Random(random, -30, 16), Random(random, -10, 60)};
        if (random() % 4 == 0) {
            s.v = FromBits(0x4C000000u); // 2^25, which a small c leaves as it is
        }
        const std::int64_t most = std::int64_t{1} << (4 + random() % 18);
        runs += RunMatchesStepping<R>(loop, s, cycle, most, i) ? 1 : 0;
    }
    // Enough of the cases start a run to mean something.
    EXPECT_GT(runs, cases / 20);
}

// A speed and a fall speed that move by the same whole amount, so that their
// exact sum (or difference, rising) never moves, and a distance for which it
// lies half way between two steps on every frame.
template <FlightRule R>
void ExpectTiedRunsMatchStepping(std::mt19937_64& random, int cases) {
    static FallSpeedCycle cycle;
    cycle.mapped = false;
    int runs = 0;
    for (int i = 0; i < cases; ++i) {
        const int e = 10 + static_cast<int>(random() % 10);
        const float g = static_cast<float>(1 + random() % 3);
        const float c = kSubtractsFallSpeed<R> ? -g : g;
        const float f = std::ldexp(1.0f, e) + g * static_cast<float>(random() % 64);
        const float u = std::ldexp(1.0f, e + 6 - 23); // y's spacing, y near 2^(e + 6)
        const float v = kSubtractsFallSpeed<R> ? f + u * (2.5f + static_cast<float>(random() % 4))
                                               : -f + u * (0.5f + static_cast<float>(random() % 4));
        const float y = std::ldexp(1.5f, e + 6) + u * 2 * static_cast<float>(random() % 1000);
        const FlightLoop loop{R, c, g, 1e30f, std::int64_t{1} << 31, false, FlightAxis::Vertical};
        const FlightState s{f, v, y};
        runs += RunMatchesStepping<R>(loop, s, cycle, 1 << 14, i) ? 1 : 0;
    }
    EXPECT_GT(runs, cases / 4);
}

// A speed that keeps its bits and a fall speed that moves by a few quarters
// of the distance's spacing a frame, every sum exact: ties come back every
// few frames, each taking the step that leaves the distance even.
template <FlightRule R>
void ExpectPeriodicTiesMatchStepping(std::mt19937_64& random, int cases) {
    static FallSpeedCycle cycle;
    cycle.mapped = false;
    int runs = 0;
    for (int i = 0; i < cases; ++i) {
        // f far from 0 against its step, so that its line is long, and v
        // nearly cancelling it: y, near 2^(e + 12) with spacing u, moves by
        // a few thousand spacings a frame at most.
        const int e = 10 + static_cast<int>(random() % 10);
        const float u = std::ldexp(1.0f, e + 12 - 23);
        const float g = u * static_cast<float>(1 + random() % 15) / 4;
        const float f = -std::ldexp(1.0f, e) + g * static_cast<float>(random() % 64);
        const float near = u * static_cast<float>(random() % 64) / 2;
        const float v = kSubtractsFallSpeed<R> ? f + u * 4096 + near : -f + near;
        const float y = std::ldexp(1.5f, e + 12) + u * static_cast<float>(random() % 1000);
        const FlightLoop loop{
            R, 0.0f, g, 1e30f, std::int64_t{1} << 31, false, FlightAxis::Vertical};
        const FlightState s{f, v, y};
        runs += RunMatchesStepping<R>(loop, s, cycle, 1 << 12, i) ? 1 : 0;
    }
    EXPECT_GT(runs, cases / 5) << "runs";
}

TEST(LineSums, RunsMatchSteppingTheirFrames) {
    std::mt19937_64 random(12);
    ExpectRunsMatchStepping<FlightRule::AirForFrames>(random, 3000);
    ExpectRunsMatchStepping<FlightRule::AirUntilSlow>(random, 3000);
    ExpectRunsMatchStepping<FlightRule::Rising>(random, 3000);
    ExpectTiedRunsMatchStepping<FlightRule::AirForFrames>(random, 500);
    ExpectTiedRunsMatchStepping<FlightRule::Rising>(random, 500);
    ExpectPeriodicTiesMatchStepping<FlightRule::AirForFrames>(random, 500);
    ExpectPeriodicTiesMatchStepping<FlightRule::AirUntilSlow>(random, 500);
    ExpectPeriodicTiesMatchStepping<FlightRule::Rising>(random, 500);
}

} // namespace
