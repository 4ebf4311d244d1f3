/*
 * Sorts a fall speed into one kind of path, then answers questions about later frames from that
 * path without stepping through them. FallPathFrom looks for f in the cycle first, then tests
 * whether it keeps its bits, and only then tries a straight line. FallAfter, LineAhead and SpanOf
 * read the finished path and do not check that the frames asked for are within its reach.
 */
#include "fall_path.h"

#include "flight_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A quarter of the maximum leaves room to add a phase to a frame count this large without
// overflow.
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max() / 4;

// f moving on a line: its next two values one step apart inside the
// interior, and the line followed while it stays there and short of m's
// pattern, past which f would be held at m.
FallPath MovingPath(float f, float g, float m) {
    const float f1 = GrowFallSpeed(f, g, m);
    const float f2 = GrowFallSpeed(f1, g, m);
    FallPath path{};
    path.lattice = LatticeOf(f);
    const FloatLattice& lattice = path.lattice;
    // The path is still kind None here, so an early return reports that no line is known.
    if (!OnLattice(f1, lattice) || !OnLattice(f2, lattice)) {
        return path;
    }
    path.start = CoordinateOf(f, lattice);
    path.step = CoordinateOf(f1, lattice) - path.start;
    const std::int64_t at2 = CoordinateOf(f2, lattice);
    // Coordinates 100, 103, 106 pass as a line of step 3, while 100, 103, 105 do not.
    if (at2 - path.start != 2 * path.step || !InInterior(path.start + path.step, lattice) ||
        !InInterior(at2, lattice)) {
        return path;
    }
    path.kind = FallPathKind::Moving;
    path.reach = path.step > 0 ? (lattice.highest - path.start) / path.step
                               : (path.start - lattice.lowest) / -path.step;
    if (path.step > 0) {
        // Bit patterns grow by one per coordinate, whatever the sign.
        path.reach =
            std::min(path.reach, (SignedBits(m) - SignedBitsAt(path.start, lattice)) / path.step);
    }
    // Coordinates grow with magnitude, so on a negative lattice a positive step means falling
    // values.
    path.way = (path.step > 0) != lattice.negative ? 1 : -1;
    return path;
}

// The path's kind and lines, without the cached next value.
FallPath AnyPathFrom(float f, float g, float m, const FallSpeedCycle& cycle) {
    FallPath path{};
    const std::int64_t phase = cycle.mapped ? PhaseOf(cycle, f) : -1;
    if (phase >= 0) {
        path.kind = FallPathKind::Cycling;
        // Only a pointer is kept, so the cycle must outlive the path.
        path.cycle = &cycle;
        path.phase = phase;
        path.reach = kForever;
        path.way = cycle.growing ? 1 : -1;
        return path;
    }
    if (SameBits(GrowFallSpeed(f, g, m), f)) {
        path.kind = FallPathKind::Held;
        path.held = f;
        path.reach = kForever;
        return path;
    }
    return MovingPath(f, g, m);
}

} // namespace

FallPath FallPathFrom(float f, float g, float m, const FallSpeedCycle& cycle) {
    FallPath path = AnyPathFrom(f, g, m, cycle);
    // Set for every kind, None included, so FallAfter can answer for one frame without looking at
    // the kind.
    path.next = GrowFallSpeed(f, g, m);
    return path;
}

float FallAfter(const FallPath& path, std::int64_t frames) {
    if (frames == 1) {
        return path.next;
    }
    switch (path.kind) {
    case FallPathKind::Cycling:
        // With period 10, 5 frames from phase 7 lead to phase 2.
        return FallSpeedAt(*path.cycle, (path.phase + frames) % path.cycle->period);
    case FallPathKind::Moving:
        return FloatAt(path.start + frames * path.step, path.lattice);
    case FallPathKind::Held:
    case FallPathKind::None:
        break;
    }
    return path.held;
}

FallLine LineAhead(const FallPath& path) {
    FallLine line{};
    switch (path.kind) {
    case FallPathKind::Cycling: {
        // A run of the cycle keeps to the lattice of its first value.
        const FallSpeedCycle& cycle = *path.cycle;
        const int r = RunAt(cycle, path.phase);
        const FallSpeedRun& run = cycle.run[r];
        line.lattice = LatticeOf(run.first);
        line.step = run.step;
        line.start = CoordinateOf(run.first, line.lattice) + (path.phase - run.phase) * run.step;
        // With the run's end at 20 and phase 15, 4 frames remain, the last on phase 19.
        line.frames = RunEnd(cycle, r) - 1 - path.phase;
        break;
    }
    case FallPathKind::Moving:
        line.lattice = path.lattice;
        line.start = path.start;
        line.step = path.step;
        line.frames = path.reach;
        break;
    case FallPathKind::Held:
        line.lattice = LatticeOf(path.held);
        line.start = line.lattice.valid ? CoordinateOf(path.held, line.lattice) : 0;
        line.frames = kForever;
        break;
    case FallPathKind::None:
        break;
    }
    return line;
}

FallSpeedSpan SpanOf(const FallPath& path, std::int64_t first, std::int64_t last) {
    // With period 100 and phase 90, last = 10 wraps and takes the whole cycle's range, while last
    // = 9 does not.
    if (path.kind == FallPathKind::Cycling && path.phase + last >= path.cycle->period) {
        const FallSpeedCycle& cycle = *path.cycle;
        return {cycle.least, cycle.greatest, cycle.greatestBits, true};
    }
    const float a = FallAfter(path, first);
    const float b = FallAfter(path, last);
    // The greatest pattern need not belong to the high value: of -1 and -2, -1 is higher but -2
    // has the greater signed pattern.
    return {std::fmin(a, b), std::fmax(a, b), std::max(SignedBits(a), SignedBits(b)), false};
}
