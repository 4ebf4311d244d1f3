/*
 * Turns each flight model into a loop description and a start state of fall speed, speed and
 * distance, then hands both to Fly and returns just the final distance.
 */
#include "flight.h"

#include "flight_fast_forward.h"

#include <limits>

namespace {

// Frames are numbered in 32 bits, which also bounds a loop without a limit.
constexpr std::int64_t kMostFrames = std::numeric_limits<std::int32_t>::max();

// An unlimited budget's own count is ignored: kUntilSpeedRunsOut holds 0, which taken as a limit
// would run no frame.
FlightLoop LoopOf(FlightRule rule, float c, float g, float m, FrameBudget budget, FlightAxis axis) {
    return {rule, c, g, m, budget.limited ? budget.frames : kMostFrames, !budget.limited, axis};
}

} // namespace

FrameBudget FramesBefore(std::int32_t n) {
    // Subtracting only when n > 1 keeps the lowest 32-bit n from overflowing; 5 gives 4.
    return {true, n > 1 ? n - 1 : 0};
}

float HorizontalFlight(float vx, float k, FrameBudget budget, const FlightObserver* observer) {
    const FlightLoop loop = LoopOf(FlightRule::Horizontal, k, 0, 0, budget, FlightAxis::Horizontal);
    return Fly(loop, {0, vx, 0}, observer).y;
}

float RisingFlight(float vy, float i, float g, float m, FrameBudget budget,
                   const FlightObserver* observer) {
    const FlightRule rule = budget.limited ? FlightRule::Rising : FlightRule::RisingUntilUp;
    // The first i comes off here because the loop lowers vy only after adding to the height: vy 10
    // and i 1 start at 9.
    return Fly(LoopOf(rule, i, g, m, budget, FlightAxis::Vertical), {0, vy - i, 0}, observer).y;
}

float SpikedFallForFrames(float vy, float i, float g, float m, FrameBudget budget,
                          const FlightObserver* observer) {
    const FlightLoop loop = LoopOf(FlightRule::AirForFrames, i, g, m, budget, FlightAxis::Vertical);
    // vy goes in whole, as each frame takes i off before adding to the distance.
    return Fly(loop, {0, vy, 0}, observer).y;
}

float SpikedFallUntilSlow(float vy, float i, float g, float m, const FlightObserver* observer) {
    const FlightLoop loop =
        LoopOf(FlightRule::AirUntilSlow, i, g, m, kUntilSpeedRunsOut, FlightAxis::Vertical);
    return Fly(loop, {0, vy, 0}, observer).y;
}
