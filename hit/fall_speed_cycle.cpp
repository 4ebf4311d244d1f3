#include "fall_speed_cycle.h"

#include "flight_rules.h"
#include "float_lattice.h"

#include "numtext/bit_cast.h"
#include <algorithm>

#include <bit>
#include <cmath>

namespace {

// Frames of a cycle stepped one by one at most while it is traced; runs
// crossed at once do not count. A mapped cycle needs a few per run.
constexpr std::int64_t kMostTracedFrames = std::int64_t{1} << 16;

std::int64_t RunLength(const FallSpeedCycle& cycle, int r) {
    return RunEnd(cycle, r) - cycle.run[r].phase;
}

void StartRun(FallSpeedCycle& cycle, std::int64_t phase, float first) {
    if (cycle.runs == kMostFallSpeedRuns) {
        cycle.mapped = false;
        return;
    }
    cycle.run[cycle.runs++] = {phase, first, 0};
}

void Widen(FallSpeedCycle& cycle, float f) {
    cycle.least = std::fmin(cycle.least, f);
    cycle.greatest = std::fmax(cycle.greatest, f);
    const std::int32_t bits = SignedBits(f);
    cycle.leastBits = bits < cycle.leastBits ? bits : cycle.leastBits;
    cycle.greatestBits = bits > cycle.greatestBits ? bits : cycle.greatestBits;
}

// Adds the value `phase` frames after m to the last run, or starts a new one.
void Extend(FallSpeedCycle& cycle, std::int64_t phase, float f) {
    if (!std::isfinite(f)) {
        cycle.mapped = false;
        return;
    }
    Widen(cycle, f);
    FallSpeedRun& run = cycle.run[cycle.runs - 1];
    const FloatLattice lattice = LatticeOf(run.first);
    const std::int64_t frames = phase - run.phase;
    if (SameLattice(lattice, LatticeOf(f))) {
        const std::int64_t moved = CoordinateOf(f, lattice) - CoordinateOf(run.first, lattice);
        if (frames == 1) {
            run.step = static_cast<std::int32_t>(moved);
            return;
        }
        if (moved == frames * run.step) {
            return;
        }
    }
    StartRun(cycle, phase, f);
}

// Follows the last run, which ends with f at `phase`, for as long as its
// line provably goes on: inside the lattice's interior, where the step
// seen on its last two frames repeats (flight_fast_forward.cpp tells why),
// and short of m's bit pattern, past which f would be held. Returns the phase of the line's
// last value and leaves that value in f.
std::int64_t CrossRun(FallSpeedCycle& cycle, float m, std::int64_t phase, float& f) {
    const FallSpeedRun& run = cycle.run[cycle.runs - 1];
    const std::int64_t frames = phase - run.phase;
    if (frames < 2 || run.step == 0) {
        return phase;
    }
    const FloatLattice lattice = LatticeOf(run.first);
    const std::int64_t at = CoordinateOf(f, lattice);
    if (!InInterior(at, lattice) || !InInterior(at - run.step, lattice)) {
        return phase;
    }
    // Bit patterns grow by one per coordinate, whatever the sign.
    std::int64_t more =
        run.step > 0 ? (lattice.highest - at) / run.step : (at - lattice.lowest) / -run.step;
    if (run.step > 0) {
        more = std::min(more, (SignedBits(m) - 1 - SignedBitsAt(at, lattice)) / run.step);
    }
    more = std::min(more, kLongestFallSpeedCycle - 1 - phase);
    if (more <= 0) {
        return phase;
    }
    f = FloatAt(at + more * run.step, lattice);
    Widen(cycle, f);
    return phase + more;
}

// The run whose values bracket f: the last one whose first value is not
// past f in the direction the cycle moves.
int RunHolding(const FallSpeedCycle& cycle, float f) {
    int low = 0;
    int high = cycle.runs - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        const float first = cycle.run[mid].first;
        if (cycle.growing ? first <= f : first >= f) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

} // namespace

// The last run that starts at or before `phase`.
int RunAt(const FallSpeedCycle& cycle, std::int64_t phase) {
    int low = 0;
    int high = cycle.runs - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (cycle.run[mid].phase <= phase) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

std::int64_t RunEnd(const FallSpeedCycle& cycle, int r) {
    return r + 1 < cycle.runs ? cycle.run[r + 1].phase : cycle.period;
}

void TraceFallSpeedCycle(float g, float m, FallSpeedCycle& cycle) {
    cycle.period = 0;
    cycle.mapped = std::isfinite(m);
    cycle.growing = true;
    cycle.runs = 0;
    cycle.least = cycle.greatest = m;
    cycle.leastBits = cycle.greatestBits = SignedBits(m);
    StartRun(cycle, 0, m);
    float f = m;
    std::int64_t phase = 0;
    for (std::int64_t stepped = 0; stepped < kMostTracedFrames; ++stepped) {
        const float next = GrowFallSpeed(f, g, m);
        if (SameBits(next, m)) {
            cycle.period = phase + 1;
            break;
        }
        if (SameBits(next, f) || phase + 1 >= kLongestFallSpeedCycle) {
            break; // held short of m for ever, or longer than any flight
        }
        ++phase;
        if (phase == 1) {
            cycle.growing = next > m;
        }
        f = next;
        if (cycle.mapped) {
            Extend(cycle, phase, f);
        }
        if (cycle.mapped) {
            phase = CrossRun(cycle, m, phase, f);
        }
    }
    cycle.mapped = cycle.mapped && cycle.period >= 2;
}

float FallSpeedAt(const FallSpeedCycle& cycle, std::int64_t phase) {
    return FallSpeedInRun(cycle.run[RunAt(cycle, phase)], phase);
}

std::int64_t PhaseOf(const FallSpeedCycle& cycle, float f) {
    if (!cycle.mapped || !std::isfinite(f)) {
        return -1;
    }
    const int r = RunHolding(cycle, f);
    const FallSpeedRun& run = cycle.run[r];
    std::int64_t frames = 0;
    if (!SameBits(f, run.first)) {
        const FloatLattice lattice = LatticeOf(run.first);
        if (run.step == 0 || !SameLattice(lattice, LatticeOf(f))) {
            return -1;
        }
        const std::int64_t moved = CoordinateOf(f, lattice) - CoordinateOf(run.first, lattice);
        if (moved % run.step != 0) {
            return -1;
        }
        frames = moved / run.step;
        if (frames <= 0 || frames >= RunLength(cycle, r)) {
            return -1;
        }
    }
    const std::int64_t phase = run.phase + frames;
    return SameBits(FallSpeedAt(cycle, phase), f) ? phase : -1;
}
