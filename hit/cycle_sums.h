// Whole cycles of the fall speed crossed at once, phase by phase.
//
// From a visit to m, frame t of cycle j ends with the fall speed of phase i
// (t = jP + i - 1, phase P being m again), and v moves by a fixed s a frame
// (or keeps its bits). Where every frame's sums stay in y's binade, the
// increment is D = RN(RN(a) + b) on the grid of that binade's doubles,
// spaced d = u 2^-29 (distance_window.h): D / d = RN(X) with X = G_i + v / d,
// where G_i = RN(f_i / d) (RN(-f_i / d) when f is subtracted) is fixed for
// the phase and v is the speed the frame adds. Away from a tie at either
// rounding, y's coordinate then moves by floor((X + 1/2 + 2^28) / 2^29) (the
// two floors nest into one), a floor of a linear function of j for each
// phase: in integer units mu, floor((c_i + j a) / M) with M = 2^29 Q,
// Q = d / mu, a = P s / mu.
//
// Cycles are taken while v moves by less than one of y's spacings over them,
// so each phase's step changes at most once, at a cycle found by a division;
// a tie at either rounding is found by its congruence, and the skip ends
// before it. The frames' steps all have one sign, or none is taken for
// granted, to bound y between the ends.
#ifndef QUORVANE_CYCLE_SUMS_H
#define QUORVANE_CYCLE_SUMS_H

#include "fall_range_run.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"
#include "numtext/whole_part.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Summing costs a few operations per phase and cycle skipped... per phase
// of one cycle, whatever the number of cycles: too few cycles, or too many
// phases, are not worth it.
inline constexpr std::int64_t kLongestCycleToSum = 16384;
inline constexpr std::int64_t kFewestCyclesToSum = 4;

struct CycleSkip {
    std::int64_t cycles; // 0 when none is skipped
    FlightState end;
};

using Wide = __int128;

// floor(x / 2^shift) and x mod 2^shift, for any sign of x.
inline Wide FloorShift(Wide x, int shift) {
    return x >> shift; // arithmetic shift: rounds down
}
inline Wide ModShift(Wide x, int shift) {
    return x - (FloorShift(x, shift) << shift);
}

inline std::int64_t CeilDivide(std::int64_t n, std::int64_t d) {
    return n / d + (n % d != 0 && (n > 0) == (d > 0) ? 1 : 0);
}

// Solves c + j a = 0 mod 2^q for the least j >= 0, for one a and many c.
struct MultipleFinder {
    int q;
    int shared;            // a = 2^shared times an odd number, mod 2^q; q when a = 0 mod 2^q
    std::uint64_t inverse; // of that odd number, mod 2^64
};

inline MultipleFinder MultipleFinderFor(std::int64_t a, int q) {
    MultipleFinder finder{q, 0, 0};
    const auto odd = static_cast<std::uint64_t>(a);
    while (finder.shared < q && ((odd >> finder.shared) & 1) == 0) {
        ++finder.shared;
    }
    if (finder.shared < q) {
        // Newton's iteration doubles the bits of an inverse; an odd number is
        // its own inverse mod 8.
        const std::uint64_t x = odd >> finder.shared;
        finder.inverse = x;
        for (int i = 0; i < 5; ++i) {
            finder.inverse *= 2 - x * finder.inverse;
        }
    }
    return finder;
}

// The least j >= 0 with c + j a = 0 mod 2^q, or `none` when there is none
// below it.
inline std::int64_t FirstMultiple(const MultipleFinder& finder, Wide c, std::int64_t none) {
    const std::uint64_t mask = (std::uint64_t{1} << finder.q) - 1;
    const std::uint64_t target = static_cast<std::uint64_t>(-c) & mask;
    if (finder.shared == finder.q) {
        return target == 0 ? 0 : none;
    }
    if ((target & ((std::uint64_t{1} << finder.shared) - 1)) != 0) {
        return none;
    }
    const std::uint64_t residues = (std::uint64_t{1} << (finder.q - finder.shared)) - 1;
    const std::uint64_t j = ((target >> finder.shared) * finder.inverse) & residues;
    return j < static_cast<std::uint64_t>(none) ? static_cast<std::int64_t>(j) : none;
}

