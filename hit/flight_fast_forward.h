// Runs a flight loop to its end with the result of stepping every frame, bit
// for bit, without stepping every frame.
//
// Frames are taken in blocks: two frames, or one whole cycle of the fall
// speed once it runs in one (after it was held at m). A block is stepped
// frame by frame; where it shows that the next blocks repeat it with every
// quantity shifted by a constant, they are skipped at once (see
// flight_fast_forward.cpp for why each skip is exact). A block after which
// the state is what it was before it repeats for ever: the remaining whole
// blocks change nothing. Once the fall speed cycles, runs of frames on which
// it matters only through its range are crossed at once between blocks
// (fall_range_run.h).
#ifndef QUORVANE_FLIGHT_FAST_FORWARD_H
#define QUORVANE_FLIGHT_FAST_FORWARD_H

#include "flight_rules.h"

// The state after the loop's last frame. An endless loop (no frame limit)
// ends when its state repeats, since from then on it would change nothing
// but run for ever.
FlightState Fly(const FlightLoop& loop, FlightState start, const FlightObserver* observer);

#endif
