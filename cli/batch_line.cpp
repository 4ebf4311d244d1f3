#include "batch_line.h"

#include "hit_session.h"
#include "json_text.h"
#include "line_reader.h"
#include "message_text.h"

#include "window/field_keys.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A key of the protocol: an input field, a radio group or the fighter, with
// the bit that marks it seen on a line.
struct ProtocolKey {
    std::string_view key;
    const InputKey* input;
    const RadioKey* radio;
    std::uint32_t bit;
    const ProtocolKey* nextInSlot; // in KeyTable
};

namespace {

std::vector<ProtocolKey> MakeProtocolKeys() {
    std::vector<ProtocolKey> keys;
    for (const InputKey& input : InputKeys()) {
        keys.push_back({input.key, &input, nullptr, 0, nullptr});
    }
    for (const RadioKey& radio : RadioKeys()) {
        keys.push_back({radio.key, nullptr, &radio, 0, nullptr});
    }
    keys.push_back({"fighter", nullptr, nullptr, 0, nullptr});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].bit = std::uint32_t{1} << i;
    }
    return keys;
}

// The keys in a table indexed by a hash of a key's length and its first and
// last bytes, with the first multiplier that gives no two keys the same slot
// (13 does for the catalogue's keys; were there none, keys would share slots
// in a chain): a line's key is compared with one key.
struct KeyTable {
    static constexpr std::size_t kSlots = 64;
    std::vector<ProtocolKey> keys;
    const ProtocolKey* slots[kSlots];
    std::size_t multiplier = 1;

    std::size_t Slot(std::string_view key) const {
        const auto byte = [](char c) {
            return static_cast<std::size_t>(static_cast<unsigned char>(c));
        };
        return (key.size() * multiplier + byte(key.front()) * 31 + byte(key.back())) % kSlots;
    }

    // True when no two keys share a slot.
    bool Fill() {
        bool shared = false;
        std::fill(std::begin(slots), std::end(slots), nullptr);
        for (ProtocolKey& key : keys) {
            const ProtocolKey*& slot = slots[Slot(key.key)];
            shared = shared || slot != nullptr;
            key.nextInSlot = slot;
            slot = &key;
        }
        return !shared;
    }
};

KeyTable MakeKeyTable() {
    KeyTable table;
    table.keys = MakeProtocolKeys();
    while (!table.Fill() && table.multiplier < KeyTable::kSlots) {
        ++table.multiplier;
    }
    return table;
}

const ProtocolKey* FindProtocolKey(std::string_view key) {
    static const KeyTable table = MakeKeyTable();
    if (key.empty()) {
        return nullptr;
    }
    for (const ProtocolKey* known = table.slots[table.Slot(key)]; known != nullptr;
         known = known->nextInSlot) {
        if (known->key.size() == key.size() &&
            std::memcmp(known->key.data(), key.data(), key.size()) == 0) {
            return known;
        }
    }
    return nullptr;
}

bool AppendErrorLine(long lineNumber, std::string_view what, std::string& out) {
    out += "{\"error\":";
    AppendJsonString(out, "line " + std::to_string(lineNumber) + ": " + std::string(what));
    out += "}\n";
    return true;
}

} // namespace

void AppendTooLongLineAnswer(long lineNumber, std::string& out) {
    AppendErrorLine(lineNumber,
                    "the line is longer than " + std::to_string(kLongestLine) +
                        " bytes; its hit is not read",
                    out);
}

bool BatchLineAnswerer::Answer(std::string_view line, long lineNumber, std::string& out) {
    typedCount_ = 0;
    radioCount_ = 0;
    fighter_ = -1;
    keysSeen_ = 0;
    fault_.clear();
    const JsonLineRead read = ReadJsonLine(line, scratch_, *this);
    if (!read.fault.empty()) {
        return AppendErrorLine(lineNumber, "bad JSON: " + read.fault, out);
    }
    if (!read.isObject) {
        return AppendErrorLine(lineNumber, "a hit must be a JSON object", out);
    }
    if (!fault_.empty()) {
        return AppendErrorLine(lineNumber, fault_, out);
    }
    RunSession(out);
    return false;
}

// Keeps the first thing wrong with the line's members; the line is still
// read to its end, since bad JSON further on is what its answer says.
void BatchLineAnswerer::Member(const JsonMember& member) {
    if (!fault_.empty()) {
        return;
    }
    const ProtocolKey* known = FindProtocolKey(member.key);
    if (known == nullptr) {
        return Refuse(Refusal::UnknownKey, member, known);
    }
    if ((keysSeen_ & known->bit) != 0) {
        return Refuse(Refusal::DuplicateKey, member, known);
    }
    keysSeen_ |= known->bit;
    if (member.kind == JsonKind::Other) {
        return Refuse(Refusal::NotText, member, known);
    }
    if (known->input != nullptr) {
        if (ClassifyInputText(*known->input, member.value) != InputTextFault::None) {
            return Refuse(Refusal::BadText, member, known);
        }
        if (typedCount_ < kMostTexts) {
            typed_[typedCount_++] = {known->input->control, member.value};
        }
    } else if (known->radio != nullptr) {
        const RadioChoice* choice = FindRadioChoice(*known->radio, member.value);
        if (choice == nullptr) {
            return Refuse(Refusal::UnknownChoice, member, known);
        }
        if (radioCount_ < kMostRadios) {
            radios_[radioCount_++] = choice->control;
        }
    } else {
        fighter_ = FindFighter(member.value);
        if (fighter_ < 0) {
            return Refuse(Refusal::UnknownFighter, member, known);
        }
    }
}

void BatchLineAnswerer::Refuse(Refusal refusal, const JsonMember& member,
                               const ProtocolKey* known) {
    switch (refusal) {
    case Refusal::UnknownKey:
        fault_ = UnknownKey(member.key);
        return;
    case Refusal::DuplicateKey:
        fault_ = "duplicate key " + Quoted(member.key) + " at column " +
                 std::to_string(member.keyColumn);
        return;
    case Refusal::NotText:
        fault_ = std::string(known->key) + ": the value must be a string or a number";
        return;
    case Refusal::BadText:
        fault_ = CheckInputText(*known->input, member.value);
        return;
    case Refusal::UnknownChoice:
        fault_ = UnknownChoice(*known->radio, member.value);
        return;
    case Refusal::UnknownFighter:
        fault_ = UnknownFighter(member.value);
        return;
    }
}

void BatchLineAnswerer::RunSession(std::string& out) {
    window_.Start(fighter_);
    for (int i = 0; i < typedCount_; ++i) {
        window_.Type(typed_[i].control, typed_[i].text);
    }
    for (int i = 0; i < radioCount_; ++i) {
        window_.Click(radios_[i]);
    }
    window_.PressEnter();
    AppendResultObject(window_, out);
    out += '\n';
}
