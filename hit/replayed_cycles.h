// Whole cycles of the fall speed replayed from the one before, where v keeps
// its bits and y crosses binades within each cycle.
//
// With v fixed, every cycle from a visit to m gives each frame the same
// addends; only y differs, and the loop's conditions on v hold on every
// cycle where they hold for f's extremes. In the middle of a binade, where y
// and both partial sums of any frame of the cycle stay two spacings clear of
// its ends, a frame's double sum adds to y an increment that depends on the
// addends alone (distance_window.h), so the frame moves y's coordinate by a
// step that depends on its phase alone, or, on a tie, on the coordinate's
// parity as well. Where both double sums are exact, as where the addends'
// bits lie close enough to y's, the middle of a binade wide enough for the
// sums' reach runs to two spacings from its ends: a frame from there that
// lands there rounds its exact sum on the binade's lattice, with the same
// steps. A cycle's path is then a few segments, each in the middle of one
// binade, joined by the frames that cross from one binade to the next.
//
// The cycle before was stepped (or replayed) and recorded as its segments:
// each one's binade, first and last phase, the coordinates at its ends and
// its least and greatest coordinate with their phases, and its first frame
// that met a tie. The next cycle is stepped plainly up to a segment; once y
// is in the middle of its binade, at a phase p of the segment, y is the old
// path shifted by some delta. Over the phases the two share, each frame adds
// the same step to both where it meets no tie, or where delta is even, for
// as long as the shifted path stays in the middle. Where delta is odd, the
// two coordinates have opposite parities at the first tie: one rounds up,
// the other down, both to an even coordinate, and from there the shift is
// even, one more or less than delta. So the new y at the segment's end is
// the old one shifted, and the frames between need not be stepped. The
// shifted path stays in the middle where its ends and its extremes between
// them do: a frame's step grows with its addends, which move one way over a
// cycle but for its last frame, where f comes back to m and which no
// segment takes, and a tie's step lies between its neighbours', so a path
// turns once at most, and its extremes over any phases are at their ends or
// at its turn. Most new paths reach a segment's middle at its first phase, as
// the old one did, and take the whole segment so, with no probe; most of
// those segments start one frame after the one before ends, and a run of
// them is taken in one go. Where the old path crossed many narrow binades
// between two segments, as near 0, the new one's frames there are stepped
// bare, told apart only by their binades: no segment it could open there
// would last long enough to be kept.
//
// From one cycle to the next, y's crossings move by a few frames. A new path
// that reaches the middle after the old segment's first phase is compared with
// the old path at its own phase, which the steps of the frames between give;
// one whose shifted end leaves the middle ends the jump earlier, at the last
// phase the old path's end, taken back by the steps of its last frames, lets it
// stay. Those steps are found by probes: the frame stepped from a y in the
// middle of the binade with the phase's addends, and at a tie from a y of the
// old path's parity; one that lands outside the binade tells nothing. A frame
// that met a tie cannot be taken back (which way it rounded turns on the parity
// before it), and ends the jump there; so does a shifted path whose extreme
// leaves the middle. A segment also keeps checkpoints, its coordinates at
// phases a power of two apart, 32 at most: the old path is probed from the last
// one before the new path's phase, and where its end cannot be taken back far
// enough, the jump ends at the last one whose shifted coordinate lies in the
// middle. So a crossing that moves by thousands of frames a cycle costs the
// frames to the next checkpoint, not the rest of the segment. Segments keep
// them only in the cycles soon after a jump needed them, most replays needing
// none. Frames the jumps do not take are stepped plainly, and recorded as they
// are, so the record follows the crossings as they move; on cycles of 2^16
// frames or more, long stretches of them in one segment go as runs along lines
// (line_sums.h) without ties, whose ends and turn give the segment's path.
//
// A crossing, the frames from a segment's end to the next one's start,
// moves every y by the same t where each of its roundings allows t
// (repeated_cycles.h): a leap steps the crossings again for the range of
// such shifts, and the record keeps it. A new cycle that comes to a
// segment's end at the crossing's first phase, with y shifted from the old
// path's by a t in the range, takes the crossing shifted by t without
// stepping it, and its own record keeps the range moved by t. It must leave
// the segment there, as the old path did: where its first frame would stay
// in the middle, the segment goes on instead.
#ifndef QUORVANE_REPLAYED_CYCLES_H
#define QUORVANE_REPLAYED_CYCLES_H

#include "distance_window.h"
#include "fall_path.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"
#include "line_sums.h"
#include "repeated_cycles.h"

#include "numtext/bit_cast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Segments shorter than this are stepped plainly; a cycle keeps its longest
// ones up to the most a record holds.
inline constexpr std::int64_t kShortestSegment = 16;
inline constexpr int kMostSegments = 64;

// The coarsest grid v and every fall speed of the loop lie on: each rounded
// f + g from m keeps to a grid as coarse as m's and g's. Infinite where all
// three are 0.
inline double AddendsGrid(const FlightLoop& loop, float v) {
    double grid = std::numeric_limits<double>::infinity();
    for (float x : {v, loop.m, loop.g}) {
        if (x != 0) {
            grid = std::min(grid, LowestBitOf(x));
        }
    }
    return grid;
}

// How far a frame's partial sums y + a and y + a + b (y + a - b in the
// rising loops) may lie from y, away from 0 and towards it, on any frame of
// the cycle, for a y of each sign: index 0 for a positive y, 1 for a
// negative one. With the most |a| + |b| come to, and a grid every addend
// lies on, which tell where both double sums are exact.
struct SumsReach {
    double away[2];
    double toward[2];
    double addends;
    double grid;
};

// Whether both double sums of every frame are exact for any y of the
// lattice: y and the addends are multiples of the finer of its spacing and
// their grid, and the sums stay short of kExactSumUnits of it.
inline bool SumsExactOn(const FloatLattice& lattice, const SumsReach& reach) {
    const double unit = std::min(SpacingOf(lattice), reach.grid);
    return TopOf(lattice) + reach.addends < kExactSumUnits * unit;
}

// The reach of a frame's sums where v is fixed and f lies between two
// values: the sums move one way with f.
template <FlightRule R>
SumsReach ReachOf(float v, float fallFrom, float fallTo, double grid) {
    // How far the sums move y, up and down.
    double up = 0;
    double down = 0;
    for (float fall : {fallFrom, fallTo}) {
        // v keeps its bits, so a frame's state before and after give the
        // same speed.
        const FlightState state{fall, v, 0};
        const Addends add = AddendsOf<R>(state, state);
        for (double moved : {static_cast<double>(add.a), ExactIncrement<R>(add)}) {
            up = std::max(up, moved);
            down = std::max(down, -moved);
        }
    }
    const double addends = std::fabs(v) + std::max(std::fabs(fallFrom), std::fabs(fallTo));
    return {{up, down}, {down, up}, addends, grid};
}

// The reach of a frame's sums where v is fixed and f runs over its cycle.
template <FlightRule R>
SumsReach ReachOf(float v, const FallSpeedCycle& cycle, double grid) {
    return ReachOf<R>(v, cycle.least, cycle.greatest, grid);
}

// One binade's middle: the coordinates y may take there while every frame's
// sums stay two spacings clear of the binade's ends (distance_window.h), or,
// where both double sums are exact, the coordinates two spacings clear of
// them (see MiddleOf).
// Within a binade the bit patterns count the coordinates, so y is in the
// middle where its bits lie within `span` above `lowBits`.
struct BinadeMiddle {
    FloatLattice lattice;
    std::uint32_t binade; // the sign and exponent bits of the binade's floats
    bool room;            // false where no coordinate is clear of both ends
    std::int64_t low;
    std::int64_t high;
    std::uint32_t lowBits;
    std::uint32_t span;
};

inline std::uint32_t BinadeBits(float y) {
    return BitCast<std::uint32_t>(y) >> lattice_bits::kFractionBits;
}

// The float of least magnitude in the binade of those sign and exponent bits.
inline float BinadeStart(std::uint32_t binade) {
    return BitCast<float>(binade << lattice_bits::kFractionBits);
}

