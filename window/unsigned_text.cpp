/*
 * Converts between decimal text and 32-bit values, with one strict parser behind both readers and
 * a small buffer returned by value for writing.
 */
#include "unsigned_text.h"

#include "numtext/decimal_text.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool ParseUnsignedText(std::string_view text, std::uint32_t& value) {
    if (text.empty()) {
        return false;
    }
    std::uint64_t read = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        read = read * 10u + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so `read` never passes 42949672959 and cannot wrap, however
        // long the text is.
        if (read > UINT32_MAX) {
            return false;
        }
    }
    value = static_cast<std::uint32_t>(read);
    return true;
}

std::uint32_t ReadUnsignedText(const char* text) {
    std::uint32_t value = 0;
    return ParseUnsignedText(text, value) ? value : 0;
}

UnsignedDigits UnsignedText(std::uint32_t value) {
    UnsignedDigits digits = {};
    *WriteUnsignedDigits(value, digits.chars) = '\0';
    return digits;
}