// One phase's line: c + j a over the cycles j, in units of mu.
struct PhaseLine {
    Wide c;
    std::int64_t a;
    int qBits; // Q = 2^qBits
    int mBits; // M = 2^mBits
};

// The first cycle below `cycles` at which the phase meets a tie, or `cycles`.
inline std::int64_t FirstTie(const PhaseLine& p, const MultipleFinder& finder,
                             std::int64_t cycles) {
    const std::int64_t q = std::int64_t{1} << p.qBits;
    const std::int64_t m = std::int64_t{1} << p.mBits;
    // A tie of the outer rounding: (c + j a) mod M below Q.
    const auto r = static_cast<std::int64_t>(ModShift(p.c, p.mBits));
    std::int64_t first = r < q ? 0 : cycles;
    if (first == 0) {
        return 0;
    }
    if (p.a > 0) {
        const std::int64_t j = CeilDivide(m - r, p.a);
        if (j < first && r + j * p.a < m + q) {
            first = j;
        }
    } else if (p.a < 0) {
        const std::int64_t j = CeilDivide(r - q + 1, -p.a);
        if (j < first && r + j * p.a >= 0) {
            first = j;
        }
    }
    // A tie of the inner rounding: c + j a a multiple of Q.
    return std::min(first, FirstMultiple(finder, p.c, cycles));
}

// The phase's steps at the first cycle and the last, and their sum over
// the cycles, none of which meets a tie.
inline std::int64_t StepAt(const PhaseLine& p, std::int64_t j) {
    return static_cast<std::int64_t>(FloorShift(p.c + static_cast<Wide>(j) * p.a, p.mBits));
}

inline std::int64_t StepSum(const PhaseLine& p, std::int64_t cycles) {
    const std::int64_t m = std::int64_t{1} << p.mBits;
    const std::int64_t k = StepAt(p, 0);
    const auto r = static_cast<std::int64_t>(ModShift(p.c, p.mBits));
    std::int64_t sum = cycles * k;
    if (p.a > 0) {
        sum += std::max<std::int64_t>(0, cycles - CeilDivide(m - r, p.a));
    } else if (p.a < 0) {
        sum -= std::max<std::int64_t>(0, cycles - CeilDivide(r + 1, -p.a));
    }
    return sum;
}

// v / 2^unitExponent as an integer, exactly, for v a multiple of it.
inline Wide InUnits(double v, int unitExponent) {
    return static_cast<Wide>(v * PowerOfTwo(-unitExponent));
}

struct CyclePhases {
    FallRangeLines lines;
    int deltaExponent; // d = 2^deltaExponent
    int muExponent;
    Wide speed; // v at the skip's start, in units of mu
    std::int64_t speedStep;
};

// G_i Q + v's part, for phase `phase` whose frame is `frame` of cycle 0;
// false when f is too large for y's binade or, subtracted or added after v,
// lies on a tie of the grid.
template <FlightRule R>
bool PhaseLineOf(const CyclePhases& c, float f, std::int64_t frame, PhaseLine& p) {
    const double scaled =
        (kSubtractsFallSpeed<R> ? -static_cast<double>(f) : f) * PowerOfTwo(-c.deltaExponent);
    constexpr double kLargest = 0x1p52;
    if (!(std::fabs(scaled) < kLargest)) {
        return false;
    }
    const double g = RoundHalfEven(scaled);
    if (R != FlightRule::AirForFrames && std::fabs(scaled - g) == 0.5) {
        return false;
    }
    const int q = c.deltaExponent - c.muExponent;
    const Wide offset = static_cast<Wide>(frame + 1 - kSpeedLag<R>) * c.speedStep;
    // Through a 64-bit integer: |g| < 2^52, and converting a double to 128
    // bits is a library call.
    p.c = (static_cast<Wide>(static_cast<std::int64_t>(g)) << q) + c.speed + offset +
          (Wide{1} << (q - 1)) + (Wide{1} << (q + 28));
    return true;
}

