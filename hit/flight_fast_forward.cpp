#include "flight_fast_forward.h"

#include "cycle_sums.h"
#include "distance_window.h"
#include "fall_range_run.h"
#include "fall_speed_cycle.h"
#include "float_lattice.h"
#include "leapt_cycles.h"
#include "line_sums.h"
#include "repeated_cycles.h"
#include "replayed_cycles.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Why repeated blocks are exact (skip 7 of flight_fast_forward.h).
//
// A float x of a lattice's interior (float_lattice.h) is X u, u the lattice's
// spacing. For a fixed c, fl(x + c) = x + r u where r depends only on c / u
// and, when that ends in exactly one half, on the parity of X: so long as the
// result stays in the interior, x + c lies within u / 2 of it, where the
// spacing is u. A block shows r for the parities the quantity has: with an
// even step the parity never changes, with an odd one it alternates and a
// block of two or more frames has seen both. So when every frame of a block
// moved v (and f, outside a cycle) by one step, every later frame does too
// while the values stay in the interior; the fall speed is held at m on none
// of them while its bit pattern, which grows by one per coordinate, stays at
// or below m's.
//
// The distance y moves by K u on a frame whose exact addends a + b lie in
// (K u - u / 2, K u + u / 2) by more than the error of the double sums (at
// most 2^-52 (|y| + |a| + |b|)), wherever y is in the interior: the double
// then lies within u / 2 of y + K u, which rounds to it. Across the skipped
// blocks a + b moves linearly, and the error bound with it, so a window that
// holds in the first block and the last holds in every one between. When
// the addends never move, the double sums are exact and the block's net
// step is even, every block starts on the parity of the first and repeats
// its steps.
//
// The conditions on the frames to run (v above a bar, by bit pattern) are
// linear in the coordinates too, so they also hold between the first block
// and the last.

