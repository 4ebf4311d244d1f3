// The flight loops against plain frame-by-frame stepping, bit for bit: on
// flights as the window launches them, on long ones, on fall values that
// cycle, on speeds that stall, on non-finite values and on random bit
// patterns. The observer's report, expanded run by run, must be the frames
// the stepping reports one by one.
#include "flight_reference.h"
#include "numtext/bit_cast.h"

#include "hit/flight.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The very large sets run when QUORVANE_LONG_FLIGHTS is set in the
// environment; QUORVANE_SHORT_FLIGHTS (the sanitizer run) thins the sets of
// arbitrary floats, whose fast loops step most of their frames.
bool LongFlights() {
    return std::getenv("QUORVANE_LONG_FLIGHTS") != nullptr;
}
bool ShortFlights() {
    return std::getenv("QUORVANE_SHORT_FLIGHTS") != nullptr;
}

// A loop without a limit that the stepping has not finished after `cap`
// frames is left out of the comparison (the fast loop must still return).
constexpr std::int64_t kReferenceCap = std::int64_t{1} << 22;

enum class Loop { Horizontal, Rising, AirForFrames, AirUntilSlow };

struct FlightCase {
    Loop loop;
    float v, c, g, m;
    FrameBudget budget;
};

std::string Describe(const FlightCase& fc) {
    std::ostringstream out;
    out.precision(9);
    out << "loop " << static_cast<int>(fc.loop) << " v " << fc.v << " c " << fc.c << " g " << fc.g
        << " m " << fc.m << " bits " << std::hex << BitCast<std::uint32_t>(fc.v) << ' '
        << BitCast<std::uint32_t>(fc.c) << ' ' << BitCast<std::uint32_t>(fc.g) << ' '
        << BitCast<std::uint32_t>(fc.m) << std::dec << " budget "
        << (fc.budget.limited ? std::to_string(fc.budget.frames) : std::string("none"));
    return out.str();
}

float Fast(const FlightCase& fc, const FlightObserver* observer) {
    switch (fc.loop) {
    case Loop::Horizontal:
        return HorizontalFlight(fc.v, fc.c, fc.budget, observer);
    case Loop::Rising:
        return RisingFlight(fc.v, fc.c, fc.g, fc.m, fc.budget, observer);
    case Loop::AirForFrames:
        return SpikedFallForFrames(fc.v, fc.c, fc.g, fc.m, fc.budget, observer);
    case Loop::AirUntilSlow:
        return SpikedFallUntilSlow(fc.v, fc.c, fc.g, fc.m, observer);
    }
    return 0;
}

ReferenceEnd Stepped(const FlightCase& fc, std::int64_t cap, const FlightObserver* observer) {
    switch (fc.loop) {
    case Loop::Horizontal:
        return ReferenceHorizontal(fc.v, fc.c, fc.budget, cap, observer);
    case Loop::Rising:
        return ReferenceRising(fc.v, fc.c, fc.g, fc.m, fc.budget, cap, observer);
    case Loop::AirForFrames:
        return ReferenceSpikedForFrames(fc.v, fc.c, fc.g, fc.m, fc.budget, observer);
    case Loop::AirUntilSlow:
        return ReferenceSpikedUntilSlow(fc.v, fc.c, fc.g, fc.m, cap, observer);
    }
    return {};
}

std::uint32_t Bits(float x) {
    return BitCast<std::uint32_t>(x);
}

// Frames as the observer was told of them.
struct Frame {
    std::uint32_t speed, distance;
    bool operator==(const Frame&) const = default;
};

struct Recording {
    std::vector<Frame> frames;
    std::int64_t calls = 0;
    bool inOrder = true;    // each call starts where the last one ended
    bool runsMerged = true; // no two calls in a row with the same frame
    FlightAxis axis = FlightAxis::Horizontal;
    bool oneAxis = true;
};

void Record(void* context, FlightAxis axis, std::int32_t first, std::int32_t last, float speed,
            float distance) {
    auto& r = *static_cast<Recording*>(context);
    const Frame frame{Bits(speed), Bits(distance)};
    r.inOrder =
        r.inOrder && first == static_cast<std::int64_t>(r.frames.size()) + 1 && last >= first;
    r.runsMerged = r.runsMerged && (r.frames.empty() || !(r.frames.back() == frame));
    r.oneAxis = r.oneAxis && (r.calls == 0 || axis == r.axis);
    r.axis = axis;
    ++r.calls;
    for (std::int64_t n = first; n <= last && r.inOrder; ++n) {
        r.frames.push_back(frame);
    }
}

// The fast loop's distance equals the stepping's; with `observe`, so do the
// frames reported.
void ExpectSame(const FlightCase& fc, bool observe, std::int64_t cap = kReferenceCap) {
    const ReferenceEnd stepped = Stepped(fc, cap, nullptr);
    const float fast = Fast(fc, nullptr);
    if (stepped.ended) {
        ASSERT_EQ(Bits(fast), Bits(stepped.distance))
            << Describe(fc) << " fast " << fast << " stepped " << stepped.distance << " after "
            << stepped.frames << " frames";
    }
    if (!observe || !stepped.ended) {
        return;
    }
    Recording expected, got;
    const FlightObserver each{&expected, Record, kEveryFrame};
    const FlightObserver merged{&got, Record, kEveryFrame};
    Stepped(fc, cap, &each);
    ASSERT_EQ(Bits(Fast(fc, &merged)), Bits(stepped.distance)) << Describe(fc);
    ASSERT_TRUE(got.inOrder && got.runsMerged && got.oneAxis) << Describe(fc);
    ASSERT_EQ(got.frames.size(), expected.frames.size()) << Describe(fc);
    for (std::size_t n = 0; n < got.frames.size(); ++n) {
        ASSERT_EQ(got.frames[n], expected.frames[n]) << Describe(fc) << " frame " << n + 1;
    }
}

