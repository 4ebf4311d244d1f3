// Timings of one pass, through the field table as the window runs it: a
// typical hit, the slowest inputs found, and the batch front end's
// throughput in hits per second, with its own share apart from the pass's;
// and of the flight functions on the slowest floats found that no field makes.
#include "cli/batch.h"
#include "cli/batch_line.h"
#include "cli/hit_session.h"

#include "hit/flight.h"
#include "hit/float_bits.h"

#include "resources/control_ids.h"
#include "window/dialog_behaviour.h"
#include "window/field_table.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Typed {
    int control;
    const char* text;
};

// The window after start-up with `typed` entered and `radios` clicked.
FieldTable& WindowWith(std::initializer_list<Typed> typed, std::initializer_list<int> radios) {
    static FieldTable table;
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    for (const Typed& t : typed) {
        SetFieldText(table, t.control, t.text);
    }
    for (int radio : radios) {
        ClickRadio(table, radio);
    }
    return table;
}

void Pass(benchmark::State& state, std::initializer_list<Typed> typed,
          std::initializer_list<int> radios) {
    FieldTable& table = WindowWith(typed, radios);
    const DialogWindow window = TableDialogWindow(table);
    for (auto _ : state) {
        PressEnter(window);
        benchmark::DoNotOptimize(table.texts[0][0]);
    }
}

#define HIT_OF_THE_EXAMPLES                                                                        \
    {IDC_DAMAGE, "12"}, {IDC_HEALTH, "50"}, {IDC_BASE_KB, "20"}, {IDC_KB_SCALE, "100"}, {          \
        IDC_WEIGHT, "1"                                                                            \
    }

void TypicalPass(benchmark::State& state) {
    Pass(state, {HIT_OF_THE_EXAMPLES, {IDC_ANGLE, "45"}}, {});
}
BENCHMARK(TypicalPass);

// The slowest passes found. Each is a "0 Hitstun" flight with the longest
// frame limit a Combo Delay gives (2147483647: larger values read as
// negative and run no frame).

// Air spike, fall values settling at m: v falls for some 2^25 frames until
// v - I rounds to v, then y creeps until it stalls; every frame stepped
// would take about 9 s.
void SlowAirSettling(benchmark::State& state) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_ANGLE, "-45"},
          {IDC_FALL_ACCELERATION, "2.4"},
          {IDC_MAX_FALL_SPEED, "44"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {IDC_SPIKE_AIR});
}
BENCHMARK(SlowAirSettling)->Unit(benchmark::kMillisecond);

// Air spike with a fall speed that cycles: m below 0 and g above it make f
// climb from m over 0 and be held at m again, every 1001, 10000 or 99902
// frames, while v falls; the cycles and the falling v shift the distance's
// rounding at every frame of a cycle. Runs on which f matters only through
// its range, and sums over whole cycles, cross them.
void SlowAirCycling(benchmark::State& state, const char* g) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_ANGLE, "-45"},
          {IDC_FALL_ACCELERATION, g},
          {IDC_MAX_FALL_SPEED, "-1"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {IDC_SPIKE_AIR});
}
BENCHMARK_CAPTURE(SlowAirCycling, period_1001, "0.001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirCycling, period_10000, "0.0001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirCycling, period_99902, "0.00001")->Unit(benchmark::kMillisecond);

// Rising flight with a negative fall acceleration: f falls below 0, and v,
// once negative, stays "above" it by bit pattern (larger magnitude), so the
// loop runs every frame of the limit while both fall and y creeps.
void SlowRisingNegativeFall(benchmark::State& state) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_ANGLE, "45"},
          {IDC_FALL_ACCELERATION, "-0.000000001"},
          {IDC_MAX_FALL_SPEED, "44"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {});
}
BENCHMARK(SlowRisingNegativeFall)->Unit(benchmark::kMillisecond);

// Rising flight with a cycling fall speed below a falling v.
void SlowRisingCycling(benchmark::State& state) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_ANGLE, "45"},
          {IDC_FALL_ACCELERATION, "0.0001"},
          {IDC_MAX_FALL_SPEED, "-1"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {});
}
BENCHMARK(SlowRisingCycling)->Unit(benchmark::kMillisecond);

