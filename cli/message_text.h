// Pieces the front end's messages are made of.
#ifndef QUORVANE_MESSAGE_TEXT_H
#define QUORVANE_MESSAGE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

// The most of a text a message quotes.
inline constexpr std::size_t kQuotedExcerptBytes = 32;

// The text in JSON quotes, as messages show what was typed; bytes that are not
// UTF-8 show as the replacement character. A text longer than
// kQuotedExcerptBytes shows its first bytes (whole characters), then says it
// was cut and how long it is.
std::string Quoted(std::string_view text);

#endif
