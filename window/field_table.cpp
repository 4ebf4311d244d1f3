/*
 * Stands in for a dialog by keeping its texts, checks and fighter selection in one FieldTable.
 * TableFormFields and TableDialogWindow hand out function pointers together with the table's
 * address; those functions get the table back from that pointer and reach a control through its
 * slot. Unknown control numbers are ignored on writes and read as empty or unchecked. A table
 * needs ClearFieldTable before its first use, since its members have no initialisers.
 */
#include "field_table.h"

#include "unsigned_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// For each slot holding a radio button, the slots of its group's radio
// buttons (the button's own among them), worked out at compile time: a click
// needs no search of the template.
struct RadioGroups {
    // A ninth button in one group would index past the array, which a constant expression may not
    // do, so the build would stop.
    static constexpr int kMostInGroup = 8;
    int count[FieldTable::kSlots];
    int slots[FieldTable::kSlots][kMostInGroup];
};

constexpr RadioGroups kRadioGroups = [] {
    RadioGroups groups{};
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (kDialogControls[i].kind != ControlKind::Radio) {
            continue;
        }
        const int slot = kDialogControls[i].number - kFirstControlNumber;
        int first = i;
        while (first > 0 && !kDialogControls[first].startsGroup) {
            --first;
        }
        // The entry at first may itself start the group, so only later starters end the scan.
        for (int j = first;
             j < kDialogControlCount && (j == first || !kDialogControls[j].startsGroup); ++j) {
            if (kDialogControls[j].kind == ControlKind::Radio) {
                groups.slots[slot][groups.count[slot]++] =
                    kDialogControls[j].number - kFirstControlNumber;
            }
        }
    }
    return groups;
}();

FieldTable& TableOf(void* window) {
    // Valid only for the pointer TableFormFields stored, which is a FieldTable's address.
    return *static_cast<FieldTable*>(window);
}

void StoreText(FieldTable& table, int control, const char* text) {
    const int slot = FieldSlot(control);
    if (slot >= 0) {
        // Cuts a long text to 255 characters, where SetFieldText refuses it.
        StoreSlotText(table.texts[slot], text);
    }
}

std::uint32_t TableReadUnsigned(void* window, int control) {
    return ReadUnsignedText(FieldTextOf(TableOf(window), control));
}

FieldText TableReadText(void* window, int control) {
    const int slot = FieldSlot(control);
    return slot >= 0 ? FirstSlotCharacters(TableOf(window).texts[slot]) : FieldText{};
}

bool TableIsChecked(void* window, int control) {
    return RadioChecked(TableOf(window), control);
}

void TableWriteUnsigned(void* window, int control, std::uint32_t value) {
    StoreText(TableOf(window), control, UnsignedText(value).chars);
}

void TableWriteText(void* window, int control, const char* text) {
    StoreText(TableOf(window), control, text);
}

// BM_SETCHECK checks the one button and leaves its group alone.
void TableCheckRadio(void* window, int control) {
    const int slot = FieldSlot(control);
    if (slot >= 0) {
        TableOf(window).checked[slot] = true;
    }
}

void TableAddFighter(void* window, const char*) {
    // Only the count is kept; TableSelectFighter and PickFighter check an index against it, so
    // entries must be added before one is selected.
    ++TableOf(window).fighterCount;
}

void TableSelectFighter(void* window, int index) {
    FieldTable& table = TableOf(window);
    table.selectedFighter = index >= 0 && index < table.fighterCount ? index : -1;
}

int TableSelectedFighter(void* window) {
    return TableOf(window).selectedFighter;
}

} // namespace

void ClearFieldTable(FieldTable& table) {
    std::memset(&table, 0, sizeof table);
    // Zero would mean that the first fighter is selected.
    table.selectedFighter = -1;
}

bool SetFieldText(FieldTable& table, int control, std::string_view text) {
    const int slot = FieldSlot(control);
    // A text of 255 characters still leaves the last of the 256 bytes for the NUL; an inner NUL
    // would cut the text short for its readers.
    if (slot < 0 || text.size() > kFieldTableTextCapacity ||
        text.find('\0') != std::string_view::npos) {
        return false;
    }
    std::memcpy(table.texts[slot], text.data(), text.size());
    table.texts[slot][text.size()] = '\0';
    return true;
}

const char* FieldTextOf(const FieldTable& table, int control) {
    const int slot = FieldSlot(control);
    return slot >= 0 ? table.texts[slot] : "";
}

void ClickRadio(FieldTable& table, int control) {
    ClickRadioIn(table.checked, control);
}

void ClickRadioIn(bool (&checked)[FieldTable::kSlots], int control) {
    const int slot = FieldSlot(control);
    // A count of 0 marks a control that is not a radio button, and then no check changes.
    if (slot < 0 || kRadioGroups.count[slot] == 0) {
        return;
    }
    for (int i = 0; i < kRadioGroups.count[slot]; ++i) {
        checked[kRadioGroups.slots[slot][i]] = false;
    }
    checked[slot] = true;
}

bool RadioChecked(const FieldTable& table, int control) {
    const int slot = FieldSlot(control);
    return slot >= 0 && table.checked[slot];
}

FormFields TableFormFields(FieldTable& table) {
    return {&table,         TableReadUnsigned,  TableReadText,
            TableIsChecked, TableWriteUnsigned, TableWriteText};
}

DialogWindow TableDialogWindow(FieldTable& table) {
    return {TableFormFields(table), TableCheckRadio, TableAddFighter, TableSelectFighter,
            TableSelectedFighter};
}

bool PickFighter(FieldTable& table, int index) {
    if (index < 0 || index >= table.fighterCount) {
        return false;
    }
    if (index != table.selectedFighter) {
        // Stored first, so that the new index is in place when FighterPicked runs.
        table.selectedFighter = index;
        FighterPicked(TableDialogWindow(table));
    }
    return true;
}
