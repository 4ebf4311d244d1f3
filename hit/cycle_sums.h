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
// so each phase's step changes at most once, at a cycle found by a division,
// and so does the remainder that tells a tie (see ChangeOf): the skip ends
// before the first. Where the frames' steps all have one sign, y lies
// between the ends. Where they have both, y swings within each cycle as in
// the first, give or take a step for each phase whose step changed, and
// moves from one cycle to the next by the cycles' nets: with the speed near
// minus the mean fall speed, those are small against the swing, and the
// room left after one swing bounds the cycles taken.
#ifndef QUORVANE_CYCLE_SUMS_H
#define QUORVANE_CYCLE_SUMS_H

#include "fall_range_run.h"
#include "fall_speed_cycle.h"
#include "flight_rules.h"
#include "float_lattice.h"
#include "floor_sum.h"
#include "numtext/whole_part.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Summing costs about as much per phase of one cycle as stepping eight
// frames plainly, whatever the number of cycles: it is worth it only where
// the cycles it can take would cost more to cross otherwise, and for at
// least four of them.
inline constexpr std::int64_t kLongestCycleToSum = 16384;
inline constexpr std::int64_t kFewestCyclesToSum = 4;
inline constexpr std::int64_t kPhaseCost = 8;

struct CycleSkip {
    std::int64_t cycles; // 0 when none is skipped
    FlightState end;
    bool passed;      // the phases were gone through, at a cost of some per phase
    std::int64_t tie; // a pass that found too few cycles: the first tie it met
    // A pass cut short by the end of y's binade, where one from the next
    // binade's start would take many cycles: about how many after the
    // skipped ones y needs to be across the end; else 0.
    std::int64_t across;
};

// floor(x / 2^shift) and x mod 2^shift, for any sign of x.
inline Wide FloorShift(Wide x, int shift) {
    return x >> shift; // arithmetic shift: rounds down
}
inline Wide ModShift(Wide x, int shift) {
    return x - (FloorShift(x, shift) << shift);
}

// ceil(n / d) for 0 < n, d < 2^61. Below 2^50 a double's quotient is
// within 3/8 of it, so the truncated quotient q leaves a remainder
// n - q d between -d and 2 d, which puts it right: an integer division, done
// for every phase, costs several times as much.
inline std::int64_t CeilDivide(std::int64_t n, std::int64_t d) {
    if ((n >> 50) >= d) {
        return n / d + (n % d != 0 ? 1 : 0);
    }
    const auto q = static_cast<std::int64_t>(static_cast<double>(n) / static_cast<double>(d));
    const std::int64_t r = n - q * d;
    return q + (r > 0 ? 1 : 0) + (r > d ? 1 : 0);
}

// One phase's line: c + j a over the cycles j, in units of mu.
struct PhaseLine {
    Wide c;
    std::int64_t a;
    int qBits; // Q = 2^qBits
    int mBits; // M = 2^mBits
    // Q where f, added after v, lies half-way between two of the grid's
    // points, 0 elsewhere (see ChangeOf).
    std::int64_t slack;
};

// Where the phase's step changes below `cycles`, over which its line moves by
// less than M: at the first cycle whose remainder (c + j a) mod M has passed
// an end of [0, M), by one in a's direction, and only there. The outer
// rounding meets a tie where RN(X) = 2^28 mod 2^29, which RN(X) =
// floor(X + 1/2) is where the remainder lies below Q; a tie of the inner
// rounding (X + 1/2 whole), which may round down by one instead, can only
// move the step or land on an outer tie where the remainder is 0 or Q. So
// the remainders 0 to Q, both included, are left to plain frames, and every
// other frame steps by floor((c + j a) / M). A falling remainder meets them
// just before it passes 0, so one division finds the change and the tie.
//
// Where f is added (or subtracted) after v and lies half-way between two
// points of the grid, the second double sum is itself a tie, rounded to
// the even point, which depends on v's parity on the grid: the increment
// is then within one unit of X, not one half, and G_i, rounded to even,
// is X's own part moved by one half. So the remainders within `slack` = Q
// on either side of that window are left to plain frames too: everywhere
// else every choice of either rounding gives the same step.
struct StepChange {
    std::int64_t at; // the first cycle with the changed step, or `cycles`
    bool tie;        // a tie may come at `at`, which ends the cycles taken
};

