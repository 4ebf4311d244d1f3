/*
 * Builds the number digit by digit, checking each character before adding it.
 */
#include "unsigned_text.h"

#include <limits>

bool ReadUnsignedText(std::string_view text, std::uint32_t& value) {
    if (text.empty()) {
        return false;
    }
    std::uint64_t read = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        read = read * 10u + static_cast<std::uint64_t>(c - '0');
        // Tested after every digit, so the 64-bit total cannot overflow, however long the text.
        if (read > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    value = static_cast<std::uint32_t>(read);
    return true;
}
