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
#ifndef QUORVANE_LEAPT_CYCLES_H
#define QUORVANE_LEAPT_CYCLES_H

#include "repeated_cycles.h"
#include "replayed_cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The needs of a segment's frames; false where the segment has no middle.
// Within a cycle f moves one way but on its last frame, which no segment
// takes, so the frames of a segment have f between its values at the
// segment's ends, and their sums reach no further than those values make
// them: the room is to the middle of the binade for sums reaching that far,
// which most often lies wider than the middle for the whole cycle's sums,
// where the replay ended the segment; or to the binade's ends, two
// spacings short of them, where the sums are exact.
template <FlightRule R>
bool NeedsOfSegment(ShiftNeeds& needs, const Segment& segment, float v, double grid) {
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
    std::int64_t room = 0;
    if (SumsExactOn(middle.lattice, reach)) {
        room = higher ? lattice_bits::kBinadeEnd - 2 - segment.high
                      : segment.low - lattice_bits::kImplicitBit - 1;
    } else {
        room = higher ? middle.high - segment.high : segment.low - middle.low;
    }
    needs.room = std::min(needs.room, static_cast<double>(room) * spacing);
    return true;
}

// The state a segment starts or ends with.
inline FlightState SegmentState(const Segment& segment, float fall, std::int32_t coordinate,
                                float v) {
    const float lowest = BinadeStart(segment.binade);
    return {fall, v, FloatAt(coordinate, LatticeOf(lowest))};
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
// b, repeats from b shifted within `most` frames. `offGrid` tells where the
// segments' roundings need D on a coarser grid than it lies on.
template <FlightRule R>
StretchRepeats LeapsOf(const FlightLoop& loop, const FallSpeedCycle& cycle, RecordedCycle* cycles,
                       int count, const FlightState& b, std::int64_t most, bool& offGrid) {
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
            if (!NeedsOfSegment<R>(needs, record.segment[i], a.v, grid)) {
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
