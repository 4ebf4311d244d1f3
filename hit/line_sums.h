// Runs of frames along one line of f and one of v, summed at once however
// often the distance's step changes on them.
//
// Where y and every frame's sums stay in the middle of y's binade, a frame
// moves y's coordinate by floor(L / M) (cycle_sums.h tells why): in units
// mu, a power of two at most half of d (the spacing of the binade's doubles,
// 2^-29 of y's) and of the addends' spacings, L = (a + b) / mu + Q / 2 +
// 2^28 Q, with b subtracted in the rising loops, Q = d / mu and M = 2^29 Q,
// wherever L mod M lies outside 0..Q. The two roundings of the double sums
// nest into that one floor where one addend is a multiple of d; an addend
// below half of d rounds away and is left out; two addends off the grid of
// d are too small to move y, and floor(L / M) is 0 for them too.
//
// Along a line of each addend (fall_path.h, fall_range_run.h) the addends
// move by fixed numbers of units a frame, so L is linear in the frame: the
// steps' sum over a run is a floor sum (floor_sum.h), and so is the number
// of frames whose remainder lies in 0..Q, which must be none. The steps move
// one way, so y is farthest from where it started at the run's end or where
// the steps change sign, and the loop's conditions on v, linear in the
// frame, hold on every frame when they hold on the first and the last.
//
// How long a run is tried. Its frames' steps lie within one of L / M, whose
// sum is quadratic in the frame, so the frames after which y may still be
// in the middle, and those after which it surely is, are roots of two
// quadratics. A run is tried first over the lines' frames, up to where y
// may still be in the middle; where y leaves it, over the frames where it
// surely stays, then over halves of those. Near a binade's end, where runs
// end most often, that finds in a few floor sums what halving the whole
// line's frames would look for in many.
#ifndef QUORVANE_LINE_SUMS_H
#define QUORVANE_LINE_SUMS_H

#include "fall_path.h"
#include "fall_range_run.h"
#include "flight_rules.h"
#include "float_lattice.h"
#include "floor_sum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Runs along lines shorter than this cost more in floor sums than stepping
// their frames.
inline constexpr std::int64_t kShortestLineRun = 128;

struct LineRun {
    std::int64_t frames; // 0 when no run starts here
    FlightState end;
    Wide changes; // how many times y's step changes on it
    float turn;   // y where the steps change sign, the farthest from its ends
    // The frames before the steps change sign, and whether any frame met a
    // tie: where none did, y is at `turn` after exactly so many frames.
    std::int64_t turnAt;
    bool tied;
};

// One addend along its line, in units mu: sign * (start + t step) * 2^shift
// at line frame t.
struct AddendLine {
    bool left; // left out: 0, or below half of d on every frame
    std::int64_t start;
    std::int64_t step;
    int exponent; // of the lattice's spacing
    bool negative;
};

// An addend on a line of `lattice` from `start` by `step` for `frames`
// frames, with half of d = 2^halfGrid.
inline AddendLine AddendOnLine(const FloatLattice& lattice, std::int64_t start, std::int64_t step,
                               std::int64_t frames, int halfGrid) {
    AddendLine addend{true, start, step, 0, false};
    if (!lattice.valid) {
        return addend; // a held 0
    }
    const std::int64_t most = std::max(start, start + frames * step);
    constexpr int kLatticeBits = 24;
    // Coordinates below 2^(halfGrid - exponent) are below half of d.
    const int below = halfGrid - lattice.exponent;
    addend.left = below >= kLatticeBits || (below >= 0 && most < (std::int64_t{1} << below));
    addend.exponent = lattice.exponent;
    addend.negative = lattice.negative;
    return addend;
}

inline Wide UnitsAt(const AddendLine& addend, std::int64_t t, int unitExponent) {
    if (addend.left) {
        return 0;
    }
    const Wide units = static_cast<Wide>(addend.start + t * addend.step)
                       << (addend.exponent - unitExponent);
    return addend.negative ? -units : units;
}

// The run of the steps over frames 1 to n: L(t) = first + (t - 1) slope.
struct StepLine {
    Wide first;
    Wide slope;
    Wide m;
    Wide q;
};

inline Wide StepsOver(const StepLine& line, std::int64_t n) {
    return FloorSum(n, line.m, line.slope, line.first);
}

// Frames among 1 to n whose remainder lies in 0..Q.
inline Wide TiesOver(const StepLine& line, std::int64_t n) {
    return StepsOver(line, n) - FloorSum(n, line.m, line.slope, line.first - line.q - 1);
}

