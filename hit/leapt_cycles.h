// Many replayed cycles at once, each taking the values of the one before
// shifted.
//
// Where v keeps its bits, the cycle from one visit to m to the next repeats
// with every value of its j-th repeat shifted by j D, D its net, when each
// of its frames' roundings has D on its grid and room to move by the shift
// (repeated_cycles.h, across binades). Stepping a long cycle again for
// those needs costs more than replaying it, but the record of a replayed
// cycle tells most of them. In a segment every y lies in the middle of one
// binade, and every frame's sums two spacings clear of its ends, or, where
// both double sums are exact, its exact sum in the binade
// (replayed_cycles.h): so each of the segment's roundings, both double sums
// and the float, lands in that binade. They need D a multiple of the
// binade's float spacing, of twice it where a frame met a tie, and have
// room as far as the segment's least and greatest y may move before
// leaving the middle; where every double sum of its frames is exact, only
// the float rounding is left, and the room runs to the binade's ends. Only
// the frames between segments, where y crosses from one binade to the
// next, are stepped again for their needs, each run of them from the end
// of the segment before, which the record holds. Each such crossing is
// stepped for every shift its roundings allow in D's direction, any
// multiple of their grid up to their room, not for the multiples of D
// alone (repeated_cycles.h): the record keeps the range, and the next
// replay takes the crossing shifted where its y comes within it
// (replayed_cycles.h), carrying the rest of the range into its own record.
// So a crossing is stepped again only once its steps change, a few times
// in a run of cycles that repeat.
//
// A segment's room stops at its binade's end, and where the sums are exact
// a segment runs to within a few spacings of it: the frames at its ends
// would often allow no shift. Those frames are stepped again for their
// needs where the room is short, from the segment's start, or from its end
// taken back by the steps of its last frames, which are the same for any y
// of the middle. The binade beyond may round them the same, and the rest of
// the segment keeps the room of its own ends. A try that looks so far goes
// on to the crossings more often, and costs about as much as a replayed
// cycle: only one right after a leap over a few cycles does.
#ifndef QUORVANE_LEAPT_CYCLES_H
#define QUORVANE_LEAPT_CYCLES_H

#include "repeated_cycles.h"
#include "replayed_cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The state a segment starts or ends with.
inline FlightState SegmentState(const Segment& segment, float fall, std::int32_t coordinate,
                                float v) {
    const float lowest = BinadeStart(segment.binade);
    return {fall, v, FloatAt(coordinate, LatticeOf(lowest))};
}

// A segment's frames at an end that lies near the end of the binade the
// shift moves them towards are stepped for their needs, as a crossing's
// are: the binade beyond may round them the same, where the room to its end
// allows few shifts or none. They are stepped until the room left is this
// many shifts, or for this many frames.
inline constexpr double kEndFramesRoomShifts = 16;
inline constexpr std::int64_t kMostEndFrames = 8;

// The step of the frame from `phase`, the same for every coordinate of the
// middle, probed from its centre; false where the frame meets a tie, whose
// step the parity before it settles, or where the probe's landing tells
// nothing (ProbeLanding).
template <FlightRule R>
bool StepInMiddle(const FlightLoop& loop, const FallSpeedCycle& cycle, const BinadeMiddle& middle,
                  float v, std::int64_t phase, std::int64_t& step) {
    const std::int64_t from = (middle.low + middle.high) / 2;
    FlightState probe{FallSpeedAt(cycle, phase), v, FloatAt(from, middle.lattice)};
    const double sum = StepWithSum<R>(probe, loop);
    std::int64_t to = 0;
    if (!ProbeLanding(probe.y, middle, to) || TieOf(sum, probe.y) != Tie::None) {
        return false;
    }
    step = to - from;
    return true;
}