// A tiny angle: I near 2e-11, so v takes its 2^25 frames to stall at a
// few ten-thousandths while f sits at m.
void SlowAirTinyAngle(benchmark::State& state) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_ANGLE, "-.0000000001"},
          {IDC_FALL_ACCELERATION, "2.4"},
          {IDC_MAX_FALL_SPEED, "44"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {IDC_SPIKE_AIR});
}
BENCHMARK(SlowAirTinyAngle)->Unit(benchmark::kMillisecond);

// Among the slowest found: a tiny or small angle with a fall speed that
// cycles, its range wide against y's spacing. v drifts by a few
// hundred-millionths a frame or less for some 2^25 frames while f sweeps its
// range every cycle: each phase of the cycle steps y differently, and the
// steps shift as v drifts. While y is small its step changes every few dozen
// frames, and runs along the lines of f and v sum them; later, cycles of up
// to 16384 frames are summed phase by phase where that pays, and runs
// through the fall speed's range cross the rest; once v stalls, the cycles
// repeat with y shifted.
void SlowAirTinyAngleCycling(benchmark::State& state, const char* damage, const char* angle,
                             const char* g, const char* m) {
    Pass(state,
         {HIT_OF_THE_EXAMPLES,
          {IDC_DAMAGE, damage},
          {IDC_ANGLE, angle},
          {IDC_FALL_ACCELERATION, g},
          {IDC_MAX_FALL_SPEED, m},
          {IDC_COMBO_DELAY, "2147483647"}},
         {IDC_SPIKE_AIR});
}
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_6667, "12", "-0.00001", "0.0003", "-2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_14999, "12", "-0.00001", "0.0002", "-3")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_14288, "12", "-0.00001", "0.00007", "-1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_24002, "12", "-0.000001", "0.0001", "-2.4")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_66630, "12", "-0.0000001", "0.00003", "-2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_4401, "12", "-0.01", "0.01", "-44")
    ->Unit(benchmark::kMillisecond);
// Damage 30000 reaches the knockback's cap of 2500.
BENCHMARK_CAPTURE(SlowAirTinyAngleCycling, period_14999_knockback_2500, "30000", "-0.00001",
                  "0.0002", "-3")
    ->Unit(benchmark::kMillisecond);

// The slowest pass the search of window inputs found: an angle of 1e-8
// degrees, a fall speed cycling every 16736 frames, a little past the
// longest summed.
void SlowAirTinyAngleCyclingPast16384(benchmark::State& state) {
    Pass(state,
         {{IDC_DAMAGE, "357"},
          {IDC_HEALTH, "512"},
          {IDC_BASE_KB, "110"},
          {IDC_KB_SCALE, "148"},
          {IDC_ANGLE, "-0.00000001"},
          {IDC_FALL_ACCELERATION, "0.000046"},
          {IDC_MAX_FALL_SPEED, "-.77"},
          {IDC_COMBO_DELAY, "2147483647"}},
         {IDC_SPIKE_AIR, IDC_EFFECT_ELECTRIC});
}
BENCHMARK(SlowAirTinyAngleCyclingPast16384)->Unit(benchmark::kMillisecond);

// The families the last search found, as the batch gives them: angle 180
// with a Fall Acceleration read through a wrapped divisor, the fall speed
// cycling every 94,000 frames and the distance creeping past a tie near
// -3.4e9; a steep angle near 270 cycling every 69,000 frames, the distance
// ending near -2^50. Each took 56 to 70 ms before cycles were repeated with
// the distance shifted.
void SlowAirAngle180WrappedDivisor(benchmark::State& state) {
    Pass(state,
         {{IDC_ANGLE, "180"},
          {IDC_BASE_KB, "0"},
          {IDC_COMBO_DELAY, "2147483647"},
          {IDC_DAMAGE, "48280517"},
          {IDC_FALL_ACCELERATION, "0.00001612349"},
          {IDC_FIXED_KB, "9"},
          {IDC_HEALTH, "127551"},
          {IDC_KB_SCALE, "4"},
          {IDC_MAX_FALL_SPEED, "-124.37672"},
          {IDC_WEIGHT, "0.000013"}},
         {IDC_EFFECT_ELECTRIC, IDC_SPIKE_AIR});
}
BENCHMARK(SlowAirAngle180WrappedDivisor)->Unit(benchmark::kMillisecond);

