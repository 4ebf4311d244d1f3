#include "unsigned_text.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::uint32_t ReadUnsignedText(const char* text) {
    if (*text == '\0') {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (!IsDigit(*at)) {
            return 0;
        }
        value = value * 10u + static_cast<std::uint64_t>(*at - '0');
        if (value > UINT32_MAX) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(value);
}

UnsignedDigits UnsignedText(std::uint32_t value) {
    UnsignedDigits reversed = {};
    int count = 0;
    do {
        reversed.chars[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    UnsignedDigits digits = {};
    for (int i = 0; i < count; ++i) {
        digits.chars[i] = reversed.chars[count - 1 - i];
    }
    return digits;
}
