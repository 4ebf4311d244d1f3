// The integer pieces of summing whole cycles against the two roundings done
// cycle by cycle: where a phase's line is not taken for a tie, its step is
// the one y takes and changes where found, and every tie of y's rounding is
// taken for one.
#include "hit/cycle_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// What a frame does whose line value is x = (X + 1/2 + 2^28) Q: the inner
// rounding takes floor(X + 1/2), or on a tie of X possibly the integer below
// (which one depends on parities outside the line); y's step is the outer
// rounding of that over 2^29, a tie when it ends in one half. With slack
// (f half-way between two points of the grid, X off by one half from the
// line's) the inner roundings take any integer within 3/2 of X + 1/2 below
// the line's value or 1 above it.
struct Frame {
    bool tie;          // some inner choice leaves y's step to a tie
    std::int64_t step; // the step when there is none
    bool agree;        // every inner choice gives that step
};

Frame Rounded(Wide x, int qBits, bool slack) {
    const Wide q = Wide{1} << qBits;
    const Wide twoTo28 = Wide{1} << 28;
    const Wide twoTo29 = Wide{1} << 29;
    // X + 1/2 = x / Q - 2^28.
    const Wide up = FloorDivide(x, q) - twoTo28;
    const Wide lowest = x - (slack ? 2 : 1) * q;
    const Wide highest = x + (slack ? q : 0);
    Frame frame{false, 0, true};
    bool first = true;
    for (const Wide n : {up + 1, up, up - 1, up - 2}) {
        const Wide at = (n + twoTo28) * q;
        if (at < lowest || at > highest) {
            continue;
        }
        const Wide rest = n - FloorDivide(n, twoTo29) * twoTo29;
        if (rest == twoTo28) {
            frame.tie = true;
            continue;
        }
        const auto step = static_cast<std::int64_t>(FloorDivide(n + twoTo28, twoTo29));
        frame.agree = frame.agree && (first || step == frame.step);
        frame.step = step;
        first = false;
    }
    return frame;
}

TEST(CycleSums, StepsAndTiesMatchTheRoundingsCycleByCycle) {
    std::mt19937_64 random(7);
    constexpr int kCases = 20000;
    // The same number again with slack.
    for (int i = 0; i < 2 * kCases; ++i) {
        const int qBits = 1 + static_cast<int>(random() % 4);
        const int mBits = qBits + 29;
        const std::int64_t m = std::int64_t{1} << mBits;
        const std::int64_t q = std::int64_t{1} << qBits;
        // Cycles over which the line moves by less than M, as a skip takes;
        // the line starts near a tie often enough to meet some.
        const std::int64_t cycles = 1 + static_cast<std::int64_t>(random() % 300);
        const std::int64_t reach = (m - 1) / cycles;
        const std::int64_t small = 1 + static_cast<std::int64_t>(random() % (4 * q));
        const std::int64_t bound = i % 3 == 0 ? reach : std::min(reach, small);
        const std::int64_t a = static_cast<std::int64_t>(random() % (2 * bound + 1)) - bound;
        const Wide base = static_cast<Wide>(static_cast<std::int64_t>(random() >> 24)) << mBits;
        const std::int64_t near = static_cast<std::int64_t>(random() % (8 * q)) - 4 * q;
        const Wide c = base + (i % 2 == 0 ? near : static_cast<std::int64_t>(random() % m));
        const bool slack = i >= kCases;
        const PhaseLine p{c, a, qBits, mBits, slack ? q : 0};
        const StepChange change = ChangeOf(p, cycles);
        const std::int64_t tie = change.tie ? change.at : cycles;
        const std::int64_t way = a > 0 ? 1 : -1;
        std::int64_t sum = 0;
        for (std::int64_t j = 0; j < cycles; ++j) {
            const Frame frame = Rounded(c + static_cast<Wide>(j) * a, qBits, slack);
            if (j < tie) {
                ASSERT_FALSE(frame.tie) << "cycle " << j << " of " << tie;
                ASSERT_TRUE(frame.agree);
                ASSERT_EQ(frame.step, StepAt(p, j));
                // The step changes once, where the change says.
                ASSERT_EQ(frame.step, StepAt(p, 0) + (j >= change.at ? way : 0));
                sum += frame.step;
            } else if (j == tie) {
                // The first cycle left out is one where a tie may come.
                const auto rest =
                    static_cast<std::int64_t>(ModShift(c + static_cast<Wide>(j) * a, mBits));
                ASSERT_TRUE(rest <= q + p.slack || rest >= m - p.slack) << rest;
            }
        }
        // Summed as a skip sums them: as in cycle 0, and one more from the change.
        ASSERT_EQ(tie * StepAt(p, 0) + way * std::max<std::int64_t>(0, tie - change.at), sum);
    }
}