// The middle of y's binade for sums that reach as far as `reach` says, give
// or take the rounding of a double sum: one spacing more covers that. Where
// both double sums are exact, only the float rounding is left, and the sums
// may reach past the binade: a frame from the middle that lands in it has
// its exact sum within half a spacing of where it lands, so in the binade,
// rounded on its lattice. The middle then runs to two spacings from the
// ends, but only in a binade wide enough for the reach: in a narrower one y
// seldom stays long, and segments there cost more to jump along than the
// frames they save.
inline BinadeMiddle MiddleOf(float y, const SumsReach& reach) {
    BinadeMiddle middle{LatticeOf(y), BinadeBits(y), false, 1, 0, 0, 0};
    if (!middle.lattice.valid || middle.lattice.lowest <= 1) {
        return middle; // zeros, infinities, NaNs and the subnormals' lattice
    }
    const int side = middle.lattice.negative ? 1 : 0;
    const double unit = PowerOfTwo(-middle.lattice.exponent);
    const double away = reach.away[side] * unit;
    const double toward = reach.toward[side] * unit;
    constexpr double kNoRoom = 0x1p23;
    if (away < kNoRoom && toward < kNoRoom) {
        // Each above its ceiling by one at least.
        middle.low = lattice_bits::kImplicitBit + 2 + static_cast<std::int64_t>(toward) + 2;
        middle.high = lattice_bits::kBinadeEnd - 2 - static_cast<std::int64_t>(away) - 2;
        middle.room = middle.low <= middle.high;
    }
    if (middle.room && SumsExactOn(middle.lattice, reach)) {
        middle.low = lattice_bits::kImplicitBit + 4;
        middle.high = lattice_bits::kBinadeEnd - 4;
    }
    if (middle.room) {
        middle.lowBits = BitCast<std::uint32_t>(FloatAt(middle.low, middle.lattice));
        middle.span = static_cast<std::uint32_t>(middle.high - middle.low);
    }
    return middle;
}

// The middles of the binades y crossed lately, by sign and the exponent's
// low bits: a replay crosses the same few dozen binades every cycle, and
// working out a middle costs more than the frame that crosses into it. A
// middle depends on its binade alone where the sums' reach is fixed.
inline constexpr int kKeptMiddles = 32;

struct KeptMiddles {
    BinadeMiddle middle[kKeptMiddles];
};

inline void ForgetMiddles(KeptMiddles& kept) {
    for (BinadeMiddle& middle : kept.middle) {
        middle.binade = UINT32_MAX;
    }
}

inline const BinadeMiddle& KeptMiddleOf(KeptMiddles& kept, float y, const SumsReach& reach) {
    const std::uint32_t binade = BinadeBits(y);
    // Half the slots for each sign, the top one of the binade's nine bits,
    // by the exponent's low four.
    const std::uint32_t sign = binade >> 8;
    const std::uint32_t lowExponent = binade & 0xF;
    BinadeMiddle& slot = kept.middle[sign * (kKeptMiddles / 2) + lowExponent];
    if (slot.binade != binade) {
        slot = MiddleOf(y, reach);
    }
    return slot;
}

inline bool InMiddle(std::int64_t coordinate, const BinadeMiddle& middle) {
    return coordinate >= middle.low && coordinate <= middle.high;
}

// Whether y lies in the middle; its coordinate is set when it does.
inline bool InMiddle(float y, const BinadeMiddle& middle, std::int64_t& coordinate) {
    const std::uint32_t above = BitCast<std::uint32_t>(y) - middle.lowBits;
    if (!middle.room || above > middle.span) {
        return false;
    }
    coordinate = middle.low + above;
    return true;
}

// Whether a frame's double sum lies half way between two floats of a normal
// binade: its bits below a float's precision are exactly one half.
inline bool MeetsTie(double sum) {
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    return (BitCast<std::uint64_t>(sum) & kBelowFloat) == kHalf;
}

// How a frame that met a tie rounded: to the coordinate below the double
// sum or above it.
enum class Tie { None, Lower, Upper };

inline Tie TieOf(double sum, float y) {
    if (!MeetsTie(sum)) {
        return Tie::None;
    }
    return std::fabs(static_cast<double>(y)) > std::fabs(sum) ? Tie::Upper : Tie::Lower;
}

inline constexpr std::int32_t kNoTie = INT32_MAX;

// Checkpoints a segment keeps along its path, at phases a power of two
// apart and at least 64, as far as the probes below reach: a crossing that
// moved far is compared with the old path from the nearest one, and a jump
// that cannot take the old end back far enough ends at the last one in the
// middle, the frames after it stepped, half the step on average. A segment
// that would keep more than 32 keeps every other one. Segments keep them
// for 16 cycles after a jump that needed them: where crossings move far,
// one does every few cycles.
inline constexpr int kMostChecks = 32;
inline constexpr std::int32_t kFirstCheckStep = 64;
inline constexpr std::int64_t kCheckedCycles = 16;

// A stretch of one cycle in the middle of one binade: y after `first`
// frames from m to y after `last` frames, every one in the middle.
struct Segment {
    std::int32_t first;
    std::int32_t last;
    std::int32_t lowAt; // phases of the least and greatest coordinate
    std::int32_t highAt;
    std::int32_t start; // coordinates at the ends, and the extremes
    std::int32_t end;
    std::int32_t low;
    std::int32_t high;
    // No frame that ends before this phase met a tie; kNoTie where none
    // did. Where `tieKnown`, the frame that ends at it did, rounding as
    // `tie` says, from coordinate `tieBefore` to `tieAfter`.
    std::int32_t tieFrom;
    bool tieKnown;
    Tie tie;
    std::int32_t tieBefore;
    std::int32_t tieAfter;
    float fallFirst; // f at the ends
    float fallLast;
    std::uint32_t binade; // y's sign and exponent bits
};

// A segment's checkpoints: its coordinates at every phase after its first
// that is a multiple of `step`, a power of two, from phase `first` on. Kept
// beside the segment, which the frames in its middle carry in registers.
struct SegmentChecks {
    std::int32_t step;
    std::int32_t first;
    std::int32_t count;
    std::int32_t coordinate[kMostChecks];
};

// Probes for the old path's steps at either end of a segment, or to its
// first tie: a crossing that moved further than this many frames, or a
// quarter of the segment's, is stepped plainly.
inline constexpr std::int64_t kMostProbes = 64;
inline constexpr std::int64_t kSegmentShareProbed = 4;
static_assert(kFirstCheckStep <= kMostProbes,
              "checkpoints at first no further apart than the probes reach");

inline std::int64_t MostProbes(const Segment& segment) {
    return std::max<std::int64_t>(kMostProbes,
                                  (segment.last - segment.first) / kSegmentShareProbed);
}

// The frames of a cycle from phase `first`, with y at `from`, to a
// segment's start, or to the cycle's end: stepped from from + t they take
// every value shifted by t, and end at to + t, for t a multiple of `grid`
// from -down to up. Known where a leap stepped them for their needs, or
// where a crossing so known was carried shifted.
struct Crossing {
    bool known;
    std::int32_t first;
    float from;
    float second; // y after its first frame
    float to;
    double shiftBit; // the needs were gathered for shifts on this grid
    double grid;
    double up;
    double down;
};

// The crossing of frames whose roundings have `needs`, gathered for a
// shift one grid long: each rounding's room in the shift's direction holds
// for every multiple of the needs' grid up to it, not only for those of
// one D (repeated_cycles.h).
inline Crossing CrossingOf(const ShiftNeeds& needs, std::int64_t first, float from, float second,
                           float to) {
    const bool up = needs.shift > 0;
    return {true,
            static_cast<std::int32_t>(first),
            from,
            second,
            to,
            needs.shiftBit,
            std::max(needs.shiftBit, needs.unit),
            up ? needs.room : 0,
            up ? 0 : needs.room};
}