void SlowAirSteepAngle270(benchmark::State& state) {
    Pass(state,
         {{IDC_DAMAGE, "490"},
          {IDC_HEALTH, "38405"},
          {IDC_BASE_KB, "20"},
          {IDC_KB_SCALE, "1"},
          {IDC_WEIGHT, "-1.74484"},
          {IDC_ANGLE, "269.68372"},
          {IDC_FALL_ACCELERATION, "0.00000091"},
          {IDC_MAX_FALL_SPEED, "-.06279"},
          {IDC_COMBO_DELAY, "2147483647"},
          {IDC_ATK_HANDICAP, "19"},
          {IDC_FIXED_KB, "2"}},
         {IDC_SPIKE_AIR, IDC_STALE_LV2, IDC_EFFECT_ELECTRIC, IDC_LAYING});
}
BENCHMARK(SlowAirSteepAngle270)->Unit(benchmark::kMillisecond);

// The slowest pass a search of batch lines found: an Air spike at 156
// degrees with the knockback at its cap, a Fall Acceleration of 0.72219174
// and a Max Fall Speed of 11406703.1. For 16 million frames f climbs
// towards m as v falls, each by the same step a frame, their sum still:
// runs through the fall speed's range pair each v with every f of the run
// and stopped after 1,216 frames each (62 million instructions, 5-8 ms,
// before runs along lines were tried beside them; 4.6 million, under 1 ms,
// after).
void SlowAirSpeedAndFallSpeedInStep(benchmark::State& state) {
    Pass(state,
         {{IDC_DAMAGE, "21819"},
          {IDC_HEALTH, "1927576931"},
          {IDC_BASE_KB, "20"},
          {IDC_KB_SCALE, "2372460296"},
          {IDC_WEIGHT, "-6.657"},
          {IDC_ANGLE, "156"},
          {IDC_FALL_ACCELERATION, "0.72219174"},
          {IDC_MAX_FALL_SPEED, "011406703.1"},
          {IDC_COMBO_DELAY, "1900452256"},
          {IDC_FIXED_KB, "773"},
          {IDC_ATK_HANDICAP, "3"}},
         {IDC_EFFECT_ELECTRIC, IDC_SPIKE_AIR});
}
BENCHMARK(SlowAirSpeedAndFallSpeedInStep)->Unit(benchmark::kMillisecond);

// The slowest pass a hill-climbing search of batch lines found: angle -180,
// a Fall Acceleration of .2618 and a Max Fall Speed of -6081.9, the fall
// speed cycling every 23,236 frames while the distance falls binade by
// binade to -2^37. The cycles since the last visit repeat shifted within
// each binade; a look near a binade's end, where they repeat too seldom to
// be taken, stepped the whole cycle for the roundings' needs (90 million
// instructions, 8 ms, before a look stopped where the room ran short).
void SlowAirDistanceFallingAcrossBinades(benchmark::State& state) {
    Pass(state,
         {{IDC_DAMAGE, "092"},
          {IDC_HEALTH, "913"},
          {IDC_BASE_KB, "3225627783"},
          {IDC_KB_SCALE, "28"},
          {IDC_WEIGHT, ".086695812"},
          {IDC_ANGLE, "-180"},
          {IDC_FALL_ACCELERATION, ".2618"},
          {IDC_MAX_FALL_SPEED, "-6081.9"},
          {IDC_COMBO_DELAY, "1279849472"}},
         {IDC_SPIKE_AIR, IDC_CROUCHING, IDC_EFFECT_ELECTRIC});
}
BENCHMARK(SlowAirDistanceFallingAcrossBinades)->Unit(benchmark::kMillisecond);