FrameBudget Limit(std::int64_t frames) {
    return {true, static_cast<std::int32_t>(frames)};
}

// A flight's v, c, g and m as float bits.
struct Bits4 {
    std::uint32_t v, c, g, m;
};

// The until-slow loop without a frame limit, which runs its 2^31 - 1
// frames, against plain stepping: for long flights only.
void ExpectSameUntilSlowToItsEnd(float v, float c, float g, float m) {
    constexpr std::int64_t kMostFrames = 2147483647;
    const ReferenceEnd stepped = ReferenceSpikedUntilSlow(v, c, g, m, kMostFrames, nullptr);
    EXPECT_EQ(Bits(SpikedFallUntilSlow(v, c, g, m, nullptr)), Bits(stepped.distance));
}

constexpr FrameBudget kNoLimit = kUntilSpeedRunsOut;

float FromBits(std::uint32_t bits) {
    return BitCast<float>(bits);
}

constexpr float kDeceleration = 1.7f;

// Launch speed and deceleration along one axis, as the window derives them.
struct Axis {
    float v, c;
};

Axis AxisOf(float knockback, float direction) {
    return {direction * knockback, kDeceleration * direction};
}

// Fall values a user can type, the awkward ones first.
const float kFallValues[] = {0.0f,    -0.0f,    2.4f,          44.0f,          -2.4f, -44.0f, 1e-9f,
                             -1e-9f,  4.6e-10f, -8.2e-10f,     0.001f,         -1.0f, 3.0f,   0.5f,
                             -0.001f, 1e-7f,    2147483648.0f, -2147483648.0f, 0.1f,  -0.3f};

// Directions from angles a user can type: steep, shallow, tiny.
const float kDirections[] = {0.70710677f, 0.5f,     0.8660254f, 1.0f,  0.17364818f,
                             1e-3f,       1.4e-11f, 0.9848077f, 2e-8f, 0.0f};

const float kKnockbacks[] = {98.760002f, 2500.0f, 0.01f};

TEST(FlightFastForward, MatchesSteppingOnTheExamplesFlights) {
    // The opening example: Angle 45, hitstun 52.
    const Axis a = AxisOf(98.760002f, 0.70710677f);
    for (Loop loop : {Loop::Horizontal, Loop::Rising, Loop::AirForFrames}) {
        ExpectSame({loop, a.v, a.c, 2.4f, 44.0f, FramesBefore(52)}, true);
    }
    ExpectSame({Loop::AirUntilSlow, a.v, a.c, 2.4f, 44.0f, kNoLimit}, true);
    ExpectSame({Loop::Rising, a.v, a.c, 2.4f, 44.0f, kNoLimit}, true);
    ExpectSame({Loop::Horizontal, a.v, a.c, 0, 0, kNoLimit}, true);
}

// An observer that wants only the first frames is told of them as one told
// of every frame is, then of the rest in one call with the final speed and
// distance; the flight ends where it ends unobserved. Endless loops report
// every frame.
TEST(FlightFastForward, ReportsTheFramesAskedForThenTheEnd) {
    const Axis a = AxisOf(98.760002f, 0.70710677f);
    const Axis tiny = AxisOf(98.760002f, 1.7453292e-7f);
    const FlightCase cases[] = {
        {Loop::AirForFrames, a.v, a.c, 0.001f, -1.0f, Limit(50003)},
        {Loop::Rising, a.v, a.c, 0.001f, -1.0f, Limit(50003)},
        {Loop::Horizontal, a.v, a.c, 0, 0, Limit(50003)},
        {Loop::AirForFrames, tiny.v, tiny.c, 0.0003f, -2.0f, Limit(50003)},
        {Loop::AirUntilSlow, a.v, a.c, 2.4f, 44.0f, kNoLimit},
    };
    for (const FlightCase& fc : cases) {
        for (std::int32_t wanted : {0, 1, 7, 4096}) {
            Recording every, first;
            const FlightObserver all{&every, Record, kEveryFrame};
            const FlightObserver some{&first, Record, wanted};
            const float whole = Fast(fc, &all);
            ASSERT_EQ(Bits(Fast(fc, &some)), Bits(whole)) << Describe(fc) << " wanted " << wanted;
            ASSERT_EQ(Bits(Fast(fc, nullptr)), Bits(whole)) << Describe(fc);
            ASSERT_TRUE(first.inOrder) << Describe(fc) << " wanted " << wanted;
            ASSERT_EQ(first.frames.size(), every.frames.size()) << Describe(fc);
            const bool endless = !fc.budget.limited;
            const std::size_t told =
                endless ? every.frames.size() : static_cast<std::size_t>(wanted);
            for (std::size_t n = 0; n < every.frames.size(); ++n) {
                const Frame& expected = n < told ? every.frames[n] : every.frames.back();
                ASSERT_EQ(first.frames[n], expected) << Describe(fc) << " frame " << n + 1;
            }
        }
    }
}

// Every loop with every typed fall value, direction and knockback, with frame
// limits from none to tens of thousands.
TEST(FlightFastForward, MatchesSteppingOnWindowFlights) {
    const std::int64_t limits[] = {0, 1, 2, 3, 17, 1000};
    for (float kb : kKnockbacks) {
        for (float direction : kDirections) {
            const Axis a = AxisOf(kb, direction);
            for (float g : kFallValues) {
                for (float m : kFallValues) {
                    ExpectSame({Loop::Rising, a.v, a.c, g, m, kNoLimit}, false);
                    ExpectSame({Loop::AirUntilSlow, a.v, a.c, g, m, kNoLimit}, false);
                    for (std::int64_t n : limits) {
                        ExpectSame({Loop::Rising, a.v, a.c, g, m, Limit(n)}, false);
                        ExpectSame({Loop::AirForFrames, a.v, a.c, g, m, Limit(n)}, false);
                    }
                }
            }
            ExpectSame({Loop::Horizontal, a.v, a.c, 0, 0, kNoLimit}, false);
            ExpectSame({Loop::Horizontal, a.v, a.c, 0, 0, Limit(1000)}, false);
        }
    }
}

