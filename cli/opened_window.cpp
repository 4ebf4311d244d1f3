#include "opened_window.h"

#include "window/dialog_behaviour.h"
#include "window/fighter_roster.h"

#include <cstring>

namespace {

struct OpenedWindows {
    OpenedWindow windows[kFighterCount + 1]; // none picked first, then the roster's order
};

void Open(OpenedWindow& opened, int fighter) {
    FieldTable& table = opened.table;
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    if (fighter >= 0) {
        PickFighter(table, fighter);
    }
    const FormFields fields = TableFormFields(table);
    for (int slot = 0; slot < FieldTable::kSlots; ++slot) {
        const int control = slot + kFirstControlNumber;
        opened.textSizes[slot] = static_cast<std::uint16_t>(std::strlen(table.texts[slot]));
        opened.unsignedValues[slot] = ReadUnsigned(fields, control);
        opened.firstTexts[slot] = ReadText(fields, control);
    }
}

} // namespace

const OpenedWindow& OpenedWindowOf(int fighter) {
    // Static storage: the tables are too large for a stack. The guard's
    // initialisation is thread-safe, and no one reads before it is done.
    static OpenedWindows opened;
    static const bool made = [] {
        for (int fighter = -1; fighter < kFighterCount; ++fighter) {
            Open(opened.windows[fighter + 1], fighter);
        }
        return true;
    }();
    static_cast<void>(made);
    return opened.windows[fighter + 1];
}
