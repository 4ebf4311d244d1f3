// Pieces the front end's messages are made of.
#ifndef QUORVANE_MESSAGE_TEXT_H
#define QUORVANE_MESSAGE_TEXT_H

#include <string>
#include <string_view>

// The text in JSON quotes, as messages show what was typed; bytes that are not
// UTF-8 show as the replacement character.
std::string Quoted(std::string_view text);

#endif
