#include "hit_session.h"

#include "json_text.h"
#include "message_text.h"

#include "resources/control_ids.h" // IDC_X_VELOCITY, IDC_Y_VELOCITY, IDC_SPIKE_AIR
#include "window/field_keys.h"
#include "window/fighter_roster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kShortText = 16;
static_assert(kShortText <= kFieldTableTextCapacity + 1);

// The slots of every input and result field: what a session's typing and
// passes write.
std::vector<int> MakeSessionSlots() {
    std::vector<int> slots;
    for (const InputKey& input : InputKeys()) {
        slots.push_back(input.control - kFirstControlNumber);
    }
    for (const ResultKey& result : ResultKeys()) {
        slots.push_back(result.control - kFirstControlNumber);
    }
    return slots;
}

// The table after the window opened (index 0) and after each fighter's
// pick, with what a session starting from it writes: the slots and the
// opening's byte count in each, NUL included.
struct Opening {
    FieldTable table;
    std::vector<std::pair<int, std::size_t>> sessionSlots;
};

struct Openings {
    Opening openings[kFighterCount + 1];
};

void OpenWindow(Opening& opening, int fighter) {
    FieldTable& table = opening.table;
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    if (fighter >= 0) {
        PickFighter(table, fighter);
    }
    for (int slot : MakeSessionSlots()) {
        opening.sessionSlots.emplace_back(slot, std::strlen(table.texts[slot]) + 1);
    }
}

const Opening& OpeningOf(int fighter) {
    // Static storage: the tables are too large for a stack. The guard's
    // initialisation is thread-safe, and no one reads before it is done.
    static Openings openings;
    static const bool opened = [] {
        for (int fighter = -1; fighter < kFighterCount; ++fighter) {
            OpenWindow(openings.openings[fighter + 1], fighter);
        }
        return true;
    }();
    static_cast<void>(opened);
    return openings.openings[fighter + 1];
}

// The text of each result field as JSON, between the fragments: `{"key":"`
// before the first, `","key":"` between, `"}` after the last. Each fragment
// before a field is kept in a block of a fixed size, copied whole.
constexpr std::size_t kFragmentBytes = 32;

struct ResultFragment {
    char bytes[kFragmentBytes];
    std::size_t size;
    int slot; // the field's
};

struct ResultFragments {
    bool braces; // the object, or only its members
    std::vector<ResultFragment> before;
    std::string after;
    bool fixed;               // every fragment fits its block
    std::size_t longestPlain; // the most bytes the blocks and the texts take
};

ResultFragments MakeResultFragments(bool braces) {
    ResultFragments fragments = {braces, {}, braces ? "\"}" : "\"", true, 0};
    std::string next = braces ? "{" : "";
    for (const ResultKey& result : ResultKeys()) {
        AppendJsonString(next, result.key);
        next += ":\"";
        ResultFragment fragment = {{}, next.size(), result.control - kFirstControlNumber};
        fragments.fixed = fragments.fixed && next.size() <= kFragmentBytes;
        next.copy(fragment.bytes, std::min(next.size(), kFragmentBytes));
        fragments.before.push_back(fragment);
        fragments.longestPlain += kFragmentBytes + kFieldTableTextCapacity;
        next = "\",";
    }
    fragments.longestPlain += fragments.after.size();
    return fragments;
}

// Copies a field's text to `at` as it stands in a JSON string; false when a
// byte would need an escape.
bool CopyPlainJsonText(const char* text, char*& at) {
    char* to = at;
    for (; *text != '\0'; ++text) {
        if (NeedsJsonEscape(*text)) {
            return false;
        }
        *to++ = *text;
    }
    at = to;
    return true;
}

// Every field's text as it is, which is how a pass's results always are
// (digits, signs, points, "inf"): false, with `out` unchanged, otherwise.
bool AppendPlainResults(const FieldTable& table, const ResultFragments& fragments,
                        std::string& out) {
    char buffer[4096];
    if (!fragments.fixed || fragments.longestPlain > sizeof buffer) {
        return false;
    }
    char* at = buffer;
    for (const ResultFragment& fragment : fragments.before) {
        std::memcpy(at, fragment.bytes, kFragmentBytes);
        at += fragment.size;
        if (!CopyPlainJsonText(table.texts[fragment.slot], at)) {
            return false;
        }
    }
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    out += fragments.after;
    return true;
}