// Calls visit(f, frame) for every phase of the cycle: phase p ends frame
// p - 1 of a cycle, and m (phase 0) its last frame.
template <typename Visit>
bool ForEachPhase(const FallSpeedCycle& cycle, Visit visit) {
    for (int r = 0; r < cycle.runs; ++r) {
        const FallSpeedRun& run = cycle.run[r];
        const std::int64_t end = r + 1 < cycle.runs ? cycle.run[r + 1].phase : cycle.period;
        const FloatLattice lattice = LatticeOf(run.first);
        const std::int64_t at = lattice.valid ? CoordinateOf(run.first, lattice) : 0;
        for (std::int64_t phase = run.phase; phase < end; ++phase) {
            const std::int64_t n = phase - run.phase;
            const float f = n == 0 ? run.first : FloatAt(at + n * run.step, lattice);
            const std::int64_t frame = phase == 0 ? cycle.period - 1 : phase - 1;
            if (!visit(f, frame)) {
                return false;
            }
        }
    }
    return true;
}

// Whole cycles from s, which has f at m, with at most `most` frames.
template <FlightRule R>
CycleSkip SkipWholeCycles(const FlightLoop& loop, const FlightState& s, const FallSpeedCycle& cycle,
                          std::int64_t most) {
    const std::int64_t period = cycle.period;
    CycleSkip none{0, s};
    CyclePhases c{};
    FallRangeLines& lines = c.lines;
    if (period > kLongestCycleToSum || most < 2 * period ||
        !FallRangeLinesFrom<R>(loop, s, lines) || lines.distanceAtEdge) {
        return none;
    }
    const FloatLattice& yl = lines.distanceLattice;
    if (yl.lowest <= 1) {
        return none; // SumsStayInBinade needs a normal binade
    }
    // The grid of y's binade of doubles and the unit of the integer lines.
    c.deltaExponent = yl.exponent - 29;
    int speedExponent = c.deltaExponent + 1;
    if (lines.speedFixed) {
        // A speed that keeps its bits adds RN(v / d) on every frame.
        const double scaled = static_cast<double>(s.v) * PowerOfTwo(-c.deltaExponent);
        const double rounded = RoundHalfEven(scaled);
        if (!(std::fabs(scaled) < 0x1p52) || std::fabs(scaled - rounded) == 0.5) {
            return none;
        }
        c.muExponent = c.deltaExponent - 1;
        c.speed = static_cast<Wide>(rounded) << 1;
        c.speedStep = 0;
    } else {
        speedExponent = lines.speedLattice.exponent;
        c.muExponent = std::min(speedExponent, c.deltaExponent) - 1;
        constexpr int kFinestUnits = 30; // Q at most 2^30
        if (c.deltaExponent - c.muExponent > kFinestUnits ||
            !(std::fabs(static_cast<double>(s.v)) < PowerOfTwo(c.deltaExponent + 52))) {
            return none;
        }
        c.speed = InUnits(s.v, c.muExponent);
        const Wide step = static_cast<Wide>(lines.speedStep) << (speedExponent - c.muExponent);
        c.speedStep = static_cast<std::int64_t>(lines.speedLattice.negative ? -step : step);
    }
    const int qBits = c.deltaExponent - c.muExponent;
    const int mBits = qBits + 29;
    const Wide perCycle = static_cast<Wide>(period) * c.speedStep;
    const Wide m = Wide{1} << mBits;
    if (perCycle >= m || -perCycle >= m || (loop.endless && perCycle == 0)) {
        return none;
    }
    const auto a = static_cast<std::int64_t>(perCycle);
    // How many cycles: v moves by less than a spacing of y over them, stays in
    // its lattice's interior, and the frames last.
    std::int64_t cycles = most / period;
    if (a != 0) {
        cycles = std::min(cycles, static_cast<std::int64_t>((m - 1) / (a > 0 ? a : -a)));
    }
    if (cycles < kFewestCyclesToSum) {
        return none;
    }
    if (!lines.speedFixed) {
        const FloatLattice& vl = lines.speedLattice;
        const std::int64_t reach = lines.speedStep > 0
                                       ? (vl.highest - lines.speed) / lines.speedStep
                                       : (lines.speed - vl.lowest) / -lines.speedStep;
        cycles = std::min(cycles, reach / period);
    }
    // First pass: ties, and the least and greatest step.
    const MultipleFinder finder = MultipleFinderFor(a, qBits);
    std::int64_t least = 0, greatest = 0;
    bool first = true;
    const bool phasesOk = ForEachPhase(cycle, [&](float f, std::int64_t frame) {
        PhaseLine p{0, a, qBits, mBits};
        if (!PhaseLineOf<R>(c, f, frame, p)) {
            return false;
        }
        cycles = FirstTie(p, finder, cycles);
        if (cycles < 2) {
            return false;
        }
        const std::int64_t k0 = StepAt(p, 0);
        const std::int64_t k1 = StepAt(p, cycles - 1);
        least = first ? std::min(k0, k1) : std::min({least, k0, k1});
        greatest = first ? std::max(k0, k1) : std::max({greatest, k0, k1});
        first = false;
        return true;
    });
    if (!phasesOk) {
        return none;
    }
    // y's binade: every frame's sums two spacings clear of its ends, y moving
    // by at most the greatest step a frame, one way when the steps agree.
    const double u = SpacingOf(yl);
    const double fallMost = std::max(std::fabs(cycle.least), std::fabs(cycle.greatest));
    const float speedEnd = SpeedAfter(lines, cycles * period);
    const double spread = fallMost + std::max(std::fabs(static_cast<double>(s.v)),
                                              std::fabs(static_cast<double>(speedEnd)));
    const auto margin = static_cast<std::int64_t>(std::ceil(spread / u)) + 2;
    const std::int64_t low = (std::int64_t{1} << 23) + margin;
    const std::int64_t high = (std::int64_t{1} << 24) - margin;
    // Steps in coordinates: a negative lattice counts magnitudes.
    const std::int64_t up = yl.negative ? -least : greatest;
    const std::int64_t down = yl.negative ? -greatest : least;
    const std::int64_t roomUp = high - lines.distance;
    const std::int64_t roomDown = lines.distance - low;
    if (roomUp < 0 || roomDown < 0) {
        return none;
    }
    if (up > 0) {
        cycles = std::min(cycles, roomUp / (period * up));
    }
    if (down < 0) {
        cycles = std::min(cycles, roomDown / (period * -down));
    }
    if (cycles < 2) {
        return none;
    }
    // The bars, on the speeds every frame starts with: linear in the frame.
    if (!RunsOn<R>(s.v, loop, cycle.greatestBits) ||
        !RunsOn<R>(SpeedAfter(lines, cycles * period - 1), loop, cycle.greatestBits)) {
        return none;
    }
    // Second pass: the steps summed.
    std::int64_t moved = 0;
    ForEachPhase(cycle, [&](float f, std::int64_t frame) {
        PhaseLine p{0, a, qBits, mBits};
        PhaseLineOf<R>(c, f, frame, p);
        moved += StepSum(p, cycles);
        return true;
    });
    const std::int64_t coordinates = yl.negative ? -moved : moved;
    CycleSkip skip{cycles, s};
    skip.end.v = SpeedAfter(lines, cycles * period);
    skip.end.y = FloatAt(lines.distance + coordinates, yl);
    return skip;
}

#endif
