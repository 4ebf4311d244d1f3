// Cycles replayed from the record of the one before, against the same cycle
// stepped plainly: whole, and cut short by a budget that runs out anywhere
// in the cycle, then taken up again with a larger one, as a flight does
// with a cycle that costs more than the other skips would.
#include "hit/leapt_cycles.h"
#include "hit/replayed_cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr FlightRule kRule = FlightRule::AirUntilSlow;

FlightState StepCycle(const FlightLoop& loop, FlightState s, std::int64_t period) {
    for (std::int64_t i = 0; i < period; ++i) {
        StepFrame<kRule>(s, loop);
    }
    return s;
}

// The loop of a case's c, g and m, as bits, with its fall speed's cycle.
FlightLoop TracedLoop(std::uint32_t c, std::uint32_t g, std::uint32_t m, FallSpeedCycle& cycle) {
    TraceFallSpeedCycle(BitCast<float>(g), BitCast<float>(m), cycle);
    return {kRule, BitCast<float>(c),   BitCast<float>(g), BitCast<float>(m), std::int64_t{1} << 31,
            false, FlightAxis::Vertical};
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
        const FlightLoop loop = TracedLoop(rc.c, rc.g, rc.m, cycle);
        ASSERT_TRUE(cycle.mapped);
        const std::int64_t period = cycle.period;
        const float v = BitCast<float>(rc.v), m = loop.m;
        ClearRecord(none);
        static KeptMiddles kept;
        ForgetMiddles(kept);
        CycleReplay replay{loop,         cycle, ReachOf<kRule>(v, cycle, AddendsGrid(loop, v)),
                           {m, v, 0.0f}, 0,     0,
                           period,       false, {},
                           {},           {},    0,
                           nullptr,      &kept, {}};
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

// A flight from m with y already at `y`; y = 0 where the speed is first
// let stall.
struct RecordCase {
    std::uint32_t v, c, g, m, y;
};

const RecordCase kRecordCases[] = {{0x6065D15Au, 0x53F16E84u, 0x56A03279u, 0xE0E5C41Bu, 0},
                                   {0x43DF92D3u, 0x3F0FE28Au, 0x3F86AC35u, 0xCA37E694u, 0},
                                   {0x46695951u, 0x399AEBA2u, 0x40B03C31u, 0xC6E9594Eu, 0},
                                   {0x3FA01F8Au, 0, 0x37403D95u, 0xBFC03C75u, 0x492F5C29u}};

// A replay of the case's cycles from a visit to m once v keeps its bits,
// on the loop and cycle given and the middles `kept`.
CycleReplay StalledReplay(const RecordCase& rc, const FlightLoop& loop, const FallSpeedCycle& cycle,
                          KeptMiddles& kept) {
    FlightState s{loop.m, BitCast<float>(rc.v), BitCast<float>(rc.y)};
    for (int i = 0; i < 64 && !SameBits(s.v - loop.c, s.v); ++i) {
        s = StepCycle(loop, s, cycle.period);
    }
    ForgetMiddles(kept);
    return {loop,
            cycle,
            ReachOf<kRule>(s.v, cycle, AddendsGrid(loop, s.v)),
            s,
            0,
            0,
            cycle.period,
            false,
            {},
            {},
            {},
            0,
            nullptr,
            &kept,
            {}};
}

// A probe stands for a frame of the old path, which stayed in its binade.
// Where the sums are exact, a binade's middle runs near its ends, and a
// probe from it may land past them, where the float rounds on a coarser
// lattice: such a probe tells nothing.
TEST(ReplayedCycles, AProbeThatLeavesTheBinadeTellsNothing) {
    // v = 3, and f within 2^-10 of 0 on a grid of 2^-23: from 6, the middle
    // of [4, 8), a frame's exact sum 9 - 6 2^-23 rounds to 9 in [8, 16),
    // where the lattice of [4, 8) would give 9 - 2^-21.
    static FallSpeedCycle cycle;
    const FlightLoop loop = TracedLoop(0, 0x34000000u, 0xBA800000u, cycle);
    ASSERT_TRUE(cycle.mapped);
    const float v = 3.0f;
    static KeptMiddles kept;
    ForgetMiddles(kept);
    CycleReplay replay{loop,
                       cycle,
                       ReachOf<kRule>(v, cycle, AddendsGrid(loop, v)),
                       {loop.m, v, 6.0f},
                       0,
                       0,
                       cycle.period,
                       false,
                       {},
                       {},
                       {},
                       0,
                       nullptr,
                       &kept,
                       {}};
    replay.middle = MiddleOf(6.0f, replay.reach);
    ASSERT_TRUE(replay.middle.room);
    ASSERT_EQ(replay.middle.low, lattice_bits::kImplicitBit + 4) << "the middle of exact sums";
    float fall = -7 * 0x1p-23f;
    ProbedStep probed{};
    EXPECT_FALSE(ProbeStep<kRule>(ProberOf(replay), replay.stepped, fall, 0, probed));
}

// Each segment a replayed cycle records against the cycle stepped plainly:
// every frame of it in its binade, its ends, its extremes and their phases,
// and its first tie. Long cycles take their long segments as runs along
// lines, whose extremes come from the runs' turns: the last case turns
// within each run of the fall speed's first binade, where it comes to minus
// the speed.
TEST(ReplayedCycles, ARecordHoldsThePathItsCycleTook) {
    static FallSpeedCycle cycle;
    static CycleRecord records[2];
    int segments = 0;
    int tied = 0;
    for (const RecordCase& rc : kRecordCases) {
        const FlightLoop loop = TracedLoop(rc.c, rc.g, rc.m, cycle);
        ASSERT_TRUE(cycle.mapped);
        const std::int64_t period = cycle.period;
        static KeptMiddles kept;
        CycleReplay replay = StalledReplay(rc, loop, cycle, kept);
        ASSERT_TRUE(SameBits(replay.s.v - loop.c, replay.s.v));
        ClearRecord(records[0]);
        for (int i = 0; i < 3; ++i) {
            const FlightState start = replay.s;
            // Probes count too: a budget of a few cycles lets it end.
            replay.stepped = 0;
            replay.budget = 4 * period;
            const CycleRecord& old = records[i % 2];
            CycleRecord& fresh = records[1 - i % 2];
            ASSERT_TRUE(ReplayCycle<kRule>(replay, old, fresh));
            // y after each frame of the cycle, and how the frame's sum met a
            // tie.
            std::vector<float> path{start.y};
            std::vector<Tie> ties{Tie::None};
            FlightState stepped = start;
            for (std::int64_t t = 0; t < period; ++t) {
                const double sum = StepWithSum<kRule>(stepped, loop);
                path.push_back(stepped.y);
                ties.push_back(TieOf(sum, stepped.y));
            }
            ASSERT_TRUE(SameState(replay.s, stepped));
            for (int k = 0; k < fresh.count; ++k) {
                const Segment& seg = fresh.segment[k];
                const FloatLattice lattice = LatticeOf(path[seg.first]);
                const auto at = [&](std::int64_t t) { return CoordinateOf(path[t], lattice); };
                std::int64_t low = INT64_MAX, high = INT64_MIN;
                for (std::int64_t t = seg.first; t <= seg.last; ++t) {
                    ASSERT_EQ(BinadeBits(path[t]), seg.binade) << "phase " << t;
                    low = std::min(low, at(t));
                    high = std::max(high, at(t));
                }
                EXPECT_EQ(seg.start, at(seg.first));
                EXPECT_EQ(seg.end, at(seg.last));
                EXPECT_EQ(seg.low, low) << "segment " << k << " of cycle " << i;
                EXPECT_EQ(seg.high, high) << "segment " << k << " of cycle " << i;
                EXPECT_EQ(at(seg.lowAt), low);
                EXPECT_EQ(at(seg.highAt), high);
                const std::int64_t tieFrom = std::min<std::int64_t>(seg.tieFrom, seg.last + 1);
                for (std::int64_t t = seg.first + 1; t < tieFrom; ++t) {
                    ASSERT_EQ(ties[t], Tie::None) << "phase " << t << " of segment " << k;
                }
                if (seg.tieFrom != kNoTie && seg.tieKnown) {
                    EXPECT_EQ(ties[seg.tieFrom], seg.tie) << "segment " << k << " of cycle " << i;
                    EXPECT_EQ(seg.tieBefore, at(seg.tieFrom - 1));
                    EXPECT_EQ(seg.tieAfter, at(seg.tieFrom));
                    ++tied;
                }
                ++segments;
            }
        }
    }
    EXPECT_GT(segments, 100);
    EXPECT_GT(tied, 0);
}

// A segment's needs against its frames stepped again with y shifted by j D,
// for the most j they allow: every y must come out shifted by j D. The
// shifts are multiples of the segment's spacing, odd and even, a few
// hundred of them at most, so that the most j brings the segment's extremes
// within a shift of the binade's ends, or of its middle's where the sums
// may round, or, where the frames at its ends are stepped for their needs,
// past the binade's end.
TEST(ReplayedCycles, ASegmentsNeedsAllowOnlyShiftsItsFramesTake) {
    static FallSpeedCycle cycle;
    static CycleRecord none, record;
    int shifted = 0;
    int beyond = 0; // frames shifted past the segment's binade
    for (const RecordCase& rc : kRecordCases) {
        const FlightLoop loop = TracedLoop(rc.c, rc.g, rc.m, cycle);
        ASSERT_TRUE(cycle.mapped);
        static KeptMiddles kept;
        CycleReplay replay = StalledReplay(rc, loop, cycle, kept);
        const float v = replay.s.v;
        ClearRecord(none);
        ASSERT_TRUE(ReplayCycle<kRule>(replay, none, record));
        for (int k = 0; k < record.count; ++k) {
            const Segment& seg = record.segment[k];
            const double spacing = SpacingOf(LatticeOf(BinadeStart(seg.binade)));
            for (int units = -300; units <= 300; units += 23) {
                const double shift = units * spacing;
                ShiftNeeds needs{shift, LowestBitOfDouble(shift), 0,
                                 std::numeric_limits<double>::infinity()};
                std::int64_t work = 0;
                if (!NeedsOfSegment<kRule>(needs, loop, cycle, seg, v, AddendsGrid(loop, v), true,
                                           work) ||
                    !AllowShift(needs)) {
                    continue;
                }
                const auto times = static_cast<std::int64_t>(needs.room / std::fabs(shift));
                const double by = static_cast<double>(times) * shift;
                FlightState a = SegmentState(seg, seg.fallFirst, seg.start, v);
                FlightState b{a.f, a.v, static_cast<float>(a.y + by)};
                if (static_cast<double>(b.y) != a.y + by) {
                    // The frame into the segment rounds its start, and
                    // would not take this shift.
                    continue;
                }
                for (std::int64_t t = seg.first; t < seg.last; ++t) {
                    StepFrame<kRule>(a, loop);
                    StepFrame<kRule>(b, loop);
                    ASSERT_EQ(static_cast<double>(b.y), a.y + by)
                        << "segment " << k << ", phase " << t + 1 << ", shifted " << times
                        << " times " << shift;
                    beyond += BinadeBits(b.y) != seg.binade ? 1 : 0;
                }
                ++shifted;
            }
        }
    }
    EXPECT_GT(shifted, 500);
    EXPECT_GT(beyond, 100);
}

// The record's crossings, each stepped again for the range of shifts it
// allows, as a leap steps those it has to, and kept in the record; the
// record of the cycle from a to b.
void GatherCrossings(const FlightLoop& loop, std::int64_t period, CycleRecord& record,
                     const FlightState& a, const FlightState& b) {
    FlightState s = a;
    std::int64_t phase = 0;
    std::int64_t work = 0;
    for (int i = 0; i <= record.count; ++i) {
        const bool last = i == record.count;
        const Segment* seg = last ? nullptr : &record.segment[i];
        const FlightState end = last ? b : SegmentState(*seg, seg->fallFirst, seg->start, a.v);
        // Any grid: the crossing's own is used where finer.
        ShiftNeeds needs{1, std::numeric_limits<double>::infinity(), 0,
                         std::numeric_limits<double>::infinity()};
        Crossing& crossing = last ? record.last : record.crossing[i];
        NeedsOfCrossing<kRule>(loop, crossing, phase, s, (last ? period : seg->first) - phase, end,
                               needs, work);
        if (!last) {
            s = SegmentState(*seg, seg->fallLast, seg->end, a.v);
            phase = seg->last;
        }
    }
}

// Whether a known crossing's frames, stepped from its start with y shifted
// by `by`, end at its end shifted as far and take every y shifted; true
// where the shifted start is no float, which no replay starts from.
::testing::AssertionResult CrossingStepsShifted(const FlightLoop& loop, const FallSpeedCycle& cycle,
                                                const Crossing& crossing, std::int64_t to, float v,
                                                double by) {
    const float fall = crossing.first == 0 ? loop.m : FallSpeedAt(cycle, crossing.first);
    FlightState a{fall, v, crossing.from};
    FlightState b{fall, v, static_cast<float>(crossing.from + by)};
    if (static_cast<double>(b.y) != crossing.from + by) {
        return ::testing::AssertionSuccess();
    }
    for (std::int64_t t = crossing.first; t < to; ++t) {
        StepFrame<kRule>(a, loop);
        StepFrame<kRule>(b, loop);
        if (static_cast<double>(b.y) != a.y + by) {
            return ::testing::AssertionFailure()
                   << "phase " << t + 1 << ", shifted by " << by << ": y " << a.y << ", " << b.y;
        }
    }
    if (!SameBits(a.y, crossing.to)) {
        return ::testing::AssertionFailure() << "ends at " << a.y << ", not " << crossing.to;
    }
    return ::testing::AssertionSuccess();
}

// Cycles replayed from records whose crossings a leap stepped for their
// needs, against the cycles stepped plainly; the crossings they took
// shifted, carried into their own records, against their frames stepped
// with y shifted by the greatest shifts they allow and by one grid, in
// either direction they allow.
TEST(ReplayedCycles, CrossingsTakenShiftedMatchStepping) {
    static FallSpeedCycle cycle;
    static CycleRecord records[2];
    int carried = 0;
    for (const RecordCase& rc : kRecordCases) {
        const FlightLoop loop = TracedLoop(rc.c, rc.g, rc.m, cycle);
        ASSERT_TRUE(cycle.mapped);
        const std::int64_t period = cycle.period;
        static KeptMiddles kept;
        CycleReplay replay = StalledReplay(rc, loop, cycle, kept);
        replay.budget = 4 * period;
        ClearRecord(records[0]);
        FlightState starts[2] = {{}, replay.s};
        ASSERT_TRUE(ReplayCycle<kRule>(replay, records[0], records[1]));
        for (int i = 0; i < 12; ++i) {
            CycleRecord& old = records[(i + 1) % 2];
            CycleRecord& fresh = records[i % 2];
            GatherCrossings(loop, period, old, starts[(i + 1) % 2], replay.s);
            const FlightState start = replay.s;
            starts[i % 2] = start;
            replay.stepped = 0;
            ASSERT_TRUE(ReplayCycle<kRule>(replay, old, fresh));
            ASSERT_TRUE(SameState(replay.s, StepCycle(loop, start, period))) << "cycle " << i;
            for (int k = 0; k <= fresh.count; ++k) {
                const bool last = k == fresh.count;
                const Crossing& crossing = last ? fresh.last : fresh.crossing[k];
                if (!crossing.known) {
                    continue;
                }
                ++carried;
                const double grid = crossing.grid;
                // The greatest shifts of each sign whose start is a float:
                // past a binade's end its spacing may be coarser than the
                // grid.
                auto most = [&](double room, double sign) {
                    double by = std::floor(std::min(room, 0x1p40 * grid) / grid) * grid;
                    for (int tries = 0; tries < 64 && by > 0; ++tries, by -= grid) {
                        const double start = crossing.from + sign * by;
                        if (static_cast<double>(static_cast<float>(start)) == start) {
                            break;
                        }
                    }
                    return sign * by;
                };
                const std::int64_t to = last ? period : fresh.segment[k].first;
                for (const double by :
                     {0.0, most(crossing.up, 1), most(crossing.down, -1), grid, -grid}) {
                    if (by <= crossing.up && -by <= crossing.down) {
                        ASSERT_TRUE(CrossingStepsShifted(loop, cycle, crossing, to, replay.s.v, by))
                            << "cycle " << i << ", crossing " << k;
                    }
                }
            }
        }
    }
    EXPECT_GT(carried, 100);
}

} // namespace
