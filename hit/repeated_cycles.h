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
#ifndef QUORVANE_REPEATED_CYCLES_H
#define QUORVANE_REPEATED_CYCLES_H

#include "fall_range_run.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
};

// How many times the stretch repeats from its end within `most` frames.
template <FlightRule R>
StretchRepeats RepeatsOf(const FlightLoop& loop, const CycleStretch& stretch,
                         const FallSpeedCycle& cycle, std::int64_t most) {
    StretchRepeats repeats{0, stretch.end};
    const FlightState& a = stretch.start;
    const FlightState& b = stretch.end;
    const FloatLattice yl = LatticeOf(a.y);
    const bool normal = yl.lowest > 1;
    FallRangeLines speed;
    if (!normal || !OnLattice(b.y, yl) || !OnLattice(stretch.low, yl) ||
        !OnLattice(stretch.high, yl) || !SpeedLineFrom(loop, b.v, speed)) {
        return repeats;
    }
    // Half a spacing of y's doubles, 2^-30 of y's own.
    const int halfGridExponent = yl.exponent - 30;
    const double halfGrid = PowerOfTwo(halfGridExponent);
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

#endif