namespace {

constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();
// Blocks of whole cycles are stepped frame by frame: longer cycles are left
// to the runs through the fall speed's range and to two-frame blocks. A
// cycle of a little over 1024 frames under a speed that creeps is still
// crossed far faster as a block than run by run, where the runs through
// the range come out short on every cycle.
constexpr std::int64_t kLongestCycleToStep = std::int64_t{1} << 11;
constexpr int kShortenings = 8;
// Tracking a block and checking a skip cost about as much as stepping a
// dozen frames plainly for each frame of the block.
constexpr std::int64_t kFewestBlocksWorthSkipping = 4;
constexpr std::int64_t kFewestCyclesWorthSkipping = 16;
constexpr int kLongestCycleBackoff = 64;
// After blocks that skip nothing, frames are stepped plainly for a while:
// up to 2^kMostFailures - 1 of them.
constexpr int kMostFailures = 8;
// Looks for a run through the fall speed's range that find none: up to
// kPlainRangeRunMisses of them in a row are followed by frames stepped
// plainly, more by blocks. Looks for whole cycles to sum that find none:
// after kSumsMissesBeforeBlocks of them in a row cycles are stepped as
// blocks again. Either look then comes every 2^kMostMisses frames, or
// cycles, at most.
constexpr int kPlainRangeRunMisses = 4;
constexpr int kSumsMissesBeforeBlocks = 3;
constexpr int kMostMisses = 10;
// The first frames of a flight are stepped plainly: every flight the window
// starts without a Combo Delay ends within them, and tracking blocks costs
// more than it saves on so few.
constexpr std::int64_t kFirstPlainFrames = 2048;

// ---- Reporting frames, merging runs that end with the same speed and distance.

struct FrameReports {
    const FlightObserver* observer;
    FlightAxis axis;
    std::int64_t first;
    std::int64_t last; // 0 when nothing is pending
    float speed;
    float distance;
};

void Flush(FrameReports& reports) {
    if (reports.last != 0) {
        reports.observer->frames(
            reports.observer->context, reports.axis, static_cast<std::int32_t>(reports.first),
            static_cast<std::int32_t>(reports.last), reports.speed, reports.distance);
        reports.last = 0;
    }
}

void Report(FrameReports& reports, std::int64_t first, std::int64_t last, const FlightState& s) {
    if (reports.last != 0 && SameBits(s.v, reports.speed) && SameBits(s.y, reports.distance)) {
        reports.last = last;
        return;
    }
    Flush(reports);
    reports.first = first;
    reports.last = last;
    reports.speed = s.v;
    reports.distance = s.y;
}

// ---- One quantity across a block.

struct Track {
    float first;
    bool constant; // every value had the bits of the first
    bool linear;   // every value in one lattice's interior, one step apart
    FloatLattice lattice;
    std::int64_t start; // coordinate of the first value
    std::int64_t last;
    std::int64_t step;
    int steps;
};

Track StartTrack(float x) {
    Track track{};
    track.first = x;
    track.constant = true;
    track.lattice = LatticeOf(x);
    if (track.lattice.valid) {
        track.start = CoordinateOf(x, track.lattice);
        track.last = track.start;
        track.linear = InInterior(track.start, track.lattice);
    }
    return track;
}

void Follow(Track& track, float x) {
    track.constant = track.constant && SameBits(x, track.first);
    if (!track.linear) {
        return;
    }
    if (!OnLattice(x, track.lattice)) {
        track.linear = false;
        return;
    }
    const std::int64_t at = CoordinateOf(x, track.lattice);
    const std::int64_t step = at - track.last;
    track.linear = InInterior(at, track.lattice) && (track.steps == 0 || step == track.step);
    track.step = step;
    track.last = at;
    ++track.steps;
}

bool Usable(const Track& track) {
    return track.constant || track.linear;
}

bool Moves(const Track& track) {
    return !track.constant;
}

// The value `offset` frames after the block's start.
float ValueAt(const Track& track, std::int64_t offset) {
    return Moves(track) ? FloatAt(track.start + offset * track.step, track.lattice) : track.first;
}

// Change of the value, and of its bit pattern, per frame.
double ValueStep(const Track& track) {
    if (!Moves(track)) {
        return 0;
    }
    const double step = static_cast<double>(track.step) * SpacingOf(track.lattice);
    return track.lattice.negative ? -step : step;
}

std::int64_t BitsStep(const Track& track) {
    return Moves(track) ? track.step : 0;
}

// The furthest offset from the block's start that stays in the interior.
std::int64_t Reach(const Track& track) {
    if (!Moves(track) || track.step == 0) {
        return kUnbounded;
    }
    return track.step > 0 ? (track.lattice.highest - track.start) / track.step
                          : (track.start - track.lattice.lowest) / -track.step;
}

// ---- The distance across a block.

struct Distance {
    bool constant;  // the same bits on every frame
    bool onLattice; // every y in one lattice's interior
    bool stuck;     // the same infinity or NaN on every frame
    FloatLattice lattice;
    std::int64_t start;
    std::int64_t last;
    std::int64_t lowest; // least and greatest coordinate minus start
    std::int64_t highest;
    bool windowsHold;    // every frame's step is settled by its addends alone
    bool parityHolds;    // every frame's step is settled or its sums are exact
    bool steadyRounding; // every frame's double sum lies strictly inside its step's window
    double windowReach;  // blocks the windows are estimated to hold
};

template <FlightRule R>
Distance StartDistance(float y) {
    Distance d{};
    d.constant = true;
    d.stuck = !std::isfinite(y);
    d.lattice = LatticeOf(y);
    if (d.lattice.valid) {
        d.start = CoordinateOf(y, d.lattice);
        d.last = d.start;
        d.onLattice = InInterior(d.start, d.lattice);
    }
    d.windowsHold = true;
    d.parityHolds = true;
    d.steadyRounding = !kOneFloatSum<R>;
    d.windowReach = static_cast<double>(kUnbounded);
    return d;
}

// Offset of the exact addends from the settled step, signed.
template <FlightRule R>
double WindowOffset(const FloatLattice& lattice, std::int64_t k, Addends add) {
    const double step = static_cast<double>(lattice.negative ? -k : k) * SpacingOf(lattice);
    return ExactIncrement<R>(add) - step;
}

// Whether (y + a) + b is exact in double for every y of the lattice.
bool ExactSums(const FloatLattice& lattice, Addends add) {
    if (!std::isfinite(add.a) || !std::isfinite(add.b)) {
        return false;
    }
    double unit = SpacingOf(lattice);
    if (add.a != 0) {
        unit = std::min(unit, LowestBitOf(add.a));
    }
    const double top = TopOf(lattice) + std::fabs(add.a);
    if (!(top < kExactSumUnits * unit)) {
        return false;
    }
    if (add.b != 0) {
        unit = std::min(unit, LowestBitOf(add.b));
    }
    return top + std::fabs(add.b) < kExactSumUnits * unit;
}

// Whether (y + a) + b stays in y's binade of doubles for every y of a normal
// lattice's interior: then each sum rounds a and b alone (y is a multiple of
// 2^29 of that binade's units), and the double is y plus a value y does not
// change.
bool SmallAddends(const FloatLattice& lattice, Addends add) {
    const double u = SpacingOf(lattice);
    const double doubleUnit = std::ldexp(u, -29);
    return lattice.lowest > 1 && std::fabs(add.a) + doubleUnit < u / 2 &&
           std::fabs(add.a) + std::fabs(add.b) + 2 * doubleUnit < u;
}

template <FlightRule R>
void FollowDistance(Distance& d, float before, float after, Addends add, double delta) {
    d.constant = d.constant && SameBits(after, before);
    // An infinite or NaN y that a block left alone stays: every operand of a
    // later frame is finite or the block's own.
    d.stuck = d.stuck && d.constant;
    if (!d.onLattice) {
        return;
    }
    if (!OnLattice(after, d.lattice) || !InInterior(CoordinateOf(after, d.lattice), d.lattice)) {
        d.onLattice = false;
        return;
    }
    const std::int64_t at = CoordinateOf(after, d.lattice);
    const std::int64_t k = at - d.last;
    d.last = at;
    d.lowest = std::min(d.lowest, at - d.start);
    d.highest = std::max(d.highest, at - d.start);
    if constexpr (!kOneFloatSum<R>) {
        d.steadyRounding = d.steadyRounding && SumsStayInBinade(d.lattice, before, add) &&
                           SettlesStep<R>(d.lattice, k, before, add);
    }
    const double room = WindowRoom<R>(d.lattice, k, add);
    if (room > 0) {
        // The offset moves by delta per block and must stay within the half
        // width left after the error.
        const double offset = WindowOffset<R>(d.lattice, k, add);
        const double half = room + std::fabs(offset);
        if (delta != 0) {
            const double reach = delta > 0 ? (half - offset) / delta : (half + offset) / -delta;
            d.windowReach = std::min(d.windowReach, reach);
        }
    } else {
        d.windowsHold = false;
        d.parityHolds = d.parityHolds && (kOneFloatSum<R> || ExactSums(d.lattice, add) ||
                                          SmallAddends(d.lattice, add));
    }
}

// ---- Blocks.

struct Block {
    std::int64_t frames;
    bool cyclic; // one cycle of f: f starts and ends at m
    FlightState start;
    Track v;
    Track f;
    Distance y;
    bool heldAtMax;            // f was held at m on a frame (outside a cycle)
    bool oddParity;            // would repeat but for the parity it leaves y on
    std::int64_t leastRoom[2]; // least bit-pattern margin of v over each bar
};

enum class BlockEnd {
    LoopEnded,
    Stepped,
    Cut, // stopped early so that the next block starts with f at m
};

// The stretch since f was last at m: its start, to find a repeat of a cycle
// too long to skip, the distances it passed, to repeat it shifted, and what
// crossing it cost, to tell whether summing cycles is worth its price.
struct CycleWatch {
    bool seen;
    bool steady; // speed and distance have not changed since
    bool traced; // every distance since lies between low and high
    FlightState state;
    std::int64_t done;
    float low;
    float high;
    std::int64_t work; // in frames stepped plainly that would cost as much
};

// What the steps of crossing frames cost, in frames stepped plainly: a
// frame of a block, a look for a run, a check of a block's repeats.
constexpr std::int64_t kBlockFrameWork = 3;
constexpr std::int64_t kRunLookWork = 100;
constexpr std::int64_t kRepeatCheckWork = 30;

CycleWatch WatchFrom(const FlightState& s, std::int64_t done) {
    return {true, true, true, s, done, s.y, s.y, 0};
}

// A distance the stretch passed. A NaN is passed over: the distance stays
// NaN, which no stretch repeats.
void Passes(CycleWatch& watch, float y) {
    watch.low = y < watch.low ? y : watch.low;
    watch.high = y > watch.high ? y : watch.high;
}

// The watch after a frame, or a run of frames, that ended in s.
void Watch(CycleWatch& watch, const FlightState& s) {
    watch.steady = watch.steady && SameBits(s.v, watch.state.v) && SameBits(s.y, watch.state.y);
    Passes(watch, s.y);
}

// When to look for a run through the fall speed's range, for one along
// lines beside it, or for whole cycles to sum: after a find, at once; after
// looks that find nothing, less and less often. Between looks for runs the
// frames are stepped plainly at first, since the frames that ended a run
// are often the only ones a run cannot cross, then by blocks.
struct Tries {
    int misses;        // looks in a row that found nothing, capped
    int wasted;        // of those, the ones that cost much, capped
    std::int64_t next; // frames done before the next look
};

struct Flight {
    const FlightLoop& loop;
    FlightState s;
    std::int64_t done;
    FrameReports reports;
    FallRangeHints hints;
    CycleWatch watch;
    bool alongLines; // runs along the lines of f and v are tried first
    // Runs along lines tried beside runs through the range that were not
    // short: the misses are the tries in a row that lost.
    Tries lines;
    // What crossing every frame so far cost, in frames stepped plainly,
    // the frames the skips step again to check themselves included.
    std::int64_t spent;
};

// Work done crossing frames of this cycle, counted in its watch too.
void Spend(Flight& flight, std::int64_t work) {
    flight.watch.work += work;
    flight.spent += work;
}

std::int64_t FewestRepeatsWorthSkipping(const Block& block) {
    return block.cyclic ? kFewestCyclesWorthSkipping : kFewestBlocksWorthSkipping;
}

// Whether the frames stepped so far already rule out a shifted repeat. The
// reach of the windows only shrinks as frames are added, and it bounds every
// skip while they hold; once they fail with moving addends (delta != 0, the
// only case where a reach is kept) nothing is skipped either.
bool CannotRepeat(const Block& block, double delta) {
    const Distance& y = block.y;
    const bool tooShort =
        y.windowsHold && y.windowReach < static_cast<double>(FewestRepeatsWorthSkipping(block));
    const bool windowsFail = tooShort || (!y.windowsHold && (delta != 0 || !y.parityHolds));
    const bool yFails =
        !y.stuck && !y.constant && (!y.onLattice || (windowsFail && !y.steadyRounding));
    return !Usable(block.v) || (!block.cyclic && !Usable(block.f)) || yFails;
}

// Steps the rest of a block that cannot repeat, keeping track only of
// whether its speed and distance stay the same.
template <FlightRule R>
BlockEnd FinishPlainly(Flight& flight, Block& block, std::int64_t stepped) {
    FlightState& s = flight.s;
    for (std::int64_t i = stepped; i < block.frames; ++i) {
        if (!Continues<R>(s, flight.loop)) {
            return BlockEnd::LoopEnded;
        }
        StepFrame<R>(s, flight.loop);
        ++flight.done;
        if (flight.reports.observer != nullptr) {
            Report(flight.reports, flight.done, flight.done, s);
        }
        Watch(flight.watch, s);
        block.v.constant = block.v.constant && SameBits(s.v, block.v.first);
        block.y.constant = block.y.constant && SameBits(s.y, block.start.y);
    }
    block.v.linear = false;
    block.y.steadyRounding = false;
    return BlockEnd::Stepped;
}

template <FlightRule R>
BlockEnd StepBlock(Flight& flight, Block& block) {
    const FlightLoop& loop = flight.loop;
    FlightState& s = flight.s;
    block.start = s;
    block.v = StartTrack(s.v);
    block.f = StartTrack(s.f);
    block.y = StartDistance<R>(s.y);
    // Across cycles some frame of a long cycle soon meets a new step: only
    // blocks between visits to m try steady rounding.
    block.y.steadyRounding = block.y.steadyRounding && !block.cyclic;
    block.heldAtMax = false;
    block.leastRoom[0] = block.leastRoom[1] = kUnbounded;
    double delta = 0;
    for (std::int64_t i = 0; i < block.frames; ++i) {
        float bars[2];
        const int count = BarsOf<R>(s, loop, bars);
        for (int b = 0; b < count; ++b) {
            const std::int64_t room = std::int64_t{SignedBits(s.v)} - SignedBits(bars[b]);
            if (room <= 0) {
                return BlockEnd::LoopEnded;
            }
            block.leastRoom[b] = std::min(block.leastRoom[b], room);
        }
        if constexpr (kFalls<R>) {
            block.heldAtMax = block.heldAtMax || Above(s.f + loop.g, loop.m);
        }
        const FlightState before = s;
        StepFrame<R>(s, loop);
        ++flight.done;
        if (flight.reports.observer != nullptr) {
            Report(flight.reports, flight.done, flight.done, s);
        }
        Watch(flight.watch, s);
        Follow(block.v, s.v);
        if (!block.cyclic) {
            Follow(block.f, s.f);
        }
        if (i == 0) {
            const double fallStep = block.cyclic ? 0.0 : ValueStep(block.f);
            delta = static_cast<double>(block.frames) *
                    (kSpeedWeight<R> * ValueStep(block.v) + kFallWeight<R> * fallStep);
        }
        FollowDistance<R>(block.y, before.y, s.y, AddendsOf<R>(before, s), delta);
        if (kFalls<R> && !block.cyclic && SameBits(s.f, loop.m) &&
            !SameBits(block.start.f, loop.m) && i + 1 < block.frames) {
            return BlockEnd::Cut;
        }
        if (CannotRepeat(block, delta)) {
            return FinishPlainly<R>(flight, block, i + 1);
        }
    }
    return BlockEnd::Stepped;
}

// The state at `offset` frames into block `j` after the stepped one, from the
// stepped block's state at that offset.
FlightState Shifted(const Block& block, const FlightState& at, std::int64_t offset,
                    std::int64_t j) {
    const std::int64_t frames = offset + j * block.frames;
    FlightState s;
    s.f = block.cyclic ? at.f : ValueAt(block.f, frames);
    s.v = ValueAt(block.v, frames);
    if (block.y.stuck || block.y.constant) {
        s.y = at.y;
    } else {
        const std::int64_t net = block.y.last - block.y.start;
        s.y = FloatAt(CoordinateOf(at.y, block.y.lattice) + j * net, block.y.lattice);
    }
    return s;
}

// What settles the distance's steps across the skipped blocks.
//
// Windows: every frame's exact addends stay in its step's window with room
// for the error of the sums.
//
// Steady: of f and v one moves, the other is fixed, and it moves one way,
// one lattice step per block. Where the sums stay in y's binade for the y and the
// addends of the first block and the last, they do for every block between:
// y's magnitude and the moving addend's are linear in the block. There the
// increment of the double sum is a monotone function of the moving addend
// alone, so when the first block and the last both put it strictly inside the
// window of the same step, every block between does, and no frame meets a tie.
//
// Held: y kept its bits on every frame of the block, and in every block
// after it each addend of a frame moves one way from block to block, v and f
// moving the frame's result the same way (or one of them not at all): the
// rounded sums are monotone in each addend, so when the first block and the
// last leave y as it is, every block between does. Where y plus the first
// addend is exact in double on the addend's whole lattice, the second sum
// rounds y plus the addends' exact sum: where that sum moves by nothing from
// block to block, every block's result is the first block's.
//
// Exact: f and v move by opposite amounts, so every frame adds the same
// exact sum to y, and the double sums are exact for every y of its lattice
// and the addends of the stepped block and the last, on their lattices:
// they are exact for every block between, whose addends are no larger, and
// y's steps depend on its parity alone, as with fixed addends.
enum class YCheck { None, Windows, Steady, Held, Exact };

// Whether (y + a) + b is exact in double for every y of y's lattice and
// every value of the addends' lattices up to these addends' magnitudes.
template <FlightRule R>
bool ExactOnLattices(const Block& block, const FloatLattice& lattice, Addends add) {
    const bool fallFirst = R == FlightRule::AirForFrames;
    const Track& first = fallFirst ? block.f : block.v;
    const Track& second = fallFirst ? block.v : block.f;
    if (!first.linear || !second.linear) {
        return false;
    }
    double unit = std::min(SpacingOf(lattice), SpacingOf(first.lattice));
    const double top = TopOf(lattice) + std::fabs(add.a);
    if (!(top < kExactSumUnits * unit)) {
        return false;
    }
    unit = std::min(unit, SpacingOf(second.lattice));
    return top + std::fabs(add.b) < kExactSumUnits * unit;
}

// Steps block `j` in thought and checks what the shift depends on there.
template <FlightRule R>
bool HoldsAt(const Block& block, const FlightLoop& loop, std::int64_t j, YCheck check) {
    FlightState s = block.start;
    for (std::int64_t i = 0; i < block.frames; ++i) {
        const FlightState before = s;
        StepFrame<R>(s, loop);
        const FlightState shiftedBefore = Shifted(block, before, i, j);
        const FlightState shiftedAfter = Shifted(block, s, i + 1, j);
        if (!Continues<R>(shiftedBefore, loop)) {
            return false;
        }
        if (kFalls<R> && !block.cyclic && Above(shiftedAfter.f, loop.m)) {
            return false;
        }
        const FloatLattice& lattice = block.y.lattice;
        const std::int64_t k = check == YCheck::None
                                   ? 0
                                   : CoordinateOf(s.y, lattice) - CoordinateOf(before.y, lattice);
        const Addends shifted = AddendsOf<R>(shiftedBefore, shiftedAfter);
        if (check == YCheck::Windows && !(WindowRoom<R>(lattice, k, shifted) > 0)) {
            return false;
        }
        if (check == YCheck::Exact && !ExactOnLattices<R>(block, lattice, shifted)) {
            return false;
        }
        if (check == YCheck::Held &&
            !SameBits(Accumulate<R>(shiftedBefore.y, shifted), shiftedBefore.y)) {
            return false;
        }
        if (check == YCheck::Steady) {
            const Addends first = AddendsOf<R>(before, s);
            if (!SumsStayInBinade(lattice, before.y, first) ||
                !SumsStayInBinade(lattice, shiftedBefore.y, shifted) ||
                !SettlesStep<R>(lattice, k, before.y, first) ||
                !SettlesStep<R>(lattice, k, shiftedBefore.y, shifted)) {
                return false;
            }
        }
    }
    return true;
}

// Whether y plus the frame's first addend is exact in double for every value
// of the addend's lattice, y having kept its bits.
template <FlightRule R>
bool FirstSumExact(const Block& block) {
    const float y = block.start.y;
    const bool fallFirst = R == FlightRule::AirForFrames;
    const Track& first = fallFirst ? block.f : block.v;
    if (fallFirst && block.cyclic) {
        return false; // f is a different value at each phase
    }
    const float value = first.first;
    const FloatLattice lattice = Moves(first) ? first.lattice : LatticeOf(value);
    if (!lattice.valid || !std::isfinite(y)) {
        return value == 0 && std::isfinite(y);
    }
    if (y == 0) {
        return true;
    }
    constexpr double kDoubleDigits = 0x1p53;
    const double unit = std::min(SpacingOf(lattice), LowestBitOf(y));
    return std::fabs(static_cast<double>(y)) + TopOf(lattice) < kDoubleDigits * unit;
}

std::int64_t FramesLimit(std::int64_t reach, std::int64_t frames) {
    return reach == kUnbounded ? kUnbounded : reach / frames - 1;
}

// How many more blocks repeat the stepped one, shifted: 0 when none is known to.
template <FlightRule R>
std::int64_t RepeatsAhead(const Flight& flight, Block& block) {
    const FlightLoop& loop = flight.loop;
    const std::int64_t p = block.frames;
    const Track& v = block.v;
    const Track& f = block.f;
    const Distance& y = block.y;
    if (!Usable(v) || (!block.cyclic && (!Usable(f) || (Moves(f) && block.heldAtMax)))) {
        return 0;
    }
    const bool addendsFixed = !Moves(v) && (block.cyclic || !Moves(f));
    const std::int64_t net = y.stuck || y.constant ? 0 : y.last - y.start;
    bool windows = false;
    YCheck check = YCheck::None;
    // The result of a frame moves with v by the speed's weight, with f by the
    // fall speed's.
    const double speedWay = kSpeedWeight<R> * ValueStep(v);
    const double fallWay = block.cyclic ? 0.0 : kFallWeight<R> * ValueStep(f);
    const bool oneWay = !(speedWay * fallWay < 0);
    const bool sumFixed = speedWay + fallWay == 0 && FirstSumExact<R>(block);
    if (!y.stuck) {
        const bool oneMoves = !block.cyclic && Moves(v) != Moves(f);
        const bool wideWindows =
            y.windowsHold &&
            !(y.windowReach < static_cast<double>(FewestRepeatsWorthSkipping(block)));
        const bool steady = y.onLattice && oneMoves && y.steadyRounding && !wideWindows;
        windows = y.onLattice && y.windowsHold && !steady;
        const bool exactSumFixed =
            kFalls<R> && !block.cyclic && Moves(v) && Moves(f) && speedWay + fallWay == 0;
        const bool parity =
            y.onLattice && (addendsFixed || exactSumFixed) && y.parityHolds && net % 2 == 0;
        const bool held = y.constant && (oneWay || sumFixed);
        check = steady    ? YCheck::Steady
                : windows ? YCheck::Windows
                : parity  ? (addendsFixed ? YCheck::None : YCheck::Exact)
                          : YCheck::Held;
        if (!windows && !steady && !parity && !held) {
            block.oddParity = y.onLattice && addendsFixed && y.parityHolds;
            return 0;
        }
    }
    if (flight.reports.observer != nullptr && (Moves(v) || !y.constant)) {
        return 0;
    }

    std::int64_t j = (loop.frames - flight.done) / p;
    j = std::min(j, FramesLimit(Reach(v), p));
    if (!block.cyclic && kFalls<R>) {
        j = std::min(j, FramesLimit(Reach(f), p));
        if (BitsStep(f) > 0) {
            const std::int64_t below =
                std::int64_t{SignedBits(loop.m)} - SignedBitsAt(f.start, f.lattice);
            j = std::min(j, below / BitsStep(f) / p - 1);
        }
    }
    if (net != 0) {
        j = std::min(j, net > 0 ? (y.lattice.highest - y.start - y.highest) / net
                                : (y.start + y.lowest - y.lattice.lowest) / -net);
    }
    if (windows && y.windowReach < static_cast<double>(j)) {
        j = static_cast<std::int64_t>(y.windowReach);
    }
    for (int b = 0; b < 2; ++b) {
        const std::int64_t fallStep = BarIsFallSpeed<R>(b) && !block.cyclic ? BitsStep(f) : 0;
        const std::int64_t rate = p * (BitsStep(v) - fallStep);
        if (block.leastRoom[b] != kUnbounded && rate < 0) {
            j = std::min(j, (block.leastRoom[b] - 1) / -rate);
        }
    }
    if (j < FewestRepeatsWorthSkipping(block) ||
        (check == YCheck::Exact && !HoldsAt<R>(block, loop, 0, check))) {
        return 0;
    }
    for (int attempt = 0; j > 0 && attempt < kShortenings; ++attempt) {
        if (HoldsAt<R>(block, loop, j, check)) {
            return j;
        }
        j /= 2;
    }
    return 0;
}

template <FlightRule R>
void SkipBlocks(Flight& flight, const Block& block, std::int64_t j) {
    const std::int64_t frames = (j + 1) * block.frames;
    FlightState& s = flight.s;
    s.v = ValueAt(block.v, frames);
    if (!block.cyclic) {
        s.f = ValueAt(block.f, frames);
    }
    if (!block.y.stuck && !block.y.constant) {
        // The last block skipped passes its distances shifted, the farthest.
        const Distance& y = block.y;
        const std::int64_t shift = j * (y.last - y.start);
        s.y = FloatAt(y.last + shift, y.lattice);
        Passes(flight.watch, FloatAt(y.start + shift + y.lowest, y.lattice));
        Passes(flight.watch, FloatAt(y.start + shift + y.highest, y.lattice));
    }
    const std::int64_t first = flight.done + 1;
    flight.done += j * block.frames;
    if (flight.reports.observer != nullptr) {
        Report(flight.reports, first, flight.done, s);
    }
    Watch(flight.watch, s);
}

// Skips the whole repeats of a state that came back after `period` frames.
// False when the loop is endless and so ends here.
bool SkipRepeats(Flight& flight, std::int64_t period) {
    if (flight.loop.endless) {
        return false;
    }
    const std::int64_t frames = (flight.loop.frames - flight.done) / period * period;
    if (frames > 0 && flight.reports.observer != nullptr) {
        Report(flight.reports, flight.done + 1, flight.done + frames, flight.s);
    }
    flight.done += frames;
    return true;
}

template <FlightRule R>
void StepOne(Flight& flight) {
    FlightState& s = flight.s;
    StepFrame<R>(s, flight.loop);
    ++flight.done;
    if (flight.reports.observer != nullptr) {
        Report(flight.reports, flight.done, flight.done, s);
    }
    Watch(flight.watch, s);
    Spend(flight, 1);
}

// Whether a visit to m is passed by frames stepped in a row: each starts a
// new stretch for the watch, as at a visit the fast loop looks at, unless
// the state of the last visit came back, which the fast loop must see.
bool PassesVisit(CycleWatch& watch, const FlightState& s, std::int64_t done, std::int64_t& passes) {
    if (passes == 0 || (watch.seen && SameState(watch.state, s))) {
        return false;
    }
    --passes;
    watch = WatchFrom(s, done);
    return true;
}

// Steps up to `count` frames one by one, and at least one; stops early where
// the loop ends or f comes to m, which the fast loop looks at, past the
// first `passes` visits. Returns the frames stepped.
template <FlightRule R>
std::int64_t StepFrames(Flight& flight, std::int64_t count, std::int64_t passes) {
    const FlightLoop& loop = flight.loop;
    const std::int64_t last = std::min(flight.done + std::max<std::int64_t>(count, 1), loop.frames);
    const std::int64_t first = flight.done;
    do {
        StepOne<R>(flight);
    } while (flight.done < last && Continues<R>(flight.s, loop) &&
             !(kFalls<R> && SameBits(flight.s.f, loop.m) &&
               !PassesVisit(flight.watch, flight.s, flight.done, passes)));
    return flight.done - first;
}

// The visits to m that `count` frames stepped in a row pass before the one
// they stop at: on a short cycle the looks made at each visit cost more
// than its frames, so they are made once every `count` frames.
std::int64_t VisitsToPass(const FallSpeedCycle& cycle, std::int64_t count) {
    return cycle.mapped && cycle.period > 0 ? std::max<std::int64_t>(count / cycle.period - 1, 0)
                                            : 0;
}

// Sums whole cycles from a visit to m. False when none can be.
template <FlightRule R>
bool TakeWholeCycles(Flight& flight, const FallSpeedCycle& cycle, Tries& sums,
                     std::int64_t cycleWork) {
    const std::int64_t fewest = cycle.period * kPhaseCost / std::max<std::int64_t>(1, cycleWork);
    const CycleSkip skip =
        SkipWholeCycles<R>(flight.loop, flight.s, cycle, flight.loop.frames - flight.done, fewest);
    flight.spent += skip.passed ? cycle.period * kPhaseCost : 0;
    // A look that fails before going through the phases costs little: it
    // comes again at the next visit to m. A pass that takes fewer cycles
    // than would pay for it makes the next come later and later, and one
    // that met a tie too soon comes again once the tie is past. One cut
    // short by the end of y's binade comes again once y is across.
    const bool paid = skip.cycles >= fewest;
    if (skip.across > 0) {
        sums.next = flight.done + (skip.cycles + skip.across) * cycle.period;
    } else if (skip.passed && !paid) {
        sums.wasted = std::min(sums.wasted + 1, kMostMisses);
        const std::int64_t wait = std::max((std::int64_t{1} << sums.wasted) - 1, skip.tie + 1);
        sums.next = flight.done + skip.cycles * cycle.period + wait * cycle.period;
    }
    if (paid) {
        sums.wasted = 0;
    }
    if (skip.cycles == 0) {
        sums.misses = std::min(sums.misses + 1, kMostMisses);
        return false;
    }
    flight.s = skip.end;
    flight.done += skip.cycles * cycle.period;
    flight.watch.traced = false;
    sums.misses = 0;
    return true;
}

// Runs through the fall speed's range shorter than the first length leave
// room for a run along the lines of f and v to do better. So may runs
// shorter than the second, where f and v move by opposite steps and their
// sum stays put: the range checks each frame's v with every f of the run,
// and the sums far apart leave the window long before the true ones would.
// A run along lines is tried beside those too, after 2^k such runs where
// the k tries before lost, and taken where it goes twice as far: it costs
// about as much as two looks through the range.
constexpr std::int64_t kShortFallRangeRun = 256;
constexpr std::int64_t kFallRangeRunLinesMayPass = 2048;

// Looks for a run along the lines of f and v, where y's step changes often,
// or through the fall speed's range, and takes it. False when there is none
// here. A run along lines is tried first after one that changed y's step
// more than once, through the range first otherwise.
template <FlightRule R>
FallRangeRun RunFrom(Flight& flight, const FallSpeedCycle& cycle) {
    Spend(flight, kRunLookWork);
    const FlightLoop& loop = flight.loop;
    const std::int64_t left = loop.frames - flight.done;
    const bool observed = flight.reports.observer != nullptr;
    const FallPath fall = FallPathFrom(flight.s.f, loop.g, loop.m, cycle);
    if (fall.kind == FallPathKind::None) {
        return {0, flight.s, flight.s.y};
    }
    if (!observed && flight.alongLines) {
        const LineRun line = LineRunFrom<R>(loop, flight.s, fall, left);
        if (line.frames > 0 && line.changes > 1) {
            return {line.frames, line.end, line.turn};
        }
        flight.alongLines = false;
    }
    // An endless loop ends when its state at m repeats, which only a visit
    // to m can tell.
    const FallRangeRun run = FallRangeRunFrom<R>(loop, flight.s, fall, cycle, left, observed,
                                                 loop.endless, flight.hints);
    const bool shortRun = run.frames < kShortFallRangeRun;
    Tries& lines = flight.lines;
    if (observed ||
        (!shortRun && (run.frames >= kFallRangeRunLinesMayPass || flight.done < lines.next))) {
        return run;
    }
    const LineRun line = LineRunFrom<R>(loop, flight.s, fall, left);
    if (line.frames > (shortRun ? run.frames : 2 * run.frames)) {
        flight.alongLines = line.changes > 1;
        if (!shortRun) {
            lines.misses = 0;
        }
        return {line.frames, line.end, line.turn};
    }
    if (!shortRun) {
        lines.misses = std::min(lines.misses + 1, kMostMisses);
        lines.next = flight.done + (run.frames << lines.misses);
    }
    return run;
}

constexpr std::int64_t kShortRunBeforeMax = 1024;

// Counts a look for a run that found none, or none worth its price, up to
// `cap`: the next comes 2^misses - 1 frames on.
void MissedLook(Tries& tries, std::int64_t done, int cap) {
    tries.misses = std::min(tries.misses + 1, cap);
    tries.next = done + (std::int64_t{1} << tries.misses) - 1;
}

template <FlightRule R>
bool TakeFallRangeRun(Flight& flight, const FallSpeedCycle& cycle, Tries& tries) {
    const FallRangeRun run = RunFrom<R>(flight, cycle);
    if (run.frames == 0) {
        MissedLook(tries, flight.done, kMostMisses);
        return false;
    }
    const std::int64_t first = flight.done + 1;
    flight.s = run.end;
    flight.done += run.frames;
    if (flight.reports.observer != nullptr) {
        Report(flight.reports, first, flight.done, flight.s);
    }
    Passes(flight.watch, run.turn);
    Watch(flight.watch, flight.s);
    // A run shorter than its look costs more than stepping its frames: the
    // next look comes later, with frames stepped plainly between. One not
    // much longer counts as a miss while f has not come to m: there
    // two-frame blocks may take far more, where on a cycle they could not
    // cross a visit to m.
    if (!cycle.mapped && run.frames < kShortRunBeforeMax) {
        MissedLook(tries, flight.done, kMostMisses);
    } else if (run.frames < kRunLookWork) {
        MissedLook(tries, flight.done, kPlainRangeRunMisses);
    } else {
        tries.misses = 0;
        tries.next = flight.done;
    }
    return true;
}

// Repeats the stretch that ends at this visit to m, or it and the one before
// (`earlier`, when it was traced too), with the distance shifted. False when
// neither repeats; `earlier` is then this stretch.
template <FlightRule R>
bool TakeRepeatedCycles(Flight& flight, const FallSpeedCycle& cycle, CycleStretch& earlier,
                        bool& earlierTraced) {
    const CycleWatch& watch = flight.watch;
    const CycleStretch last = {watch.state, flight.s, flight.done - watch.done, watch.low,
                               watch.high};
    const bool traced = watch.seen && watch.traced;
    const std::int64_t most = flight.loop.frames - flight.done;
    CycleStretch stretch = last;
    StretchRepeats repeats{0, flight.s, 0};
    if (traced) {
        repeats = RepeatsOf<R>(flight.loop, stretch, cycle, most);
        if (repeats.times == 0 && earlierTraced && SameState(earlier.end, last.start)) {
            stretch = Joined(earlier, last);
            repeats = RepeatsOf<R>(flight.loop, stretch, cycle, most);
        }
    }
    earlier = last;
    earlierTraced = traced && repeats.times == 0;
    if (repeats.times == 0) {
        return false;
    }
    flight.s = repeats.end;
    flight.done += repeats.times * stretch.frames;
    flight.watch.seen = false;
    return true;
}

// The latest visits to m, newest first: a stretch repeated across binades
// runs from one of them to this one.
constexpr int kRecentVisits = 8;

struct RecentVisits {
    FlightState s[kRecentVisits];
    std::int64_t done[kRecentVisits];
    int count;
};

void Visit(RecentVisits& visits, const FlightState& s, std::int64_t done) {
    for (int i = std::min(visits.count, kRecentVisits - 1); i > 0; --i) {
        visits.s[i] = visits.s[i - 1];
        visits.done[i] = visits.done[i - 1];
    }
    visits.s[0] = s;
    visits.done[0] = done;
    visits.count = std::min(visits.count + 1, kRecentVisits);
}

// After `times` repeats of the stretch from visit `start` to the latest,
// the visits of the last repeat are the stretch's, shifted; the latest comes
// again as the loop goes on from there.
void ShiftVisits(RecentVisits& visits, int start, std::int64_t times, double shift,
                 std::int64_t frames) {
    const double distance = static_cast<double>(times) * shift;
    for (int i = 1; i <= start; ++i) {
        visits.s[i - 1] = visits.s[i];
        visits.s[i - 1].y = static_cast<float>(visits.s[i].y + distance);
        visits.done[i - 1] = visits.done[i] + times * frames;
    }
    visits.count = start;
}

// After looks at visits to m that find nothing, the next comes after
// 2^misses - 1 cycles; a look that costs little more than its checks also
// within this many frames, while one that steps a stretch again comes
// later on long cycles, as its price grows with them.
constexpr std::int64_t kLongestVisitLookWait = std::int64_t{1} << 16;

void MissAtVisit(Tries& tries, std::int64_t done, std::int64_t period, bool cheap) {
    tries.misses = std::min(tries.misses + 1, kMostMisses);
    const std::int64_t wait = ((std::int64_t{1} << tries.misses) - 1) * period;
    tries.next = done + (cheap ? std::min(wait, kLongestVisitLookWait) : wait);
}

// Stretches repeated across binades are stepped again to be checked: up to
// this many frames, and taken for at least a few repeats.
constexpr std::int64_t kLongestShiftedStretch = std::int64_t{1} << 15;
constexpr std::int64_t kFewestShiftedRepeats = 4;

// Repeats the stretch from a recent visit to this one across binades: the
// last cycle, or the fewest since a visit whose distance lies on the grid
// the last cycle's roundings need. False when none repeats.
template <FlightRule R>
bool TakeShiftedCycles(Flight& flight, const FallSpeedCycle& cycle, RecentVisits& visits,
                       Tries& tries) {
    const std::int64_t most = flight.loop.frames - flight.done;
    double unit = 0;
    for (int i = 1; i < visits.count; ++i) {
        const std::int64_t frames = visits.done[0] - visits.done[i];
        if (frames > kLongestShiftedStretch) {
            break;
        }
        const double shift = static_cast<double>(visits.s[0].y) - visits.s[i].y;
        if (i > 1 && std::fmod(shift, unit) != 0) {
            continue;
        }
        // The last cycle's needs give the unit the longer stretches must
        // lie on, even where it repeats fewer times than are taken.
        const StretchRepeats repeats =
            ShiftedRepeatsOf<R>(flight.loop, visits.s[i], visits.s[0], frames, most,
                                i == 1 ? 1 : kFewestShiftedRepeats, unit);
        flight.spent += repeats.work;
        if (repeats.times >= kFewestShiftedRepeats) {
            flight.s = repeats.end;
            flight.done += repeats.times * frames;
            flight.watch.seen = false;
            tries.misses = 0;
            ShiftVisits(visits, i, repeats.times, shift, frames);
            return true;
        }
        if (i > 1 || unit == 0) {
            break;
        }
    }
    MissAtVisit(tries, flight.done, cycle.period, false);
    return false;
}

// Repeats the stretch from the visit before this one, which left y as it
// was while v moved, with v going on along its line. False when it does not
// repeat.
template <FlightRule R>
bool TakeHeldCycles(Flight& flight, const FallSpeedCycle& cycle, RecentVisits& visits,
                    Tries& tries) {
    const std::int64_t frames = visits.done[0] - visits.done[1];
    const StretchRepeats repeats =
        frames > kLongestShiftedStretch
            ? StretchRepeats{0, flight.s, 0}
            : HeldRepeatsOf<R>(flight.loop, visits.s[1], visits.s[0], frames,
                               flight.loop.frames - flight.done, cycle.greatestBits);
    flight.spent += repeats.work;
    if (repeats.times == 0) {
        MissAtVisit(tries, flight.done, cycle.period, true);
        return false;
    }
    flight.s = repeats.end;
    flight.done += repeats.times * frames;
    flight.watch.seen = false;
    tries.misses = 0;
    visits.count = 0;
    return true;
}

// Cycles are replayed where they are long enough for their record to pay,
// and short enough for its phases.
constexpr std::int64_t kShortestReplayedCycle = 256;
constexpr std::int64_t kLongestReplayedCycle = std::int64_t{1} << 24;
constexpr std::int64_t kFewestReplayedCycles = 4;
// Cycles are replayed where crossing one otherwise costs at least this
// share of its frames stepped plainly, and go on being replayed while no two
// in a row step more than that cost. On cycles longer than 2^16 frames, a
// watched cycle that cost this many frames is enough where the cycles left
// would cost sixteen times the cycle recorded.
constexpr std::int64_t kReplayedShare = 16;
constexpr std::int64_t kReplayWorthWork = 4096;

bool WorthReplaying(std::int64_t period, std::int64_t cycleWork, std::int64_t cyclesLeft) {
    return cycleWork >= period / kReplayedShare ||
           (cycleWork >= kReplayWorthWork && cyclesLeft * cycleWork >= kReplayedShare * period);
}

// The cycle the fast loop watched before a replay may be the one after a
// long skip, not what its cycles cost on average: a replay whose cycles
// are mostly dear, after so many of them, is handed back, since the other
// skips may well take them for less.
constexpr std::int64_t kMostDearReplays = 64;

// A replayed cycle costs its frames stepped plainly or probed, and about
// this many for each segment of the record it replays.
constexpr std::int64_t kJumpWork = 16;

std::int64_t ReplayCost(const CycleReplay& replay, const CycleRecord& old) {
    return replay.stepped + kJumpWork * old.count;
}

// What the fast loop spent on the cycles between replays handed back for
// their dear cycles, to be measured against what replays cost.
struct ReplayRivals {
    std::int64_t spent;
    std::int64_t frames;
    bool watching;        // since the last handback
    std::int64_t spentAt; // then
    std::int64_t doneAt;
};

void WatchRivals(ReplayRivals& rivals, const Flight& flight) {
    rivals.watching = true;
    rivals.spentAt = flight.spent;
    rivals.doneAt = flight.done;
}

void EndRivalsWatch(ReplayRivals& rivals, const Flight& flight) {
    if (rivals.watching) {
        rivals.spent += flight.spent - rivals.spentAt;
        rivals.frames += flight.done - rivals.doneAt;
        rivals.watching = false;
    }
}

// At first a replayed cycle is dear past that share of its frames stepped
// plainly; once the other skips have been watched over as many cycles as a
// replay, past what they cost a cycle, its jumps counted too.
bool Dear(const ReplayRivals& rivals, std::int64_t period, const CycleReplay& replay,
          const CycleRecord& old) {
    const std::int64_t watched = rivals.frames / period;
    const std::int64_t share = period / kReplayedShare;
    if (watched < kMostDearReplays) {
        return replay.stepped > share;
    }
    return ReplayCost(replay, old) > std::max(share, rivals.spent / watched);
}

// After replays that do not pay, the next is looked for after 4^misses - 1
// cycles, and no sooner than a try, which costs about a cycle stepped
// plainly to be recorded, costs a quarter of what the cycles between cost
// as the fast loop watched them. Where the replay stopped within its first
// few cycles, misses count up to 3: a flight whose replays fail for a while
// takes them up again soon after. After one handed back for its dear
// cycles, the next tries come later and later.
constexpr int kMostReplayMisses = 3;
constexpr std::int64_t kReplayTryShare = 4;

void MissedReplay(Tries& tries, std::int64_t done, std::int64_t period, std::int64_t cycleWork,
                  int most) {
    tries.misses = std::min(tries.misses + 1, most);
    const std::int64_t cycles =
        std::max((std::int64_t{1} << (2 * tries.misses)) - 1, kReplayTryShare * period / cycleWork);
    tries.next = done + cycles * period;
}

// After leaps that find none, the next is tried after 2^misses - 1 cycles:
// where a crossing sits right at its binade's end, or the net is off the
// grid, the few cycles it takes to move on are replayed. Only a try right
// after a leap over this many cycles or more steps segments' end frames for
// their needs: where leaps land seldom, or take a cycle at a time, a try
// that looks further costs about as much as the replayed cycle it may save.
constexpr int kMostLeapMisses = 4;
constexpr std::int64_t kFewestCyclesBeforeEndFrames = 2;

// Leaps over the cycles that repeat the one just replayed, from `before`,
// shifted; or the two just replayed, where one's net lies off the grid its
// roundings need and `earlier` holds the one before. Returns how many
// cycles it leapt over.
template <FlightRule R>
std::int64_t TakeLeaps(Flight& flight, CycleReplay& replay, CycleRecord& latest,
                       const RecordedCycle& earlier, const FlightState& before, bool endFrames) {
    const std::int64_t most = flight.loop.frames - flight.done;
    RecordedCycle cycles[2] = {earlier, {&latest, before}};
    bool offGrid = false;
    int count = 1;
    StretchRepeats leap = LeapsOf<R>(flight.loop, replay.cycle, cycles + 1, count, replay.s, most,
                                     endFrames, offGrid);
    if (leap.times == 0 && offGrid && earlier.record != nullptr) {
        flight.spent += leap.work;
        count = 2;
        leap = LeapsOf<R>(flight.loop, replay.cycle, cycles, count, replay.s, most, endFrames,
                          offGrid);
    }
    flight.spent += leap.work;
    if (leap.times == 0) {
        return 0;
    }
    replay.s = leap.end;
    const std::int64_t leapt = leap.times * count;
    flight.done += leapt * replay.cycle.period;
    return leapt;
}

// The first cycle of a replay is stepped plainly to be recorded, and looked
// at after each 32nd of it. Every replayed cycle steps the frames outside
// the middles of y's binades, where it has no segments to jump along: once
// the first has stepped more of them than the cycle watched before cost,
// the replays cannot pay, and end there, the frames stepped so far kept.
constexpr std::int64_t kFirstLookedShare = 32;

// Hands the flight back to the fast loop where a replay stopped, at a
// visit to m or within a cycle: no visit before it starts a stretch.
void HandBack(Flight& flight, const CycleReplay& replay, RecentVisits& visits) {
    flight.s = replay.s;
    flight.watch.seen = false;
    visits.count = 0;
}

// Replays whole cycles from this visit to m, each from the record of the one
// before, where v keeps its bits; the first is stepped plainly to be
// recorded, and leaps over the cycles that repeat a replayed one shifted. A
// cycle that steps more than a watched cycle cost is replayed to its end;
// stops within the second such in a row, where the state comes back, and
// within the first where that steps too many frames outside any segment.
// False when it cannot start.
template <FlightRule R>
bool TakeReplayedCycles(Flight& flight, const FallSpeedCycle& cycle, RecentVisits& visits,
                        Tries& tries, ReplayRivals& rivals, std::int64_t cycleWork) {
    const FlightLoop& loop = flight.loop;
    const std::int64_t period = cycle.period;
    const float v = flight.s.v;
    const SumsReach reach = ReachOf<R>(v, cycle, AddendsGrid(loop, v));
    // The loop's conditions on v, fixed, hold on every frame of a cycle
    // where they hold for f's greatest and least bit patterns.
    const FlightState highest{BitCast<float>(cycle.greatestBits), v, 0};
    const FlightState lowest{BitCast<float>(cycle.leastBits), v, 0};
    const std::int64_t cyclesLeft = (loop.frames - flight.done) / period;
    EndRivalsWatch(rivals, flight);
    if (!SameBits(v - loop.c, v) || !Continues<R>(highest, loop) || !Continues<R>(lowest, loop) ||
        period < kShortestReplayedCycle || period > kLongestReplayedCycle ||
        !std::isfinite(reach.away[0] + reach.away[1] + reach.toward[0] + reach.toward[1]) ||
        cyclesLeft < kFewestReplayedCycles || !WorthReplaying(period, cycleWork, cyclesLeft)) {
        MissAtVisit(tries, flight.done, period, true);
        return false;
    }
    CycleRecord records[2];
    ClearRecord(records[0]);
    KeptMiddles kept;
    ForgetMiddles(kept);
    CycleReplay replay{loop,  cycle, reach, flight.s, 0, 0,       period / kFirstLookedShare,
                       false, {},    {},    {},       0, nullptr, &kept,
                       {}};
    for (bool whole = ReplayCycle<R>(replay, records[0], records[1]); !whole;
         whole = ReplayRest<R>(replay, records[0])) {
        if (replay.phase - FramesInSegments(replay) > cycleWork) {
            flight.done += replay.phase;
            flight.spent += replay.phase;
            HandBack(flight, replay, visits);
            MissedReplay(tries, flight.done, period, cycleWork, kMostReplayMisses);
            return true;
        }
        replay.budget += period / kFirstLookedShare + 1;
    }
    flight.done += period;
    flight.spent += period;
    int latest = 1;
    const std::int64_t budget = std::min(cycleWork, period);
    std::int64_t replayed = 0; // cycles within the budget, or leapt over
    std::int64_t dear = 0;     // of them, ones past a share of their frames
    auto mostlyDear = [&] { return dear >= kMostDearReplays && 2 * dear > replayed; };
    bool overran = false; // the cycle before ran past it
    int leapMisses = 0;
    std::int64_t lastLeap = 0; // cycles leapt over by the last leap that landed
    std::int64_t leapFrom = 0;
    RecordedCycle earlier{nullptr, {}}; // the cycle before the latest, where none was leapt over
    bool whole = true;
    while (loop.frames - flight.done >= period) {
        const FlightState before = replay.s;
        replay.stepped = 0;
        replay.budget = budget;
        const CycleRecord& old = records[latest];
        whole = ReplayCycle<R>(replay, old, records[1 - latest]);
        const bool dearCycle = whole && Dear(rivals, period, replay, old);
        latest = 1 - latest;
        if (!whole && !overran && replayed > 0) {
            // A cycle past the budget, once in a while after one within it,
            // is replayed to its end and recorded, for the next to replay
            // from.
            replay.budget = replay.stepped + period;
            whole = ReplayRest<R>(replay, old);
            overran = true;
        } else {
            overran = false;
            replayed += whole ? 1 : 0;
            dear += dearCycle ? 1 : 0;
        }
        flight.spent += ReplayCost(replay, old);
        flight.done += replay.phase;
        if (!whole) {
            break;
        }
        if (SameState(before, replay.s)) {
            // The watch of the cycle that ended where it began tells the
            // fast loop, at this visit, that the state came back.
            flight.s = replay.s;
            flight.watch = WatchFrom(before, flight.done - period);
            visits.count = 0;
            return true;
        }
        const CycleRecord& latestCycle = records[latest];
        if (latestCycle.count == 1 && latestCycle.segment[0].first == 0 &&
            latestCycle.segment[0].last == period - 1) {
            // The whole cycle in the middle of one binade: repeated cycles
            // take many at a time once the fast loop has watched one.
            break;
        }
        bool leapt = false;
        if (flight.done >= leapFrom) {
            const bool endFrames = leapMisses == 0 && lastLeap >= kFewestCyclesBeforeEndFrames;
            const std::int64_t cycles =
                TakeLeaps<R>(flight, replay, records[latest], earlier, before, endFrames);
            leapt = cycles > 0;
            lastLeap = leapt ? cycles : lastLeap;
            replayed += cycles;
            leapMisses = leapt ? 0 : std::min(leapMisses + 1, kMostLeapMisses);
            leapFrom = flight.done + ((std::int64_t{1} << leapMisses) - 1) * period;
        }
        earlier = leapt ? RecordedCycle{nullptr, {}} : RecordedCycle{&records[latest], before};
        if (mostlyDear()) {
            break;
        }
    }
    HandBack(flight, replay, visits);
    if (mostlyDear()) {
        WatchRivals(rivals, flight);
        MissedReplay(tries, flight.done, period, cycleWork, kMostMisses);
    } else if (replayed >= kFewestReplayedCycles) {
        tries.misses = 0;
        tries.next = flight.done + 2 * period;
    } else {
        MissedReplay(tries, flight.done, period, cycleWork, kMostReplayMisses);
    }
    return true;
}

// Where a loop stopped: its state and the frames it ran.
struct FlightEnd {
    FlightState s;
    std::int64_t frames;
};

// The plain loop, for the first frames of a flight. An endless loop leaves
// it once v keeps its bits: while v moves, no state can come back.
template <FlightRule R, bool kEndless, bool kObserved>
FlightEnd StepPlainly(const FlightLoop& flightLoop, FlightState s, FrameReports& reports) {
    // Copies that no call can reach, so that the values stay in registers.
    const FlightLoop loop = flightLoop;
    const std::int64_t last = std::min(loop.frames, kFirstPlainFrames);
    std::int64_t done = 0;
    while (done < last && Continues<R>(s, loop)) {
        const float v = s.v;
        StepFrame<R>(s, loop);
        ++done;
        if constexpr (kObserved) {
            Report(reports, done, done, s);
        }
        if (kEndless && SameBits(s.v, v)) {
            break;
        }
    }
    return {s, done};
}

template <FlightRule R>
FlightEnd FlyPlainly(const FlightLoop& loop, FlightState s, FrameReports& reports) {
    if (reports.observer != nullptr) {
        return loop.endless ? StepPlainly<R, true, true>(loop, s, reports)
                            : StepPlainly<R, false, true>(loop, s, reports);
    }
    return loop.endless ? StepPlainly<R, true, false>(loop, s, reports)
                        : StepPlainly<R, false, false>(loop, s, reports);
}

// The rest of a flight, with every kind of skip.
template <FlightRule R>
FlightEnd FlyFast(const FlightLoop& loop, FlightEnd start, FrameReports& reports) {
    const FlightObserver* observer = reports.observer;
    Flight flight{loop, start.s, start.frames, reports, {}, {}, false, {0, 0, 0}, 0};
    FlightState& s = flight.s;
    CycleWatch& watch = flight.watch;
    CycleStretch earlier{};
    bool earlierTraced = false;
    RecentVisits visits{};
    Tries shifted{0, 0, 0};
    Tries held{0, 0, 0};
    Tries replayed{0, 0, 0};
    ReplayRivals rivals{0, 0, false, 0, 0};
    FallSpeedCycle cycle; // traced the first time f is at m
    cycle.period = 0;
    cycle.mapped = false;
    Tries tries{kPlainRangeRunMisses + 1, 0, 0};
    Tries sums{0, 0, 0};
    std::int64_t period = -1; // of f from m; 0 when too long to skip
    std::int64_t cycles = 1;  // per cyclic block
    int backoff = 0;          // cyclic blocks that failed in a row, capped
    int linearVisits = 0;     // visits to m that take two-frame blocks instead
    int failures = 0;         // blocks in a row that skipped nothing, capped
    std::int64_t plain = 0;   // frames to step before the next block
    // What crossing a cycle cost lately, in frames stepped plainly, which
    // tells whether summing whole cycles pays: at first, as if a cycle cost
    // as much as summing 1024 of them; then the last cycle watched, or a
    // quarter of the cost before it where that is more. A cycle that one run
    // through the fall speed's range crossed with others costs next to
    // nothing, where the next may cost the usual again: summing waited for
    // thousands of cycles after such a one.
    constexpr std::int64_t kCyclesPerSumAtFirst = 1024;
    constexpr std::int64_t kCycleWorkFallsBy = 4;
    std::int64_t cycleWork = kCyclesPerSumAtFirst * kPhaseCost;
    std::int64_t measuredWork = 0; // the last cycle watched
    while (flight.done < loop.frames && Continues<R>(s, loop)) {
        const bool atMax = kFalls<R> && SameBits(s.f, loop.m);
        if (atMax && period < 0) {
            TraceFallSpeedCycle(loop.g, loop.m, cycle);
            period = cycle.period <= kLongestCycleToStep ? cycle.period : 0;
        }
        // Where f cycles, blocks start at m.
        const bool cycleStart = atMax && period != 1;
        if (cycleStart) {
            if (watch.seen && SameState(watch.state, s) && (observer == nullptr || watch.steady)) {
                watch.seen = false;
                if (!SkipRepeats(flight, flight.done - watch.done)) {
                    break;
                }
                continue;
            }
            if (kFalls<R> && cycle.mapped && observer == nullptr) {
                Visit(visits, s, flight.done);
                if (TakeRepeatedCycles<R>(flight, cycle, earlier, earlierTraced) ||
                    (visits.count > 1 && flight.done >= shifted.next &&
                     TakeShiftedCycles<R>(flight, cycle, visits, shifted)) ||
                    (visits.count > 1 && flight.done >= held.next &&
                     TakeHeldCycles<R>(flight, cycle, visits, held)) ||
                    (flight.done >= replayed.next &&
                     TakeReplayedCycles<R>(flight, cycle, visits, replayed, rivals,
                                           measuredWork))) {
                    continue;
                }
            }
            if (watch.seen && watch.work > 0 && flight.done > watch.done) {
                measuredWork = watch.work * cycle.period / (flight.done - watch.done);
                cycleWork = std::max(measuredWork, cycleWork / kCycleWorkFallsBy);
            }
            watch = WatchFrom(s, flight.done);
        }
        if (kFalls<R> && cycleStart && cycle.mapped && observer == nullptr &&
            flight.done >= sums.next && TakeWholeCycles<R>(flight, cycle, sums, cycleWork)) {
            continue;
        }
        // Cycles that can be summed are stepped as a block only once summing
        // has failed a few times in a row.
        const bool summable = cycle.mapped && observer == nullptr &&
                              cycle.period <= kLongestCycleToSum &&
                              sums.misses < kSumsMissesBeforeBlocks;
        // Only short cycles are stepped as blocks (period is 0 for longer
        // ones): a longer one is crossed run by run for less.
        const bool cyclicBlock = cycleStart && period >= 2 && linearVisits == 0 && !summable;
        if (cycleStart && !cyclicBlock && linearVisits > 0) {
            --linearVisits;
        }
        if (kFalls<R> && !cyclicBlock) {
            if (flight.done >= tries.next && TakeFallRangeRun<R>(flight, cycle, tries)) {
                plain = 0;
                continue;
            }
            if (tries.misses <= kPlainRangeRunMisses) {
                const std::int64_t count = tries.next - flight.done;
                StepFrames<R>(flight, count, VisitsToPass(cycle, count));
                continue;
            }
        }
        if (plain > 0 && !cycleStart) {
            plain -= StepFrames<R>(flight, plain, VisitsToPass(cycle, plain));
            continue;
        }
        plain = 0;
        Block block{};
        block.frames = 2;
        if (cyclicBlock) {
            block.frames = period * cycles;
            block.cyclic = true;
        }
        if (loop.frames - flight.done < block.frames) {
            StepOne<R>(flight);
            continue;
        }
        const BlockEnd end = StepBlock<R>(flight, block);
        Spend(flight, block.frames * kBlockFrameWork);
        if (end == BlockEnd::LoopEnded) {
            break;
        }
        const bool steady = !Moves(block.v) && block.y.constant;
        if (end == BlockEnd::Cut) {
            continue;
        }
        if (SameState(block.start, s) && (observer == nullptr || steady)) {
            if (!SkipRepeats(flight, block.frames)) {
                break;
            }
            continue;
        }
        const std::int64_t j = RepeatsAhead<R>(flight, block);
        Spend(flight, kRepeatCheckWork);
        if (j > 0) {
            SkipBlocks<R>(flight, block, j);
            backoff = 0;
            failures = 0;
        } else if (block.cyclic && block.oddParity && cycles == 1) {
            cycles = 2;
        } else {
            failures = std::min(failures + 1, kMostFailures);
            plain = (std::int64_t{1} << failures) - 1;
            if (block.cyclic) {
                // Between cyclic blocks, runs through the fall speed's range
                // take a cycle for the price of a few dozen of its frames.
                const std::int64_t longest =
                    cycle.mapped ? std::max<std::int64_t>(kLongestCycleBackoff, period / 16)
                                 : kLongestCycleBackoff;
                backoff = static_cast<int>(std::min<std::int64_t>(2 * backoff + 1, longest));
                linearVisits = backoff;
            }
        }
    }
    reports = flight.reports;
    return {s, flight.done};
}

template <FlightRule R>
FlightEnd FlyBy(const FlightLoop& loop, FlightState start, const FlightObserver* observer) {
    FrameReports reports{observer, loop.axis, 0, 0, 0, 0};
    FlightEnd end = FlyPlainly<R>(loop, start, reports);
    if (end.frames < loop.frames && Continues<R>(end.s, loop)) {
        end = FlyFast<R>(loop, end, reports);
    }
    if (observer != nullptr) {
        Flush(reports);
    }
    return end;
}

FlightEnd FlyByRule(const FlightLoop& loop, FlightState start, const FlightObserver* observer) {
    switch (loop.rule) {
    case FlightRule::Horizontal:
        return FlyBy<FlightRule::Horizontal>(loop, start, observer);
    case FlightRule::AirForFrames:
        return FlyBy<FlightRule::AirForFrames>(loop, start, observer);
    case FlightRule::AirUntilSlow:
        return FlyBy<FlightRule::AirUntilSlow>(loop, start, observer);
    case FlightRule::Rising:
        return FlyBy<FlightRule::Rising>(loop, start, observer);
    case FlightRule::RisingUntilUp:
        return FlyBy<FlightRule::RisingUntilUp>(loop, start, observer);
    }
    return {start, 0};
}

} // namespace

FlightState Fly(const FlightLoop& loop, FlightState start, const FlightObserver* observer) {
    // A loop with a limit runs the same from any state it passes through, so
    // the frames the observer does not want one by one are flown as if
    // unobserved, from where the reported ones end. An endless loop is left
    // whole: where it notices its state repeating depends on where it began.
    if (observer == nullptr || loop.endless || loop.frames <= observer->reportedFrames) {
        return FlyByRule(loop, start, observer).s;
    }
    FlightLoop reported = loop;
    reported.frames = observer->reportedFrames;
    const FlightEnd head = FlyByRule(reported, start, observer);
    if (head.frames < reported.frames) {
        return head.s;
    }
    FlightLoop rest = loop;
    rest.frames = loop.frames - reported.frames;
    const FlightEnd tail = FlyByRule(rest, head.s, nullptr);
    if (tail.frames > 0) {
        observer->frames(observer->context, loop.axis, static_cast<std::int32_t>(head.frames + 1),
                         static_cast<std::int32_t>(head.frames + tail.frames), tail.s.v, tail.s.y);
    }
    return tail.s;
}