// Whether the crossing is taken again, shifted, by frames from phase `at`
// with y at `y`; the shift is set where it is.
inline bool CarriesShifted(const Crossing& crossing, std::int64_t at, float y, double& shift) {
    if (!crossing.known || at != crossing.first) {
        return false;
    }
    shift = static_cast<double>(y) - crossing.from;
    if (!std::isfinite(shift) || SumError(y, -static_cast<double>(crossing.from), shift) != 0) {
        return false;
    }
    return shift == 0 || (LowestBitOfDouble(shift) >= crossing.grid && shift <= crossing.up &&
                          -shift <= crossing.down);
}

// What is left of a room once a shift has used some of it, rounded towards
// less: it bounds the shifts that are still exact.
inline double RoomLeft(double room, double used) {
    if (std::isinf(room)) {
        return room;
    }
    const double left = room - used;
    constexpr double kLess = -std::numeric_limits<double>::infinity();
    return SumError(room, -used, left) < 0 ? std::nextafter(left, kLess) : left;
}

// The crossing as the frames shifted by `shift` take it.
inline Crossing Shifted(const Crossing& crossing, double shift) {
    Crossing moved = crossing;
    moved.from = static_cast<float>(crossing.from + shift);
    moved.second = static_cast<float>(crossing.second + shift);
    moved.to = static_cast<float>(crossing.to + shift);
    moved.up = RoomLeft(crossing.up, shift);
    moved.down = RoomLeft(crossing.down, -shift);
    return moved;
}

// A cycle's segments, in phase order, each with its checkpoints and the
// crossing before it, and the crossing after the last.
struct CycleRecord {
    int count;
    Segment segment[kMostSegments];
    SegmentChecks checks[kMostSegments];
    Crossing crossing[kMostSegments];
    Crossing last;
};

inline void ClearRecord(CycleRecord& record) {
    record.count = 0;
    record.last.known = false;
}

// A cycle being stepped: the state, its phase, and the segment it is in.
struct CycleReplay {
    const FlightLoop& loop;
    const FallSpeedCycle& cycle;
    SumsReach reach;
    FlightState s;
    std::int64_t phase;
    std::int64_t stepped; // frames stepped plainly or probed
    std::int64_t budget;  // of them, before the replay gives up
    bool open;            // y is in the middle `middle`, in segment `current`
    BinadeMiddle middle;
    Segment current;
    SegmentChecks checks; // of the segment `current`
    // Cycles begun since a jump needed checkpoints, to start from or to end
    // at. A replay starts as if one just had: a cycle without them would
    // step plainly the rest of every segment whose jump needs one.
    std::int64_t sinceNeeded;
    CycleRecord* record;
    KeptMiddles* kept; // of this reach
    Crossing crossing; // before the segment `current`
};

// Whether segments keep checkpoints: in the rest of the cycle where a jump
// needed them and the 16 after. Replays whose jumps seldom need them would
// pay for them for nothing.
inline bool Checking(const CycleReplay& replay) {
    return replay.sinceNeeded <= kCheckedCycles;
}

// Widens the extremes of a path, a segment's or one over some phases, to a
// coordinate it takes at phase `at`.
template <class Path>
void Widen(Path& path, std::int64_t coordinate, std::int64_t at) {
    using Coordinate = decltype(path.low);
    if (coordinate < path.low) {
        path.low = static_cast<Coordinate>(coordinate);
        path.lowAt = static_cast<Coordinate>(at);
    }
    if (coordinate > path.high) {
        path.high = static_cast<Coordinate>(coordinate);
        path.highAt = static_cast<Coordinate>(at);
    }
}

// Keeps every other checkpoint, those at multiples of twice the step.
inline void ThinChecks(SegmentChecks& checks) {
    const std::int32_t step = 2 * checks.step;
    const int skip = (checks.first & (step - 1)) == 0 ? 0 : 1;
    int kept = 0;
    for (int i = skip; i < checks.count; i += 2) {
        checks.coordinate[kept++] = checks.coordinate[i];
    }
    checks.first += skip * checks.step;
    checks.count = kept;
    checks.step = step;
}

// Keeps the coordinate at phase `at` where it falls on the step. Phases
// are not negative and the step a power of two: a mask finds the multiples,
// where a division would cost more than the frame.
inline void Check(SegmentChecks& checks, std::int32_t at, std::int32_t coordinate) {
    if ((at & (checks.step - 1)) != 0) {
        return;
    }
    if (checks.count == kMostChecks) {
        ThinChecks(checks);
        if ((at & (checks.step - 1)) != 0) {
            return;
        }
    }
    // Checkpoints kept only from some phase on start there.
    if (checks.count == 0 || at != checks.first + checks.count * checks.step) {
        checks.first = at;
        checks.count = 0;
    }
    checks.coordinate[checks.count++] = coordinate;
}

// Ends a segment at phase `at`, its y at a coordinate and f, after a frame
// that met a tie or not.
inline void Extend(Segment& segment, std::int32_t at, std::int32_t coordinate, float fall,
                   Tie tie) {
    if (tie != Tie::None && segment.tieFrom == kNoTie) {
        segment.tieFrom = at;
        segment.tieKnown = true;
        segment.tie = tie;
        segment.tieBefore = segment.end;
        segment.tieAfter = coordinate;
    }
    segment.last = at;
    segment.end = coordinate;
    segment.fallLast = fall;
    Widen(segment, coordinate, at);
}

// Extends the open segment to phase `at`, keeping a checkpoint there where
// segments keep them.
inline void ExtendChecked(Segment& segment, SegmentChecks& checks, bool checking, std::int32_t at,
                          std::int32_t coordinate, float fall, Tie tie) {
    Extend(segment, at, coordinate, fall, tie);
    if (checking) {
        Check(checks, at, coordinate);
    }
}

// Copies a segment's checkpoints, those it keeps alone: most segments
// keep few or none.
inline void CopyChecks(SegmentChecks& to, const SegmentChecks& from) {
    to.step = from.step;
    to.first = from.first;
    to.count = from.count;
    std::copy(from.coordinate, from.coordinate + from.count, to.coordinate);
}

// Keeps a closed segment in a full record, in place of the shortest kept
// one where that is shorter.
inline void KeepInPlaceOfShortest(CycleRecord& record, const Segment& segment,
                                  const SegmentChecks& checks, const Crossing& crossing) {
    auto length = [](const Segment& s) { return s.last - s.first; };
    int shortest = 0;
    for (int i = 1; i < record.count; ++i) {
        if (length(record.segment[i]) < length(record.segment[shortest])) {
            shortest = i;
        }
    }
    if (length(record.segment[shortest]) < length(segment)) {
        // The record stays in phase order.
        const int end = record.count;
        std::copy(record.segment + shortest + 1, record.segment + end, record.segment + shortest);
        std::copy(record.checks + shortest + 1, record.checks + end, record.checks + shortest);
        std::copy(record.crossing + shortest + 1, record.crossing + end,
                  record.crossing + shortest);
        record.segment[end - 1] = segment;
        CopyChecks(record.checks[end - 1], checks);
        record.crossing[end - 1] = crossing;
    }
}

// Copies a crossing: most are not known, and their other fields say
// nothing.
inline void CopyCrossing(Crossing& to, const Crossing& from) {
    if (from.known) {
        to = from;
    } else {
        to.known = false;
    }
}

// Keeps a closed segment in the record, in place of the shortest kept one
// when the record is full. Segments are closed by the million, most into
// a record with room: that case goes without a call.
[[gnu::always_inline]] inline void KeepSegment(CycleRecord& record, const Segment& segment,
                                               const SegmentChecks& checks,
                                               const Crossing& crossing) {
    if (record.count < kMostSegments) {
        CopyChecks(record.checks[record.count], checks);
        CopyCrossing(record.crossing[record.count], crossing);
        record.segment[record.count++] = segment;
        return;
    }
    KeepInPlaceOfShortest(record, segment, checks, crossing);
}

// Closes the open segment, kept when it is long enough.
inline void CloseSegment(CycleReplay& replay) {
    if (!replay.open) {
        return;
    }
    replay.open = false;
    if (replay.current.last - replay.current.first >= kShortestSegment) {
        KeepSegment(*replay.record, replay.current, replay.checks, replay.crossing);
    }
}