void AppendResults(const FieldTable& table, const ResultFragments& fragments, std::string& out) {
    if (AppendPlainResults(table, fragments, out)) {
        return;
    }
    if (fragments.braces) {
        out += '{';
    }
    bool first = true;
    for (const ResultKey& result : ResultKeys()) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, result.key);
        out += ':';
        AppendJsonString(out, FieldTextOf(table, result.control));
    }
    if (fragments.braces) {
        out += '}';
    }
}

} // namespace

bool IsHitKey(std::string_view key) {
    return FindInputKey(key) != nullptr || FindRadioKey(key) != nullptr || key == "fighter";
}

std::string CheckInputText(const InputKey& input, std::string_view text) {
    switch (ClassifyInputText(input, text)) {
    case InputTextFault::None:
        return "";
    case InputTextFault::NotDigits:
        return std::string(input.key) + ": a number box takes digits only, not " + Quoted(text);
    case InputTextFault::TooLong:
        return std::string(input.key) + ": the text is longer than " +
               std::to_string(kFieldTableTextCapacity) + " characters";
    case InputTextFault::HoldsNul:
        return std::string(input.key) + ": the text holds a NUL character";
    }
    return "";
}

std::string UnknownChoice(const RadioKey& radio, std::string_view value) {
    return std::string(radio.key) + ": unknown choice " + Quoted(value) + " (one of " +
           ChoiceList(radio) + ")";
}

std::string UnknownFighter(std::string_view name) {
    return "fighter: unknown fighter " + Quoted(name) + " (one of " + FighterList() + ")";
}

std::string UnknownKey(std::string_view key) {
    return "unknown key " + Quoted(key);
}

std::string AddHitValue(HitRequest& request, std::string_view key, std::string_view value) {
    if (const InputKey* input = FindInputKey(key)) {
        if (std::string wrong = CheckInputText(*input, value); !wrong.empty()) {
            return wrong;
        }
        request.texts.emplace_back(input->control, std::string(value));
        return "";
    }
    if (const RadioKey* radio = FindRadioKey(key)) {
        const RadioChoice* choice = FindRadioChoice(*radio, value);
        if (choice == nullptr) {
            return UnknownChoice(*radio, value);
        }
        request.radios.push_back(choice->control);
        return "";
    }
    if (key == "fighter") {
        request.fighter = FindFighter(value);
        return request.fighter < 0 ? UnknownFighter(value) : "";
    }
    return UnknownKey(key);
}

void StartSession(FieldTable& table, int fighter, bool reused) {
    const Opening& start = OpeningOf(fighter);
    const FieldTable& opening = start.table;
    if (!reused) {
        std::memcpy(&table, &opening, sizeof table);
        return;
    }
    for (const auto& [slot, bytes] : start.sessionSlots) {
        // Short texts, as the opening's are, move as one block of a fixed
        // size (bytes past the NUL are never read).
        if (bytes <= kShortText) {
            std::memcpy(table.texts[slot], opening.texts[slot], kShortText);
        } else {
            std::memcpy(table.texts[slot], opening.texts[slot], bytes);
        }
    }
    std::memcpy(table.checked, opening.checked, sizeof table.checked);
    table.fighterCount = opening.fighterCount;
    table.selectedFighter = opening.selectedFighter;
}

void TypeRequest(const HitRequest& request, FieldTable& table) {
    for (const auto& [control, text] : request.texts) {
        SetFieldText(table, control, text);
    }
    for (int radio : request.radios) {
        ClickRadio(table, radio);
    }
}

void RunHitSession(const HitRequest& request, FieldTable& table, const FlightObserver* observer) {
    StartSession(table, request.fighter);
    TypeRequest(request, table);
    PressEnter(TableDialogWindow(table), observer);
}

void RecordFlightPath(const HitRequest& request, FieldTable& table, FlightPath& path) {
    const FlightObserver observer = FlightPathObserver(path);
    RunHitSession(request, table, &observer);
    path.horizontal.launchSpeed = FieldTextOf(table, IDC_X_VELOCITY);
    path.vertical.launchSpeed = FieldTextOf(table, IDC_Y_VELOCITY);
    path.fallen = RadioChecked(table, IDC_SPIKE_AIR);
}

nlohmann::ordered_json ResultObject(const FieldTable& table) {
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (const ResultKey& result : ResultKeys()) {
        results[std::string(result.key)] = FieldTextOf(table, result.control);
    }
    return results;
}

void AppendResultMembers(const FieldTable& table, std::string& out) {
    static const ResultFragments fragments = MakeResultFragments(false);
    AppendResults(table, fragments, out);
}

void AppendResultObject(const FieldTable& table, std::string& out) {
    static const ResultFragments fragments = MakeResultFragments(true);
    AppendResults(table, fragments, out);
}
