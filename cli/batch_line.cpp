/*
 * Turns one line of JSON into one line of answer: the members are gathered into a pending hit,
 * which is then replayed on the answerer's window. Answer clears what the line before left, and
 * ReadJsonLine calls back Member, which looks keys and values up in a shared table and keeps
 * either the controls to work or the first fault. Only after the whole line is read does Answer
 * choose between an error line and RunSession. The table is built once and then only read; the
 * rest of the state belongs to one answerer.
 */
#include "batch_line.h"

#include "hit_session.h"
#include "json_text.h"
#include "line_reader.h"
#include "message_text.h"
#include "text_index.h"

#include "window/field_keys.h"
#include "window/fighter_roster.h"

#include <memory>
#include <utility>
#include <vector>

// A key of the protocol: an input field, a radio group (with its choices) or
// the fighter, with the bit that marks it seen on a line.
struct ProtocolKey {
    // At most one of `input` and `radio` is set; with both null the key is the fighter.
    std::string_view key;
    const InputKey* input;
    const RadioKey* radio;
    const TextIndex* choices; // of a radio group: the index of each choice
    std::uint32_t bit;
};

namespace {

// Every text a line's members are looked up in.
struct ProtocolTexts {
    std::vector<ProtocolKey> keys;
    std::unique_ptr<TextIndex> keyIndex; // of each key in `keys`
    // Held by pointer, so the indexes stay where they are when this vector grows or the struct is
    // moved; ProtocolKey::choices points at them.
    std::vector<std::unique_ptr<TextIndex>> choiceIndexes;
    std::unique_ptr<TextIndex> fighters; // each name's roster index
};

// Numbers each text by its position, so what Find returns can be used directly as an index into
// the list the texts came from.
std::unique_ptr<TextIndex> IndexOf(const std::vector<std::string_view>& texts) {
    std::vector<std::pair<std::string_view, int>> numbered;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        numbered.emplace_back(texts[i], static_cast<int>(i));
    }
    return std::make_unique<TextIndex>(numbered);
}

ProtocolTexts MakeProtocolTexts() {
    ProtocolTexts texts;
    for (const InputKey& input : InputKeys()) {
        texts.keys.push_back({input.key, &input, nullptr, nullptr, 0});
    }
    for (const RadioKey& radio : RadioKeys()) {
        std::vector<std::string_view> values;
        for (const RadioChoice& choice : radio.choices) {
            values.push_back(choice.value);
        }
        texts.choiceIndexes.push_back(IndexOf(values));
        texts.keys.push_back({radio.key, nullptr, &radio, texts.choiceIndexes.back().get(), 0});
    }
    texts.keys.push_back({"fighter", nullptr, nullptr, nullptr, 0});
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < texts.keys.size(); ++i) {
        // The bit is the key's position, so the third key gets 1 << 2 = 4. With 32 bits in the
        // mask, the table has room for at most 32 keys.
        texts.keys[i].bit = std::uint32_t{1} << i;
        keys.push_back(texts.keys[i].key);
    }
    texts.keyIndex = IndexOf(keys);
    std::vector<std::string_view> names;
    for (const Fighter& fighter : FighterRoster) {
        names.push_back(fighter.name);
    }
    texts.fighters = IndexOf(names);
    return texts;
}

const ProtocolTexts& TheProtocolTexts() {
    // The language builds a local static once, even when several threads arrive here together, so
    // the answering threads can share the table without a lock.
    static const ProtocolTexts texts = MakeProtocolTexts();
    return texts;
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

// The order of the checks decides which fault is told: broken JSON first, then a line that is no
// object, then the first bad member. Nothing reaches the window unless all three pass.
bool BatchLineAnswerer::Answer(std::string_view line, long lineNumber, std::string& out) {
    typedCount_ = 0;
    radioCount_ = 0;
    // -1 stands for a line that names no fighter, and goes to the window's Start as it is.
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
    const ProtocolTexts& texts = TheProtocolTexts();
    const int keyIndex = texts.keyIndex->Find(member.key);
    if (keyIndex < 0) {
        return Refuse(Refusal::UnknownKey, member, nullptr);
    }
    const ProtocolKey* known = &texts.keys[static_cast<std::size_t>(keyIndex)];
    // Tested before the value is looked at, so a repeated key is told as a duplicate even when its
    // second value is bad too.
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
        // A key is taken once per line, so the count cannot pass the number of input keys; the
        // test keeps the array's bounds. The stored value is a view, and its bytes must last until
        // RunSession types it, later in the same Answer.
        if (typedCount_ < kMostTexts) {
            typed_[typedCount_++] = {known->input->control, member.value};
        }
    } else if (known->radio != nullptr) {
        const int choice = known->choices->Find(member.value);
        if (choice < 0) {
            return Refuse(Refusal::UnknownChoice, member, known);
        }
        if (radioCount_ < kMostRadios) {
            radios_[radioCount_++] =
                known->radio->choices[static_cast<std::size_t>(choice)].control;
        }
    } else {
        fighter_ = texts.fighters->Find(member.value);
        if (fighter_ < 0) {
            return Refuse(Refusal::UnknownFighter, member, known);
        }
    }
}

// `known` is null for UnknownKey alone; the cases that read it rely on that. Each case must leave
// a text that is not empty, since Answer takes an empty fault_ for a good line.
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

// Start comes first, so the line before leaves nothing behind, and Enter comes last, once all is
// entered. Texts are typed before radios are clicked, wherever they stood on the line.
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