// Flights of millions of frames: the Air fall with a Combo Delay, where v
// falls until it stalls and y then creeps; the rising loop with negative fall
// values, which runs as long as v stays above f by bit pattern.
TEST(FlightFastForward, MatchesSteppingOnLongFlights) {
    const std::int64_t limits[] = {(1 << 20) + 7, LongFlights() ? 40000001 : 2500001};
    const float directions[] = {0.70710677f, 1.4e-11f, 0.0f};
    const float fallPairs[][2] = {{2.4f, 44.0f},   {-2.4f, 44.0f},       {1e-9f, -1.0f},
                                  {0.001f, -1.0f}, {-1e-9f, -1e-9f},     {0.5f, -0.3f},
                                  {3.0f, 3.0f},    {1e-7f, -0.001f},     {-0.001f, 1e-7f},
                                  {0.0f, -0.0f},   {4.6e-10f, -8.2e-10f}};
    for (std::int64_t n : limits) {
        for (float direction : directions) {
            const Axis a = AxisOf(98.760002f, direction);
            for (const auto& gm : fallPairs) {
                ExpectSame({Loop::AirForFrames, a.v, a.c, gm[0], gm[1], Limit(n)}, false);
                ExpectSame({Loop::Rising, a.v, a.c, gm[0], gm[1], Limit(n)}, false);
            }
        }
    }
}

// Fall speeds that cycle: m below 0 and g above it make f climb from m back
// over 0 and be held at m again, with periods from 2 to millions of frames.
TEST(FlightFastForward, MatchesSteppingWhenTheFallSpeedCycles) {
    const float ms[] = {-1.0f, -0.3f, -44.0f, -2147483648.0f};
    const float gs[] = {0.4f, 0.25f, 0.001f, 1e-5f, 0.7f, 1.0f, 1e-7f};
    for (float m : ms) {
        for (float g : gs) {
            for (float direction : {0.70710677f, 1e-6f, 0.0f}) {
                const Axis a = AxisOf(312.416016f, direction);
                const std::int64_t n = LongFlights() ? 30000001 : 1000003;
                ExpectSame({Loop::AirForFrames, a.v, a.c, g, m, Limit(n)}, false);
                ExpectSame({Loop::Rising, a.v, a.c, g, m, Limit(n)}, false);
                ExpectSame({Loop::AirForFrames, a.v, a.c, g, m, Limit(5003)}, true);
                ExpectSame({Loop::Rising, a.v, a.c, g, m, Limit(5003)}, true);
            }
        }
    }
}

// Fall speeds that cycle slowly, over the frames a Combo Delay allows: v
// falls until it stalls at 2^25 after some 2^24 frames, and y then creeps by
// the cycle's steps until it stalls too, at 2^50 in the Air and 2^49 rising;
// cycles from a thousand frames to ten million.
TEST(FlightFastForward, MatchesSteppingOverSlowFallSpeedCycles) {
    const std::int64_t n = LongFlights() ? 2147483646 : 45000001;
    const float gs[] = {1e-4f, 1e-7f, 0.001f, 1e-6f};
    const std::size_t count = ShortFlights() ? 2 : std::size(gs);
    std::vector<float> directions = {0.70710677f};
    std::vector<float> ms = {-1.0f};
    if (LongFlights()) {
        directions.insert(directions.end(), {0.5f, 0.17364818f, 0.017452406f});
        ms.insert(ms.end(), {-44.0f, -1000.0f, -0.3f});
    }
    for (float direction : directions) {
        const Axis a = AxisOf(98.760002f, direction);
        for (float m : ms) {
            for (std::size_t i = 0; i < count; ++i) {
                ExpectSame({Loop::AirForFrames, a.v, a.c, gs[i], m, Limit(n)}, false);
                ExpectSame({Loop::Rising, a.v, a.c, gs[i], m, Limit(n)}, false);
            }
        }
    }
}

// The slowest passes found: tiny and small angles, whose v drifts by a few
// hundred-millionths a frame or less, with a fall speed cycling every few
// thousand to some seventy thousand frames over a range wide against y's
// spacing. Short cycles are summed phase by phase, with y's room bounded by
// the cycles' own steps; long ones are crossed by runs whose lengths are
// remembered from the cycle before.
TEST(FlightFastForward, MatchesSteppingOnTinyAnglesWithCyclingFallSpeeds) {
    const std::int64_t n = LongFlights() ? 2147483646 : 30000001;
    // Directions of 1e-7, 1e-5, 1e-4 and 0.01 degrees.
    const float directions[] = {1.7453292e-9f, 1.7453292e-7f, 1.7453292e-6f, 1.7453292e-4f};
    const float fallPairs[][2] = {
        {0.0002f, -3.0f}, {0.00003f, -2.0f}, {0.00007f, -1.0f}, {0.0003f, -2.0f}, {0.003f, -44.0f}};
    const std::size_t count = ShortFlights() ? 2 : std::size(fallPairs);
    for (float direction : directions) {
        const Axis a = AxisOf(98.760002f, direction);
        for (std::size_t i = 0; i < count; ++i) {
            const float g = fallPairs[i][0];
            const float m = fallPairs[i][1];
            ExpectSame({Loop::AirForFrames, a.v, a.c, g, m, Limit(n)}, false);
            ExpectSame({Loop::Rising, a.v, a.c, g, m, Limit(n)}, false);
        }
    }
}

