// The second half of a pass: launch velocities and the distances flown.
#ifndef QUORVANE_LAUNCH_TRAJECTORY_H
#define QUORVANE_LAUNCH_TRAJECTORY_H

#include "flight.h"
#include "window/form_fields.h"

#include <cstdint>

// What the first half of the pass hands on.
struct LaunchInput {
    float knockback;
    float angle; // radians
    std::int32_t hitstun;
    float attackMultiplier;
    float defenseMultiplier;
    float fallAcceleration;
    float maxFallSpeed;
};

// Reads the spiking and end-of-loop radios and Combo Delay, and writes Initial
// X- and Y-Velocity, Attack and Defense Multiplier, and X and Y Distance.
void LaunchTrajectory(const FormFields& fields, const LaunchInput& launch,
                      const FlightObserver* observer);

#endif
