/*
 * Steps a flight one frame at a time and returns the distance covered, the frames run and whether
 * the flight ended. Where a loop has a speed test, the test comes before the move, so a flight
 * that fails it at once returns zero distance and zero frames. The order of the additions and the
 * point where a double sum is rounded to float shape the result, so neither may be rearranged.
 */
#include "flight_reference.h"
#include "numtext/bit_cast.h"

#include <bit>

namespace {

// Compares bit patterns as signed integers: the same as float order for ordinary values from +0
// up, but reversed between two negatives, so -2 is above -1.
bool Above(float a, float b) {
    return BitCast<std::int32_t>(a) > BitCast<std::int32_t>(b);
}

float GrowFallSpeed(float f, float g, float m) {
    f = f + g;
    return Above(f, m) ? m : f;
}

std::int64_t LimitOf(FrameBudget budget, std::int64_t cap) {
    return budget.limited ? budget.frames : cap;
}

void Report(const FlightObserver* observer, FlightAxis axis, std::int64_t frame, float speed,
            float distance) {
    if (observer != nullptr) {
        const auto n = static_cast<std::int32_t>(frame);
        observer->frames(observer->context, axis, n, n, speed, distance);
    }
}

} // namespace

ReferenceEnd ReferenceHorizontal(float vx, float k, FrameBudget budget, std::int64_t cap,
                                 const FlightObserver* observer) {
    const std::int64_t limit = LimitOf(budget, cap);
    float x = 0;
    std::int64_t frame = 0;
    for (; frame < limit; ++frame) {
        // With vx 3 and k 1 the flight moves 2, then 1, and stops at distance 3 after two frames,
        // since 1 is not above 1.
        if (!Above(vx, k)) {
            return {x, frame, true};
        }
        vx = vx - k;
        x = x + vx;
        Report(observer, FlightAxis::Horizontal, frame + 1, vx, x);
    }
    return {x, frame, budget.limited};
}

ReferenceEnd ReferenceRising(float vy, float i, float g, float m, FrameBudget budget,
                             std::int64_t cap, const FlightObserver* observer) {
    const std::int64_t limit = LimitOf(budget, cap);
    float y = 0;
    float f = 0;
    vy = vy - i;
    std::int64_t frame = 0;
    for (; frame < limit; ++frame) {
        // Here f still holds the previous frame's value. Only a flight without a frame limit also
        // stops once vy is no longer above zero.
        if (!Above(vy, f) || (!budget.limited && !Above(vy, 0.0f))) {
            return {y, frame, true};
        }
        f = GrowFallSpeed(f, g, m);
        y = static_cast<float>((static_cast<double>(y) + vy) - f);
        vy = vy - i;
        Report(observer, FlightAxis::Vertical, frame + 1, vy, y);
    }
    return {y, frame, budget.limited};
}

ReferenceEnd ReferenceSpikedForFrames(float vy, float i, float g, float m, FrameBudget budget,
                                      const FlightObserver* observer) {
    float y = 0;
    float f = 0;
    std::int64_t frame = 0;
    for (; frame < budget.frames; ++frame) {
        f = GrowFallSpeed(f, g, m);
        vy = vy - i;
        // Adds f before vy, the reverse of ReferenceSpikedUntilSlow; the order can change the
        // rounding.
        y = static_cast<float>((static_cast<double>(y) + f) + vy);
        Report(observer, FlightAxis::Vertical, frame + 1, vy, y);
    }
    return {y, frame, true};
}

ReferenceEnd ReferenceSpikedUntilSlow(float vy, float i, float g, float m, std::int64_t cap,
                                      const FlightObserver* observer) {
    float y = 0;
    float f = 0;
    std::int64_t frame = 0;
    for (; frame < cap; ++frame) {
        if (!Above(vy, i)) {
            return {y, frame, true};
        }
        f = GrowFallSpeed(f, g, m);
        vy = vy - i;
        y = static_cast<float>((static_cast<double>(y) + vy) + f);
        Report(observer, FlightAxis::Vertical, frame + 1, vy, y);
    }
    return {y, frame, false};
}
