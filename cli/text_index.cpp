#include "text_index.h"

#include <algorithm>

TextIndex::TextIndex(const std::vector<std::pair<std::string_view, int>>& texts) {
    for (const auto& [text, number] : texts) {
        entries_.push_back({text, CoverOf(text), number, -1});
    }
    // The first multiplier of the length that gives every text a slot of its
    // own; were there none, texts would share slots in a chain.
    while (!Fill() && multiplier_ < kSlots) {
        ++multiplier_;
    }
}

bool TextIndex::Fill() {
    bool shared = false;
    std::fill(std::begin(slots_), std::end(slots_), -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        int& slot = slots_[SlotOf(entries_[i].text)];
        shared = shared || slot >= 0;
        entries_[i].next = slot;
        slot = static_cast<int>(i);
    }
    return !shared;
}
