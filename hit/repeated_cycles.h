// Whole cycles of the fall speed that repeat with the distance shifted.
//
// From a visit to m the fall speed runs through the same values whatever v
// and y are, so a stretch of frames from one visit to m to a later one (some
// whole number of cycles) can be taken again from where it ended. Where every
// y of the stretch lies in the middle of one binade, clear of its ends by
// more than the addends, each frame's double sum adds to y an increment that
// depends on v and f alone (distance_window.h), and the float rounding moves
// y's coordinate by the step nearest that increment or, on a tie, by the one
// that leaves the coordinate even. Where v also keeps its bits, or stays
// below half a spacing of y's doubles (the sums then round it away whatever
// it is), the steps of the stretch depend only on the parity of the
// coordinate it starts from: when its net step is even, the stretch from its
// end takes the same steps again, and so on for as long as y stays in the
// middle of the binade. Two stretches in a row with odd nets repeat as a
// pair.
//
// The loop's conditions on v hold on every repeat where they held on the
// stretch with the same v, or, for a v that moves, at the repeats' first
// frame and their last, v moving one way (fl(v - c) is monotone in v).
//
// Across binades. Where v keeps its bits, a stretch whose y leaves the
// middle of its binade, or crosses into others, repeats too. Each frame
// rounds three exact values x: y + a to a double, that plus b (minus b in
// the rising loops) to a double, that to a float. Rounding to nearest, ties
// to even, in the binade x lies in, depends only on x modulo twice the
// binade's spacing, or on nothing where x lies on its grid: shifted by a D
// that is a multiple of that, and staying in the binade, x rounds to its
// own result shifted by D. Where x is no tie, a multiple of the spacing
// will do: x lies less than half a spacing from its result r. And x may
// leave its binade for one where r shifted lies on the lattice and x is
// within half a spacing of it. So when the stretch's net D is such a
// multiple for every rounding of every frame, and each x shifted by j D
// stays where it rounds so, the j-th repeat takes every value of the
// stretch shifted by j D, and starts where the one before ended. Each x
// moves one way with j, so the last repeat's x in the room means every
// one's is. The stretch is
// stepped once more to find, for each rounding, its exact x (the error of a
// double sum is exact by two-sum), its binade, and so the coarsest grid D
// must be a multiple of and the least room any x has in D's direction.
#ifndef QUORVANE_REPEATED_CYCLES_H
#define QUORVANE_REPEATED_CYCLES_H

#include "fall_range_run.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"

#include "numtext/bit_cast.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

struct CycleStretch {
    FlightState start; // f at m at both ends
    FlightState end;
    std::int64_t frames;
    float low; // the least and greatest y of the stretch, its ends included
    float high;
};

inline CycleStretch Joined(const CycleStretch& a, const CycleStretch& b) {
    return {a.start, b.end, a.frames + b.frames, std::fmin(a.low, b.low),
            std::fmax(a.high, b.high)};
}

struct StretchRepeats {
    std::int64_t times; // 0 when the stretch is not known to repeat
    FlightState end;
    std::int64_t work; // of telling, in frames stepped plainly that cost as much
};

// A frame stepped again for the needs of its roundings costs about two
// stepped plainly.
inline constexpr std::int64_t kNeedsFrameWork = 2;