// The slowest pass the same search reached once that was mended: a Fall
// Acceleration of 5352.1657 and a Max Fall Speed of -88287014.119, the
// fall speed cycling every 16,496 frames while the speed falls from 1026
// by about 1 a frame. Runs through the fall speed's range cross the
// flight, half of it in their checks (62 million instructions, 7.6 ms).
void SlowAirRangeRunsWhileTheSpeedFalls(benchmark::State& state) {
    Pass(state,
         {{IDC_DAMAGE, "0"},
          {IDC_HEALTH, "55"},
          {IDC_BASE_KB, "193181585"},
          {IDC_KB_SCALE, "7744"},
          {IDC_WEIGHT, "5"},
          {IDC_ANGLE, "9398"},
          {IDC_FALL_ACCELERATION, "5352.1657"},
          {IDC_MAX_FALL_SPEED, "-88287014.119"},
          {IDC_COMBO_DELAY, "26474000"},
          {IDC_FIXED_KB, "3"},
          {IDC_DEF_HANDICAP, "60779"}},
         {IDC_SPIKE_AIR, IDC_CROUCHING, IDC_EFFECT_ELECTRIC});
}
BENCHMARK(SlowAirRangeRunsWhileTheSpeedFalls)->Unit(benchmark::kMillisecond);

// The flight functions on floats no field makes, each with the longest
// frame limit or none, as the fuzz target and the searches found them.
void SlowFlightForFrames(benchmark::State& state, std::uint32_t v, std::uint32_t c, std::uint32_t g,
                         std::uint32_t m, bool rising) {
    for (auto _ : state) {
        const FrameBudget budget = FramesBefore(2147483647);
        benchmark::DoNotOptimize(
            rising ? RisingFlight(FloatWithBits(v), FloatWithBits(c), FloatWithBits(g),
                                  FloatWithBits(m), budget, nullptr)
                   : SpikedFallForFrames(FloatWithBits(v), FloatWithBits(c), FloatWithBits(g),
                                         FloatWithBits(m), budget, nullptr));
    }
}

void SlowFlightUntilSlow(benchmark::State& state, std::uint32_t v, std::uint32_t c, std::uint32_t g,
                         std::uint32_t m) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpikedFallUntilSlow(FloatWithBits(v), FloatWithBits(c),
                                                     FloatWithBits(g), FloatWithBits(m), nullptr));
    }
}

// A speed growing from a subnormal by less than half a spacing of the
// distance's doubles while the fall speed cycles every six frames (0.25 to
// 0.38 s before).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, speed_below_the_distances_doubles, 0x00480000, 0x80C20000,
                  0x3F00BF80, 0xC0400000)
    ->Unit(benchmark::kMillisecond);
// A distance held at a power of two while the speed moves and the fall
// speed cycles every 18 million frames.
BENCHMARK_CAPTURE(SlowFlightForFrames, distance_held_at_a_power_of_two, 0xC1DE348E, 0xBEEFD570,
                  0x30966ED4, 0xBCA3519C, false)
    ->Unit(benchmark::kMillisecond);
// Every value near the subnormals, every sum exact, the distance swinging
// through several binades within each 63-frame cycle of the fall speed: 0.6
// to 1.2 s before cycles were repeated across binades.
BENCHMARK_CAPTURE(SlowFlightUntilSlow, distance_swinging_across_binades, 0x00200001, 0x00000000,
                  0x00010000, 0x803F0000)
    ->Unit(benchmark::kMillisecond);
// A fall speed cycling every three frames under a speed growing from a
// subnormal until it stalls, the distance held at -2^-79 while it still
// grows: 0.43 to 0.63 s before frames stepped in a row passed the visits of
// short cycles and held cycles were repeated.
BENCHMARK_CAPTURE(SlowFlightUntilSlow, short_cycles_under_a_growing_speed, 0x0078093A, 0x807E4875,
                  0x0C631B05, 0x8CF80000)
    ->Unit(benchmark::kMillisecond);
// A fall speed that never reaches m and a speed growing apart by 1 a frame,
// every frame adding the same exact sum to the distance: about 45 ms before
// blocks took moving addends with a fixed exact sum.
BENCHMARK_CAPTURE(SlowFlightForFrames, addends_moving_apart, 0xC053C000, 0xBF800000, 0xBF800000,
                  0x00800000, false)
    ->Unit(benchmark::kMillisecond);
