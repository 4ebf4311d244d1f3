// Cycles replayed from the record of the one before, against the same cycle
// stepped plainly: whole, and cut short by a budget that runs out anywhere
// in the cycle, then taken up again with a larger one, as a flight does
// with a cycle that costs more than the other skips would.
#include "hit/replayed_cycles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr FlightRule kRule = FlightRule::AirUntilSlow;

FlightState StepCycle(const FlightLoop& loop, FlightState s, std::int64_t period) {
    for (std::int64_t i = 0; i < period; ++i) {
        StepFrame<kRule>(s, loop);
    }
    return s;
}

// A speed that keeps its bits, a fall speed cycling from about minus twice
// it, and y swinging across a dozen binades a cycle; budgets cut the replay
// every `step` frames it steps.
struct ReplayCase {
    std::uint32_t v, c, g, m;
    std::int64_t step;
};

TEST(ReplayedCycles, AReplayCutShortGoesOnWhereItStopped) {
    const ReplayCase cases[] = {{0x46695951u, 0x399AEBA2u, 0x40B03C31u, 0xC6E9594Eu, 1},
                                {0x6065D15Au, 0x53F16E84u, 0x56A03279u, 0xE0E5C41Bu, 97}};
    static FallSpeedCycle cycle;
    static CycleRecord none, first, fresh;
    for (const ReplayCase& rc : cases) {
        const float v = BitCast<float>(rc.v), c = BitCast<float>(rc.c);
        const float g = BitCast<float>(rc.g), m = BitCast<float>(rc.m);
        TraceFallSpeedCycle(g, m, cycle);
        ASSERT_TRUE(cycle.mapped);
        const std::int64_t period = cycle.period;
        const FlightLoop loop{kRule, c, g, m, std::int64_t{1} << 31, false, FlightAxis::Vertical};
        none.count = 0;
        static KeptMiddles kept;
        ForgetMiddles(kept);
        CycleReplay replay{loop,         cycle, ReachOf<kRule>(v, cycle),
                           {m, v, 0.0f}, 0,     0,
                           period,       false, {},
                           {},           {},    0,
                           nullptr,      &kept};
        // The first cycle stepped plainly and recorded, the next replayed.
        ASSERT_TRUE(ReplayCycle<kRule>(replay, none, first));
        const FlightState start = replay.s;
        const FlightState end = StepCycle(loop, start, period);
        replay.stepped = 0;
        ASSERT_TRUE(ReplayCycle<kRule>(replay, first, fresh));
        ASSERT_TRUE(SameState(replay.s, end));
        const std::int64_t whole = replay.stepped;
        ASSERT_LT(whole, period / 8) << "the replay should jump most of the cycle";
        int cut = 0;
        for (std::int64_t budget = 1; budget < whole; budget += rc.step) {
            replay.s = start;
            replay.stepped = 0;
            replay.budget = budget;
            // Probes at the end of the last jump may pass the budget, and
            // then the cycle ends whole.
            if (!ReplayCycle<kRule>(replay, first, fresh)) {
                ++cut;
                replay.budget = replay.stepped + period;
                ASSERT_TRUE(ReplayRest<kRule>(replay, first)) << budget;
            }
            ASSERT_EQ(replay.phase, period) << budget;
            ASSERT_TRUE(SameState(replay.s, end))
                << "cut after " << budget << " frames: y " << replay.s.y << " against " << end.y;
        }
        EXPECT_GT(cut, (whole / rc.step) * 9 / 10);
    }
}

} // namespace
