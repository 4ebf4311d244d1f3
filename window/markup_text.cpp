/*
 * Builds the escaped text in one pass over the input, so the ampersands it writes itself are not
 * escaped again; apostrophes pass through unchanged.
 */
#include "markup_text.h"

std::string MarkupEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