// How many times the stretch repeats from its end within `most` frames.
template <FlightRule R>
StretchRepeats RepeatsOf(const FlightLoop& loop, const CycleStretch& stretch,
                         const FallSpeedCycle& cycle, std::int64_t most) {
    StretchRepeats repeats{0, stretch.end, 0};
    const FlightState& a = stretch.start;
    const FlightState& b = stretch.end;
    const FloatLattice yl = LatticeOf(a.y);
    const bool normal = yl.lowest > 1;
    // Half a spacing of y's doubles, 2^-30 of y's own.
    const int halfGridExponent = yl.exponent - 30;
    const double halfGrid = PowerOfTwo(halfGridExponent);
    // Checked first, before tracing v's line, since most visits fail it: a
    // v that moved must stay below half a spacing of y's doubles.
    const bool speedMayRepeat =
        SameBits(a.v, b.v) || (std::fabs(a.v) < halfGrid && std::fabs(b.v) < halfGrid);
    FallRangeLines speed;
    if (!normal || !speedMayRepeat || !OnLattice(b.y, yl) || !OnLattice(stretch.low, yl) ||
        !OnLattice(stretch.high, yl) || !SpeedLineFrom(loop, b.v, speed)) {
        return repeats;
    }
    std::int64_t times = most / stretch.frames;
    if (speed.speedFixed) {
        if (!SameBits(a.v, b.v)) {
            return repeats;
        }
    } else {
        // v's coordinates below 2^k are below half a spacing of y's doubles.
        const int k = halfGridExponent - speed.speedLattice.exponent;
        if (!(std::fabs(a.v) < halfGrid) || !(std::fabs(b.v) < halfGrid) || k < 0) {
            return repeats;
        }
        std::int64_t frames = SpeedReach(speed);
        constexpr int kLatticeBits = 24;
        if (speed.speedStep > 0 && k < kLatticeBits) {
            const std::int64_t below = (std::int64_t{1} << k) - 1;
            frames = std::min(frames, (below - speed.speed) / speed.speedStep);
        }
        times = std::min(times, frames / stretch.frames);
    }
    // The middle of the binade, in coordinates: every sum of a frame two
    // spacings clear of its ends.
    const double speedMost = speed.speedFixed ? std::fabs(static_cast<double>(a.v)) : halfGrid;
    const double fallMost = std::fmax(std::fabs(cycle.least), std::fabs(cycle.greatest));
    const double spread = (speedMost + fallMost) / SpacingOf(yl);
    constexpr double kWidestSpread = 0x1p23; // in spacings: more leaves no middle
    if (!(spread < kWidestSpread)) {
        return repeats;
    }
    const std::int64_t margin = static_cast<std::int64_t>(std::ceil(spread)) + 2;
    const std::int64_t lowest = (std::int64_t{1} << 23) + margin;
    const std::int64_t highest = (std::int64_t{1} << 24) - margin;
    // A negative lattice counts magnitudes: its least value has the
    // greatest coordinate.
    const std::int64_t lowAt = CoordinateOf(stretch.low, yl);
    const std::int64_t highAt = CoordinateOf(stretch.high, yl);
    const std::int64_t least = std::min(lowAt, highAt);
    const std::int64_t greatest = std::max(lowAt, highAt);
    if (least < lowest || greatest > highest) {
        return repeats;
    }
    const std::int64_t end = CoordinateOf(b.y, yl);
    const std::int64_t net = end - CoordinateOf(a.y, yl);
    if (net % 2 != 0) {
        return repeats;
    }
    if (net > 0) {
        times = std::min(times, (highest - greatest) / net);
    } else if (net < 0) {
        times = std::min(times, (least - lowest) / -net);
    }
    const std::int64_t frames = times * stretch.frames;
    if (times <= 0 || (!speed.speedFixed &&
                       (!RunsOn<R>(b.v, loop, cycle.greatestBits) ||
                        !RunsOn<R>(SpeedAfter(speed, frames - 1), loop, cycle.greatestBits)))) {
        return repeats;
    }
    repeats.times = times;
    repeats.end.v = SpeedAfter(speed, frames);
    repeats.end.y = FloatAt(end + times * net, yl);
    return repeats;
}

// What shifting every distance of a stretch by D needs of its roundings: D
// a multiple of `unit`, and |D| times the repeats no more than `room`. The
// needs hold of every shift in D's direction that is a multiple of both
// `unit` and `shiftBit` and no more than `room`, not only of the multiples
// of D: replays take crossings shifted by any such (replayed_cycles.h).
struct ShiftNeeds {
    double shift; // D
    double shiftBit;
    double unit;
    double room;
};

// Whether the needs gathered so far allow one shift at least: D on their
// grid, and room for it. More frames only add to them.
inline bool AllowShift(const ShiftNeeds& needs) {
    return needs.shiftBit >= needs.unit && needs.room >= std::fabs(needs.shift);
}

// The exact error of the double sum of a and b (two-sum).
inline double SumError(double a, double b, double sum) {
    const double bPart = sum - a;
    return (a - (sum - bPart)) + (b - bPart);
}

namespace double_bits {
inline constexpr int kFraction = 52;
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFraction) - 1;
inline constexpr int kBias = 1023;
inline constexpr std::uint32_t kExponentMask = 0x7FF;
} // namespace double_bits

// The binade exponent of a nonzero finite double, and the value of its
// lowest set bit; every double here is a multiple of 2^-149.
inline int ExponentOf(double x) {
    using namespace double_bits;
    return static_cast<int>((BitCast<std::uint64_t>(x) >> kFraction) & kExponentMask) - kBias;
}
inline double LowestBitOfDouble(double x) {
    using namespace double_bits;
    const std::uint64_t significand =
        (BitCast<std::uint64_t>(x) & kFractionMask) | (std::uint64_t{1} << kFraction);
    return PowerOfTwo(ExponentOf(x) - kFraction + std::countr_zero(significand));
}