// Frames among 1 to n whose step is below 0 (slope > 0) or above it
// (slope < 0): where the steps change sign.
inline std::int64_t FramesBeforeSignChange(const StepLine& line, std::int64_t n) {
    if (line.slope > 0) {
        // L(t) < 0, that is t - 1 < -first / slope.
        return line.first >= 0 ? 0
                               : static_cast<std::int64_t>(std::min<Wide>(
                                     n, FloorDivide(-line.first - 1, line.slope) + 1));
    }
    if (line.slope < 0) {
        // L(t) >= M.
        return line.first < line.m ? 0
                                   : static_cast<std::int64_t>(std::min<Wide>(
                                         n, FloorDivide(line.first - line.m, -line.slope) + 1));
    }
    return 0;
}

// Where both addends are multiples of d, their sum is exact, and a frame
// meets a tie only where that sum lies half way between two steps: L = Q / 2
// mod M. There y takes the lower step (floor(L / M) - 1) or the upper one,
// whichever leaves its coordinate even. As L moves by a fixed slope, such
// frames come every `period` frames from `first` on, the period the least
// in which L moves by a multiple of M.
struct Ties {
    std::int64_t first; // 0 when no frame meets a tie
    Wide period;
    Wide before; // the upper steps up to the first tie, and between it and
    Wide gap;    // the next
};

// The inverse of an odd x modulo 2^64: Newton's iteration doubles the bits
// that are right, three to begin with.
inline std::uint64_t OddInverse(std::uint64_t x) {
    std::uint64_t inverse = x;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2 - x * inverse;
    }
    return inverse;
}

// The ties among frames 1 to n.
inline Ties ExactTies(const StepLine& line, std::int64_t n) {
    const Wide a = FloorModulo(line.slope, line.m);
    const Wide target = FloorModulo(line.q / 2 - line.first, line.m);
    Ties ties{0, 1, 0, 0};
    if (a == 0) {
        ties.first = target == 0 ? 1 : 0;
    } else {
        // Frame t meets a tie where a (t - 1) = target mod M, M a power of two.
        const Wide low = a & -a;
        if (target % low != 0) {
            return ties;
        }
        ties.period = line.m / low;
        const auto mask = static_cast<std::uint64_t>(ties.period) - 1;
        const std::uint64_t t = static_cast<std::uint64_t>(target / low) *
                                OddInverse(static_cast<std::uint64_t>(a / low));
        ties.first = static_cast<std::int64_t>(t & mask) + 1;
    }
    if (ties.first == 0 || ties.first > n) {
        return {0, 1, 0, 0};
    }
    ties.before = StepsOver(line, ties.first);
    if (ties.first + ties.period <= n) {
        ties.gap =
            StepsOver(line, ties.first + static_cast<std::int64_t>(ties.period)) - ties.before;
    }
    return ties;
}

// The steps over frames 1 to n, every tie taking the step that leaves y's
// coordinate even, from a coordinate of parity `odd`; `count` is set to the
// number of ties. After each tie the coordinate is even, so a tie takes the
// lower step exactly where the upper steps since the one before (or since
// the start, with its parity) add up to an odd number; those sums, over one
// period each, move by period^2 slope / M from one tie to the next, so their
// parities repeat every one or two ties.
inline Wide TiedStepsOver(const StepLine& line, const Ties& ties, std::int64_t n, bool odd,
                          Wide upper, Wide& count) {
    count = 0;
    if (ties.first == 0 || ties.first > n) {
        return upper;
    }
    count = (n - ties.first) / ties.period + 1;
    Wide lower = FloorModulo((odd ? 1 : 0) + ties.before, 2);
    if (count > 1) {
        const Wide drift = ties.period * (ties.period * line.slope / line.m);
        const Wide rest = count - 1;
        const bool gapOdd = FloorModulo(ties.gap, 2) == 1;
        if (FloorModulo(drift, 2) == 0) {
            lower += gapOdd ? rest : 0;
        } else {
            lower += gapOdd ? (rest + 1) / 2 : rest / 2;
        }
    }
    return upper - lower;
}

