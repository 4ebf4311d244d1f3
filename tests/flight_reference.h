// The flight loops stepped frame by frame, every frame, as the fast loops
// must match: the yardstick of the differential tests and the fuzz target.
#ifndef QUORVANE_FLIGHT_REFERENCE_H
#define QUORVANE_FLIGHT_REFERENCE_H

#include "hit/flight.h"

#include <cstdint>

struct ReferenceEnd {
    float distance;
    std::int64_t frames;
    bool ended; // false when the loop still ran after `cap` frames
};

// Each reports every frame alone. Loops without a frame limit stop after
// `cap` frames; with one, `cap` is ignored.
ReferenceEnd ReferenceHorizontal(float vx, float k, FrameBudget budget, std::int64_t cap,
                                 const FlightObserver* observer);
ReferenceEnd ReferenceRising(float vy, float i, float g, float m, FrameBudget budget,
                             std::int64_t cap, const FlightObserver* observer);
ReferenceEnd ReferenceSpikedForFrames(float vy, float i, float g, float m, FrameBudget budget,
                                      const FlightObserver* observer);
ReferenceEnd ReferenceSpikedUntilSlow(float vy, float i, float g, float m, std::int64_t cap,
                                      const FlightObserver* observer);

#endif
