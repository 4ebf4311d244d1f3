// Runs of frames on which the fall speed matters only through its range, or
// only through its first value and its last.
//
// The fall speeds of a stretch of frames lie between the first and the last
// of them (fall_path.h: f only grows, or only shrinks, between visits to m),
// or anywhere in the cycle's range when the stretch passes m. Over such a
// stretch v moves a fixed number of its own spacings a frame, or keeps its
// bits, and the distance y is settled in one of three ways:
//
// Windows: every frame adds to y a value between v + low and v + high of the
// fall speeds (between v - high and v - low in the rising loops). Where all
// of those lie inside the window of one step of K spacings of y's lattice
// (distance_window.h), y moves K spacings a frame whatever f is. The
// window's room is concave in the frame and in f, so it is positive on every
// frame for every f when it is on the first frame and the last for the least
// f and the greatest.
//
// Exact: where y and the partial sums stay in y's binade, the double sum
// adds to y an increment D that depends on the addends alone and moves with
// each of them one way. When v and f move D the same way, or one of them
// keeps still, D moves one way over the stretch: if D of the first frame and
// D of the last lie strictly inside the window of one step, every frame's
// does. If the two are the same double, so is every frame's; one that ends
// in exactly half a spacing is a tie, which rounds y to an even coordinate:
// from an even y every frame then steps by the even one of the two steps
// beside D.
//
// Held: where y keeps its bits, each frame's result is a function of the
// addends alone, and the rounded sums are monotone in each addend. When v
// and f move the result the same way, or one of them keeps still, a stretch
// whose first frame and last leave y as it is leaves it on every frame.
//
// An infinite or NaN y stays as it is while the addends stay finite.
//
// At the edge of its binade (a power of two) y is held by windows that reach
// half a spacing outwards and a quarter inwards, or by the held check.
// The other conditions (v and y inside their lattices' interiors, v above
// its bars) are linear in the frame, so they too hold on every frame of a
// stretch when they hold at its ends.
#ifndef QUORVANE_FALL_RANGE_RUN_H
#define QUORVANE_FALL_RANGE_RUN_H

#include "distance_window.h"
#include "fall_path.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Runs shorter than this are not worth their checks.
inline constexpr std::int64_t kShortestFallRangeRun = 16;

struct FallRangeRun {
    std::int64_t frames; // 0 when no run starts here
    FlightState end;
    float turn; // the distance farthest back from the end's, where y turns
};

// From cycle to cycle, runs start at the same phases and last about as long:
// the length of the last run from each phase, remembered in a few slots, is
// tried first.
inline constexpr int kFallRangeHintBits = 6;
inline constexpr int kFallRangeHints = 1 << kFallRangeHintBits;

struct FallRangeHints {
    std::int64_t phase[kFallRangeHints];
    std::int64_t frames[kFallRangeHints]; // 0 when none is known
};

// Phases often share their low bits; a multiplicative hash spreads them.
inline int FallRangeHintSlot(std::int64_t phase) {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
    return static_cast<int>((static_cast<std::uint64_t>(phase) * kGoldenRatio) >>
                            (64 - kFallRangeHintBits));
}

enum class DistanceCheck { Windows, Exact, Held, Stuck };

// The straight lines a run follows, in lattice coordinates.
struct FallRangeLines {
    bool speedFixed; // v - c rounds back to v
    float speedValue;
    FloatLattice speedLattice;
    std::int64_t speed;
    std::int64_t speedStep;
    FloatLattice distanceLattice;
    std::int64_t distance;
    std::int64_t distanceStep;
    // y at the least magnitude of its binade, held there: its neighbours
    // are a spacing of its own binade away outwards and half that inwards.
    bool distanceAtEdge;
    FloatLattice innerLattice;
    bool distanceStuck; // y infinite or NaN
    float stuckDistance;
    DistanceCheck check;
};

