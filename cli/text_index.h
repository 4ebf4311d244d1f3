// A fixed set of short texts, each with a number: the protocol's keys, a
// radio group's choices, the fighters' names. A text is looked up by a hash
// of its length and its first and last bytes, then checked whole with a few
// loads that together cover it, so a lookup makes no call and reads no byte
// outside the text.
#ifndef QUORVANE_TEXT_INDEX_H
#define QUORVANE_TEXT_INDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

class TextIndex {
  public:
    // The texts must outlive the index; no two may be the same.
    explicit TextIndex(const std::vector<std::pair<std::string_view, int>>& texts);
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    // The text's number, or -1 when it is not one of the set.
    [[gnu::always_inline]] int Find(std::string_view text) const {
        const bool covered = text.size() <= kLongestCovered;
        const Cover cover = covered ? CoverOf(text) : Cover{0, 0};
        for (int i = slots_[SlotOf(text)]; i >= 0; i = entries_[i].next) {
            const Entry& entry = entries_[i];
            if (entry.text.size() == text.size() &&
                (covered ? entry.cover == cover : entry.text == text)) {
                return entry.number;
            }
        }
        return -1;
    }

  private:
    // Two words that stand for a text of at most kLongestCovered bytes: two
    // loads of 8, 4 or 1 bytes from its start and from its end (and its
    // middle byte when it is shorter than 4), so two texts of the same
    // length cover alike only when they are the same.
    static constexpr std::size_t kLongestCovered = 16;
    struct Cover {
        std::uint64_t head;
        std::uint64_t tail;
        bool operator==(const Cover&) const = default;
    };
    template <typename Word>
    static std::uint64_t Load(const char* bytes) {
        Word word = 0;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static Cover CoverOf(std::string_view text) {
        const std::size_t size = text.size();
        const char* const bytes = text.data();
        if (size >= 8) {
            return {Load<std::uint64_t>(bytes), Load<std::uint64_t>(bytes + size - 8)};
        }
        if (size >= 4) {
            return {Load<std::uint32_t>(bytes), Load<std::uint32_t>(bytes + size - 4)};
        }
        if (size > 0) {
            return {Load<std::uint8_t>(bytes) | Load<std::uint8_t>(bytes + size / 2) << 8,
                    Load<std::uint8_t>(bytes + size - 1)};
        }
        return {0, 0};
    }

    struct Entry {
        std::string_view text;
        Cover cover;
        int number;
        int next; // the next entry in the same slot, -1 for none
    };

    static constexpr std::size_t kSlots = 64;
    std::size_t SlotOf(std::string_view text) const {
        const auto byte = [](char c) {
            return static_cast<std::size_t>(static_cast<unsigned char>(c));
        };
        const std::size_t ends = text.empty() ? 0 : byte(text.front()) * 31 + byte(text.back());
        return (text.size() * multiplier_ + ends) % kSlots;
    }
    // True when no two texts share a slot.
    bool Fill();

    std::vector<Entry> entries_;
    int slots_[kSlots];
    std::size_t multiplier_ = 1;
};

#endif
