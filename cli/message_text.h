// Pieces the front end's messages are made of.
#ifndef QUORVANE_MESSAGE_TEXT_H
#define QUORVANE_MESSAGE_TEXT_H

#include <string>
#include <string_view>

// The text in JSON quotes, as messages show what was typed; bytes that are not
// UTF-8 show as the replacement character.
std::string Quoted(std::string_view text);

// Adds an item to a list written "a, b, c".
void AppendListItem(std::string& list, std::string_view item);

#endif