// The first s >= 0 where a s^2 + b s + c passes 0, infinity where it never
// does; 0 where it is past it already.
inline double FirstPastZero(double a, double b, double c) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (c > 0) {
        return 0;
    }
    if (a == 0) {
        return b > 0 ? -c / b : kNever;
    }
    // With c <= 0 the roots have opposite signs where a > 0; where a < 0,
    // the same sign, that of b. Either way the one sought is
    // (-b + root) / 2a, written for b > 0 so that nothing cancels.
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0 || (a < 0 && b <= 0)) {
        return kNever;
    }
    const double root = std::sqrt(discriminant);
    return b > 0 ? -2 * c / (b + root) : (root - b) / (2 * a);
}

// Whether a path surely stays within bounds, or possibly does.
enum class Stay { Surely, Possibly };

// The most frames up to n over which the steps' path stays within `below`
// and `above`, surely or possibly, as the line L / M of the steps tells.
// A frame's upper step lies less than one below L / M, and at a tie, where
// L / M lies Q / 2M = 2^-30 above a whole number, its lower step less than
// one and 2^-30: after i frames the path lies within the sum of L / M less
// i (1 + 2^-30) and that sum, both a + b i + c i^2 for some a, b and c. This
// only picks the frames to try: the floor sums decide.
inline std::int64_t FramesWithin(const StepLine& line, std::int64_t n, Wide below, Wide above,
                                 Stay stay) {
    const double m = static_cast<double>(line.m);
    // The sum over i frames is rate i + growth i (i - 1) / 2.
    const double rate = static_cast<double>(line.first) / m;
    const double growth = static_cast<double>(line.slope) / m;
    const double upper = rate - growth / 2;
    const double lower = upper - 1 - 0x1p-30;
    const double top = stay == Stay::Surely ? upper : lower;
    const double bottom = stay == Stay::Surely ? lower : upper;
    const double frames = std::min(FirstPastZero(growth / 2, top, -static_cast<double>(above)),
                                   FirstPastZero(-growth / 2, -bottom, static_cast<double>(below)));
    return frames < static_cast<double>(n) ? static_cast<std::int64_t>(frames) : n;
}

// The largest of an addend's magnitudes on its line over t from 0 to frames.
inline double MostOf(const AddendLine& addend, const FloatLattice& lattice, std::int64_t frames) {
    if (!lattice.valid) {
        return 0;
    }
    const std::int64_t most = std::max(addend.start, addend.start + frames * addend.step);
    return static_cast<double>(most) * SpacingOf(lattice);
}