// The rising loops add the speed a frame starts with; the Air loops the
// speed it ends with.
template <FlightRule R>
inline constexpr std::int64_t kSpeedLag = kSubtractsFallSpeed<R> ? 1 : 0;

template <FlightRule R>
Addends AddendsWithFallSpeed(float speed, float f) {
    if constexpr (R == FlightRule::AirForFrames) {
        return {f, speed};
    } else {
        return {speed, f};
    }
}

inline float SpeedAfter(const FallRangeLines& lines, std::int64_t frames) {
    return lines.speedFixed ? lines.speedValue
                            : FloatAt(lines.speed + frames * lines.speedStep, lines.speedLattice);
}

inline float DistanceAfter(const FallRangeLines& lines, std::int64_t frames) {
    return lines.distanceStuck
               ? lines.stuckDistance
               : FloatAt(lines.distance + frames * lines.distanceStep, lines.distanceLattice);
}

// Whether v lets the next frame run when it starts with a fall speed whose
// pattern is at most mostBits.
template <FlightRule R>
bool RunsOn(float v, const FlightLoop& loop, std::int32_t mostBits) {
    if constexpr (R == FlightRule::AirUntilSlow) {
        return Above(v, loop.c);
    } else if constexpr (R == FlightRule::Rising) {
        return SignedBits(v) > mostBits;
    } else if constexpr (R == FlightRule::RisingUntilUp) {
        return SignedBits(v) > mostBits && Above(v, 0.0f);
    } else {
        return true;
    }
}

// Whether a frame's addends take y outwards, away from 0, or leave it.
template <FlightRule R>
bool Outwards(const FallRangeLines& lines, Addends add) {
    const double increment = ExactIncrement<R>(add);
    return lines.distanceLattice.negative ? !(increment > 0) : !(increment < 0);
}

// For y held at the edge of its binade the window reaches half a spacing
// outwards and a quarter inwards: the frames checked must all go one way
// for the room to be concave between them.
template <FlightRule R>
bool WindowsHold(const FallRangeLines& lines, const FallSpeedSpan& span, std::int64_t n) {
    int outwards = 0;
    for (const std::int64_t frame : {std::int64_t{1}, n}) {
        const float speed = SpeedAfter(lines, frame - kSpeedLag<R>);
        for (const float f : {span.low, span.high}) {
            const Addends add = AddendsWithFallSpeed<R>(speed, f);
            const bool out = Outwards<R>(lines, add);
            outwards += out ? 1 : 0;
            const FloatLattice& lattice =
                lines.distanceAtEdge && !out ? lines.innerLattice : lines.distanceLattice;
            if (!(WindowRoom<R>(lattice, lines.distanceStep, add) > 0)) {
                return false;
            }
        }
    }
    return !lines.distanceAtEdge || outwards == 0 || outwards == 4;
}

// The increment of frame `frame` in the exact check, or NaN when its sums
// may leave y's binade. Which of the fall speeds the frame has does not
// matter for the binade: both the least and the greatest are tried.
template <FlightRule R>
double ExactIncrementOfFrame(const FallRangeLines& lines, const FallPath& fall,
                             const FallSpeedSpan& span, std::int64_t frame) {
    const float y = DistanceAfter(lines, frame - 1);
    const float speed = SpeedAfter(lines, frame - kSpeedLag<R>);
    for (const float f : {span.low, span.high}) {
        if (!SumsStayInBinade(lines.distanceLattice, y, AddendsWithFallSpeed<R>(speed, f))) {
            return std::nan("");
        }
    }
    const Addends add = AddendsWithFallSpeed<R>(speed, FallAfter(fall, frame));
    return DoubleSum<R>(y, add) - y;
}