// The slowest arbitrary floats the last search found: a fall speed cycling
// every 50 frames under a speed that crosses 0 (about 85 ms before short
// runs through the fall speed's range were looked for less often, 19 to
// 30 ms before held cycles were taken where only their ends agree); a fall
// speed and a speed moving apart by nearly the same step; a rising flight
// from a negative subnormal, its fall speed cycling every 1051 frames (25
// to 31 ms before whole cycles of up to 2048 frames were stepped as
// blocks); one that ends by itself after 11.7 million frames.
BENCHMARK_CAPTURE(SlowFlightForFrames, cycle_50_speed_crossing_0, 0xCD4C6DA4, 0xC1944000,
                  0x4B591A2E, 0xCE2ACB80, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightForFrames, moving_apart_by_nearly_one_step, 0xC31E0000, 0xBF4B8000,
                  0xBF490000, 0x3E730000, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightForFrames, rising_from_a_subnormal, 0x8010BBDC, 0x98400000, 0x2DE6D81A,
                  0xB2ECC397, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightForFrames, rising_ending_by_itself, 0x441E0000, 0x3848B340, 0x3E87F425,
                  0xC30EC000, true)
    ->Unit(benchmark::kMillisecond);
// Random bits the search found: a speed that grows from -2^-126 until it
// stalls near 2^-24, a fall speed cycling every 9,597 frames from about
// -1.2e-7 to 0, so that y swings both ways within each cycle and moves
// little from one to the next (340 ms before whole cycles were bounded by
// that swing, 2 to 4 ms after).
BENCHMARK_CAPTURE(SlowFlightForFrames, whole_cycles_swinging_both_ways, 0x80800000, 0xA751E4C0,
                  0x2D5A8E63, 0xB4000000, false)
    ->Unit(benchmark::kMillisecond);
// Values like the window's (a speed of 2139 falling by 1.49 a frame, a Fall
// Acceleration of 1.87 and a Max Fall Speed of -8758384) that the search
// found: the fall speed cycles every 4.6 million frames, and the first
// replayed cycle spends most of its frames outside any binade's middle, with
// nothing to jump along (272 million instructions, 27-30 ms, before a replay
// ended there and took long segments as runs along lines; 75 million, 9 ms,
// after). Since runs along lines are tried beside short runs through the
// range, they take the cycles before any replay: 6.2 million, under 1 ms.
BENCHMARK_CAPTURE(SlowFlightForFrames, first_replay_outside_the_middles, 0x4505B748, 0x3FBE8379,
                  0x3FEED4D6, 0xCB05A470, false)
    ->Unit(benchmark::kMillisecond);
// Window-like values (a speed of -0.0118 falling by 1.8e-8 a frame, a Fall
// Acceleration of 1126 and a Max Fall Speed of -3.08 million) that the
// search found: the fall speed cycles every 2,740 frames while y falls
// steadily through two dozen binades. Whole cycles summed after passes that
// did not pay came later and later, and so each near a binade's end, runs
// crossing the cycles between (131 million instructions, 13-18 ms, before
// the next pass came once y was across; 17.6 million, 1-2 ms, after).
BENCHMARK_CAPTURE(SlowFlightForFrames, whole_cycles_past_each_binade_end, 0xBC3FEEE6, 0x32975A50,
                  0x448CC2B2, 0xCA3C4085, false)
    ->Unit(benchmark::kMillisecond);
// Window-like values (a speed of -2.6e-10 falling by 0.0028 a frame, a
// Fall Acceleration of 21.04 and a Max Fall Speed of -16208.7): the fall
// speed cycles every 771 frames. One cycle that a run through the fall
// speed's range crossed with others cost next to nothing, so summing whole
// cycles seemed to pay only for thousands of them, and waited that long
// (66 million instructions, 8-10 ms, before the cost it goes by fell to no
// less than a quarter a cycle; 10.4 million, 1-2 ms, after).
BENCHMARK_CAPTURE(SlowFlightForFrames, whole_cycles_after_a_cycle_crossed_cheaply, 0xAF8F60AB,
                  0x3B36E3CB, 0x41A853EE, 0xC67D42C2, false)
    ->Unit(benchmark::kMillisecond);