// The slowest inputs found by the searches, as the window and the batch
// make them (Combo Delay 2147483647) and as the fuzz target found them: a
// fall speed cycling every 94,000 frames from angle 180 and a Fall
// Acceleration read through the wrapped divisor, where the speed stalls
// near -4 and the distance creeps on a few phases of each cycle past a tie;
// a steep angle near 270 cycling every 69,000 frames, the distance ending
// near -2^50; angle -180 with a Fall Acceleration of .2618 and a Max Fall
// Speed of -6081.9, cycling every 23,236 frames, the distance falling
// binade by binade to -2^37, where the cycles since the last visit repeat
// shifted until it nears the next binade; a speed that grows from a
// subnormal by less than half a spacing of the distance's doubles while
// the fall speed cycles every six frames. After the speed stalls whole
// cycles repeat with the distance shifted.
TEST(FlightFastForward, MatchesSteppingOnTheSlowestFamiliesFound) {
    const std::int64_t n = LongFlights() ? 2147483646 : 45000001;
    const Bits4 window[] = {
        {0x33872C3Du, 0x341F9401u, 0x3AADD466u,
         0xC2F8C0E1u}, // angle 180, 0.00001612349 / -124.37672
        {0x418C5C9Fu, 0x3FD998C0u, 0x357446B9u,
         0xBD80980Bu}, // angle 269.68372, 0.00000091 / -.06279
        {0xC2794AD5u, 0x341F9401u, 0x3E860AA6u, 0xC5BE0F33u}, // angle -180, .2618 / -6081.9
    };
    for (const Bits4& b : window) {
        const float v = FromBits(b.v), c = FromBits(b.c), g = FromBits(b.g), m = FromBits(b.m);
        ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(n)}, false);
        ExpectSame({Loop::Rising, -v, c, g, m, Limit(n)}, false);
    }
    const float v = FromBits(0x00480000u), c = FromBits(0x80C20000u);
    const float g = FromBits(0x3F00BF80u), m = FromBits(0xC0400000u);
    ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(n)}, false);
    // Without a frame limit the flight never slows: it stops once its state
    // repeats, after the distance stalls at -2^26 (some 5 * 10^7 frames).
    constexpr std::int64_t kPastTheStall = std::int64_t{1} << 26;
    const ReferenceEnd stepped = ReferenceSpikedUntilSlow(v, c, g, m, kPastTheStall, nullptr);
    EXPECT_EQ(Bits(SpikedFallUntilSlow(v, c, g, m, nullptr)), Bits(stepped.distance));
}

// Found by the fuzz target: subnormal speeds and fall values whose every
// sum is exact, the distance falling and rising again inside runs along
// lines before whole cycles repeat; a repeat must know how far the distance
// went inside each of them.
TEST(FlightFastForward, MatchesSteppingOnTheFuzzTargetsFindings) {
    const FlightCase cases[] = {
        {Loop::AirForFrames, FromBits(0x001EAAF0u), 0.0f, FromBits(0x00002F02u),
         FromBits(0x803F5801u), Limit(16154)},
        {Loop::AirForFrames, FromBits(0x001EAAF0u), 0.0f, FromBits(0x00014300u),
         FromBits(0x803F5802u), Limit(16154)},
    };
    for (const FlightCase& fc : cases) {
        ExpectSame(fc, true);
    }
}

// Every value near the subnormals, where every sum is exact and y swings
// through several binades within each 63-frame cycle of the fall speed
// while creeping a few spacings a cycle: whole cycles repeat with y shifted
// across the binades. Without a frame limit the flight runs its 2^31 - 1
// frames.
TEST(FlightFastForward, MatchesSteppingWhereTheDistanceSwingsAcrossBinades) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const float v = FromBits(0x00200001u), g = FromBits(0x00010000u), m = FromBits(0x803F0000u);
    ExpectSame({Loop::AirForFrames, v, 0.0f, g, m, Limit(n)}, false);
    ExpectSame({Loop::AirForFrames, v, 0.0f, g, m, Limit(100003)}, true);
    if (LongFlights()) {
        ExpectSameUntilSlowToItsEnd(v, 0.0f, g, m);
    }
}

// A fall speed cycling every three frames under a speed that grows from a
// subnormal through some twenty binades until it stalls at 2^-102: whole
// cycles are summed up to a distance of -2^-79, where it is held while the
// speed still grows (the cycles repeat with every distance as it was), and
// the state repeats once the speed stalls. Without a frame limit the flight
// runs its 2^31 - 1 frames.
TEST(FlightFastForward, MatchesSteppingOnShortCyclesUnderASpeedGrowingUntilItStalls) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const float v = FromBits(0x0078093Au), c = FromBits(0x807E4875u);
    const float g = FromBits(0x0C631B05u), m = FromBits(0x8CF80000u);
    ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(n)}, false);
    ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(100003)}, true);
    if (LongFlights()) {
        ExpectSameUntilSlowToItsEnd(v, c, g, m);
    }
}

// A fall speed that never reaches m and a speed that grow apart by the
// same step a frame, so that every frame adds the same exact sum to the
// distance while both go through binades and stall: tiny and subnormal
// values, and whole ones whose sum is a tie of the distance's steps.
TEST(FlightFastForward, MatchesSteppingWhereTheAddendsMoveApartByTheSameStep) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const Bits4 cases[] = {
        {0x98A00000u, 0x98000000u, 0x98000000u, 0x18400000u},
        {0x0000000Du, 0x80000003u, 0x80000003u, 0x00000000u},
        {0xC053C000u, 0xBF800000u, 0xBF800000u, 0x00800000u},
    };
    for (const Bits4& b : cases) {
        const float v = FromBits(b.v), c = FromBits(b.c), g = FromBits(b.g), m = FromBits(b.m);
        ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(n)}, false);
        ExpectSame({Loop::AirUntilSlow, v, c, g, m, kNoLimit}, false, 1 << 16);
    }
}