// The frames of the cycle so far in its segments, the open one too: all but
// a few of those in the middles of y's binades.
inline std::int64_t FramesInSegments(const CycleReplay& replay) {
    std::int64_t frames = replay.open ? replay.current.last - replay.current.first : 0;
    for (int i = 0; i < replay.record->count; ++i) {
        frames += replay.record->segment[i].last - replay.record->segment[i].first;
    }
    return frames;
}

// Opens a segment at y, the state after `phase` frames, with y's coordinate
// in the middle.
inline void OpenSegment(CycleReplay& replay, std::int64_t y) {
    const auto phase = static_cast<std::int32_t>(replay.phase);
    const auto coordinate = static_cast<std::int32_t>(y);
    replay.open = true;
    Segment& segment = replay.current;
    segment.first = segment.last = segment.lowAt = segment.highAt = phase;
    segment.start = segment.end = segment.low = segment.high = coordinate;
    segment.tieFrom = kNoTie;
    segment.tieKnown = false;
    segment.tie = Tie::None;
    segment.tieBefore = segment.tieAfter = 0;
    segment.fallFirst = segment.fallLast = replay.s.f;
    segment.binade = replay.middle.binade;
    replay.crossing.known = false;
    replay.checks.step = kFirstCheckStep;
    replay.checks.first = 0;
    replay.checks.count = 0;
}

// Adds y, after a frame that met a tie or not, to the open segment, or
// closes it and opens the next where y is in the middle of its binade.
// Every frame stepped outside a segment's middle comes here, often tens of
// millions in a flight: a call would cost a fifth of the replay.
[[gnu::always_inline]] inline void Follow(CycleReplay& replay, Tie tie) {
    std::int64_t y = 0;
    if (!InMiddle(replay.s.y, replay.middle, y)) {
        CloseSegment(replay);
        if (BinadeBits(replay.s.y) == replay.middle.binade) {
            return;
        }
        replay.middle = KeptMiddleOf(*replay.kept, replay.s.y, replay.reach);
        if (InMiddle(replay.s.y, replay.middle, y)) {
            OpenSegment(replay, y);
        }
        return;
    }
    if (!replay.open) {
        OpenSegment(replay, y);
        return;
    }
    ExtendChecked(replay.current, replay.checks, Checking(replay),
                  static_cast<std::int32_t>(replay.phase), static_cast<std::int32_t>(y), replay.s.f,
                  tie);
}

// One frame stepped as the loop steps it; the double sum rounded for y.
template <FlightRule R>
double StepWithSum(FlightState& s, const FlightLoop& loop) {
    const FlightState before = s;
    s.f = GrowFallSpeed(s.f, loop.g, loop.m);
    s.v = s.v - loop.c;
    const double sum = DoubleSum<R>(before.y, AddendsOf<R>(before, s));
    s.y = static_cast<float>(sum);
    return sum;
}

// One frame stepped, and followed into or out of a segment; not counted
// as stepped. Inlined, as `Follow` is, for the frames outside segments.
template <FlightRule R>
[[gnu::always_inline]] inline void StepFollowed(CycleReplay& replay, const FlightLoop& loop) {
    const double sum = StepWithSum<R>(replay.s, loop);
    ++replay.phase;
    Follow(replay, TieOf(sum, replay.s.y));
}

// On cycles of this many frames or more, a segment's frames go as runs
// along lines (line_sums.h) where they can, each costing about as much as
// stepping `kRunAlongLinesCost` frames. One is tried after this many frames
// of the segment stepped in a row, and after a try that fails, after twice
// as many again, up to the last.
inline constexpr std::int64_t kShortestCycleRunAlongLines = std::int64_t{1} << 16;
inline constexpr std::int64_t kRunAlongLinesCost = 64;
inline constexpr std::int64_t kFramesBeforeRunAlongLines = 512;
inline constexpr std::int64_t kMostFramesBeforeRunAlongLines = 16384;

// Takes the frames of the open segment up to phase `last`, or fewer, as a
// run along the lines of f and v, where one without ties keeps y in the
// middle: its path turns once at most, so its extremes are at its ends or
// at its turn, whose phase it gives. False where none does.
template <FlightRule R>
bool RunAlongLines(CycleReplay& replay, std::int64_t last) {
    const FallPath fall = FallPathFrom(replay.s.f, replay.loop.g, replay.loop.m, replay.cycle);
    if (fall.kind == FallPathKind::None) {
        return false;
    }
    const LineRun run = LineRunFrom<R>(replay.loop, replay.s, fall, last - replay.phase);
    std::int64_t end = 0;
    std::int64_t turn = 0;
    if (run.frames == 0 || run.tied || !InMiddle(run.end.y, replay.middle, end) ||
        !InMiddle(run.turn, replay.middle, turn)) {
        return false;
    }
    Segment& segment = replay.current;
    Widen(segment, turn, replay.phase + run.turnAt);
    replay.s = run.end;
    replay.phase += run.frames;
    ExtendChecked(segment, replay.checks, Checking(replay), static_cast<std::int32_t>(replay.phase),
                  static_cast<std::int32_t>(end), run.end.f, Tie::None);
    // Its frames were counted as stepped.
    replay.stepped -= run.frames - kRunAlongLinesCost;
    return true;
}

// Steps the frames up to phase `to` plainly, following the segments, or
// fewer where the budget runs out; with `kRuns`, long stretches of a
// segment go as runs along lines where they can; with `kOneLeaving`, only
// up to the first frame that leaves the open segment, or one frame where
// none is open. Frames that stay in the open segment's middle, most of
// them, keep it in registers.
template <FlightRule R, bool kRuns, bool kOneLeaving>
void StepFrames(CycleReplay& replay, std::int64_t to) {
    const FlightLoop loop = replay.loop;
    const std::int64_t last =
        std::min(to, replay.phase + std::max<std::int64_t>(replay.budget - replay.stepped, 0));
    const std::int64_t first = replay.phase;
    std::int64_t wait = kFramesBeforeRunAlongLines;
    while (replay.phase < last) {
        if (!replay.open) {
            StepFollowed<R>(replay, loop);
            if (kOneLeaving) {
                break;
            }
            continue;
        }
        const std::int64_t stop = kRuns ? std::min(last, replay.phase + wait) : last;
        Segment segment = replay.current;
        FlightState s = replay.s;
        std::int64_t phase = replay.phase;
        const std::uint32_t lowBits = replay.middle.lowBits;
        const std::uint32_t span = replay.middle.span;
        const auto low = static_cast<std::int32_t>(replay.middle.low);
        const bool checking = Checking(replay);
        Tie tie = Tie::None;
        bool left = false;
        while (phase < stop) {
            const double sum = StepWithSum<R>(s, loop);
            ++phase;
            tie = TieOf(sum, s.y);
            const std::uint32_t above = BitCast<std::uint32_t>(s.y) - lowBits;
            if (above > span) {
                left = true;
                break;
            }
            ExtendChecked(segment, replay.checks, checking, static_cast<std::int32_t>(phase),
                          low + static_cast<std::int32_t>(above), s.f, tie);
        }
        replay.current = segment;
        replay.s = s;
        replay.phase = phase;
        if (left) {
            Follow(replay, tie);
            if (kOneLeaving) {
                break;
            }
        } else if (kRuns && phase < last && last - phase >= kShortestLineRun) {
            const bool ran = RunAlongLines<R>(replay, last);
            wait = ran ? kFramesBeforeRunAlongLines
                       : std::min(2 * wait, kMostFramesBeforeRunAlongLines);
        }
    }
    replay.stepped += replay.phase - first;
}

// Steps as above, with runs along lines on long cycles only: on shorter
// ones segments seldom last long enough, and their checks would cost more.
template <FlightRule R, bool kOneLeaving = false>
void StepTo(CycleReplay& replay, std::int64_t to) {
    if (replay.cycle.period >= kShortestCycleRunAlongLines) {
        StepFrames<R, true, kOneLeaving>(replay, to);
    } else {
        StepFrames<R, false, kOneLeaving>(replay, to);
    }
}