// How far an inexact x = r + e, |r| in the binade of 2^k, may move outwards
// and still round to r moved as far, as a shift that leaves the binade
// needs: each coarser binade's spacing is more than twice |e|, so x + j D
// rounds to r + j D there too where that lies on its lattice, in the
// binades up to the grid r and D share. The top one is left out.
inline double RoomInCoarserBinades(double magnitude, double shiftBit, int k, int spacingExponent,
                                   int lowest, double r) {
    const int gridExponent = ExponentOf(std::min(LowestBitOfDouble(r), shiftBit));
    const int coarser = std::clamp(gridExponent - spacingExponent, 0, std::max(-lowest - k, 0));
    return (PowerOfTwo(k + 1 + coarser) - magnitude) - 2 * PowerOfTwo(spacingExponent + coarser);
}

// And inwards: in each finer binade whose half spacing is |e| or more, r + j D
// being a multiple of the spacing, an even one of theirs at a tie. Below
// the lowest normal binade the spacing stays.
inline double RoomInFinerBinades(double magnitude, double e, int k, int spacingExponent,
                                 int lowest) {
    using namespace double_bits;
    const double error = std::fabs(e);
    const bool powerOfTwo = (BitCast<std::uint64_t>(error) & kFractionMask) == 0;
    const int finer =
        std::clamp(spacingExponent - ExponentOf(error) - (powerOfTwo ? 1 : 2), 0, k - lowest);
    const int to = k - finer;
    return (magnitude - (to == lowest ? 0.0 : PowerOfTwo(to))) - PowerOfTwo(spacingExponent);
}

// The needs of rounding x = r + e to a format of `digits` digits whose
// lowest normal binade is 2^lowest; r is nonzero and finite. The shifted x
// keeps its sign. Where x lies on its grid it needs only to stay on one:
// x + j D is a multiple of the lower of the two lowest bits, and is exact
// while below 2^digits of them, which x itself may not be where D's lowest
// bit is the lower: then no shift is exact. Elsewhere D must be a multiple
// of the spacing, or of twice it where x is a tie, and x + j D must stay in
// the binade, or in those beyond where it rounds the same; the room is
// kept on the safe side, |x| lying within half a spacing of |r|.
[[gnu::always_inline]] inline void NeedsOfRounding(ShiftNeeds& needs, double r, double e,
                                                   int digits, int lowest) {
    using namespace double_bits;
    const double magnitude = std::fabs(r);
    const bool outwards = (r > 0) == (needs.shift > 0);
    if (e == 0) {
        const double grid = std::min(LowestBitOfDouble(r), needs.shiftBit);
        const double exactBelow = PowerOfTwo(digits) * grid;
        const double room = magnitude >= exactBelow ? 0.0
                            : outwards              ? (exactBelow - grid) - magnitude
                                                    : magnitude - grid;
        needs.room = std::min(needs.room, room);
        return;
    }
    int k = ExponentOf(r);
    // An r at a power of two may be the rounding of an x of the binade below.
    if ((BitCast<std::uint64_t>(r) & kFractionMask) == 0 && (e < 0) != (r < 0)) {
        --k;
    }
    // The subnormals have the spacing of the lowest normal binade.
    k = std::max(k, lowest);
    const int spacingExponent = k - digits + 1;
    const double spacing = PowerOfTwo(spacingExponent);
    needs.unit = std::max(needs.unit, std::fabs(e) == spacing / 2 ? 2 * spacing : spacing);
    double room = outwards ? (PowerOfTwo(k + 1) - magnitude) - 2 * spacing
                           : (magnitude - (k == lowest ? 0.0 : PowerOfTwo(k))) - spacing;
    // The binades beyond cost more to look at, and seldom matter.
    if (room < needs.room) {
        room = outwards
                   ? RoomInCoarserBinades(magnitude, needs.shiftBit, k, spacingExponent, lowest, r)
                   : RoomInFinerBinades(magnitude, e, k, spacingExponent, lowest);
    }
    needs.room = std::min(needs.room, room);
}