// The longest run from s of at most `most` frames along the lines of f and
// v, found by halving.
template <FlightRule R>
LineRun LineRunFrom(const FlightLoop& loop, const FlightState& s, const FallPath& fall,
                    std::int64_t most) {
    const LineRun none{0, s, 0, s.y, 0, false};
    FallRangeLines lines{};
    const FloatLattice yl = LatticeOf(s.y);
    const FallLine fallLine = LineAhead(fall);
    if (!yl.valid || yl.lowest <= 1 || fallLine.frames <= 0 || !SpeedLineFrom(loop, s.v, lines)) {
        return none;
    }
    constexpr std::int64_t kLongestLine = std::int64_t{1} << 31;
    std::int64_t n = std::min({most, fallLine.frames, SpeedReach(lines), kLongestLine});
    if (n < kShortestLineRun) {
        return none;
    }
    // The addends: the speed (the one a frame starts with in the rising
    // loops) and the fall speed after the frame.
    const int deltaExponent = yl.exponent - 29;
    const int halfGrid = deltaExponent - 1;
    const FloatLattice speedLattice = lines.speedFixed ? LatticeOf(s.v) : lines.speedLattice;
    const std::int64_t speedStart = lines.speedFixed
                                        ? (speedLattice.valid ? CoordinateOf(s.v, speedLattice) : 0)
                                        : lines.speed - kSpeedLag<R> * lines.speedStep;
    const AddendLine speed = AddendOnLine(speedLattice, speedStart, lines.speedStep, n, halfGrid);
    AddendLine fallAddend =
        AddendOnLine(fallLine.lattice, fallLine.start, fallLine.step, n, halfGrid);
    fallAddend.negative = fallAddend.negative != kSubtractsFallSpeed<R>;
    // The middle of y's binade: every sum two spacings clear of its ends.
    const double u = SpacingOf(yl);
    const double spread = MostOf(speed, speedLattice, n) + MostOf(fallAddend, fallLine.lattice, n);
    constexpr double kWidestSpread = 0x1p21;
    if (!(spread / u < kWidestSpread)) {
        return none;
    }
    const std::int64_t margin = static_cast<std::int64_t>(std::ceil(spread / u)) + 2;
    const std::int64_t lowest = (std::int64_t{1} << 23) + margin;
    const std::int64_t highest = (std::int64_t{1} << 24) - margin;
    // The units: half of the finest spacing among d and the addends'. An
    // addend in the binade has a spacing of at most a quarter of y's.
    int unitExponent = deltaExponent;
    if (!speed.left) {
        unitExponent = std::min(unitExponent, speed.exponent);
    }
    if (!fallAddend.left) {
        unitExponent = std::min(unitExponent, fallAddend.exponent);
    }
    --unitExponent;
    const int qBits = deltaExponent - unitExponent;
    constexpr int kFinestUnits = 30;
    if (qBits > kFinestUnits) {
        return none;
    }
    StepLine line{};
    line.q = Wide{1} << qBits;
    line.m = line.q << 29;
    const Wide fixed = (line.q >> 1) + (line.q << 28);
    line.first = UnitsAt(speed, 1, unitExponent) + UnitsAt(fallAddend, 1, unitExponent) + fixed;
    line.slope =
        UnitsAt(speed, 2, unitExponent) + UnitsAt(fallAddend, 2, unitExponent) + fixed - line.first;
    const std::int64_t start = CoordinateOf(s.y, yl);
    const std::int64_t sign = yl.negative ? -1 : 1; // a negative lattice counts magnitudes
    const bool onGrid = (speed.left || speed.exponent >= deltaExponent) &&
                        (fallAddend.left || fallAddend.exponent >= deltaExponent);
    // The path in upper steps stays within these: a negative lattice counts
    // magnitudes. Near a binade's end it leaves within a few frames, often
    // before a run would pay: the line tells without a floor sum.
    const Wide below = sign > 0 ? lowest - start : start - highest;
    const Wide above = sign > 0 ? highest - start : start - lowest;
    n = FramesWithin(line, n, below, above, Stay::Possibly);
    if (n < kShortestLineRun) {
        return none;
    }
    const Ties ties = onGrid ? ExactTies(line, n) : Ties{0, 1, 0, 0};
    constexpr int kShortenings = 8;
    std::int64_t next = n;
    for (int attempt = 0; attempt < kShortenings && n >= kShortestLineRun; ++attempt, n = next) {
        next = n / 2;
        if (!onGrid && TiesOver(line, n) != 0) {
            continue;
        }
        // The upper steps' sum is farthest from its ends where the steps
        // change sign; ties taking the lower step lower the path by at most
        // their number.
        const Wide uppers = StepsOver(line, n);
        Wide tieCount = 0;
        const Wide steps =
            onGrid ? TiedStepsOver(line, ties, n, start % 2 != 0, uppers, tieCount) : uppers;
        const std::int64_t turnAt = FramesBeforeSignChange(line, n);
        const Wide atTurnUpper = StepsOver(line, turnAt);
        const Wide lowPath = std::min<Wide>({0, uppers, atTurnUpper}) - tieCount;
        const Wide highPath = std::max<Wide>({0, uppers, atTurnUpper});
        const Wide turnPath = line.slope > 0 ? atTurnUpper - tieCount : atTurnUpper;
        const auto total = static_cast<std::int64_t>(steps) * sign;
        const auto atTurn = static_cast<std::int64_t>(turnPath) * sign;
        const std::int64_t least =
            start + static_cast<std::int64_t>(sign > 0 ? lowPath : -highPath);
        const std::int64_t greatest =
            start + static_cast<std::int64_t>(sign > 0 ? highPath : -lowPath);
        if (least < lowest || greatest > highest) {
            // The first try ends where the path possibly stays: the next
            // where it surely does, and each after it is half as long.
            if (attempt == 0) {
                next = FramesWithin(line, n - 1, below, above, Stay::Surely);
            }
            continue;
        }
        // Frame n starts with v and f after n - 1 frames; along their lines
        // the bit patterns the bars compare move linearly.
        const FlightState last{FallAfter(fall, n - 1), SpeedAfter(lines, n - 1), 0};
        if (!Continues<R>(s, loop) || !Continues<R>(last, loop)) {
            continue;
        }
        const Wide changes = FloorDivide(line.first + (n - 1) * line.slope, line.m) -
                             FloorDivide(line.first, line.m);
        return {n,
                {FallAfter(fall, n), SpeedAfter(lines, n), FloatAt(start + total, yl)},
                changes < 0 ? -changes : changes,
                FloatAt(start + atTurn, yl),
                turnAt,
                tieCount != 0};
    }
    return none;
}

#endif