// The slowest arbitrary floats a search of all four loops found after the
// skips above: a fall speed cycling every 50 frames under a speed that
// crosses 0, the distance ending at 2^53; a fall speed and a speed moving
// apart by nearly the same step, whole or subnormal; a rising flight from
// a negative subnormal with a fall speed cycling across many binades; one
// from 632 that ends by itself after some 11.7 million frames, the distance
// held at 2^32 at the end.
TEST(FlightFastForward, MatchesSteppingOnTheSlowestArbitraryFloatsFound) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const FlightCase cases[] = {
        {Loop::AirForFrames, FromBits(0xCD4C6DA4u), FromBits(0xC1944000u), FromBits(0x4B591A2Eu),
         FromBits(0xCE2ACB80u), Limit(n)},
        {Loop::AirForFrames, FromBits(0xC31E0000u), FromBits(0xBF4B8000u), FromBits(0xBF490000u),
         FromBits(0x3E730000u), Limit(n)},
        {Loop::AirForFrames, FromBits(0x005F96FCu), FromBits(0x804BC6AFu), FromBits(0x804A04B0u),
         FromBits(0x001832A1u), Limit(n)},
        {Loop::Rising, FromBits(0x8010BBDCu), FromBits(0x98400000u), FromBits(0x2DE6D81Au),
         FromBits(0xB2ECC397u), Limit(n)},
        {Loop::Rising, FromBits(0x441E0000u), FromBits(0x3848B340u), FromBits(0x3E87F425u),
         FromBits(0xC30EC000u), Limit(n)},
        // Cycles of 4.6 million frames, most of the first replayed one
        // outside any binade's middle: the replay ends within it.
        {Loop::AirForFrames, FromBits(0x4505B748u), FromBits(0x3FBE8379u), FromBits(0x3FEED4D6u),
         FromBits(0xCB05A470u), Limit(n)},
        // Cycles of 2,740 and 1,240 frames, y falling steadily through two
        // dozen binades: whole cycles are summed from just past each end.
        {Loop::AirForFrames, FromBits(0xBC3FEEE6u), FromBits(0x32975A50u), FromBits(0x448CC2B2u),
         FromBits(0xCA3C4085u), Limit(n)},
        {Loop::AirForFrames, FromBits(0xC662A524u), FromBits(0x3C1B199Fu), FromBits(0x45AC4800u),
         FromBits(0xCAD08C8Fu), Limit(n)},
        // Cycles of 771 frames, some crossed cheaply by runs through the
        // fall speed's range, others not.
        {Loop::AirForFrames, FromBits(0xAF8F60ABu), FromBits(0x3B36E3CBu), FromBits(0x41A853EEu),
         FromBits(0xC67D42C2u), Limit(n)},
        // A batch line's pass: f climbs towards m as v falls by the same step a
        // frame for 16 million frames, crossed by runs along lines.
        {Loop::AirForFrames, FromBits(0x447E35DAu), FromBits(0x3F310303u), FromBits(0x3F38E18Fu),
         FromBits(0x4B2E0D6Fu), Limit(n)},
        // Cycles of 16,708 frames, y crossing 27 binades' middles in each:
        // most are replayed, their crossings taken shifted, few leapt over.
        {Loop::AirForFrames, FromBits(0x3CCBBBA1u), FromBits(0x00000000u), FromBits(0x3647CC47u),
         FromBits(0xBD4BB69Cu), Limit(n)},
    };
    for (const FlightCase& fc : cases) {
        ExpectSame(fc, false);
    }
    // Huge values, no frame limit, the distance ending at -2^126 or at
    // 2^107 after 2^31 - 1 frames.
    const Bits4 huge[] = {{0x2C9EA9CAu, 0xDA49B646u, 0x6D0E3D93u, 0xF22D96D3u},
                          {0x27EEFDC9u, 0xDCC2001Bu, 0x64F5A7A7u, 0xE920255Du}};
    if (LongFlights()) {
        for (const Bits4& b : huge) {
            const float v = FromBits(b.v), c = FromBits(b.c), g = FromBits(b.g), m = FromBits(b.m);
            ExpectSameUntilSlowToItsEnd(v, c, g, m);
        }
        // Cycles of 769,683 frames, y within 1e-13 of 0, whose crossings move
        // by hundreds of frames a cycle, many of them later: y stays on in
        // the binade before past the old segment's start.
        ExpectSameUntilSlowToItsEnd(FromBits(0x20DDC9BFu), FromBits(0x147FFEFDu),
                                    FromBits(0x179645D4u), FromBits(0xA15E54CAu));
    }
}

// A speed that keeps its bits while the fall speed, cycling every 2^16
// frames or so, runs from about minus twice the speed to 0: the mean step of
// a cycle nearly cancels, and within each cycle y swings down through a
// dozen binades and back, its rounding errors differing from cycle to
// cycle. The slowest arbitrary floats found after the skips above. Without
// a frame limit the flight runs its 2^31 - 1 frames.
TEST(FlightFastForward, MatchesSteppingWhereTheSpeedCancelsTheMeanFallSpeed) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const Bits4 cases[] = {{0x1E000020u, 0x00000000u, 0x16800000u, 0x9E800021u},
                           {0x30003400u, 0x00000000u, 0x27BA0000u, 0xB0801800u}};
    for (const Bits4& b : cases) {
        const float v = FromBits(b.v), c = FromBits(b.c), g = FromBits(b.g), m = FromBits(b.m);
        ExpectSame({Loop::AirForFrames, v, c, g, m, Limit(n)}, false);
        if (LongFlights()) {
            ExpectSameUntilSlowToItsEnd(v, c, g, m);
        }
    }
}

