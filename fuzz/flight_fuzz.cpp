// The flight loops on arbitrary floats: each returns, and with a small frame
// limit (or a flight the stepping ends soon) equals plain stepping bit for bit.
#include "tests/flight_reference.h"

#include "hit/flight.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bounds the reference's stepping where the flight itself has no frame limit.
constexpr std::int64_t kReferenceCap = 1 << 14;

// Compares bits, not values, so 0 and -0 differ while a NaN matches one of the same pattern. A
// reference that did not end has no distance to compare, and the check passes.
void ExpectEqual(float fast, const ReferenceEnd& stepped) {
    if (stepped.ended &&
        std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(stepped.distance)) {
        std::fprintf(stderr, "fast %a, stepped %a\n", fast, stepped.distance);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four floats, a 32-bit frame count and one byte that picks the loop and the mode.
    if (size < 21) {
        return 0;
    }
    float v, c, g, m;
    std::int32_t frames;
    std::memcpy(&v, data, 4);
    std::memcpy(&c, data + 4, 4);
    std::memcpy(&g, data + 8, 4);
    std::memcpy(&m, data + 12, 4);
    std::memcpy(&frames, data + 16, 4);
    const int loop = data[20] % 4;
    // Long limits only check that the loop returns.
    const bool compare = (data[20] & 0x80) == 0;
    // The masks also clear the sign bit, so the limit is never negative: a count of -1 becomes
    // 65535 when comparing and 67108863 otherwise.
    const FrameBudget budget = {true, compare ? frames & 0xFFFF : frames & 0x3FFFFFF};
    switch (loop) {
    case 0:
        if (compare) {
            ExpectEqual(HorizontalFlight(v, c, budget, nullptr),
                        ReferenceHorizontal(v, c, budget, 0, nullptr));
            // The same inputs again without a frame limit, where the reference may give up at its
            // cap.
            ExpectEqual(HorizontalFlight(v, c, kUntilSpeedRunsOut, nullptr),
                        ReferenceHorizontal(v, c, kUntilSpeedRunsOut, kReferenceCap, nullptr));
        } else {
            HorizontalFlight(v, c, budget, nullptr);
        }
        break;
    case 1:
        if (compare) {
            ExpectEqual(RisingFlight(v, c, g, m, budget, nullptr),
                        ReferenceRising(v, c, g, m, budget, 0, nullptr));
            ExpectEqual(RisingFlight(v, c, g, m, kUntilSpeedRunsOut, nullptr),
                        ReferenceRising(v, c, g, m, kUntilSpeedRunsOut, kReferenceCap, nullptr));
        } else {
            RisingFlight(v, c, g, m, budget, nullptr);
        }
        break;
    case 2:
        if (compare) {
            ExpectEqual(SpikedFallForFrames(v, c, g, m, budget, nullptr),
                        ReferenceSpikedForFrames(v, c, g, m, budget, nullptr));
        } else {
            SpikedFallForFrames(v, c, g, m, budget, nullptr);
        }
        break;
    default:
        // This loop takes no frame budget, so the count and the mode bit play no part, and the cap
        // alone decides whether there is a result to compare.
        ExpectEqual(SpikedFallUntilSlow(v, c, g, m, nullptr),
                    ReferenceSpikedUntilSlow(v, c, g, m, kReferenceCap, nullptr));
        break;
    }
    return 0;
}