template <FlightRule R>
bool ExactHolds(const FallRangeLines& lines, const FallPath& fall, const FallSpeedSpan& span,
                std::int64_t n) {
    if (span.passesMax) {
        return false;
    }
    const double first = ExactIncrementOfFrame<R>(lines, fall, span, 1);
    const double last = ExactIncrementOfFrame<R>(lines, fall, span, n);
    const double u = SpacingOf(lines.distanceLattice);
    const double step = static_cast<double>(lines.distanceLattice.negative ? -lines.distanceStep
                                                                           : lines.distanceStep) *
                        u;
    const bool inside = std::fabs(first - step) < u / 2 && std::fabs(last - step) < u / 2;
    const bool tie = first == last && std::fabs(first - step) == u / 2;
    return inside || tie;
}

// Whether the frame `frame` of the run leaves y as it is.
template <FlightRule R>
bool KeepsDistance(const FallRangeLines& lines, const FallPath& fall, std::int64_t frame) {
    const float y = DistanceAfter(lines, 0);
    const float speed = SpeedAfter(lines, frame - kSpeedLag<R>);
    return SameBits(Accumulate<R>(y, AddendsWithFallSpeed<R>(speed, FallAfter(fall, frame))), y);
}

template <FlightRule R>
bool HeldHolds(const FallRangeLines& lines, const FallPath& fall, const FallSpeedSpan& span,
               std::int64_t n) {
    return !span.passesMax && KeepsDistance<R>(lines, fall, 1) && KeepsDistance<R>(lines, fall, n);
}

// Whether every frame of a run of n frames follows the lines.
template <FlightRule R>
bool FallRangeRunHolds(const FlightLoop& loop, const FallPath& fall, const FallRangeLines& lines,
                       std::int64_t n) {
    if (n > fall.reach) {
        return false;
    }
    if (!lines.speedFixed && !InInterior(lines.speed + n * lines.speedStep, lines.speedLattice)) {
        return false;
    }
    if (!lines.distanceAtEdge && !lines.distanceStuck &&
        !InInterior(lines.distance + n * lines.distanceStep, lines.distanceLattice)) {
        return false;
    }
    // Frames 2 to n start with the state after frames 1 to n - 1.
    const std::int32_t mostBits = BarIsFallSpeed<R>(0) ? SpanOf(fall, 1, n - 1).mostBits : 0;
    for (const std::int64_t frame : {std::int64_t{1}, n - 1}) {
        if (!RunsOn<R>(SpeedAfter(lines, frame), loop, mostBits)) {
            return false;
        }
    }
    const FallSpeedSpan span = SpanOf(fall, 1, n);
    switch (lines.check) {
    case DistanceCheck::Windows:
        return WindowsHold<R>(lines, span, n);
    case DistanceCheck::Exact:
        return ExactHolds<R>(lines, fall, span, n);
    case DistanceCheck::Held:
        return HeldHolds<R>(lines, fall, span, n);
    case DistanceCheck::Stuck:
        return std::isfinite(span.low) && std::isfinite(span.high);
    }
    return false;
}

// The speed's place, or false when it starts no line: v must keep its bits,
// or take the same step on its next two frames inside its lattice's interior.
inline bool SpeedLineFrom(const FlightLoop& loop, float v, FallRangeLines& lines) {
    const float v1 = v - loop.c;
    const float v2 = v1 - loop.c;
    lines.speedFixed = SameBits(v1, v);
    lines.speedValue = v;
    lines.speedStep = 0;
    if (lines.speedFixed) {
        return true;
    }
    const FloatLattice& vl = lines.speedLattice = LatticeOf(v);
    if (!OnLattice(v1, vl) || !OnLattice(v2, vl)) {
        return false;
    }
    lines.speed = CoordinateOf(v, vl);
    const std::int64_t at1 = CoordinateOf(v1, vl);
    const std::int64_t at2 = CoordinateOf(v2, vl);
    lines.speedStep = at1 - lines.speed;
    return InInterior(lines.speed, vl) && InInterior(at2, vl) && at2 - at1 == lines.speedStep;
}