// Cycles of 2^8 to 2^17 frames under a speed that keeps its bits, the fall
// speed's mean near minus the speed (a little more or less, so that y drifts
// either way) and y swinging across binades within each cycle: each cycle is
// replayed from the one before. Values of a few bits meet ties in the
// sums; random ones mostly do not.
TEST(FlightFastForward, MatchesSteppingWhereEachCycleIsReplayedFromTheLast) {
    const std::int64_t n =
        LongFlights() ? (std::int64_t{1} << 27) + 3 : (std::int64_t{1} << 22) + 3;
    std::mt19937 random(20261225);
    const int count = ShortFlights() ? 8 : 40;
    for (int i = 0; i < count; ++i) {
        const int bits = 8 + i % 10;
        const bool round = i % 2 == 0;
        std::uniform_int_distribution<std::uint32_t> fraction(0, (1u << 23) - 1);
        std::uniform_int_distribution<int> exponent(-70, 10);
        const std::uint32_t mantissa = round ? fraction(random) & 0x7F0000u : fraction(random);
        const float v =
            std::ldexp(1.0f + static_cast<float>(mantissa) * 0x1p-23f, exponent(random));
        const float ratio = 2.0f + (static_cast<float>(i % 7) - 3.0f) * (round ? 0x1p-12f : 1e-5f);
        const float m = -ratio * v;
        const float g = round ? std::ldexp(1.0f, std::ilogb(-m) - bits)
                              : -m / static_cast<float>((1 << bits) - 1);
        ExpectSame({Loop::AirForFrames, v, 0.0f, g, m, Limit(n)}, false);
    }
    // A speed that loses less than half a spacing a frame, and a mean fall
    // speed just beyond twice it: y dives and comes back through 0 twice a
    // cycle of 47,592 frames, and most segments meet ties, some with an odd
    // shift.
    ExpectSame({Loop::AirForFrames, FromBits(0x42506A00u), FromBits(0x35FFFD05u),
                FromBits(0x3B0F7A09u), FromBits(0xC2D069E0u), Limit(n)},
               false);
    // Cycles of 2,728 frames, each replayed for a little more than a
    // sixteenth of its frames, where the other skips cost more still: the
    // replays are handed back at first, and taken up again for good once
    // the fast loop has seen what the cycles between cost.
    ExpectSame({Loop::AirForFrames, FromBits(0x16080000u), FromBits(0x09E68533u),
                FromBits(0x10CC449Bu), FromBits(0x9687FFFDu), Limit(n)},
               false);
    // Cycles of 5,424 frames leapt over a few at a time, now and then two
    // as one, where y swings by 2e7 a cycle and moves by about 52.
    ExpectSame({Loop::AirForFrames, FromBits(0x46695951u), FromBits(0x399AEBA2u),
                FromBits(0x40B03C31u), FromBits(0xC6E9594Eu), Limit(n)},
               false);
    // Flights of the kind without a frame limit, where the speed adds before
    // the fall speed: each runs its 2^31 - 1 frames, its state never
    // repeating, but for the seventh, whose state comes back after 94
    // million; the fifth one's segments meet ties, the eighth one's
    // crossings move thousands of frames a cycle, its jumps ending at the
    // segments' checkpoints, and the last one's replays go past their
    // budget.
    const Bits4 endless[] = {{0x25183F97u, 0x00000000u, 0x21188B79u, 0xA5983F33u},
                             {0x2F91F6D0u, 0x00000000u, 0x2991FBC0u, 0xB011F730u},
                             {0x3FD1651Bu, 0x00000000u, 0x3AD18019u, 0xC05165E9u},
                             {0x15F10000u, 0x097FFDE8u, 0x10BABC00u, 0x96710007u},
                             {0x473BE800u, 0x3AFFFDA8u, 0x40A4B912u, 0xC7BBE800u},
                             {0x3B99CE9Du, 0x00000000u, 0x367B4A88u, 0xBC19CE8Fu},
                             {0x46695951u, 0x399AEBA2u, 0x40B03C31u, 0xC6E9594Eu},
                             {0x645C3F80u, 0x00000000u, 0x5B800000u, 0xE4DC3C00u},
                             {0x6065D15Au, 0x53F16E84u, 0x56A03279u, 0xE0E5C41Bu}};
    if (LongFlights()) {
        for (const Bits4& b : endless) {
            ExpectSameUntilSlowToItsEnd(FromBits(b.v), FromBits(b.c), FromBits(b.g), FromBits(b.m));
        }
        // Cycles of 861,789 frames whose crossings move by 65 to 70 frames
        // from one cycle to the next, over its 2^31 - 2 frames.
        ExpectSame({Loop::AirForFrames, FromBits(0x31453AD0u), 0.0f, FromBits(0x27EF8000u),
                    FromBits(0xB1C53B20u), Limit(2147483646)},
                   false);
        ExpectSame({Loop::AirForFrames, FromBits(0x16080000u), FromBits(0x09E68533u),
                    FromBits(0x10CC449Bu), FromBits(0x9687FFFDu), Limit(2147483646)},
                   false);
    }
}

// Cycles of 2^14 to 2^17 frames, around the longest that are summed, with a
// speed that drifts slowly or fast, until well after it stalls: the cycles
// are crossed along lines of f and v, through the fall speed's range, by
// sums, and once v keeps its bits by repeats.
TEST(FlightFastForward, MatchesSteppingOnCyclesOf2To14Through2To17Frames) {
    const std::int64_t n = LongFlights() ? 2147483646 : (std::int64_t{1} << 25) + 5;
    const float ms[] = {-3.0f, -124.37672f};
    const float directions[] = {1.7453292e-7f, 8.742278e-8f, 0.70710677f};
    const std::size_t count = ShortFlights() ? 1 : std::size(directions);
    for (int bits = 14; bits <= 17; ++bits) {
        for (float m : ms) {
            const float g = -m / static_cast<float>((1 << bits) - 3);
            for (std::size_t d = 0; d < count; ++d) {
                const Axis a = AxisOf(98.760002f, directions[d]);
                ExpectSame({Loop::AirForFrames, a.v, a.c, g, m, Limit(n)}, false);
                ExpectSame({Loop::Rising, -a.v, a.c, g, m, Limit(n)}, false);
            }
        }
    }
}

