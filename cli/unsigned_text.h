// Whole numbers as a number box holds them: one or more digits, at most
// 4294967295.
#ifndef QUORVANE_UNSIGNED_TEXT_H
#define QUORVANE_UNSIGNED_TEXT_H

#include <cstdint>
#include <string_view>

// False, leaving `value` alone, for anything else: no digits, another
// character, or a number above 4294967295.
bool ReadUnsignedText(std::string_view text, std::uint32_t& value);

#endif