// Where a frame's two double sums are exact with room for the shift, their
// needs in one: y + j D and the addends are multiples of the least of their
// lowest bits and D's, so both sums are while below kExactSumUnits of it.
// Most frames of a long stretch are so, and this costs far less than the
// two roundings' needs; false where it cannot tell.
[[gnu::always_inline]] inline bool ExactSumsShifted(ShiftNeeds& needs, float y, Addends add) {
    if (y == 0 || add.a == 0 || add.b == 0) {
        return false;
    }
    const double unit =
        std::min({LowestBitOf(y), LowestBitOf(add.a), LowestBitOf(add.b), needs.shiftBit});
    const double room =
        kExactSumUnits * unit - (std::fabs(y) + std::fabs(add.a) + std::fabs(add.b));
    if (!(room > 0)) {
        return false;
    }
    needs.room = std::min(needs.room, room);
    return true;
}

// Frames of a stretch stepped again from s, their roundings' needs
// gathered. False where a rounding's x is 0 or a result is not finite, or
// where the loop would stop on the way.
template <FlightRule R>
bool NeedsOfFrames(const FlightLoop& loop, FlightState& s, std::int64_t frames, ShiftNeeds& needs) {
    constexpr int kFloatDigits = 24, kLowestFloat = -126;
    constexpr int kDoubleDigits = 53, kLowestDouble = -1022;
    for (std::int64_t i = 0; i < frames; ++i) {
        if (!Continues<R>(s, loop)) {
            return false;
        }
        const FlightState before = s;
        StepFrame<R>(s, loop);
        const Addends add = AddendsOf<R>(before, s);
        const double y = before.y;
        const double first = y + add.a;
        const double b = kSubtractsFallSpeed<R> ? -static_cast<double>(add.b) : add.b;
        const double sum = first + b;
        const double result = s.y;
        if (first == 0 || sum == 0 || result == 0 || !std::isfinite(result)) {
            return false;
        }
        if (!ExactSumsShifted(needs, before.y, add)) {
            NeedsOfRounding(needs, first, SumError(y, add.a, first), kDoubleDigits, kLowestDouble);
            NeedsOfRounding(needs, sum, SumError(first, b, sum), kDoubleDigits, kLowestDouble);
        }
        NeedsOfRounding(needs, result, sum - result, kFloatDigits, kLowestFloat);
    }
    return true;
}

// The repeats of a stretch of `frames` frames that ended at repeats.end,
// within `most` frames, where its roundings have `needs`: none where D is
// off their grid.
inline void ShiftRepeats(StretchRepeats& repeats, const ShiftNeeds& needs, std::int64_t frames,
                         std::int64_t most) {
    using namespace double_bits;
    const double shift = needs.shift;
    if (!AllowShift(needs)) {
        return;
    }
    // j D is exact in double while j times D's odd part stays below 2^53.
    const double odd = std::fabs(shift) / needs.shiftBit;
    const auto most53 = static_cast<std::int64_t>(PowerOfTwo(kFraction + 1) / odd);
    // The quotient, rounded, is within a relative 2^-53 of the true one:
    // shrunk by 2^-40 its floor is no more than the true floor.
    constexpr double kShrink = 1 - 0x1p-40;
    const double quotient = needs.room / std::fabs(shift) * kShrink;
    std::int64_t times = std::min(most / frames, most53 - 1);
    if (quotient < static_cast<double>(times)) {
        times = static_cast<std::int64_t>(quotient);
    }
    if (times <= 0) {
        return;
    }
    repeats.times = times;
    repeats.end.y = static_cast<float>(repeats.end.y + static_cast<double>(times) * shift);
}

// How many times the stretch from a to b, `frames` frames with f at m at
// both ends and v keeping its bits, repeats from b shifted, within `most`
// frames, by the roundings' needs; none where they allow fewer than
// `least` (1 at least). `unit` is set to the needs' unit where the rest are
// met, else to 0.
template <FlightRule R>
StretchRepeats ShiftedRepeatsOf(const FlightLoop& loop, const FlightState& a, const FlightState& b,
                                std::int64_t frames, std::int64_t most, std::int64_t least,
                                double& unit) {
    StretchRepeats repeats{0, b, 0};
    unit = 0;
    const double shift = static_cast<double>(b.y) - a.y;
    if (!SameBits(a.v, b.v) || !SameBits(b.v - loop.c, b.v) || !std::isfinite(b.v) ||
        !std::isfinite(shift) || shift == 0 ||
        SumError(b.y, -static_cast<double>(a.y), shift) != 0) {
        return repeats;
    }
    // The needs only grow with the frames: the first few often show D off
    // the grid, for the price of a few frames. The rest must end at b.
    constexpr std::int64_t kFramesFirstLooked = 16;
    constexpr std::int64_t kFramesBetweenRoomLooks = 512;
    ShiftNeeds needs{shift, LowestBitOfDouble(shift), 0, std::numeric_limits<double>::infinity()};
    FlightState s = a;
    const std::int64_t first = std::min(frames, kFramesFirstLooked);
    repeats.work = first * kNeedsFrameWork;
    if (!NeedsOfFrames<R>(loop, s, first, needs)) {
        return repeats;
    }
    if (needs.shiftBit < needs.unit) {
        unit = needs.unit;
        return repeats;
    }
    // The room only shrinks with the frames: once it allows fewer repeats
    // than the caller takes, the rest need not be stepped.
    const double leastRoom = static_cast<double>(least) * std::fabs(shift);
    for (std::int64_t done = first; done < frames;) {
        const std::int64_t chunk = std::min(frames - done, kFramesBetweenRoomLooks);
        done += chunk;
        repeats.work = done * kNeedsFrameWork;
        if (!NeedsOfFrames<R>(loop, s, chunk, needs) || !(needs.room >= leastRoom)) {
            return repeats;
        }
    }
    if (!SameState(s, b)) {
        return repeats;
    }
    unit = needs.unit;
    ShiftRepeats(repeats, needs, frames, most);
    return repeats;
}