// The needs of a segment's frames at either end whose coordinates have less
// room than `wanted`, by `roomAt`, and the coordinates `from` and `to` where
// the rest of its frames start and end. The frames at the start are stepped
// from it; those at the end from the coordinate their probed steps take the
// end back to, which the frames stepped again must bring back. The work of
// it is added. False where they do not run so.
template <FlightRule R>
bool NeedsOfEndFrames(ShiftNeeds& needs, const FlightLoop& loop, const FallSpeedCycle& cycle,
                      const Segment& segment, const BinadeMiddle& middle, float v, auto roomAt,
                      double wanted, std::int64_t& from, std::int64_t& to, std::int64_t& work) {
    const double spacing = SpacingOf(middle.lattice);
    auto lacksRoom = [&](std::int64_t coordinate) {
        return static_cast<double>(roomAt(coordinate)) * spacing < wanted;
    };
    std::int64_t first = segment.first;
    from = segment.start;
    FlightState s = SegmentState(segment, segment.fallFirst, segment.start, v);
    while (lacksRoom(from) && first < segment.last && first - segment.first < kMostEndFrames) {
        work += kNeedsFrameWork;
        if (!NeedsOfFrames<R>(loop, s, 1, needs) || BinadeBits(s.y) != segment.binade) {
            return false;
        }
        ++first;
        from = CoordinateOf(s.y, middle.lattice);
    }
    std::int64_t last = segment.last;
    to = segment.end;
    while (lacksRoom(to) && last > first && segment.last - last < kMostEndFrames) {
        std::int64_t step = 0;
        if (!StepInMiddle<R>(loop, cycle, middle, v, last - 1, step)) {
            break;
        }
        --last;
        to -= step;
        if (to < middle.low || to > middle.high) {
            return false;
        }
    }
    if (last == segment.last) {
        return true;
    }
    FlightState back{FallSpeedAt(cycle, last), v, FloatAt(to, middle.lattice)};
    work += (segment.last - last) * 2 * kNeedsFrameWork;
    return NeedsOfFrames<R>(loop, back, segment.last - last, needs) &&
           SameBits(back.y, FloatAt(segment.end, middle.lattice)) &&
           SameBits(back.f, segment.fallLast);
}

// The needs of a segment's frames; false where the segment has no middle.
// Within a cycle f moves one way but on its last frame, which no segment
// takes, so the frames of a segment have f between its values at the
// segment's ends, and their sums reach no further than those values make
// them: the room is to the middle of the binade for sums reaching that far,
// which most often lies wider than the middle for the whole cycle's sums,
// where the replay ended the segment; or to the binade's ends, two
// spacings short of them, where the sums are exact.
// Where the segment's extreme in the shift's direction is at one of its
// ends, with `endFrames` the frames there are stepped for their needs where
// the room is short. The room of the rest is then that of its own ends: the
// path turns once at most, and its extreme at an end leaves it nowhere to go
// further between.
template <FlightRule R>
[[gnu::always_inline]] inline bool
NeedsOfSegment(ShiftNeeds& needs, const FlightLoop& loop, const FallSpeedCycle& cycle,
               const Segment& segment, float v, double grid, bool endFrames, std::int64_t& work) {
    const float lowest = BinadeStart(segment.binade);
    const SumsReach reach = ReachOf<R>(v, segment.fallFirst, segment.fallLast, grid);
    const BinadeMiddle middle = MiddleOf(lowest, reach);
    if (!middle.room || segment.low < middle.low || segment.high > middle.high) {
        return false;
    }
    const double spacing = SpacingOf(middle.lattice);
    needs.unit = std::max(needs.unit, segment.tieFrom == kNoTie ? spacing : 2 * spacing);
    // Whether the shift moves the coordinates up; a negative lattice counts
    // magnitudes.
    const bool higher = (needs.shift > 0) != middle.lattice.negative;
    const bool exact = SumsExactOn(middle.lattice, reach);
    const std::int64_t limit = higher ? (exact ? lattice_bits::kBinadeEnd - 2 : middle.high)
                                      : (exact ? lattice_bits::kImplicitBit + 1 : middle.low);
    auto roomAt = [&](std::int64_t coordinate) {
        return higher ? limit - coordinate : coordinate - limit;
    };
    std::int64_t extreme = higher ? segment.high : segment.low;
    const double wanted = std::fabs(needs.shift) * kEndFramesRoomShifts;
    if (endFrames && (extreme == segment.start || extreme == segment.end) &&
        static_cast<double>(roomAt(extreme)) * spacing < wanted) {
        ShiftNeeds stepped = needs;
        std::int64_t from = 0;
        std::int64_t to = 0;
        if (NeedsOfEndFrames<R>(stepped, loop, cycle, segment, middle, v, roomAt, wanted, from, to,
                                work)) {
            needs = stepped;
            extreme = higher ? std::max(from, to) : std::min(from, to);
        }
    }
    needs.room = std::min(needs.room, static_cast<double>(roomAt(extreme)) * spacing);
    return true;
}

// A cycle replayed and recorded, and the state it started from. The leaps
// keep in the record what they find of its crossings.
struct RecordedCycle {
    CycleRecord* record;
    FlightState start;
};

// The grid a crossing's needs are gathered for: the spacing of the
// coarser of the binades at its ends. Its inexact roundings most often
// need shifts on that grid anyway, and replays shift it by as fine ones,
// which D's own grid would turn away.
inline double CrossingGrid(float from, float to) {
    const float larger = std::fmax(std::fabs(from), std::fabs(to));
    const FloatLattice lattice = LatticeOf(larger);
    return lattice.valid ? SpacingOf(lattice) : std::numeric_limits<double>::infinity();
}

