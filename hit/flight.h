// The frame-by-frame flight of the struck fighter: one loop for the horizontal
// distance and one for the vertical, sharing nothing but the frame limit.
//
// Comparisons between two flight quantities order them by their 32-bit
// patterns read as signed integers: numeric order when either side is not
// negative, reversed when both are.
#ifndef QUORVANE_FLIGHT_H
#define QUORVANE_FLIGHT_H

#include <cstdint>

enum class FlightAxis { Horizontal, Vertical };

// Told of the frames a flight loop runs, in order, each with the axis's
// launch speed and distance after it; frames are counted from 1 on each axis.
// Consecutive frames that end with the same speed and distance come as one
// call, first..last, however many they are. Without an observer the loops
// skip runs of frames whose result they can tell without stepping them; with
// one they skip only runs that report nothing new, up to `reportedFrames`.
// Past that frame a loop with a frame limit runs on as if unobserved, and one
// last call covers the rest of its frames with its final speed and distance.
struct FlightObserver {
    void* context;
    void (*frames)(void* context, FlightAxis axis, std::int32_t first, std::int32_t last,
                   float speed, float distance);
    std::int32_t reportedFrames;
};

// An observer's reportedFrames for one told of every frame.
inline constexpr std::int32_t kEveryFrame = 2147483647;

// How many frames a loop may run: a limit in the "0 Hitstun" mode, none in the
// "0 Velocity" mode, where the speeds alone end the loops. A loop without a
// limit whose speeds would never end it (only arguments the window cannot
// produce do that) stops once its whole state repeats, which it then would
// for ever, and after 2^31 - 1 frames at most.
struct FrameBudget {
    bool limited;
    std::int32_t frames;
};

// The "0 Hitstun" budget for a frame limit n: n - 1 frames, none when n <= 1.
FrameBudget FramesBefore(std::int32_t n);

inline constexpr FrameBudget kUntilSpeedRunsOut = {false, 0};

// Each frame: stop once vx <= k; else vx -= k and x += vx. Returns x.
float HorizontalFlight(float vx, float k, FrameBudget budget, const FlightObserver* observer);

// The rising models (spiking Off or Ground): vy -= i once, then each frame:
// stop once vy <= f; else the fall speed f grows by g up to m, the height
// grows by vy - f, and vy -= i. Without a frame limit the loop also stops once
// vy is no longer above 0, which a negative g or m could otherwise keep from
// happening. Returns the height gained.
float RisingFlight(float vy, float i, float g, float m, FrameBudget budget,
                   const FlightObserver* observer);

// The Air model in the "0 Hitstun" mode: every frame of the budget, the fall
// speed grows by g up to m, vy -= i, and the distance fallen grows by f + vy.
float SpikedFallForFrames(float vy, float i, float g, float m, FrameBudget budget,
                          const FlightObserver* observer);

// The Air model in the "0 Velocity" mode: while vy > i, the fall speed grows
// by g up to m, vy -= i, and the distance fallen grows by vy + f.
float SpikedFallUntilSlow(float vy, float i, float g, float m, const FlightObserver* observer);

#endif
