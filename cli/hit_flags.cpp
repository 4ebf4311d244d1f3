/*
 * Turns the window's catalogue of keys into command line options, and the options given back into
 * a HitRequest. AddHitFlags has to run before the app parses, since it makes the slots the parser
 * writes into; ReadHitFlags runs afterwards and passes each given value to AddHitValue in
 * catalogue order. Errors come back worded for a key, and NameFlagInError rewords them for the
 * flag.
 */
#include "hit_flags.h"

#include "window/field_keys.h"
#include "window/field_labels.h"

#include "resources/control_ids.h" // IDC_FIGHTER_LIST

namespace {

constexpr std::string_view kFighterKey = "fighter";

struct FlagText {
    std::string key;
    std::string help;
    std::string typeName;
};

// Every key of the catalogue with what --help says of it, in the window's
// order: boxes, radio groups, the fighter list.
std::vector<FlagText> FlagTexts() {
    std::vector<FlagText> texts;
    for (const InputKey& input : InputKeys()) {
        // A std::string cannot be made from nullptr, so every input key has to name a control that
        // ControlLabel finds a label for.
        const std::string label = ControlLabel(input.control);
        texts.push_back({std::string(input.key),
                         input.numberBox ? label + " (number box: digits only)"
                                         : label + " (text box: any text, read as typed)",
                         input.numberBox ? "DIGITS" : "TEXT"});
    }
    for (const RadioKey& radio : RadioKeys()) {
        // The group is found through its first button, so a radio key needs at least one choice.
        const std::string label = RadioGroupLabel(radio.choices.front().control);
        texts.push_back({std::string(radio.key), label + ": " + ChoiceList(radio), "CHOICE"});
    }
    texts.push_back({std::string(kFighterKey),
                     std::string(ControlLabel(IDC_FIGHTER_LIST)) + ": " + FighterList(), "NAME"});
    return texts;
}

} // namespace

std::string FlagName(std::string_view key) {
    std::string name = "--";
    for (char c : key) {
        name += c == '_' ? '-' : c;
    }
    return name;
}

std::string KeyOfName(std::string_view name) {
    if (name.starts_with("--")) {
        name.remove_prefix(2);
    }
    std::string key;
    for (char c : name) {
        key += c == '-' ? '_' : c;
    }
    return key;
}

void AddHitFlags(CLI::App& app, HitFlags& flags, const std::string& group) {
    const std::vector<FlagText> texts = FlagTexts();
    // All slots exist before the first add_option, because CLI11 keeps a reference to each value.
    // Resizing the vector afterwards could move the slots and leave the options writing to freed
    // memory.
    flags.assign(texts.size(), {});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        flags[i].key = texts[i].key;
        flags[i].option = app.add_option(FlagName(texts[i].key), flags[i].value, texts[i].help)
                              ->type_name(texts[i].typeName)
                              ->group(group);
    }
}

const HitFlag* FindHitFlag(const HitFlags& flags, std::string_view key) {
    for (const HitFlag& flag : flags) {
        if (flag.key == key) {
            return &flag;
        }
    }
    return nullptr;
}

bool FlagGiven(const HitFlag& flag) {
    return flag.option->count() > 0;
}

std::string NameFlagInError(std::string_view key, std::string_view wrong) {
    // With key base_kb, "base_kb: the text holds a NUL character" becomes "--base-kb: the text
    // holds a NUL character"; a message without that prefix is kept whole behind the flag.
    const std::string keyPrefix = std::string(key) + ": ";
    if (wrong.starts_with(keyPrefix)) {
        wrong.remove_prefix(keyPrefix.size());
    }
    return FlagName(key) + ": " + std::string(wrong);
}

std::string ReadHitFlags(const HitFlags& flags, HitRequest& request) {
    for (const HitFlag& flag : flags) {
        if (!FlagGiven(flag)) {
            continue;
        }
        if (std::string wrong = AddHitValue(request, flag.key, flag.value); !wrong.empty()) {
            // The first wrong flag ends the reading, and the request keeps the values added before
            // it.
            return NameFlagInError(flag.key, wrong);
        }
    }
    return "";
}
