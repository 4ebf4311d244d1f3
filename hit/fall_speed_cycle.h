// The fall speed's cycle: once f has been held at m, it grows by g frame by
// frame until it would pass m, is held at m again, and so on. The cycle is
// the same every time, so it is traced once: its length, the least and
// greatest value and bit pattern it takes, and the values themselves as a
// few runs, each in one lattice and moving a fixed number of spacings a
// frame. Within a cycle f only grows (or only shrinks), so a value names
// its place in the cycle.
#ifndef QUORVANE_FALL_SPEED_CYCLE_H
#define QUORVANE_FALL_SPEED_CYCLE_H

#include "numtext/bit_cast.h"

#include <cstdint>

// Cycles longer than this are not looked for: no flight has more frames.
inline constexpr std::int64_t kLongestFallSpeedCycle = std::int64_t{1} << 31;

// A monotone cycle crosses each binade of each sign once: a few hundred runs
// at most, and rarely more than twenty.
inline constexpr int kMostFallSpeedRuns = 600;

struct FallSpeedRun {
    std::int64_t phase; // frames after m of the run's first value
    float first;
    std::int32_t step; // spacings of first's lattice a frame, signed
};

struct FallSpeedCycle {
    std::int64_t period; // frames from m back to m; 0 when not within the longest
    bool mapped;         // every value finite and the runs below hold them all
    bool growing;        // values rise with the phase
    float least;
    float greatest;
    std::int32_t leastBits; // of the values' patterns read as signed
    std::int32_t greatestBits;
    int runs;
    FallSpeedRun run[kMostFallSpeedRuns];
};

// Steps f from m until it is held at m again, crossing each run at once
// once two steps inside its lattice's interior have shown its step.
void TraceFallSpeedCycle(float g, float m, FallSpeedCycle& cycle);

// The value `phase` frames after m; the cycle must be mapped.
float FallSpeedAt(const FallSpeedCycle& cycle, std::int64_t phase);

// How many frames after m the cycle takes the value f, or -1 when it never
// does.
std::int64_t PhaseOf(const FallSpeedCycle& cycle, float f);

// The run that holds `phase`; the cycle must be mapped.
int RunAt(const FallSpeedCycle& cycle, std::int64_t phase);

// The phase just after the last of run r.
std::int64_t RunEnd(const FallSpeedCycle& cycle, int r);

// The value `phase` frames after m, of run r, which holds it. A run keeps
// to one lattice, whose magnitudes' bits count its coordinates: the value's
// bits are the first's moved by its steps.
inline float FallSpeedInRun(const FallSpeedRun& run, std::int64_t phase) {
    const std::int64_t moved = (phase - run.phase) * run.step;
    return BitCast<float>(BitCast<std::uint32_t>(run.first) + static_cast<std::uint32_t>(moved));
}

// The value `phase` frames after m, the run that holds it looked for from
// `run`, one held by a phase near it, and left there: a walk along the runs
// costs less than a search where the phase moves a frame at a time, and
// the frames taken back from a segment's end ask for one each. A run below
// 0 is looked for from none.
inline float FallSpeedNear(const FallSpeedCycle& cycle, std::int64_t phase, int& run) {
    if (run < 0) {
        run = RunAt(cycle, phase);
    }
    while (run > 0 && cycle.run[run].phase > phase) {
        --run;
    }
    while (run + 1 < cycle.runs && cycle.run[run + 1].phase <= phase) {
        ++run;
    }
    return FallSpeedInRun(cycle.run[run], phase);
}

#endif
