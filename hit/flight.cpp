#include "flight.h"

#include <bit>

namespace {

std::int32_t SignedBits(float v) {
    return std::bit_cast<std::int32_t>(v);
}

// a > b in the flight's ordering of 32-bit patterns.
bool Above(float a, float b) {
    return SignedBits(a) > SignedBits(b);
}

bool FrameLeft(FrameBudget budget, std::int32_t framesRun) {
    return !budget.limited || framesRun < budget.frames;
}

void Report(const FlightObserver* observer, FlightAxis axis, std::int32_t frame, float speed,
            float distance) {
    if (observer != nullptr) {
        observer->frames(observer->context, axis, frame, frame, speed, distance);
    }
}

// f = f + g, then no more than m.
float GrowFallSpeed(float f, float g, float m) {
    f = f + g;
    return Above(f, m) ? m : f;
}

} // namespace

FrameBudget FramesBefore(std::int32_t n) {
    return {true, n > 1 ? n - 1 : 0};
}

float HorizontalFlight(float vx, float k, FrameBudget budget, const FlightObserver* observer) {
    float x = 0;
    for (std::int32_t frame = 0; FrameLeft(budget, frame) && Above(vx, k);) {
        vx = vx - k;
        x = x + vx;
        Report(observer, FlightAxis::Horizontal, ++frame, vx, x);
    }
    return x;
}

float RisingFlight(float vy, float i, float g, float m, FrameBudget budget,
                   const FlightObserver* observer) {
    float y = 0;
    float f = 0;
    vy = vy - i;
    for (std::int32_t frame = 0; FrameLeft(budget, frame) && Above(vy, f);) {
        if (!budget.limited && !Above(vy, 0.0f)) {
            break;
        }
        f = GrowFallSpeed(f, g, m);
        y = static_cast<float>((static_cast<double>(y) + vy) - f);
        vy = vy - i;
        Report(observer, FlightAxis::Vertical, ++frame, vy, y);
    }
    return y;
}

float SpikedFallForFrames(float vy, float i, float g, float m, FrameBudget budget,
                          const FlightObserver* observer) {
    float y = 0;
    float f = 0;
    for (std::int32_t frame = 0; FrameLeft(budget, frame);) {
        f = GrowFallSpeed(f, g, m);
        vy = vy - i;
        y = static_cast<float>((static_cast<double>(y) + f) + vy);
        Report(observer, FlightAxis::Vertical, ++frame, vy, y);
    }
    return y;
}

float SpikedFallUntilSlow(float vy, float i, float g, float m, const FlightObserver* observer) {
    float y = 0;
    float f = 0;
    for (std::int32_t frame = 0; Above(vy, i);) {
        f = GrowFallSpeed(f, g, m);
        vy = vy - i;
        y = static_cast<float>((static_cast<double>(y) + vy) + f);
        Report(observer, FlightAxis::Vertical, ++frame, vy, y);
    }
    return y;
}