// Window-like values too (a speed of 447 falling by 0.56 a frame, a Fall
// Acceleration of 1.05 and a Max Fall Speed of -3012005): each cycle of
// 2.95 million frames lies in one binade's middle, where the replay's first
// cycle is recorded as one segment (228 million instructions, 15 ms, before
// long stretches went as runs along lines; 92 million, 5 ms, after). Since
// runs along lines are tried beside short runs through the range, they take
// the cycles before any replay: 6.3 million, under 1 ms.
BENCHMARK_CAPTURE(SlowFlightForFrames, replay_of_one_long_segment, 0x43DF92D3, 0x3F0FE28A,
                  0x3F86AC35, 0xCA37E694, false)
    ->Unit(benchmark::kMillisecond);
// Huge values, no frame limit, the distance ending at -2^126 (about 24 ms
// before whole cycles of up to 2048 frames were stepped as blocks) or at
// 2^107 (the slowest of all by instructions, about 0.49 billion).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, huge_values_ending_at_minus_2_126, 0x2C9EA9CA, 0xDA49B646,
                  0x6D0E3D93, 0xF22D96D3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, huge_values_slowest, 0x27EEFDC9, 0xDCC2001B, 0x64F5A7A7,
                  0xE920255D)
    ->Unit(benchmark::kMillisecond);
// A speed that keeps its bits and a fall speed cycling every 2^16 frames or
// so from about minus twice the speed to 0, the distance swinging through a
// dozen binades within each cycle: the slowest arbitrary floats found after
// the skips above (about 0.8-1.2 s and 0.14-0.2 s; 9.4 and 1.8 billion
// instructions), crossed run by run. The first is now replayed cycle by
// cycle (10-15 ms, 0.12 billion); in the second, where y passes through 0
// twice a cycle of 180,534 frames, each cycle shifts y by some 2^16
// spacings of its top binade, so every crossing moves by hundreds of frames
// from one cycle to the next and replays do not pay.
BENCHMARK_CAPTURE(SlowFlightForFrames, speed_cancelling_the_mean_fall_speed, 0x1E000020, 0x00000000,
                  0x16800000, 0x9E800021, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, speed_cancelling_the_mean_fall_speed, 0x30003400, 0x00000000,
                  0x27BA0000, 0xB0801800)
    ->Unit(benchmark::kMillisecond);
// The same family with cycles of 2^13 to 2^18 frames and y passing through
// 0 twice a cycle, its crossings moving by a frame or less from one cycle to
// the next, where most segments meet ties and shifts come out odd: the
// slowest found by the search after cycles were replayed (10-16 s, about
// 130-150 billion instructions). Replayed through their ties, 0.15-0.3 s:
// some 45,000 and 115,000 cycles each crossed one at a time.
BENCHMARK_CAPTURE(SlowFlightUntilSlow, speed_cancelling_with_ties, 0x473BE800, 0x3AFFFDA8,
                  0x40A4B912, 0xC7BBE800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightForFrames, speed_cancelling_with_ties, 0x42506A00, 0x35FFFD05,
                  0x3B0F7A09, 0xC2D069E0, false)
    ->Unit(benchmark::kMillisecond);
// Where when to replay decides: cycles of 3,509 frames whose replays now
// and then step more than a sixteenth of one (2-4 s while a replay stopped
// at the first such); cycles of 541,857 frames that cost some 21,000 frames
// each to cross otherwise (about 1 s while cycles that long were replayed
// only where that came to a sixteenth); and cycles of 1,304 frames whose
// replays step a sixteenth of them where the other skips take many at a
// time (about 0.1 s without replays).
BENCHMARK_CAPTURE(SlowFlightForFrames, replays_now_and_then_dear, 0x2B453CF1, 0x00000000,
                  0x25E6490C, 0xABC53CF3, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_of_long_cycles, 0x426FC723, 0x347ED873, 0x396816AB,
                  0xC2EFC6A8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_dearer_than_repeats, 0x5A98CBE0, 0x4E7FFC7C,
                  0x55F00000, 0xDB18BEEE)
    ->Unit(benchmark::kMillisecond);
