// The window as it stands once it has opened, and once each fighter has been
// picked after that. Every session of a hit starts from one of these, which
// the opening and the pick always leave the same: each is made once, on first
// use, and only read after, from any thread.
#ifndef QUORVANE_OPENED_WINDOW_H
#define QUORVANE_OPENED_WINDOW_H

#include "window/field_table.h"
#include "window/form_fields.h"

#include <cstdint>

// Besides the table, each slot's text as a pass reads it: its size, its value
// as a number box's, and its first characters as a text box's.
struct OpenedWindow {
    FieldTable table;
    std::uint16_t textSizes[FieldTable::kSlots]; // its NUL not counted
    std::uint32_t unsignedValues[FieldTable::kSlots];
    FieldText firstTexts[FieldTable::kSlots];
};

// The window opened with `fighter` (a roster index) picked, or with none for
// -1.
const OpenedWindow& OpenedWindowOf(int fighter);

#endif
