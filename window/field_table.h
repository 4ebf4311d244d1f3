// A window with no window: every control's text, check and the fighter list's
// selection held in a plain table, for the headless front end and the tests.
// It behaves as the dialog's controls do where the computation can tell:
// number boxes read as unsigned decimal numbers, text boxes give their first
// 13 characters, and checking a radio button clears the others of its group.
#ifndef QUORVANE_FIELD_TABLE_H
#define QUORVANE_FIELD_TABLE_H

#include "byte_words.h"
#include "dialog_behaviour.h"
#include "form_fields.h"

#include "resources/dialog_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The longest text a control of the table holds.
inline constexpr int kFieldTableTextCapacity = 255;

struct FieldTable {
    static constexpr int kSlots = kLastControlNumber - kFirstControlNumber + 1;
    char texts[kSlots][kFieldTableTextCapacity + 1];
    bool checked[kSlots];
    int fighterCount;
    int selectedFighter; // -1 when none is
};

// The table's slot of a control, -1 for a number that is not one of the
// dialog's.
inline int FieldSlot(int control) {
    const bool known = control >= kFirstControlNumber && control <= kLastControlNumber;
    return known ? control - kFirstControlNumber : -1;
}

// Stores a text written to a control in its slot, cut to the slot's capacity;
// gives the length stored. Byte by byte: a pass has only just written the
// text, a byte or two at a time, and a wider load of bytes still on their
// way to memory waits for them.
inline std::size_t StoreSlotText(char (&slot)[kFieldTableTextCapacity + 1], const char* text) {
    std::size_t length = 0;
    while (length < kFieldTableTextCapacity && text[length] != '\0') {
        slot[length] = text[length];
        ++length;
    }
    slot[length] = '\0';
    return length;
}

// A text box's reading of a stored text: its first 13 characters. Taken as
// two words cut at the first NUL, so that the text is handed back in
// registers rather than put together a byte at a time in memory.
inline FieldText FirstSlotCharacters(const char (&slot)[kFieldTableTextCapacity + 1]) {
    // The bytes of a word before its first NUL, or before the flag given.
    const auto beforeNul = [](std::uint64_t word, std::uint64_t stop) {
        return word & FirstBytes(FirstFlaggedByte(BytesBelow(word, 1) | stop));
    };
    constexpr std::uint64_t kFourteenthByte = std::uint64_t{0x80} << 40;
    std::uint64_t low = LoadWord(slot);
    std::uint64_t high = LoadWord(slot + kWordBytes);
    if (BytesBelow(low, 1) != 0) {
        low = beforeNul(low, 0);
        high = 0;
    } else {
        high = beforeNul(high, kFourteenthByte);
    }
    const std::uint64_t words[2] = {low, high};
    FieldText text;
    static_assert(sizeof text == sizeof words);
    std::memcpy(&text, words, sizeof text);
    return text;
}

// Every text empty, nothing checked, the fighter list empty.
void ClearFieldTable(FieldTable& table);

// Sets a control's text as typed or pasted. False, changing nothing, when the
// text is longer than the table holds, holds a NUL, or the control is not one
// of the dialog's.
bool SetFieldText(FieldTable& table, int control, std::string_view text);

// The control's whole text; "" for a number that is not one of the dialog's.
const char* FieldTextOf(const FieldTable& table, int control);

// Checks a radio button and clears the others of its group, as a click does.
void ClickRadio(FieldTable& table, int control);

// The same on a table's checks alone, for a window that keeps them apart.
void ClickRadioIn(bool (&checked)[FieldTable::kSlots], int control);

bool RadioChecked(const FieldTable& table, int control);

// The table's field operations and dialog window; they refer to `table`.
FormFields TableFormFields(FieldTable& table);
DialogWindow TableDialogWindow(FieldTable& table);

// A fighter pick as the list reports it: a new selection runs the behaviour,
// re-picking the selected entry does nothing. False for an index outside the
// list.
bool PickFighter(FieldTable& table, int index);

#endif