// Steps one frame as a frame outside any segment goes, where the budget
// allows it. Most segments start one frame after a jump along the whole of
// the one before ended; stepped so, that frame costs far less than with the
// setup above for frames in the open segment.
template <FlightRule R>
void StepOne(CycleReplay& replay) {
    StepFollowed<R>(replay, replay.loop);
    ++replay.stepped;
}

// Steps up to phase `to` at most, and no further than the first frame that
// leaves the open segment's middle, or one frame where none is open. Where
// a crossing came later than the old one, y stays on in the binade before:
// a jump along the segment after it starts no sooner, and a look after
// every frame there would cost more than the frame.
template <FlightRule R>
void StepOutOfMiddle(CycleReplay& replay, std::int64_t to) {
    StepTo<R, true>(replay, to);
}

// Steps up to phase `to`, as `StepTo` does, where y crosses binades too
// fast for segments the record keeps. A run of frames in one binade shorter
// than kShortestSegment holds no segment as long, and one it opens is
// dropped when y leaves the binade; what a binade's first frame does turns
// on that frame alone. So once y has entered another binade, the frames are
// stepped bare, each told from the one before only by its binade, until a
// run grows that long, or up to `to`; the last run is then stepped again as
// `StepTo` steps it, from its first frame, which is followed as `Follow`
// follows it. The record and the state come out as `StepTo` gives them. Y
// crosses from one side of 0 to the other so, through the narrow binades
// near 0, twice in every cycle of some replays. Where the old crossing was
// shorter than this, the looks cost more than the frames.
inline constexpr std::int64_t kShortestBareCrossing = 16;

template <FlightRule R>
void StepAcross(CycleReplay& replay, std::int64_t to) {
    // Followed up to the first frame in another binade.
    for (;;) {
        if (replay.phase >= to || replay.stepped >= replay.budget) {
            return;
        }
        const std::uint32_t binade = replay.middle.binade;
        if (replay.open) {
            StepOutOfMiddle<R>(replay, to);
        } else {
            StepOne<R>(replay);
        }
        if (replay.middle.binade != binade) {
            break;
        }
    }
    const std::int64_t last =
        std::min(to, replay.phase + std::max<std::int64_t>(replay.budget - replay.stepped, 0));
    const FlightLoop& loop = replay.loop;
    FlightState s = replay.s;
    std::int64_t phase = replay.phase;
    // The last run's first frame: its phase and the state after it.
    FlightState runFirst = s;
    std::int64_t runAt = phase;
    std::uint32_t runBinade = BinadeBits(s.y);
    while (phase < last) {
        StepWithSum<R>(s, loop);
        ++phase;
        const std::uint32_t binade = BinadeBits(s.y);
        if (binade != runBinade) {
            runBinade = binade;
            runAt = phase;
            runFirst = s;
        } else if (phase - runAt + 1 >= kShortestSegment) {
            break;
        }
    }
    if (runAt != replay.phase) {
        // Any segment open before is shorter than a record keeps.
        replay.open = false;
        replay.stepped += runAt - replay.phase;
        replay.s = runFirst;
        replay.phase = runAt;
        Follow(replay, Tie::None);
    }
    StepTo<R>(replay, to);
}

// The fall speed after `phase` frames from m, m again after a whole cycle.
inline float FallSpeedAfter(const CycleReplay& replay, std::int64_t phase) {
    return phase == replay.cycle.period ? replay.loop.m : FallSpeedAt(replay.cycle, phase);
}

// A frame stepped from a coordinate in the middle: the step it gives every
// coordinate of the middle of the same parity, and whether it met a tie
// (only then does the parity matter).
struct ProbedStep {
    std::int64_t step;
    Tie tie;
};

// Where a probe from the middle landed: its coordinate, and false where that
// tells nothing of the path it stands for. Where the sums are exact, a
// probe may leave the binade that the path kept to; one that lands a
// spacing clear of its ends rounded its exact sum on the binade's lattice,
// as the path did.
inline bool ProbeLanding(float y, const BinadeMiddle& middle, std::int64_t& to) {
    to = CoordinateOf(y, middle.lattice);
    return BinadeBits(y) == middle.binade && to > lattice_bits::kImplicitBit &&
           to < lattice_bits::kBinadeEnd - 1;
}

// What the probes of one jump read, read once: the loop, v, the middle, and
// the coordinate each probe starts from, its centre or the one beside it of
// the other parity, with its float. Where crossings move far, probes come
// by the million, tens or hundreds a jump, most of them taking a segment's
// end back a frame at a time: looked up for each, these cost as much as
// the frame.
struct Prober {
    FlightLoop loop;
    float v;
    BinadeMiddle middle;
    bool room[2]; // by parity: whether the middle holds a coordinate of it
    std::int64_t from[2];
    float y[2];
};

inline Prober ProberOf(const CycleReplay& replay) {
    const BinadeMiddle& middle = replay.middle;
    Prober prober{replay.loop, replay.s.v, middle, {}, {}, {}};
    // Coordinates are not negative: a shift halves them and the lowest bit
    // tells the parity.
    const std::int64_t centre = (middle.low + middle.high) >> 1;
    for (int parity = 0; parity < 2; ++parity) {
        std::int64_t from = centre;
        if (((from ^ parity) & 1) != 0) {
            from += from < middle.high ? 1 : -1;
        }
        prober.room[parity] = from >= middle.low;
        prober.from[parity] = from;
        prober.y[parity] = prober.room[parity] ? FloatAt(from, middle.lattice) : 0.0f;
    }
    return prober;
}

// Probes a frame from fall speed f at a coordinate of the middle of the
// parity of `like`, counted as stepped; false where the middle holds none.
// f becomes the fall speed after the frame.
template <FlightRule R>
[[gnu::always_inline]] inline bool ProbeStep(const Prober& prober, std::int64_t& stepped, float& f,
                                             std::int64_t like, ProbedStep& probed) {
    const int parity = static_cast<int>(like & 1);
    if (!prober.room[parity]) {
        return false;
    }
    FlightState probe{f, prober.v, prober.y[parity]};
    ++stepped;
    const double sum = StepWithSum<R>(probe, prober.loop);
    std::int64_t to = 0;
    if (!ProbeLanding(probe.y, prober.middle, to)) {
        return false;
    }
    probed = {to - prober.from[parity], TieOf(sum, probe.y)};
    f = probe.f;
    return true;
}

// The first frame of the old segment from a phase on that meets a tie,
// where the old path went from coordinate `before` to `after`: phase `at`
// after it, kNoTie where no frame from there on meets one. Where it is not
// `known`, no frame that ends before `at` meets one.
struct TieAhead {
    std::int64_t at;
    bool known;
    Tie tie;
    std::int64_t before;
    std::int64_t after;
};

// The first tie of the old segment's frames from phase `from` on, found by
// probes from the old path's coordinate there, with f at `fall`; false
// where they do not find it.
template <FlightRule R>
bool ProbeTieAhead(CycleReplay& replay, const Segment& old, std::int64_t from, std::int64_t oldY,
                   float fall, TieAhead& ahead) {
    const Prober prober = ProberOf(replay);
    const std::int64_t most = MostProbes(old);
    for (std::int64_t phase = from; phase < old.last; ++phase) {
        ProbedStep probed{};
        if (phase - from >= most || !ProbeStep<R>(prober, replay.stepped, fall, oldY, probed)) {
            return false;
        }
        if (probed.tie != Tie::None) {
            ahead = {phase + 1, true, probed.tie, oldY, oldY + probed.step};
            return true;
        }
        oldY += probed.step;
    }
    ahead = {kNoTie, true, Tie::None, 0, 0};
    return true;
}

// The first tie of the old segment's frames from phase `from` on, where the
// old path is at a coordinate with f at `fall`: from the record, or, where
// the shift is odd and the record does not tell, by probes; false where
// they do not find it. Every jump asks, and most find it in the record.
template <FlightRule R>
[[gnu::always_inline]] inline bool TieAheadOf(CycleReplay& replay, const Segment& old,
                                              std::int64_t from, std::int64_t oldY, float fall,
                                              bool odd, TieAhead& ahead) {
    if (old.tieFrom == kNoTie) {
        ahead = {kNoTie, true, Tie::None, 0, 0};
        return true;
    }
    if (old.tieFrom > from && (old.tieKnown || !odd)) {
        ahead = {old.tieFrom, old.tieKnown, old.tie, old.tieBefore, old.tieAfter};
        return true;
    }
    if (!odd) {
        ahead = {from + 1, false, Tie::None, 0, 0};
        return true;
    }
    return ProbeTieAhead<R>(replay, old, from, oldY, fall, ahead);
}