inline StepChange ChangeOf(const PhaseLine& p, std::int64_t cycles) {
    const std::int64_t q = std::int64_t{1} << p.qBits;
    const std::int64_t m = std::int64_t{1} << p.mBits;
    const auto r = static_cast<std::int64_t>(ModShift(p.c, p.mBits));
    // The window left to plain frames: from m - slack, through 0, to
    // q + slack.
    const std::int64_t below = p.slack;
    const std::int64_t above = q + p.slack;
    if (r <= above || r >= m - below) {
        return {0, true};
    }
    if (p.a > 0) {
        const std::int64_t j = CeilDivide(m - below - r, p.a);
        if (j < cycles) {
            return {j, r + j * p.a <= m + above};
        }
    } else if (p.a < 0) {
        const std::int64_t j = CeilDivide(r - above, -p.a);
        if (j < cycles) {
            return {j, r + j * p.a >= -below};
        }
    }
    return {cycles, false};
}

// The phase's step at cycle j.
inline std::int64_t StepAt(const PhaseLine& p, std::int64_t j) {
    return static_cast<std::int64_t>(FloorShift(p.c + static_cast<Wide>(j) * p.a, p.mBits));
}

// v / 2^unitExponent as an integer, exactly, for v a multiple of it.
inline Wide InUnits(double v, int unitExponent) {
    return static_cast<Wide>(v * PowerOfTwo(-unitExponent));
}

struct CyclePhases {
    FallRangeLines lines{};
    int deltaExponent; // d = 2^deltaExponent
    int muExponent;
    Wide speed; // v at the skip's start, in units of mu
    std::int64_t speedStep;
};

// RN(x / 2^shift) for 0 <= x < 2^24 and shift >= 1, ties to even; `tie`
// tells whether the quotient ends in exactly one half.
inline std::int64_t RoundedShift(std::int64_t x, int shift, bool& tie) {
    constexpr int kBelowAQuarter = 26; // x / 2^26 < 1/4
    if (shift >= kBelowAQuarter) {
        tie = false;
        return 0;
    }
    const std::int64_t whole = x >> shift;
    const std::int64_t rest = x & ((std::int64_t{1} << shift) - 1);
    const std::int64_t half = std::int64_t{1} << (shift - 1);
    tie = rest == half;
    return whole + (rest > half || (tie && (whole & 1) != 0) ? 1 : 0);
}

// Calls visit(line) with the line of every phase of the cycle, phase p
// ending frame p - 1 of a cycle and m (phase 0) its last frame: G_i Q and
// v's part, in integers. A cycle's fall speeds run on lines of their
// lattices (fall_speed_cycle.h), so G_i is the coordinate shifted by the
// gap between f's spacing and d, rounded; where f, subtracted or added after
// v, lies half-way between two points of the grid, the line has its slack.
// False when some f is too large for y's binade.
template <FlightRule R, typename Visit>
bool ForEachPhaseLine(const CyclePhases& c, const FallSpeedCycle& cycle, PhaseLine line,
                      Visit visit) {
    const int q = line.qBits;
    const Wide fixed = c.speed + (Wide{1} << (q - 1)) + (Wide{1} << (q + 28));
    constexpr int kWidestShift = 28; // coordinates below 2^24, G below 2^52
    for (int r = 0; r < cycle.runs; ++r) {
        const FallSpeedRun& run = cycle.run[r];
        const std::int64_t end = r + 1 < cycle.runs ? cycle.run[r + 1].phase : cycle.period;
        const FloatLattice lattice = LatticeOf(run.first);
        const std::int64_t at = lattice.valid ? CoordinateOf(run.first, lattice) : 0;
        const int shift = lattice.valid ? c.deltaExponent - lattice.exponent : 1;
        const bool negative = lattice.negative != kSubtractsFallSpeed<R>;
        if (shift < -kWidestShift) {
            return false;
        }
        for (std::int64_t phase = run.phase; phase < end; ++phase) {
            const std::int64_t coordinate = lattice.valid ? at + (phase - run.phase) * run.step : 0;
            bool tie = false;
            std::int64_t g =
                shift <= 0 ? coordinate << -shift : RoundedShift(coordinate, shift, tie);
            // Added first, f is rounded to the grid on its own, y being
            // an even point of it.
            line.slack = tie && R != FlightRule::AirForFrames ? std::int64_t{1} << q : 0;
            g = negative ? -g : g;
            const std::int64_t frame = phase == 0 ? cycle.period - 1 : phase - 1;
            line.c = (static_cast<Wide>(g) << q) + fixed +
                     static_cast<Wide>(frame + 1 - kSpeedLag<R>) * c.speedStep;
            if (!visit(line)) {
                return false;
            }
        }
    }
    return true;
}

