// The result fields' texts as the protocol reports them, written as JSON
// straight from where a window keeps them: {"knockback":"...", ...}, the keys
// in ResultKeys() order, every text a JSON string.
#ifndef QUORVANE_RESULT_JSON_H
#define QUORVANE_RESULT_JSON_H

#include "window/field_keys.h"

#include <array>
#include <cstddef>
#include <string>

// A field's text where a window keeps it: `size` bytes, then a NUL, at the
// start of a slot of kFieldTableTextCapacity + 1 bytes (field_table.h), all
// of which may be read.
struct SlotText {
    const char* chars;
    std::size_t size;
};

// The result fields' texts, in ResultKeys() order.
using ResultTexts = std::array<SlotText, kResultKeyCount>;

// Appends the object, or only its members (without braces).
void AppendResultObject(const ResultTexts& texts, std::string& out);
void AppendResultMembers(const ResultTexts& texts, std::string& out);

#endif