// Cycles of 861,789 frames whose crossings move by 65 to 70 frames from one
// cycle to the next (about 0.9 s while the probes that follow a crossing
// stopped at 64).
BENCHMARK_CAPTURE(SlowFlightForFrames, replays_of_crossings_moving_far, 0x31453AD0, 0x00000000,
                  0x27EF8000, 0xB1C53B20, false)
    ->Unit(benchmark::kMillisecond);
// Cycles of 2,728 and 2,645 frames whose replays step a little more than a
// sixteenth of them, where the other skips cost more still (4.2 and 2.3 s
// while such replays were handed back for good, about 1 s before leaps).
BENCHMARK_CAPTURE(SlowFlightForFrames, replays_dear_beside_dearer_repeats, 0x16080000, 0x09E68533,
                  0x10CC449B, 0x9687FFFD, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_dear_beside_dearer_repeats, 0x15F10000, 0x097FFDE8,
                  0x10BABC00, 0x96710007)
    ->Unit(benchmark::kMillisecond);
// Cycles that repeat the one replayed before them shifted, leapt over many
// at a time: 856,000 cycles of 2,508 frames, y swinging from about 1 to -2
// and back through 0 in each (1.3 s when each was replayed); 787,000 of
// 2,728 frames whose nets lie off their roundings' grid now and then, so
// that two cycles are leapt over as one (1.25 s); and 396,000 of 5,424
// frames whose y swings by 2e7 a cycle and moves by about 52, each leap
// taking a few cycles before a crossing reaches its binade's end (0.77 s).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, leaps_over_cycles_shifted, 0x3B99CE9D, 0x00000000,
                  0x367B4A88, 0xBC19CE8F)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightForFrames, leaps_over_two_cycles_as_one, 0x16080000, 0x09E68533,
                  0x10CC449B, 0x9687FFFE, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, leaps_of_a_few_cycles, 0x46695951, 0x399AEBA2, 0x40B03C31,
                  0xC6E9594E)
    ->Unit(benchmark::kMillisecond);
// Cycles of 16,708 frames, y crossing 27 binades' middles in each, whose
// runs of repeating cycles are short: 120,000 of the 128,500 cycles are
// replayed, a few thousand leapt over. The slowest flight of random bits
// found, some 3.4 G instructions.
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_seldom_leapt, 0x3CCBBBA1, 0x00000000, 0x3647CC47,
                  0xBD4BB69C)
    ->Unit(benchmark::kMillisecond);
// Cycles of about 450,000 and 286,736 frames whose crossings move by
// thousands of frames from one cycle to the next, where the frames taken
// back from a segment's end meet ties: each jump ends at the last
// checkpoint the shifted path keeps in the middle (1.4 and 1.5 s when such
// a segment was stepped plainly to its end).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_ending_at_checkpoints, 0x645C3F80, 0x00000000,
                  0x5B800000, 0xE4DC3C00)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_ending_at_checkpoints_shorter_cycles, 0x580C0000,
                  0x4BFFFD3B, 0x4F7FCCA6, 0xD88C0000)
    ->Unit(benchmark::kMillisecond);
// Cycles of 769,683 frames, y within 1e-13 of 0, whose crossings move by
// hundreds of frames from one cycle to the next, many of them later: y
// stays on in the binade before past the old segment's start (3.3 G
// instructions while a jump along it was looked for after every frame).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_of_crossings_coming_later, 0x20DDC9BF, 0x147FFEFD,
                  0x179645D4, 0xA15E54CA)
    ->Unit(benchmark::kMillisecond);
// Cycles of 1,505,757 frames, one replay in six stepping more than the
// other skips cost a cycle: the rest of such a cycle is replayed, not
// stepped plainly (0.9 s when it was).
BENCHMARK_CAPTURE(SlowFlightUntilSlow, replays_going_on_past_their_budget, 0x6065D15A, 0x53F16E84,
                  0x56A03279, 0xE0E5C41B)
    ->Unit(benchmark::kMillisecond);