// Frames the speed's line is known for: while it stays in its lattice's
// interior.
inline std::int64_t SpeedReach(const FallRangeLines& lines) {
    if (lines.speedFixed) {
        return std::numeric_limits<std::int64_t>::max();
    }
    const FloatLattice& vl = lines.speedLattice;
    return lines.speedStep > 0 ? (vl.highest - lines.speed) / lines.speedStep
                               : (lines.speed - vl.lowest) / -lines.speedStep;
}

// The speed's and the distance's places, or false when they start no
// lines: v must start a line; y must be inside its lattice's interior, at
// the edge of its binade, or stuck with a finite v.
template <FlightRule R>
bool FallRangeLinesFrom(const FlightLoop& loop, const FlightState& s, FallRangeLines& lines) {
    if (!SpeedLineFrom(loop, s.v, lines)) {
        return false;
    }
    lines.distanceStep = 0;
    lines.distanceStuck = !std::isfinite(s.y);
    if (lines.distanceStuck) {
        lines.stuckDistance = s.y;
        lines.distanceLattice = {};
        lines.distanceAtEdge = false;
        return std::isfinite(s.v);
    }
    const FloatLattice& yl = lines.distanceLattice = LatticeOf(s.y);
    if (!yl.valid) {
        return false;
    }
    lines.distance = CoordinateOf(s.y, yl);
    lines.distanceAtEdge = yl.lowest > 1 && lines.distance == yl.lowest - 1;
    if (lines.distanceAtEdge) {
        lines.innerLattice = LatticeOf(std::nextafter(s.y, 0.0f));
    }
    return lines.distanceAtEdge || InInterior(lines.distance, yl);
}

// The step, in coordinates, nearest an increment; ties go to the even step
// (nearbyint rounds to nearest, ties to even, in the default mode).
inline bool NearestStep(const FloatLattice& lattice, double increment, std::int64_t& step) {
    constexpr double kLongestStep = 0x1p25;
    const double steps = increment / SpacingOf(lattice) * (lattice.negative ? -1 : 1);
    if (!(std::fabs(steps) < kLongestStep)) {
        return false;
    }
    step = static_cast<std::int64_t>(std::nearbyint(steps));
    return true;
}

// Chooses how y is settled and its step: windows around the middle of the
// first frames' addends, else the exact increment of the first frame.
template <FlightRule R>
bool SettleDistance(const FlightLoop& loop, const FallPath& fall, FallRangeLines& lines) {
    const float speed = SpeedAfter(lines, 1 - kSpeedLag<R>);
    const FallSpeedSpan span = SpanOf(fall, 1, kShortestFallRangeRun);
    const double middle = 0.5 * (static_cast<double>(span.low) + span.high);
    const double sum = kSubtractsFallSpeed<R> ? speed - middle : speed + middle;
    if (lines.distanceStuck) {
        lines.check = DistanceCheck::Stuck;
        return FallRangeRunHolds<R>(loop, fall, lines, kShortestFallRangeRun);
    }
    lines.check = DistanceCheck::Windows;
    if (NearestStep(lines.distanceLattice, sum, lines.distanceStep) &&
        (!lines.distanceAtEdge || lines.distanceStep == 0) &&
        FallRangeRunHolds<R>(loop, fall, lines, kShortestFallRangeRun)) {
        return true;
    }
    if (span.passesMax) {
        return false;
    }
    // The exact and the held checks need the increment to move one way.
    const int speedWay = lines.speedStep == 0                                   ? 0
                         : (lines.speedStep > 0) != lines.speedLattice.negative ? 1
                                                                                : -1;
    const int fallWay = fall.way * (kSubtractsFallSpeed<R> ? -1 : 1);
    if (speedWay * fallWay < 0) {
        return false;
    }
    if (lines.distanceAtEdge || KeepsDistance<R>(lines, fall, 1)) {
        lines.check = DistanceCheck::Held;
        lines.distanceStep = 0;
        return FallRangeRunHolds<R>(loop, fall, lines, kShortestFallRangeRun);
    }
    lines.check = DistanceCheck::Exact;
    const float y = DistanceAfter(lines, 0);
    const Addends add = AddendsWithFallSpeed<R>(speed, FallAfter(fall, 1));
    const double increment = DoubleSum<R>(y, add) - y;
    if (!NearestStep(lines.distanceLattice, increment, lines.distanceStep)) {
        return false;
    }
    // On a tie the step is the even one, which an odd y does not take.
    const double u = SpacingOf(lines.distanceLattice);
    const double step = static_cast<double>(lines.distanceLattice.negative ? -lines.distanceStep
                                                                           : lines.distanceStep) *
                        u;
    if (std::fabs(increment - step) == u / 2 && lines.distance % 2 != 0) {
        return false;
    }
    return FallRangeRunHolds<R>(loop, fall, lines, kShortestFallRangeRun);
}

