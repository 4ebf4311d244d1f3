/*
 * Turns text into a quoted JSON string at the end of `out`, copying each stretch of plain bytes in
 * one go and breaking off only where a byte needs an escape.
 */
#include "json_text.h"

namespace {

void AppendEscape(std::string& out, unsigned char c) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '\\';
    switch (c) {
    case '"':
    case '\\':
        out += static_cast<char>(c);
        return;
    case '\b':
        out += 'b';
        return;
    case '\f':
        out += 'f';
        return;
    case '\n':
        out += 'n';
        return;
    case '\r':
        out += 'r';
        return;
    case '\t':
        out += 't';
        return;
    default:
        out += "u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (NeedsJsonEscape(text[i])) {
            out.append(text.substr(plain, i - plain));
            AppendEscape(out, static_cast<unsigned char>(text[i]));
            plain = i + 1;
        }
    }
    // The stretch after the last escape, or the whole text if nothing needed one.
    out.append(text.substr(plain));
    out += '"';
}
