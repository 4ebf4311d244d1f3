/*
 * Quotes typed text for messages through the JSON library, shortening a long one at a character
 * boundary and saying how much was cut.
 */
#include "message_text.h"

#include <nlohmann/json.hpp>

namespace {

std::string QuotedWhole(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string Quoted(std::string_view text) {
    if (text.size() <= kQuotedExcerptBytes) {
        return QuotedWhole(text);
    }
    // A UTF-8 character is at most four bytes long.
    std::size_t cut = kQuotedExcerptBytes;
    // text[cut] is the first byte left out; while it continues a character, the cut would split
    // that character, so it moves back. Three steps, from 32 down to 29, reach the start of even a
    // four-byte character, and bytes that are not UTF-8 cannot drag the cut back further.
    while (cut > kQuotedExcerptBytes - 3 && IsContinuationByte(text[cut])) {
        --cut;
    }
    return QuotedWhole(text.substr(0, cut)) + "... (cut to " + std::to_string(cut) + " of its " +
           std::to_string(text.size()) + " bytes)";
}