// A distance that keeps its bits while the speed still moves: held at a
// power of two, where half a spacing outwards is a tie; held at 0, or near
// it, by a speed and a fall speed that move by opposite amounts; infinite or
// NaN; held at a power of two while the speed grows below the distance's
// doubles.
TEST(FlightFastForward, MatchesSteppingWhereTheDistanceIsHeld) {
    const std::int64_t n = LongFlights() ? 400000001 : 30000001;
    const float inf = std::numeric_limits<float>::infinity();
    const FlightCase cases[] = {
        {Loop::AirForFrames, FromBits(0xC1DE348Eu), FromBits(0xBEEFD570u), FromBits(0x30966ED4u),
         FromBits(0xBCA3519Cu), Limit(n)},
        {Loop::AirForFrames, FromBits(0x42C1DB20u), FromBits(0xC8252403u), FromBits(0x337B02A6u),
         -1.0f, Limit(n)},
        {Loop::AirUntilSlow, FromBits(0xC7FF2470u), FromBits(0xBB86AADFu), FromBits(0x40C24CE8u),
         FromBits(0xC2831CA5u), kNoLimit},
        {Loop::AirForFrames, 0.0f, -1.0f, -1.0f, 2.0f, Limit(n)},
        {Loop::AirForFrames, -0.0f, 1e-45f, 1e-45f, 120.326f, Limit(n)},
        {Loop::AirForFrames, FromBits(0xB522C9B4u), 1.0f, 1.0f, 5.81444e11f, Limit(n)},
        {Loop::AirForFrames, FromBits(0x34941459u), -1.0f, -1.0f, 3.35521e-09f, Limit(n)},
        {Loop::Rising, 0.0f, -1.0f, 1.0f, 8.87709e15f, Limit(n)},
        {Loop::AirForFrames, FromBits(0x926A30A3u), FromBits(0x6BA07276u), 1.0f, -1083.53f,
         Limit(n)},
        {Loop::AirForFrames, 1e30f, -1e30f, 0.25f, -1.0f, Limit(n)},
        {Loop::AirForFrames, inf, 1.0f, 0.001f, -1.0f, Limit(n)},
        {Loop::Rising, std::nanf(""), 4.07004e-39f, -5.57724e-35f, 5.58891e-36f, Limit(n)},
        {Loop::AirForFrames, FromBits(0x000000EEu), FromBits(0x08162C3Bu), 0.5f, -1.0f, Limit(n)},
        {Loop::Rising, FromBits(0x092DE028u), FromBits(0x8B1BE696u), 0.5f, -1.0f, Limit(n)},
    };
    for (const FlightCase& fc : cases) {
        ExpectSame(fc, false, std::int64_t{1} << 26);
    }
}

// A speed held at half a spacing of the distance's binade (2^25 where y
// passes 2^49), with a fall speed that cycles or settles: the double sums
// then land next to the tie between two steps, or on it, and whether a step
// is taken turns on bits of f far below y's spacing.
TEST(FlightFastForward, MatchesSteppingWhereDoubleSumsMeetATie) {
    const std::int64_t n =
        (std::int64_t{1} << 24) + (std::int64_t{1} << (LongFlights() ? 24 : 22)) + 3;
    const float speeds[] = {33554432.0f, 33554430.0f};
    const float fallPairs[][2] = {{1e-5f, -1.0f}, {1e-4f, -4.0f},  {0.001f, -4.0f},
                                  {0.37f, -4.0f}, {1e-5f, -3.99f}, {1e-4f, 0.75f}};
    const std::size_t pairs = ShortFlights() ? 2 : std::size(fallPairs);
    for (float speed : speeds) {
        for (std::size_t p = 0; p < pairs; ++p) {
            const float g = fallPairs[p][0];
            const float m = fallPairs[p][1];
            ExpectSame({Loop::AirForFrames, -speed, 0.0f, g, m, Limit(n)}, false);
            ExpectSame({Loop::Rising, speed, 0.0f, g, m, Limit(n)}, false);
        }
    }
    // The speed falling one spacing a frame while f sits at m.
    ExpectSame({Loop::AirForFrames, -16777216.0f, 1.0f, 2.4f, 0.75f, Limit(n)}, false);
    ExpectSame({Loop::Rising, 16777216.0f, -1.0f, 2.4f, 0.75f, Limit(n)}, false);
}

// Exact ties: steps of one and a half spacings, which alternate with the
// parity of the distance, and a distance that creeps by one spacing.
TEST(FlightFastForward, MatchesSteppingOnTiesAndStalls) {
    const std::int64_t n = LongFlights() ? 100000000 : 5000000;
    ExpectSame({Loop::AirForFrames, 0.0f, 0.0f, 3.0f, 3.0f, Limit(n)}, false);
    ExpectSame({Loop::AirForFrames, 0.0f, 0.0f, 1.5f, 1.5f, Limit(n)}, false);
    ExpectSame({Loop::AirForFrames, 1.0f, 0.0f, 0.75f, 0.75f, Limit(n)}, false);
    ExpectSame({Loop::Horizontal, 1.0f, -0.5f, 0, 0, Limit(n)}, false);
    ExpectSame({Loop::Horizontal, 3.0f, 0.0f, 0, 0, Limit(n)}, false);
    ExpectSame({Loop::Horizontal, 3.0f, 0.0f, 0, 0, kNoLimit}, false);
    ExpectSame({Loop::AirForFrames, 1e-30f, 1e-38f, 1e-45f, 1.0f, Limit(n)}, false);
    ExpectSame({Loop::Rising, 1.0f, -1e-7f, -3e-8f, 5.0f, Limit(n)}, false);
    ExpectSame({Loop::AirForFrames, 0.0f, 0.0f, 3.0f, 3.0f, Limit(100003)}, true);
    ExpectSame({Loop::Horizontal, 1.0f, -0.5f, 0, 0, Limit(100003)}, true);
}

