// The fall speed over the frames ahead of a state: along its cycle once it
// cycles, else held where it is, or moving a fixed number of spacings of its
// lattice a frame for as long as that provably goes on (the lattice argument
// of flight_fast_forward.cpp). Over any stretch that does not pass m the
// values move one way, so the first and the last bound them all.
#ifndef QUORVANE_FALL_PATH_H
#define QUORVANE_FALL_PATH_H

#include "fall_speed_cycle.h"
#include "float_lattice.h"

#include <cstdint>

enum class FallPathKind { None, Cycling, Held, Moving };

struct FallPath {
    FallPathKind kind;
    const FallSpeedCycle* cycle; // Cycling: the cycle and the place in it
    std::int64_t phase;
    float held;           // Held
    FloatLattice lattice; // Moving: coordinates start + frames * step
    std::int64_t start;
    std::int64_t step;
    std::int64_t reach; // frames ahead the path is known for
    int way;            // +1 when the values rise, -1 when they fall, 0 held
    float next;         // the fall speed one frame ahead, asked for most
};

// The fall speed's values ahead as one line of a lattice: after t frames,
// for t from 0 to `frames`, the value at coordinate start + t step (a held
// value has step 0). Lattice invalid for a held 0.
struct FallLine {
    FloatLattice lattice;
    std::int64_t start;
    std::int64_t step;
    std::int64_t frames;
};

// The fall speeds after frames first to last ahead.
struct FallSpeedSpan {
    float low;
    float high;
    std::int32_t mostBits; // the greatest of their patterns read as signed
    bool passesMax;        // f is held at m again within them
};

// The path from fall speed f; kind None when none is known.
FallPath FallPathFrom(float f, float g, float m, const FallSpeedCycle& cycle);

// The fall speed `frames` frames ahead, for frames up to the reach.
float FallAfter(const FallPath& path, std::int64_t frames);

FallSpeedSpan SpanOf(const FallPath& path, std::int64_t first, std::int64_t last);

// The line the fall speed is on now; frames 0 when it is on none.
FallLine LineAhead(const FallPath& path);

#endif