// The least and greatest coordinate of a path over some phases, and where.
struct PathSpan {
    std::int64_t low;
    std::int64_t lowAt;
    std::int64_t high;
    std::int64_t highAt;
};

// Widens `span` to the old path over phases `a` to `b`, at coordinates `ya`
// and `yb` there, shifted by `shift`. The old path turns once at most (even
// where its frames meet ties, whose steps lie between their neighbours'),
// so its extremes there are at those ends or at its own extremes.
inline void WidenByOld(PathSpan& span, const Segment& old, std::int64_t a, std::int64_t ya,
                       std::int64_t b, std::int64_t yb, std::int64_t shift) {
    Widen(span, ya + shift, a);
    Widen(span, yb + shift, b);
    if (old.lowAt >= a && old.lowAt <= b) {
        Widen(span, old.low + shift, old.lowAt);
    }
    if (old.highAt >= a && old.highAt <= b) {
        Widen(span, old.high + shift, old.highAt);
    }
}

// The old path's latest known point at or before phase `at`: its start or
// a checkpoint.
struct PathPoint {
    std::int64_t phase;
    std::int64_t coordinate;
};

inline PathPoint PointAtOrBefore(const Segment& old, const SegmentChecks& checks, std::int64_t at) {
    if (checks.count == 0 || at < checks.first) {
        return {old.first, old.start};
    }
    const std::int64_t i =
        std::min<std::int64_t>((at - checks.first) / checks.step, checks.count - 1);
    return {checks.first + i * checks.step, checks.coordinate[i]};
}

// Gives the open segment the checkpoints of the phases after `from` up to
// `to`, the old path's shifted: its step is first made as coarse as the
// old one's, whose checkpoints then hold every one it needs.
template <class ShiftAt>
void CheckJumped(SegmentChecks& checks, const SegmentChecks& old, std::int64_t from,
                 std::int64_t to, ShiftAt shiftAt) {
    while (checks.step < old.step) {
        ThinChecks(checks);
    }
    // The old checkpoints after `from` up to `to`, by index.
    const std::int64_t firstIndex = from < old.first ? 0 : (from - old.first) / old.step + 1;
    const std::int64_t lastIndex =
        to < old.first ? -1 : std::min<std::int64_t>((to - old.first) / old.step, old.count - 1);
    for (std::int64_t i = firstIndex; i <= lastIndex; ++i) {
        const std::int64_t phase = old.first + i * old.step;
        Check(checks, static_cast<std::int32_t>(phase),
              static_cast<std::int32_t>(old.coordinate[i] + shiftAt(phase)));
    }
}

// The old path's last checkpoint after phase `from` whose coordinate,
// shifted, lies in the middle; phase `from` itself where none does.
template <class ShiftAt>
PathPoint LastCheckInMiddle(const SegmentChecks& old, std::int64_t from, const BinadeMiddle& middle,
                            ShiftAt shiftAt) {
    for (int i = old.count - 1; i >= 0; --i) {
        const std::int64_t phase = old.first + std::int64_t{i} * old.step;
        if (phase <= from) {
            break;
        }
        if (InMiddle(old.coordinate[i] + shiftAt(phase), middle)) {
            return {phase, old.coordinate[i]};
        }
    }
    return {from, 0};
}

// A jump that compares the old path from a checkpoint, or ends at one.
inline void NeedChecks(CycleReplay& replay) {
    replay.sinceNeeded = 0;
}

// The phase the jump below gives the new path's extreme over the whole of
// an old segment: it widens a span by the old path's start, then its end,
// then its extreme at `at`, and the first of them to reach the extreme
// `coordinate` names it.
inline std::int64_t ExtremeAt(const Segment& old, std::int64_t coordinate, std::int64_t at) {
    return old.start == coordinate ? old.first : old.end == coordinate ? old.last : at;
}

// Whether the jump below takes the whole old segment from y, in the middle
// at its first phase: where the shift is even or the old path met no tie,
// and the old extremes shifted stay in the middle.
inline bool WholeJumpHolds(const Segment& old, const BinadeMiddle& middle, std::int64_t y) {
    const std::int64_t delta = y - old.start;
    return (old.tieFrom == kNoTie || delta % 2 == 0) && InMiddle(old.low + delta, middle) &&
           InMiddle(old.high + delta, middle);
}

// The checkpoints of a whole jump along the old segment, from its own.
[[gnu::noinline]] inline void CheckWhole(SegmentChecks& checks, const Segment& old,
                                         const SegmentChecks& oldChecks, std::int64_t delta) {
    CheckJumped(checks, oldChecks, old.first, old.last - 1,
                [delta](std::int64_t) { return delta; });
    Check(checks, old.last, static_cast<std::int32_t>(old.end + delta));
}

// The open segment, from y at the old one's first phase, taken on as the
// whole old segment shifted, where the jump below holds.
inline void TakeWhole(CycleReplay& replay, const Segment& old, const SegmentChecks& oldChecks,
                      std::int64_t y) {
    const BinadeMiddle& middle = replay.middle;
    const std::int64_t delta = y - old.start;
    const std::int64_t low = old.low + delta;
    const std::int64_t high = old.high + delta;
    auto narrow = [](std::int64_t x) { return static_cast<std::int32_t>(x); };
    Segment& segment = replay.current;
    if (segment.tieFrom == kNoTie && old.tieFrom != kNoTie) {
        segment.tieFrom = old.tieFrom;
        segment.tieKnown = old.tieKnown;
        if (old.tieKnown) {
            segment.tie = old.tie;
            segment.tieBefore = narrow(old.tieBefore + delta);
            segment.tieAfter = narrow(old.tieAfter + delta);
        }
    }
    Widen(segment, low, ExtremeAt(old, old.low, old.lowAt));
    Widen(segment, high, ExtremeAt(old, old.high, old.highAt));
    segment.last = old.last;
    segment.end = narrow(old.end + delta);
    segment.fallLast = old.fallLast;
    replay.s.f = old.fallLast;
    replay.s.y = FloatAt(segment.end, middle.lattice);
    replay.phase = old.last;
    if (Checking(replay)) {
        CheckWhole(replay.checks, old, oldChecks, delta);
    }
}

// Jumps along the whole old segment from y in its middle at its first
// phase, as most jumps do, where the shift is even or the old path met no
// tie: every frame then adds the same step to both paths, so the new path
// is the old one shifted throughout, with the old ties, and keeps to the
// middle where the old extremes shifted do. It gives what the jump below
// gives there, without its probes, its spans over phases and its shift
// after a tie, which cost most of a jump's instructions. False where it is
// not that case.
inline bool JumpAlongWhole(CycleReplay& replay, const Segment& old, const SegmentChecks& oldChecks,
                           std::int64_t y) {
    if (!WholeJumpHolds(old, replay.middle, y)) {
        return false;
    }
    TakeWhole(replay, old, oldChecks, y);
    return true;
}