// Arguments the window never makes: non-finite, subnormal and huge values.
TEST(FlightFastForward, MatchesSteppingOnNonFiniteAndExtremeValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {inf,    -inf,    nan,    -nan,  FromBits(0x7F800001u),
                            1e-45f, -1e-45f, 1e-38f, 3e38f, -3e38f,
                            0.0f,   -0.0f,   1.0f,   -1.0f, FromBits(0x00400000u)};
    const int stride = LongFlights() ? 1 : ShortFlights() ? 5 : 2;
    for (int iv = 0; iv < std::ssize(values); iv += stride) {
        const float v = values[iv];
        for (float c : values) {
            for (float g : {1.0f, -1.0f, nan}) {
                for (float m : {2.0f, -2.0f, -inf}) {
                    for (Loop loop : {Loop::Rising, Loop::AirForFrames}) {
                        ExpectSame({loop, v, c, g, m, Limit(1001)}, false);
                    }
                    // A speed that grows by a subnormal keeps an endless
                    // loop going for some 2^27 frames before it repeats.
                    if (std::fabs(c) >= 1e-30f || std::isnan(c) || c == 0) {
                        ExpectSame({Loop::Rising, v, c, g, m, kNoLimit}, false, 1 << 12);
                        ExpectSame({Loop::AirUntilSlow, v, c, g, m, kNoLimit}, false, 1 << 12);
                    }
                }
            }
            ExpectSame({Loop::Horizontal, v, c, 0, 0, Limit(1 << 16)}, false);
            ExpectSame({Loop::Horizontal, v, c, 0, 0, kNoLimit}, false, 1 << 12);
        }
    }
}

// Random bit patterns, and random values of a few magnitudes, with frame
// limits spread over six orders of magnitude.
TEST(FlightFastForward, MatchesSteppingOnRandomFloats) {
    std::mt19937_64 random(20240611);
    const int count = LongFlights() ? 100000 : ShortFlights() ? 300 : 2000;
    auto anyFloat = [&] { return FromBits(static_cast<std::uint32_t>(random())); };
    auto nearFloat = [&] {
        std::uniform_real_distribution<float> mantissa(-2.0f, 2.0f);
        std::uniform_int_distribution<int> exponent(-30, 12);
        return std::ldexp(mantissa(random), exponent(random));
    };
    for (int i = 0; i < count; ++i) {
        const bool wild = i % 3 == 0;
        auto pick = [&] { return wild ? anyFloat() : nearFloat(); };
        const float v = pick(), c = pick(), g = pick(), m = pick();
        const std::int64_t n = std::int64_t{1} << (random() % (LongFlights() ? 21 : 17));
        const FrameBudget budget = Limit(n + static_cast<std::int64_t>(random() % 7));
        const bool observe = i % 16 == 0;
        ExpectSame({Loop::AirForFrames, v, c, g, m, budget}, observe);
        ExpectSame({Loop::Rising, v, c, g, m, budget}, observe);
        ExpectSame({Loop::Horizontal, v, c, 0, 0, budget}, observe);
        if (i % 8 == 0 || LongFlights()) {
            ExpectSame({Loop::Rising, v, c, g, m, kNoLimit}, observe, 1 << 16);
            ExpectSame({Loop::AirUntilSlow, v, c, g, m, kNoLimit}, observe, 1 << 16);
            ExpectSame({Loop::Horizontal, v, c, 0, 0, kNoLimit}, observe, 1 << 16);
        }
    }
}

// Random flights whose fall speed cycles: m below 0 and g a random fraction
// of |m| above it, speeds and decelerations of many magnitudes, either sign.
TEST(FlightFastForward, MatchesSteppingOnRandomCyclingFallSpeeds) {
    std::mt19937_64 random(20261222);
    const int count = LongFlights() ? 20000 : ShortFlights() ? 60 : 400;
    auto magnitude = [&](int low, int high) {
        std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
        std::uniform_int_distribution<int> exponent(low, high);
        return std::ldexp(mantissa(random), exponent(random));
    };
    auto signed_ = [&](float x, int negativeOneIn) {
        return random() % negativeOneIn == 0 ? -x : x;
    };
    for (int i = 0; i < count; ++i) {
        const float m = -magnitude(-12, 12);
        const float g = -m / magnitude(1, 16);
        const float v = signed_(magnitude(-8, 26), 2);
        const float c = signed_(magnitude(-24, 3), 5);
        const bool observe = i % 16 == 0;
        const int longest = LongFlights() ? 24 : observe ? 16 : 22;
        const std::int64_t n = std::int64_t{1} << (10 + random() % (longest - 9));
        const FrameBudget budget = Limit(n + static_cast<std::int64_t>(random() % 5));
        ExpectSame({Loop::AirForFrames, v, c, g, m, budget}, observe);
        ExpectSame({Loop::Rising, v, c, g, m, budget}, observe);
        if (i % 4 == 0) {
            ExpectSame({Loop::Rising, v, c, g, m, kNoLimit}, observe, 1 << 16);
            ExpectSame({Loop::AirUntilSlow, v, c, g, m, kNoLimit}, observe, 1 << 16);
        }
    }
}

// A flight that never ends by its speeds stops once its state repeats, and
// reports the frames up to there.
TEST(FlightFastForward, EndlessFlightsStopOnceTheirStateRepeats) {
    // v stays 1 against c = 0; x climbs until x + 1 rounds back to x.
    EXPECT_EQ(HorizontalFlight(1.0f, 0.0f, kNoLimit, nullptr), 16777216.0f);
    // f cycles between -1 and 0 below a v that never falls.
    EXPECT_TRUE(std::isfinite(RisingFlight(5.0f, 0.0f, 0.5f, -1.0f, kNoLimit, nullptr)));
}

} // namespace
