// FormatFixed6 on every float pattern: the text has its documented shape,
// and below 2^31 it reads back within half a millionth (and the rounding
// margin of the whole part) of the value.
#include "fuzz_checks.h"

#include "numtext/decimal_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != 4) {
        return 0;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, 4);
    const float value = std::bit_cast<float>(bits);
    char text[kFixed6BufferSize];
    std::memset(text, 'X', sizeof text);
    FormatFixed6(value, text);
    if (std::memchr(text, '\0', sizeof text) == nullptr || !IsFixed6Text(text)) {
        Fail("not a six-decimal text", "?");
    }
    if (std::isnan(value) != (std::strcmp(text, "nan") == 0) ||
        (std::signbit(value) && !std::isnan(value)) != (text[0] == '-')) {
        Fail("wrong sign or nan", text);
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    const double back = std::fabs(std::strtod(text, nullptr));
    if (std::isfinite(value) && magnitude < 2147483648.0 &&
        !(std::fabs(back - magnitude) <= 5.0000001e-7 + magnitude * 1e-15)) {
        Fail("reads back too far from the value", text);
    }
    if (std::isfinite(value) && magnitude >= 2147483648.0 && back != magnitude) {
        Fail("large value not written exactly", text);
    }
    return 0;
}