// The needs of a crossing from s, `frames` frames to `end`: those the
// record holds, where they were gathered for shifts on D's grid or a finer
// one; else the frames stepped again, the shifts they allow in D's
// direction kept for the leaps and replays to come. The work of it is
// added. False where the frames do not run as recorded.
template <FlightRule R>
bool NeedsOfCrossing(const FlightLoop& loop, Crossing& crossing, std::int64_t first, FlightState& s,
                     std::int64_t frames, const FlightState& end, ShiftNeeds& needs,
                     std::int64_t& work) {
    if (!crossing.known || crossing.first != first || !SameBits(crossing.from, s.y) ||
        !SameBits(crossing.to, end.y) || crossing.shiftBit > needs.shiftBit) {
        work += frames * kNeedsFrameWork;
        const float from = s.y;
        const double g = std::min(needs.shiftBit, CrossingGrid(from, end.y));
        ShiftNeeds one{needs.shift > 0 ? g : -g, g, 0, std::numeric_limits<double>::infinity()};
        const std::int64_t firstFrame = std::min<std::int64_t>(frames, 1);
        crossing.known = NeedsOfFrames<R>(loop, s, firstFrame, one);
        const float second = s.y;
        crossing.known = crossing.known && NeedsOfFrames<R>(loop, s, frames - firstFrame, one) &&
                         SameState(s, end);
        if (!crossing.known) {
            return false;
        }
        crossing = CrossingOf(one, first, from, second, end.y);
    }
    ++work;
    s = end;
    needs.unit = std::max(needs.unit, crossing.grid);
    needs.room = std::min(needs.room, needs.shift > 0 ? crossing.up : crossing.down);
    return true;
}

// The needs of a recorded cycle's crossings, from a to b; the work of it
// is added. False where the frames do not run as recorded, or once the
// needs allow no shift, which most often a crossing shows long before the
// last.
template <FlightRule R>
bool NeedsOfCrossings(const FlightLoop& loop, std::int64_t period, CycleRecord& record,
                      const FlightState& a, const FlightState& b, ShiftNeeds& needs,
                      std::int64_t& work) {
    FlightState s = a;
    std::int64_t phase = 0;
    for (int i = 0; i < record.count; ++i) {
        const Segment& segment = record.segment[i];
        const FlightState start = SegmentState(segment, segment.fallFirst, segment.start, a.v);
        if (!NeedsOfCrossing<R>(loop, record.crossing[i], phase, s, segment.first - phase, start,
                                needs, work) ||
            !AllowShift(needs)) {
            return false;
        }
        s = SegmentState(segment, segment.fallLast, segment.end, a.v);
        phase = segment.last;
    }
    return NeedsOfCrossing<R>(loop, record.last, phase, s, period - phase, b, needs, work);
}

// How many times the stretch of `count` recorded cycles in a row, ending at
// b, repeats from b shifted within `most` frames; with `endFrames`, the
// frames at segments' ends stepped for their needs where the room is short.
// `offGrid` tells where the segments' roundings need D on a coarser grid
// than it lies on.
template <FlightRule R>
StretchRepeats LeapsOf(const FlightLoop& loop, const FallSpeedCycle& cycle, RecordedCycle* cycles,
                       int count, const FlightState& b, std::int64_t most, bool endFrames,
                       bool& offGrid) {
    StretchRepeats repeats{0, b, 0};
    const FlightState& a = cycles[0].start;
    const double shift = static_cast<double>(b.y) - a.y;
    offGrid = false;
    if (!SameBits(a.v, b.v) || !std::isfinite(shift) || shift == 0 ||
        SumError(b.y, -static_cast<double>(a.y), shift) != 0) {
        return repeats;
    }
    ShiftNeeds needs{shift, LowestBitOfDouble(shift), 0, std::numeric_limits<double>::infinity()};
    // The segments first: they cost next to nothing to check, and most
    // often show D off the grid.
    const double grid = AddendsGrid(loop, a.v);
    for (int c = 0; c < count; ++c) {
        const CycleRecord& record = *cycles[c].record;
        repeats.work += record.count;
        for (int i = 0; i < record.count; ++i) {
            if (!NeedsOfSegment<R>(needs, loop, cycle, record.segment[i], a.v, grid, endFrames,
                                   repeats.work)) {
                return repeats;
            }
        }
    }
    offGrid = needs.shiftBit < needs.unit;
    if (!AllowShift(needs)) {
        return repeats;
    }
    for (int c = 0; c < count; ++c) {
        const FlightState& end = c + 1 < count ? cycles[c + 1].start : b;
        if (!NeedsOfCrossings<R>(loop, cycle.period, *cycles[c].record, cycles[c].start, end, needs,
                                 repeats.work)) {
            return repeats;
        }
    }
    ShiftRepeats(repeats, needs, count * cycle.period, most);
    return repeats;
}

#endif
