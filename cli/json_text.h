// Writing JSON text without building a document.
#ifndef QUORVANE_JSON_TEXT_H
#define QUORVANE_JSON_TEXT_H

#include <string>
#include <string_view>

namespace json_text_detail {
inline constexpr struct EscapedBytes {
    bool escaped[256];
} kEscapedBytes = [] {
    EscapedBytes bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes.escaped[c] = c < 0x20 || c == '"' || c == '\\';
    }
    return bytes;
}();
} // namespace json_text_detail

// Whether AppendJsonString writes the byte as an escape.
inline bool NeedsJsonEscape(char c) {
    return json_text_detail::kEscapedBytes.escaped[static_cast<unsigned char>(c)];
}

// Appends the text as a JSON string, quotes included: '"', '\' and control
// characters escaped (\b \f \n \r \t, the others as \u00xx), every other byte
// as it is. The text must be UTF-8 for the result to be JSON.
void AppendJsonString(std::string& out, std::string_view text);

#endif