// After a pass cut short by the end of y's binade, where the steps all go
// one way and a cycle moves y by at most `net` coordinates, as the cut
// reckons it: about how many cycles y needs to be across the end, going the
// `left` it has to the margin and twice the margin beyond. Where y moves
// steadily, the cycles done grow with y, and passes that came later and
// later, as after one that did not pay, would each come near a binade's
// end; so the next comes once y is across, where a pass from there can take
// many cycles. 0 where the next pass may come at once: the room left holds
// enough cycles, as where the nets shrink and the cut was cautious; or
// where the next binade's start would not hold enough (crossing towards 0,
// a binade holds half the cycles of the last).
inline std::int64_t CyclesAcross(std::int64_t left, std::int64_t width, std::int64_t net,
                                 std::int64_t margin, std::int64_t fewest) {
    if (net <= 0 || left / net >= fewest || width / net < 2 * fewest) {
        return 0;
    }
    return (left + 2 * margin) / net + 1;
}

// How y moves over cycles whose steps have both signs, in the direction of
// y's value: cycle 0 moves it by `net`, and its frames before the last by
// `low` to `high` from where it began; `changes` phases step by one more
// in direction `way` from some cycle on.
struct Swing {
    std::int64_t net;
    std::int64_t low;
    std::int64_t high;
    std::int64_t changes;
    std::int64_t way;
    bool negative; // y's lattice counts magnitudes
};

// The cycles y stays within `roomUp` and `roomDown` of its coordinate
// over, at the most that one of two bounds allows. One: a cycle moves y by
// at most `cycleUp` up and `cycleDown` down. The other: within a cycle y
// swings as in cycle 0, the changed steps added, and from cycle to cycle
// it moves by the cycles' nets, each between cycle 0's and that with every
// change; where the nets are small against the swing, as where the
// speed nearly cancels the mean fall speed, it allows far more.
inline std::int64_t SwingingCycles(const Swing& swing, std::int64_t roomUp, std::int64_t roomDown,
                                   std::int64_t cycleUp, std::int64_t cycleDown) {
    const std::int64_t crossed = std::min(roomUp / cycleUp, roomDown / cycleDown);
    // In the direction of y's value.
    const std::int64_t valueUp = swing.negative ? roomDown : roomUp;
    const std::int64_t valueDown = swing.negative ? roomUp : roomDown;
    const std::int64_t lastNet = swing.net + swing.way * swing.changes;
    const std::int64_t netUp = std::max({std::int64_t{0}, swing.net, lastNet});
    const std::int64_t netDown = std::max({std::int64_t{0}, -swing.net, -lastNet});
    const std::int64_t leftUp = valueUp - swing.high - (swing.way > 0 ? swing.changes : 0);
    const std::int64_t leftDown = valueDown + swing.low - (swing.way < 0 ? swing.changes : 0);
    if (leftUp < 0 || leftDown < 0) {
        return crossed;
    }
    constexpr std::int64_t kEndless = INT64_MAX;
    const std::int64_t swung = std::min(netUp > 0 ? leftUp / netUp : kEndless,
                                        netDown > 0 ? leftDown / netDown : kEndless);
    return std::max(crossed, swung);
}