// Whole cycles summed against stepping their frames, where y's steps have
// both signs: a speed that keeps its bits, or moves slowly, nearly cancels
// the mean fall speed, which runs from m to 0 each cycle, so y swings within
// a cycle by far more than it moves from one to the next. y starts a few
// swings from an end of its binade, either sign, so that how far it swings
// bounds the cycles taken.
template <FlightRule R>
void ExpectSwingingCyclesMatchStepping(std::mt19937_64& random, int cases) {
    static FallSpeedCycle cycle;
    int taken = 0;
    for (int i = 0; i < cases; ++i) {
        const int periodBits = 6 + static_cast<int>(random() % 7);
        const float m = -std::ldexp(1.0f + static_cast<float>(random() % 256) / 256.0f,
                                    static_cast<int>(random() % 21) - 10);
        const float g = -m / static_cast<float>((1 << periodBits) - static_cast<int>(random() % 4));
        TraceFallSpeedCycle(g, m, cycle);
        if (!cycle.mapped || cycle.period > kLongestCycleToSum) {
            continue;
        }
        const float nearly = std::ldexp(1.0f, -6 - static_cast<int>(random() % 6));
        const float v = -m / 2 * (1 + (random() % 2 == 0 ? nearly : -nearly));
        // On two lines in three the speed moves by a few of its spacings a
        // frame, so that phases' steps change from some cycle on.
        const float moves = std::ldexp(static_cast<float>(random() % 9) - 4.0f, std::ilogb(v) - 23);
        const float c = i % 3 == 0 ? 0.0f : moves;
        // y's spacing u: a frame moves it by up to 2^stepBits spacings, and
        // a cycle swings it by about period / 16 times as many.
        const int stepBits = 4 + static_cast<int>(random() % 10);
        const int exponent = std::ilogb(m) + 23 - stepBits;
        const float u = std::ldexp(1.0f, exponent - 23);
        const double swing = std::ldexp(1.0, periodBits + stepBits - 4);
        const double fromEnd =
            2 * std::ldexp(1.0, stepBits) + 4 + swing * static_cast<double>(random() % 400) / 100.0;
        const float low = std::ldexp(1.0f, exponent);
        float y = random() % 2 == 0 ? low + static_cast<float>(fromEnd) * u
                                    : 2 * low - static_cast<float>(fromEnd) * u;
        y = random() % 2 == 0 ? -y : y;
        const FlightLoop loop{R, c, g, m, std::int64_t{1} << 31, false, FlightAxis::Vertical};
        const FlightState start{m, v, y};
        const CycleSkip skip = SkipWholeCycles<R>(loop, start, cycle, std::int64_t{1} << 18, 4);
        if (skip.cycles == 0) {
            continue;
        }
        ++taken;
        FlightState stepped = start;
        for (std::int64_t t = 0; t < skip.cycles * cycle.period; ++t) {
            StepFrame<R>(stepped, loop);
        }
        ASSERT_TRUE(SameState(stepped, skip.end))
            << "case " << i << " after " << skip.cycles << " cycles of " << cycle.period << ": y "
            << stepped.y << " against " << skip.end.y;
    }
    // Enough of the cases are summed to mean something.
    EXPECT_GT(taken, cases / 4);
}

TEST(CycleSums, CyclesSwingingBothWaysMatchStepping) {
    std::mt19937_64 random(13);
    ExpectSwingingCyclesMatchStepping<FlightRule::AirForFrames>(random, 400);
    ExpectSwingingCyclesMatchStepping<FlightRule::AirUntilSlow>(random, 400);
}

// The rounded-up quotient, against exact division, near the double
// quotient's limits and at exact multiples.
TEST(CycleSums, CeilDivideRoundsUp) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        const int dBits = 1 + static_cast<int>(random() % 60);
        const std::int64_t d = 1 + static_cast<std::int64_t>(random() >> (64 - dBits));
        const int qBits = static_cast<int>(random() % 52);
        const std::int64_t most = ((std::int64_t{1} << 61) - 3) / d;
        const auto drawn = static_cast<std::int64_t>(qBits == 0 ? 0 : random() >> (64 - qBits));
        const std::int64_t q = std::min(most, drawn);
        const std::int64_t spread = static_cast<std::int64_t>(random() % 5) - 2;
        const std::int64_t n = std::max<std::int64_t>(1, q * d + spread);
        const std::int64_t exact = n / d + (n % d != 0 ? 1 : 0);
        ASSERT_EQ(CeilDivide(n, d), exact) << n << " / " << d;
    }
}

} // namespace