// Whether the stretch from a to b, stepped again, and the same frames from
// a with v at `speed` both run, and leave y the same on every frame or, y
// not being 0, end with the same y.
template <FlightRule R>
bool SameYAsStretch(const FlightLoop& loop, const FlightState& a, const FlightState& b, float speed,
                    std::int64_t frames) {
    FlightState stretch = a;
    FlightState repeat = a;
    repeat.v = speed;
    bool everyFrame = true;
    for (std::int64_t i = 0; i < frames; ++i) {
        if (!Continues<R>(stretch, loop) || !Continues<R>(repeat, loop)) {
            return false;
        }
        StepFrame<R>(stretch, loop);
        StepFrame<R>(repeat, loop);
        everyFrame = everyFrame && SameBits(stretch.y, repeat.y) && std::isfinite(stretch.y);
    }
    const bool sameEnd = SameBits(repeat.y, b.y) && std::isfinite(b.y) && b.y != 0;
    return SameState(stretch, b) && (everyFrame || sameEnd);
}

// How many times the stretch from a to b, `frames` frames with f at m at
// both ends, y the same at both and v moving along one line of its
// lattice, repeats from b with v going on along its line and y ending as
// it started, within `most` frames. Each frame's rounded sums are monotone
// in y and in v, which moves one way, so each y of a repeat, its last
// included, is monotone in the v it starts with: where the stretch and its
// last repeat, stepped in thought, give every frame the same y, or end
// with the same y other than 0 (a 0 may end with either sign), so does
// every repeat between, and then every repeat before the last too. The
// loop's conditions on v are checked on the stretch and the last repeat,
// and at the repeats' first frame and their last.
template <FlightRule R>
StretchRepeats HeldRepeatsOf(const FlightLoop& loop, const FlightState& a, const FlightState& b,
                             std::int64_t frames, std::int64_t most, std::int32_t mostFallBits) {
    constexpr int kLooks = 8;
    constexpr std::int64_t kFewestRepeats = 4;
    StretchRepeats repeats{0, b, 0};
    FallRangeLines speed;
    if (!SameBits(a.y, b.y) || !std::isfinite(a.y) || SameBits(a.v, b.v) ||
        !SpeedLineFrom(loop, a.v, speed) || speed.speedFixed ||
        !SameBits(SpeedAfter(speed, frames), b.v)) {
        return repeats;
    }
    std::int64_t times = std::min(most / frames, SpeedReach(speed) / frames - 1);
    if (times < kFewestRepeats || !RunsOn<R>(b.v, loop, mostFallBits)) {
        return repeats;
    }
    // Repeats hold up to some number of them and no further: a search
    // between the most that hold (at first none) and the least that fail.
    std::int64_t hold = 0;
    std::int64_t fail = times + 1;
    for (int look = 0; look < kLooks && fail - hold > 1; ++look) {
        const std::int64_t at = look == 0 ? times : hold + (fail - hold) / 2;
        const bool runs = RunsOn<R>(SpeedAfter(speed, (at + 1) * frames - 1), loop, mostFallBits);
        repeats.work += runs ? 2 * frames : 0;
        if (runs && SameYAsStretch<R>(loop, a, b, SpeedAfter(speed, at * frames), frames)) {
            hold = at;
        } else {
            fail = at;
        }
    }
    if (hold >= kFewestRepeats) {
        repeats.times = hold;
        repeats.end.v = SpeedAfter(speed, (hold + 1) * frames);
    }
    return repeats;
}

#endif
