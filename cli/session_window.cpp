/*
 * Reads a control's text from one of two places: the session's own slot when that slot's bit in
 * `own_` is set, the opened window's table otherwise. Start begins each hit by clearing those bits
 * and taking the checks, count and selection afresh, so Type and Click must come after it and
 * before PressEnter. PressEnter passes `window_` to the shared dialog code, whose operations come
 * back through the static functions with `this` as their window, so what a pass writes is what
 * TextOf and Results then find.
 */
#include "session_window.h"

#include "numtext/decimal_text.h"
#include "window/unsigned_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The shifted one is 64 bits wide because slots may run up to 63, past what an int could hold. A
// negative slot must be turned away before this is called.
std::uint64_t Bit(int slot) {
    return std::uint64_t{1} << slot;
}

// The text of a number that is not one of the dialog's.
constexpr char kNoSlot[kFieldTableTextCapacity + 1] = {};

} // namespace

SessionWindow::SessionWindow()
    : opened_(&OpenedWindowOf(-1)), texts_(), checked_(), fighterCount_(0),
      selectedFighter_(-1), window_{{this, ReadUnsignedOf, ReadTextOf, IsCheckedOf, WriteUnsignedOf,
                                     WriteTextOf},
                                    CheckRadioOf,
                                    AddFighterOf,
                                    SelectFighterOf,
                                    SelectedFighterOf} {
    // Fills the checks, the fighter count and the selection, so a new session can be read before
    // any other Start.
    Start(-1);
}

void SessionWindow::Start(int fighter) {
    opened_ = &OpenedWindowOf(fighter);
    // Clearing the bits is enough to forget the old texts: they stay in `texts_`, but each read
    // looks at the bit first.
    own_ = 0;
    std::memcpy(checked_, opened_->table.checked, sizeof checked_);
    fighterCount_ = opened_->table.fighterCount;
    selectedFighter_ = opened_->table.selectedFighter;
}

void SessionWindow::Type(int control, std::string_view text) {
    const int slot = FieldSlot(control);
    if (slot < 0) {
        return;
    }
    OwnText& own = texts_[slot];
    own.size = std::min(text.size(), std::size_t{kFieldTableTextCapacity});
    std::memcpy(own.chars, text.data(), own.size);
    own.chars[own.size] = '\0';
    // Set for an empty text too, so typing "" hides the opened window's text rather than letting
    // it show through.
    own_ |= Bit(slot);
}

void SessionWindow::Click(int radio) {
    ClickRadioIn(checked_, radio);
}

void SessionWindow::PressEnter() {
    ::PressEnter(window_);
}

// The characters are not copied. A later write to the same control changes what the returned
// pointer shows, so a caller that runs another hit must copy them first.
SlotText SessionWindow::TextOf(int control) const {
    const int slot = FieldSlot(control);
    if (slot < 0) {
        return {kNoSlot, 0};
    }
    if ((own_ & Bit(slot)) != 0) {
        return {texts_[slot].chars, texts_[slot].size};
    }
    return {opened_->table.texts[slot], opened_->textSizes[slot]};
}

bool SessionWindow::RadioChecked(int control) const {
    const int slot = FieldSlot(control);
    return slot >= 0 && checked_[slot];
}

void SessionWindow::Results(ResultTexts& texts) const {
    static const std::array<int, kResultKeyCount> controls = [] {
        std::array<int, kResultKeyCount> made = {};
        for (std::size_t i = 0; i < kResultKeyCount; ++i) {
            made[i] = ResultKeys()[i].control;
        }
        return made;
    }();
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        texts[i] = TextOf(controls[i]);
    }
}

void SessionWindow::Keep(int slot, const char* text) {
    OwnText& own = texts_[slot];
    own.size = StoreSlotText(own.chars, text);
    own_ |= Bit(slot);
}

SessionWindow& SessionWindow::Of(void* window) {
    return *static_cast<SessionWindow*>(window);
}

std::uint32_t SessionWindow::ReadUnsignedOf(void* window, int control) {
    const SessionWindow& session = Of(window);
    const int slot = FieldSlot(control);
    if (slot < 0) {
        return 0;
    }
    if ((session.own_ & Bit(slot)) == 0) {
        return session.opened_->unsignedValues[slot];
    }
    const OwnText& own = session.texts_[slot];
    std::uint32_t value = 0;
    // A text that does not parse reads as 0, the same as a typed "0".
    return ParseUnsignedText(std::string_view(own.chars, own.size), value) ? value : 0;
}

FieldText SessionWindow::ReadTextOf(void* window, int control) {
    const SessionWindow& session = Of(window);
    const int slot = FieldSlot(control);
    if (slot < 0) {
        return {};
    }
    if ((session.own_ & Bit(slot)) == 0) {
        return session.opened_->firstTexts[slot];
    }
    return FirstSlotCharacters(session.texts_[slot].chars);
}

bool SessionWindow::IsCheckedOf(void* window, int control) {
    return Of(window).RadioChecked(control);
}

void SessionWindow::WriteUnsignedOf(void* window, int control, std::uint32_t value) {
    const int slot = FieldSlot(control);
    if (slot >= 0) {
        SessionWindow& session = Of(window);
        OwnText& own = session.texts_[slot];
        // Written straight into the slot without a cut, so the slot needs room for the ten digits
        // of 4294967295 and the NUL, which is added separately.
        char* const end = WriteUnsignedDigits(value, own.chars);
        *end = '\0';
        own.size = static_cast<std::size_t>(end - own.chars);
        session.own_ |= Bit(slot);
    }
}

void SessionWindow::WriteTextOf(void* window, int control, const char* text) {
    const int slot = FieldSlot(control);
    if (slot >= 0) {
        Of(window).Keep(slot, text);
    }
}

// BM_SETCHECK checks the one button and leaves its group alone.
void SessionWindow::CheckRadioOf(void* window, int control) {
    const int slot = FieldSlot(control);
    if (slot >= 0) {
        Of(window).checked_[slot] = true;
    }
}

// The name is dropped; the count is kept because SelectFighterOf checks an index against it.
void SessionWindow::AddFighterOf(void* window, const char*) {
    ++Of(window).fighterCount_;
}

void SessionWindow::SelectFighterOf(void* window, int index) {
    SessionWindow& session = Of(window);
    // With three fighters, index 2 is kept, while 3 or -1 leaves nothing selected.
    session.selectedFighter_ = index >= 0 && index < session.fighterCount_ ? index : -1;
}

int SessionWindow::SelectedFighterOf(void* window) {
    return Of(window).selectedFighter_;
}