// Whole cycles from s, which has f at m, with at most `most` frames; none
// when fewer than `fewest` can be taken.
template <FlightRule R>
CycleSkip SkipWholeCycles(const FlightLoop& loop, const FlightState& s, const FallSpeedCycle& cycle,
                          std::int64_t most, std::int64_t fewest) {
    const std::int64_t period = cycle.period;
    CycleSkip none{0, s, false, 0, 0};
    CyclePhases c{};
    FallRangeLines& lines = c.lines;
    if (period > kLongestCycleToSum || most < 2 * period ||
        !FallRangeLinesFrom<R>(loop, s, lines) || lines.distanceAtEdge || lines.distanceStuck) {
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
        if (step >= (Wide{1} << (c.deltaExponent - c.muExponent + 29))) {
            return none; // v moves by a spacing of y or more a frame
        }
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
    std::int64_t cycles = std::min(most, SpeedReach(lines)) / period;
    if (a != 0) {
        cycles = std::min(cycles, static_cast<std::int64_t>((m - 1) / (a > 0 ? a : -a)));
    }
    fewest = std::max(kFewestCyclesToSum, fewest);
    if (cycles < fewest) {
        return none;
    }
    // y's binade: every frame's sums two spacings clear of its ends. The
    // addends are at most the greatest f and the greater of v's ends.
    const double u = SpacingOf(yl);
    const double fallMost = std::max(std::fabs(cycle.least), std::fabs(cycle.greatest));
    const float speedEnd = SpeedAfter(lines, cycles * period);
    const double spread = fallMost + std::max(std::fabs(static_cast<double>(s.v)),
                                              std::fabs(static_cast<double>(speedEnd)));
    constexpr double kWidestSpread = 0x1p22; // in spacings: half the binade
    if (!(spread / u < kWidestSpread)) {
        return none;
    }
    const auto margin = static_cast<std::int64_t>(std::ceil(spread / u)) + 2;
    const std::int64_t low = (std::int64_t{1} << 23) + margin;
    const std::int64_t high = (std::int64_t{1} << 24) - margin;
    const std::int64_t roomUp = high - lines.distance;
    const std::int64_t roomDown = lines.distance - low;
    if (roomUp < 0 || roomDown < 0) {
        return none;
    }
    // One pass: ties, the least and greatest step, each at most the spread
    // in spacings and one more, and the cycles at which steps change. Each
    // phase's step is taken at cycle 0 and at the last cycle the ties left
    // so far, never before the last one taken.
    none.passed = true;
    std::int64_t least = 0, greatest = 0;
    std::int64_t firstCycle = 0;               // the steps of cycle 0, summed
    std::int32_t changeAt[kLongestCycleToSum]; // cycles at which steps change
    std::int32_t stepOf[kLongestCycleToSum];   // each phase's step in cycle 0
    std::int64_t changes = 0;
    std::int64_t visited = 0;
    bool first = true;
    const PhaseLine line{0, a, qBits, mBits, 0};
    const std::int64_t way = a > 0 ? 1 : -1;
    const bool phasesOk = ForEachPhaseLine<R>(c, cycle, line, [&](const PhaseLine& p) {
        const StepChange change = ChangeOf(p, cycles);
        if (change.tie) {
            cycles = change.at;
        }
        if (cycles < fewest) {
            none.tie = cycles;
            return false;
        }
        const std::int64_t k0 = StepAt(p, 0);
        std::int64_t k1 = k0;
        if (change.at < cycles) {
            k1 += way;
            changeAt[changes++] = static_cast<std::int32_t>(change.at);
        }
        firstCycle += k0;
        stepOf[visited++] = static_cast<std::int32_t>(k0);
        least = first ? std::min(k0, k1) : std::min({least, k0, k1});
        greatest = first ? std::max(k0, k1) : std::max({greatest, k0, k1});
        first = false;
        return true;
    });
    if (!phasesOk) {
        return none;
    }
    // The bars, on the speeds every frame starts with: linear in the frame,
    // so they hold over fewer cycles too.
    if (!RunsOn<R>(s.v, loop, cycle.greatestBits) ||
        !RunsOn<R>(SpeedAfter(lines, cycles * period - 1), loop, cycle.greatestBits)) {
        return none;
    }
    // Steps in coordinates: a negative lattice counts magnitudes.
    const std::int64_t up = yl.negative ? -least : greatest;
    const std::int64_t down = yl.negative ? -greatest : least;
    // The steps summed over a number of cycles, in coordinates: each phase
    // steps as in cycle 0, and by one more in a's direction from its change.
    auto moved = [&](std::int64_t count) {
        std::int64_t sum = count * firstCycle;
        for (std::int64_t i = 0; i < changes; ++i) {
            sum += way * std::max<std::int64_t>(0, count - changeAt[i]);
        }
        return yl.negative ? -sum : sum;
    };
    std::int64_t total = 0;
    std::int64_t across = 0;
    if (down >= 0 || up <= 0) {
        // The steps all go one way, and so does y: only its end needs room.
        // Every phase's step is a floor of c + j a with one a for all, so a
        // cycle's net step moves one way with j, and the first k of K cycles
        // move y by at most k times the greater of the first cycle's net and
        // the mean of all K.
        const std::int64_t room = down >= 0 ? roomUp : roomDown;
        total = moved(cycles);
        if (std::abs(total) > room) {
            const std::int64_t most = std::max(cycles * std::abs(firstCycle), std::abs(total));
            const std::int64_t net = (most + cycles - 1) / cycles;
            cycles = room * cycles / most;
            if (cycles < 2) {
                none.across = CyclesAcross(room, high - low, net, margin, fewest);
                return none;
            }
            total = moved(cycles);
            across = CyclesAcross(room - std::abs(total), high - low, net, margin, fewest);
        }
    } else {
        // How far y moves from where it began over the frames before the
        // last: phase 0 ends the last frame but comes first.
        std::int64_t low = 0, high = 0, sum = 0;
        for (std::int64_t i = 1; i < period; ++i) {
            sum += stepOf[i];
            low = std::min(low, sum);
            high = std::max(high, sum);
        }
        const Swing swing{firstCycle, low, high, changes, way, yl.negative};
        cycles =
            std::min(cycles, SwingingCycles(swing, roomUp, roomDown, period * up, period * -down));
        if (cycles < 2) {
            return none;
        }
        total = moved(cycles);
    }
    CycleSkip skip{cycles, s, true, 0, across};
    skip.end.v = SpeedAfter(lines, cycles * period);
    skip.end.y = FloatAt(lines.distance + total, yl);
    return skip;
}

#endif