// Jumps over the shared phases of the old segment from y in its middle at
// this phase, when the shifted path stays there; false where it cannot.
template <FlightRule R>
bool JumpAlong(CycleReplay& replay, const Segment& old, const SegmentChecks& oldChecks) {
    const BinadeMiddle& middle = replay.middle;
    std::int64_t y = 0;
    if (!replay.open || middle.binade != old.binade || !InMiddle(replay.s.y, middle, y) ||
        replay.phase < old.first || replay.phase >= old.last) {
        return false;
    }
    if (replay.phase == old.first && JumpAlongWhole(replay, old, oldChecks, y)) {
        return true;
    }
    // The old path at this phase, from its latest point known by the steps
    // between; a probe of its parity meets its ties as it did.
    const std::int64_t from = replay.phase;
    if (from - old.first > MostProbes(old)) {
        NeedChecks(replay);
    }
    const PathPoint known = PointAtOrBefore(old, oldChecks, from);
    if (from - known.phase > MostProbes(old)) {
        return false;
    }
    std::int64_t oldY = known.coordinate;
    float fall = known.phase == old.first ? old.fallFirst : FallSpeedAfter(replay, known.phase);
    if (known.phase < from) {
        const Prober prober = ProberOf(replay);
        for (std::int64_t phase = known.phase; phase < from; ++phase) {
            ProbedStep probed{};
            if (!ProbeStep<R>(prober, replay.stepped, fall, oldY, probed)) {
                return false;
            }
            oldY += probed.step;
        }
    }
    // Where the shift is odd, the two paths' coordinates have opposite
    // parities: at the first tie one rounds up and the other down, and
    // from there on the shift is even.
    const std::int64_t delta = y - oldY;
    const bool odd = delta % 2 != 0;
    TieAhead ahead{};
    if (!TieAheadOf<R>(replay, old, from, oldY, fall, odd, ahead)) {
        return false;
    }
    const std::int64_t after =
        !odd || ahead.at == kNoTie ? delta : delta + (ahead.tie == Tie::Upper ? -1 : 1);
    auto shiftAt = [&](std::int64_t phase) { return phase >= ahead.at ? after : delta; };
    // The last phase whose shifted old y stays in the middle. A frame that
    // met a tie cannot be taken back: which way it rounded turns on the
    // parity before it.
    std::int64_t to = old.last;
    std::int64_t endY = old.end;
    int run = -1; // of the fall speed's cycle, for the frame taken back
    if (!InMiddle(endY + shiftAt(to), middle)) {
        const std::int64_t most = MostProbes(old);
        const Prober prober = ProberOf(replay);
        for (std::int64_t probes = 0; !InMiddle(endY + shiftAt(to), middle); ++probes) {
            ProbedStep probed{};
            bool back = to > from && probes < most;
            if (back) {
                float before = FallSpeedNear(replay.cycle, to - 1, run);
                back = ProbeStep<R>(prober, replay.stepped, before, endY, probed) &&
                       probed.tie == Tie::None;
            }
            if (!back) {
                // Where the old end cannot be taken back as far, the jump ends
                // at the last checkpoint whose shifted coordinate is in the
                // middle.
                NeedChecks(replay);
                const PathPoint point = LastCheckInMiddle(oldChecks, from, middle, shiftAt);
                to = point.phase;
                endY = point.coordinate;
                break;
            }
            endY -= probed.step;
            --to;
        }
    }
    if (to <= from) {
        return false;
    }
    // The new path over the shared phases: the old one shifted by delta up
    // to the tie, and by the shift after it from there.
    const std::int64_t endShift = shiftAt(to);
    const std::int64_t newEnd = endY + endShift;
    PathSpan span{y, from, y, from};
    if (endShift != delta) {
        WidenByOld(span, old, from, oldY, ahead.at - 1, ahead.before, delta);
        WidenByOld(span, old, ahead.at, ahead.after, to, endY, after);
    } else {
        WidenByOld(span, old, from, oldY, to, endY, delta);
    }
    if (!InMiddle(span.low, middle) || !InMiddle(span.high, middle)) {
        return false;
    }
    replay.s.f = to == old.last ? old.fallLast : FallSpeedAfter(replay, to);
    replay.s.y = FloatAt(newEnd, middle.lattice);
    replay.phase = to;
    // The open segment goes on to here, with the new path's first tie where
    // it has none before.
    Segment& segment = replay.current;
    auto narrow = [](std::int64_t x) { return static_cast<std::int32_t>(x); };
    if (segment.tieFrom == kNoTie && ahead.at <= to) {
        segment.tieFrom = narrow(ahead.at);
        segment.tieKnown = ahead.known;
        if (ahead.known) {
            // With an odd shift the new path rounded the other way.
            segment.tie = !odd ? ahead.tie : ahead.tie == Tie::Upper ? Tie::Lower : Tie::Upper;
            segment.tieBefore = narrow(ahead.before + delta);
            segment.tieAfter = narrow(ahead.after + after);
        }
    }
    Widen(segment, span.low, span.lowAt);
    Widen(segment, span.high, span.highAt);
    const bool checking = Checking(replay);
    if (checking) {
        CheckJumped(replay.checks, oldChecks, from, to - 1, shiftAt);
    }
    ExtendChecked(segment, replay.checks, checking, narrow(to), narrow(newEnd), replay.s.f,
                  Tie::None);
    return true;
}

// Steps the rest of a cycle plainly, to the next visit to m, or as far as
// the budget goes; false where it runs out first. The last frame brings f
// back to m, out of step with the frames before, whose addends move one
// way: no segment takes it.
template <FlightRule R>
bool FinishCycle(CycleReplay& replay) {
    const std::int64_t period = replay.cycle.period;
    StepTo<R>(replay, period - 1);
    if (replay.phase < period - 1) {
        return false;
    }
    CloseSegment(replay);
    StepWithSum<R>(replay.s, replay.loop);
    ++replay.phase;
    ++replay.stepped;
    return true;
}

// Takes the frames of an old crossing that starts at this phase, up to
// phase `to`, where f is `fall`, as the old ones shifted, where the
// crossing allows the shift of y from the old path's; false where it does
// not. The shifted crossing goes with the segment it ends at, or with the
// new record's end. Where its first frame stays in the open segment's
// middle, as where a jump ended at a checkpoint, the segment goes on there
// instead: a crossing taken from there would take in the frames up to the
// segment's true end, more with every cycle.
inline bool ShiftAcrossFromHere(CycleReplay& replay, const Crossing& old, std::int64_t to,
                                float fall) {
    double shift = 0;
    std::int64_t y = 0;
    if (!CarriesShifted(old, replay.phase, replay.s.y, shift) ||
        (replay.open && InMiddle(static_cast<float>(old.second + shift), replay.middle, y))) {
        return false;
    }
    CloseSegment(replay);
    const Crossing moved = Shifted(old, shift);
    replay.s.f = fall;
    replay.s.y = moved.to;
    replay.phase = to;
    ++replay.stepped;
    if (to == replay.cycle.period) {
        replay.record->last = moved;
        return true;
    }
    replay.middle = KeptMiddleOf(*replay.kept, replay.s.y, replay.reach);
    if (InMiddle(replay.s.y, replay.middle, y)) {
        OpenSegment(replay, y);
        replay.crossing = moved;
    }
    return true;
}

// As above, for a crossing that may start elsewhere: most replays know few
// crossings, and pass the rest for next to nothing.
inline bool ShiftAcross(CycleReplay& replay, const Crossing& old, std::int64_t to, float fall) {
    return old.known && old.first == replay.phase && to > replay.phase &&
           ShiftAcrossFromHere(replay, old, to, fall);
}

// The segment a whole jump along the old one gives, with the new path's y
// shifted by delta from the old one's, where the open segment starts at the
// old one's first phase: the old path shifted throughout, with its ties and
// extremes, each named at the phase the jump names, and f at its ends as
// the old one's, as at any phase.
inline void ShiftWhole(Segment& segment, const Segment& old, std::int64_t delta) {
    auto shifted = [delta](std::int32_t x) { return static_cast<std::int32_t>(x + delta); };
    segment = old;
    segment.start = shifted(old.start);
    segment.end = shifted(old.end);
    segment.low = shifted(old.low);
    segment.high = shifted(old.high);
    segment.lowAt = static_cast<std::int32_t>(ExtremeAt(old, old.low, old.lowAt));
    segment.highAt = static_cast<std::int32_t>(ExtremeAt(old, old.high, old.highAt));
    segment.tieKnown = old.tieFrom != kNoTie && old.tieKnown;
    if (segment.tieKnown) {
        segment.tieBefore = shifted(old.tieBefore);
        segment.tieAfter = shifted(old.tieAfter);
    } else {
        segment.tie = Tie::None;
        segment.tieBefore = segment.tieAfter = 0;
    }
}