// The longest run from s of at most `most` frames; `still` asks only for a
// run on which v and y keep their bits, `shortOfMax` for one that ends
// before f is next held at m. `hints` keeps the run's length for its phase.
template <FlightRule R>
FallRangeRun FallRangeRunFrom(const FlightLoop& loop, const FlightState& s, const FallPath& fall,
                              const FallSpeedCycle& cycle, std::int64_t most, bool still,
                              bool shortOfMax, FallRangeHints& hints) {
    if (shortOfMax && fall.kind == FallPathKind::Cycling) {
        most = std::min(most, cycle.period - 1 - fall.phase);
    }
    FallRangeLines lines{};
    if (fall.kind == FallPathKind::None || most < kShortestFallRangeRun ||
        !FallRangeLinesFrom<R>(loop, s, lines) || !SettleDistance<R>(loop, fall, lines) ||
        (still && (lines.speedStep != 0 || lines.distanceStep != 0))) {
        return {0, s, s.y};
    }
    // Doubling finds a run that fails; halving the gap then comes within a
    // sixteenth of the longest that holds, which is near enough: any run
    // that holds is exact.
    std::int64_t holds = kShortestFallRangeRun;
    std::int64_t fails = most + 1;
    // A hint that holds is stretched by a sixteenth first: where it was the
    // longest run before, that fails and ends the search.
    const bool cycling = fall.kind == FallPathKind::Cycling;
    const int slot = cycling ? FallRangeHintSlot(fall.phase) : 0;
    const std::int64_t hint = cycling && hints.phase[slot] == fall.phase ? hints.frames[slot] : 0;
    if (hint > holds && hint <= most) {
        if (FallRangeRunHolds<R>(loop, fall, lines, hint)) {
            holds = hint;
            const std::int64_t more = std::min(most, hint + hint / 16);
            if (more > holds) {
                if (FallRangeRunHolds<R>(loop, fall, lines, more)) {
                    holds = more;
                } else {
                    fails = more;
                }
            }
        } else {
            fails = hint;
        }
    }
    while (holds < most) {
        const std::int64_t next = holds > most / 2 ? most : 2 * holds;
        if (next >= fails) {
            break;
        }
        if (!FallRangeRunHolds<R>(loop, fall, lines, next)) {
            fails = next;
            break;
        }
        holds = next;
    }
    while (fails - holds > std::max<std::int64_t>(1, holds / 16)) {
        const std::int64_t mid = holds + (fails - holds) / 2;
        if (FallRangeRunHolds<R>(loop, fall, lines, mid)) {
            holds = mid;
        } else {
            fails = mid;
        }
    }
    if (cycling) {
        hints.phase[slot] = fall.phase;
        hints.frames[slot] = holds;
    }
    return {holds,
            {FallAfter(fall, holds), SpeedAfter(lines, holds), DistanceAfter(lines, holds)},
            s.y};
}

#endif