// The batch front end on a mix of lines: examples, long flights, errors.
void BatchThroughput(benchmark::State& state) {
    const std::vector<std::string> lines = {
        R"({"damage":"12","health":"50","base_kb":"20","kb_scale":"100","weight":"1","angle":"45"})",
        R"({"damage":"12","health":"50","base_kb":"20","kb_scale":"100","weight":"1","angle":"-45","spiking":"air","end_of_loop":"velocity"})",
        R"({"damage":"25","health":"100","kb_scale":"120","staleness":"lv3","spiking":"ground","angle":"-80"})",
        R"({"damage":"50","staleness":"lv1","state":"crouching","effect":"electric","fighter":"Fox"})",
        R"({"angle":"90","fixed_kb":"50","end_of_loop":"velocity"})",
        R"({"damage":"9999999999"})",
        R"({"weight":"-1.5","fall_accel":"-2.4","max_fall_speed":"-44","combo_delay":"100000"})",
        R"(not json)",
    };
    long line = 0;
    for (auto _ : state) {
        for (const std::string& text : lines) {
            benchmark::DoNotOptimize(AnswerBatchLine(text, ++line));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(BatchThroughput);

// The batch on the realistic mix (bench/batch_mix.jsonl, made by
// make_batch_mix.py 4000), its own share told apart from the pass's: every
// line answered as --batch answers it, and the same hits' sessions with one
// pass and with two. The three run in turn within each iteration, so that
// the machine's changes of speed touch them alike; the counters are
// nanoseconds a line: pass = two passes - one pass, own = answered - pass
// (reading and checking the line, starting the session, writing the answer).
std::vector<std::string> MixLines() {
    std::ifstream in(QUORVANE_BATCH_MIX);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The mix's good lines as requests; JSON numbers typed as nlohmann writes
// them, which for the mix's numbers is as written.
std::vector<HitRequest> MixRequests(const std::vector<std::string>& lines) {
    std::vector<HitRequest> requests;
    for (const std::string& line : lines) {
        const nlohmann::json hit = nlohmann::json::parse(line, nullptr, false);
        if (!hit.is_object()) {
            continue;
        }
        HitRequest request;
        bool good = true;
        for (const auto& [key, value] : hit.items()) {
            const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            good = good && AddHitValue(request, key, text).empty();
        }
        if (good) {
            requests.push_back(request);
        }
    }
    return requests;
}

double SecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BatchMixShares(benchmark::State& state) {
    const std::vector<std::string> lines = MixLines();
    const std::vector<HitRequest> requests = MixRequests(lines);
    // Each line followed by the padding the batch's reader keeps after it.
    std::vector<std::string> padded;
    for (const std::string& line : lines) {
        padded.push_back(line + std::string(kJsonLinePadding, '\0'));
    }
    BatchLineAnswerer answerer;
    std::string out;
    long number = 0;
    SessionWindow window;
    const auto sessions = [&](int passes) {
        for (const HitRequest& request : requests) {
            window.Start(request.fighter);
            TypeRequest(request, window);
            for (int pass = 0; pass < passes; ++pass) {
                window.PressEnter();
            }
            benchmark::DoNotOptimize(window.TextOf(IDC_KNOCKBACK).chars[0]);
        }
    };
    double answered = 0;
    double onePass = 0;
    double twoPasses = 0;
    for (auto _ : state) {
        const double seconds = SecondsOf([&] {
            for (const std::string& line : padded) {
                out.clear();
                const std::string_view text(line.data(), line.size() - kJsonLinePadding);
                benchmark::DoNotOptimize(answerer.Answer(text, ++number, out));
            }
        });
        answered += seconds;
        onePass += SecondsOf([&] { sessions(1); });
        twoPasses += SecondsOf([&] { sessions(2); });
        state.SetIterationTime(seconds);
    }
    const double perLine = 1e9 / static_cast<double>(state.iterations() * lines.size());
    const double perHit = 1e9 / static_cast<double>(state.iterations() * requests.size());
    const double pass = (twoPasses - onePass) * perHit;
    state.counters["answered_ns"] = answered * perLine;
    state.counters["pass_ns"] = pass;
    state.counters["own_ns"] = answered * perLine - pass;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(BatchMixShares)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
