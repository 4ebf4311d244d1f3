// The five flight loops as one frame each: what a frame does to the fall
// speed f, the speed v and the distance y, and what must hold for the next
// frame to run. The fast-forward works on these and nothing else.
#ifndef QUORVANE_FLIGHT_RULES_H
#define QUORVANE_FLIGHT_RULES_H

#include "flight.h"

#include "numtext/bit_cast.h"

#include <cstdint>

enum class FlightRule {
    Horizontal,   // v -= c; y += v (one float sum)
    AirForFrames, // f grows; v -= c; y = (y + f) + v
    AirUntilSlow, // while v > c: f grows; v -= c; y = (y + v) + f
    Rising,       // while v > f: f grows; y = (y + v) - f; v -= c
    RisingUntilUp // as Rising, and only while v > 0
};

struct FlightLoop {
    FlightRule rule;
    float c; // the speed lost per frame
    float g; // fall acceleration
    float m; // max fall speed
    std::int64_t frames;
    bool endless; // no frame limit: a state that repeats ends the flight
    FlightAxis axis;
};

struct FlightState {
    float f;
    float v;
    float y;
};

// The two operands of a frame's distance update: y' = (y + a) + b, or
// (y + a) - b in the rising loops (subtracting is not adding -b to a NaN).
struct Addends {
    float a;
    float b;
};

inline std::int32_t SignedBits(float v) {
    return BitCast<std::int32_t>(v);
}

// a > b in the flight's ordering of 32-bit patterns.
inline bool Above(float a, float b) {
    return SignedBits(a) > SignedBits(b);
}

inline bool SameBits(float a, float b) {
    return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b);
}

inline bool SameState(const FlightState& a, const FlightState& b) {
    return SameBits(a.f, b.f) && SameBits(a.v, b.v) && SameBits(a.y, b.y);
}

// f = f + g, then no more than m.
inline float GrowFallSpeed(float f, float g, float m) {
    f = f + g;
    return Above(f, m) ? m : f;
}

template <FlightRule R>
inline constexpr bool kFalls = R != FlightRule::Horizontal;

// The horizontal distance takes one float sum; the others a double sum of
// three rounded once to a float.
template <FlightRule R>
inline constexpr bool kOneFloatSum = R == FlightRule::Horizontal;

// How the exact increment a + b moves with v and with f.
template <FlightRule R>
inline constexpr double kSpeedWeight = 1.0;
template <FlightRule R>
inline constexpr double kFallWeight =
    R == FlightRule::Horizontal                                 ? 0.0
    : R == FlightRule::Rising || R == FlightRule::RisingUntilUp ? -1.0
                                                                : 1.0;

template <FlightRule R>
Addends AddendsOf(const FlightState& before, const FlightState& after) {
    if constexpr (R == FlightRule::Horizontal) {
        return {after.v, 0.0f};
    } else if constexpr (R == FlightRule::AirForFrames) {
        return {after.f, after.v};
    } else if constexpr (R == FlightRule::AirUntilSlow) {
        return {after.v, after.f};
    } else {
        return {before.v, after.f};
    }
}

template <FlightRule R>
inline constexpr bool kSubtractsFallSpeed =
    R == FlightRule::Rising || R == FlightRule::RisingUntilUp;

// The exact value the update adds to y, rounded to a double.
template <FlightRule R>
double ExactIncrement(Addends add) {
    return kSubtractsFallSpeed<R> ? static_cast<double>(add.a) - add.b
                                  : static_cast<double>(add.a) + add.b;
}

template <FlightRule R>
float Accumulate(float y, Addends add) {
    if constexpr (kOneFloatSum<R>) {
        return y + add.a;
    } else if constexpr (kSubtractsFallSpeed<R>) {
        return static_cast<float>((static_cast<double>(y) + add.a) - add.b);
    } else {
        return static_cast<float>((static_cast<double>(y) + add.a) + add.b);
    }
}

template <FlightRule R>
void StepFrame(FlightState& s, const FlightLoop& loop) {
    const FlightState before = s;
    if constexpr (kFalls<R>) {
        s.f = GrowFallSpeed(s.f, loop.g, loop.m);
    }
    s.v = s.v - loop.c;
    s.y = Accumulate<R>(s.y, AddendsOf<R>(before, s));
}

// The values v must stay above for the next frame to run; returns how many.
template <FlightRule R>
int BarsOf(const FlightState& s, const FlightLoop& loop, float (&bars)[2]) {
    if constexpr (R == FlightRule::AirForFrames) {
        return 0;
    } else if constexpr (R == FlightRule::Horizontal || R == FlightRule::AirUntilSlow) {
        bars[0] = loop.c;
        return 1;
    } else if constexpr (R == FlightRule::Rising) {
        bars[0] = s.f;
        return 1;
    } else {
        bars[0] = s.f;
        bars[1] = 0.0f;
        return 2;
    }
}

// Whether bar i is the fall speed, which moves with f; the others are fixed.
template <FlightRule R>
constexpr bool BarIsFallSpeed(int i) {
    return (R == FlightRule::Rising || R == FlightRule::RisingUntilUp) && i == 0;
}

template <FlightRule R>
bool Continues(const FlightState& s, const FlightLoop& loop) {
    float bars[2];
    const int count = BarsOf<R>(s, loop, bars);
    for (int i = 0; i < count; ++i) {
        if (!Above(s.v, bars[i])) {
            return false;
        }
    }
    return true;
}

#endif