// Keeps it in a full record, out of the way of the frames that keep one in
// a record with room.
[[gnu::noinline]] inline void KeepShiftedInPlaceOfShortest(CycleRecord& record, const Segment& old,
                                                           std::int64_t delta,
                                                           const SegmentChecks& checks,
                                                           const Crossing& crossing) {
    Segment segment;
    ShiftWhole(segment, old, delta);
    KeepInPlaceOfShortest(record, segment, checks, crossing);
}

// Keeps the segment a whole jump along the old one gave, as `KeepSegment`
// does, without a copy where the record has room.
inline void KeepShiftedWhole(CycleRecord& record, const Segment& old, std::int64_t delta,
                             const SegmentChecks& checks, const Crossing& crossing) {
    if (record.count < kMostSegments) {
        CopyChecks(record.checks[record.count], checks);
        CopyCrossing(record.crossing[record.count], crossing);
        ShiftWhole(record.segment[record.count++], old, delta);
        return;
    }
    KeepShiftedInPlaceOfShortest(record, old, delta, checks, crossing);
}

// Whether old segment i, in another binade than the open segment's
// `binade`, follows it as the old one did: one frame after phase `phase`,
// where the open segment ends, with no crossing known before it, or after
// a crossing known from there; and whether the budget holds the frame or
// the crossing, and a jump.
inline bool Touches(const CycleReplay& replay, const CycleRecord& old, int i, std::int64_t phase,
                    std::uint32_t binade) {
    if (i >= old.count || old.segment[i].binade == binade || replay.stepped + 1 >= replay.budget) {
        return false;
    }
    const Crossing& crossing = old.crossing[i];
    return crossing.known ? crossing.first == phase && old.segment[i].first > phase
                          : old.segment[i].first == phase + 1;
}

// Takes the old segments from the i-th on that touch the open segment, as
// `JumpAlongTouching` below does.
template <FlightRule R>
int JumpAlongTouchingFrom(CycleReplay& replay, const CycleRecord& old, int i) {
    const bool checking = Checking(replay);
    // The open segment, once one is taken: the old one `taken`, shifted.
    const Segment* taken = nullptr;
    std::int64_t delta = 0;
    std::int64_t phase = replay.phase;
    std::uint32_t binade = replay.current.binade;
    FlightState s = replay.s;
    const BinadeMiddle* current = &replay.middle; // the open segment's
    // The crossings before the segment taken and before segment i, known
    // where they were taken shifted.
    Crossing crossing{};
    Crossing acrossShifted{};
    // The frame before segment i, stepped where it was not taken on.
    bool left = false;
    FlightState leftAt{};
    double sum = 0;
    for (; Touches(replay, old, i, phase, binade); ++i) {
        const Segment& segment = old.segment[i];
        FlightState next = s;
        const bool across = old.crossing[i].known;
        if (across) {
            // Taken shifted, as `ShiftAcross` takes it, where it lands for
            // a whole jump; where it does not, the loop below takes it.
            double shift = 0;
            std::int64_t y = 0;
            if (!CarriesShifted(old.crossing[i], phase, s.y, shift) ||
                InMiddle(static_cast<float>(old.crossing[i].second + shift), *current, y)) {
                break;
            }
            acrossShifted = Shifted(old.crossing[i], shift);
            next = {segment.fallFirst, s.v, acrossShifted.to};
        } else {
            sum = StepWithSum<R>(next, replay.loop);
        }
        std::int64_t y = 0;
        const BinadeMiddle* middle = nullptr;
        if (BinadeBits(next.y) == segment.binade) {
            middle = &KeptMiddleOf(*replay.kept, next.y, replay.reach);
        }
        if (middle == nullptr || !InMiddle(next.y, *middle, y) ||
            !WholeJumpHolds(segment, *middle, y)) {
            left = !across;
            leftAt = next;
            break;
        }
        if (taken == nullptr) {
            CloseSegment(replay);
        } else {
            KeepShiftedWhole(*replay.record, *taken, delta, replay.checks, crossing);
        }
        taken = &segment;
        if (across) {
            crossing = acrossShifted;
        } else {
            crossing.known = false;
        }
        current = middle;
        delta = y - segment.start;
        replay.checks.step = kFirstCheckStep;
        replay.checks.first = 0;
        replay.checks.count = 0;
        if (checking) {
            CheckWhole(replay.checks, segment, old.checks[i], delta);
        }
        s = {segment.fallLast, next.v, FloatAt(segment.end + delta, middle->lattice)};
        phase = segment.last;
        binade = segment.binade;
        ++replay.stepped;
    }
    if (taken != nullptr) {
        ShiftWhole(replay.current, *taken, delta);
        CopyCrossing(replay.crossing, crossing);
        replay.middle = KeptMiddleOf(*replay.kept, s.y, replay.reach);
        replay.s = s;
        replay.phase = phase;
        replay.open = true;
    }
    if (left) {
        // The frame goes as `StepOne` steps it.
        replay.s = leftAt;
        ++replay.phase;
        ++replay.stepped;
        Follow(replay, TieOf(sum, leftAt.y));
    }
    return i;
}

// Takes the old segments from the i-th on, as long as each follows the
// open segment as `Touches` says, and the frame from its end, or the known
// crossing taken shifted, lands in the segment's middle for a whole jump
// along it: most of a replay's segments go so, and the frame or crossing
// and the jump taken one at a time, with the looks each makes for the
// other cases, cost a third more. It gives what the loop below gives
// there, and steps the frame before the first segment not taken where it
// looked at it. Returns the first segment not taken.
template <FlightRule R>
[[gnu::always_inline]] inline int JumpAlongTouching(CycleReplay& replay, const CycleRecord& old,
                                                    int i) {
    if (!replay.open || !Touches(replay, old, i, replay.phase, replay.current.binade)) {
        return i;
    }
    return JumpAlongTouchingFrom<R>(replay, old, i);
}

// Steps the cycle on from its phase to the next visit to m, jumping along
// the old record's segments where it can, and taking its crossings shifted
// where they allow it. False where the budget ran out first; a larger one
// lets it go on from there. Old segments that end before the phase are
// passed over.
template <FlightRule R>
bool ReplayRest(CycleReplay& replay, const CycleRecord& old) {
    for (int i = JumpAlongTouching<R>(replay, old, 0);
         i < old.count && replay.stepped < replay.budget;
         i = JumpAlongTouching<R>(replay, old, i + 1)) {
        const Segment& segment = old.segment[i];
        if (!ShiftAcross(replay, old.crossing[i], segment.first, segment.fallFirst)) {
            if (segment.first - replay.phase == 1) {
                StepOne<R>(replay);
            } else if (i > 0 && replay.phase == old.segment[i - 1].last &&
                       segment.first - replay.phase >= kShortestBareCrossing) {
                // Left as the old segment was, into as long a crossing.
                StepAcross<R>(replay, segment.first);
            } else {
                StepTo<R>(replay, segment.first);
            }
        }
        // Where the crossing came later, y reaches the middle further on.
        while (replay.phase < segment.last && replay.stepped < replay.budget &&
               !JumpAlong<R>(replay, segment, old.checks[i])) {
            if (replay.open && replay.middle.binade == segment.binade) {
                break; // in the middle but not to be jumped: stepped plainly
            }
            StepOutOfMiddle<R>(replay, segment.last);
        }
    }
    return ShiftAcross(replay, old.last, replay.cycle.period, replay.loop.m) ||
           FinishCycle<R>(replay);
}

// Steps the cycle from a visit to m to the next, jumping along the old
// record's segments where it can, and records it in `fresh`. False where
// the budget ran out first, somewhere within the cycle.
template <FlightRule R>
bool ReplayCycle(CycleReplay& replay, const CycleRecord& old, CycleRecord& fresh) {
    ClearRecord(fresh);
    replay.record = &fresh;
    ++replay.sinceNeeded;
    replay.phase = 0;
    replay.open = false;
    replay.middle = KeptMiddleOf(*replay.kept, replay.s.y, replay.reach);
    Follow(replay, Tie::None);
    return ReplayRest<R>(replay, old);
}

#endif
