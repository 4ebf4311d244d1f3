#include "hit_session.h"

#include "json_text.h"
#include "message_text.h"

#include "window/fighter_roster.h"

#include <cstring>

namespace {

// The table after the window opened (slot 0) and after each fighter's pick.
struct OpeningTables {
    FieldTable tables[kFighterCount + 1];
};

void OpenWindow(FieldTable& table, int fighter) {
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    if (fighter >= 0) {
        PickFighter(table, fighter);
    }
}

const FieldTable& OpeningTable(int fighter) {
    // Static storage: the tables are too large for a stack. The guard's
    // initialisation is thread-safe, and no one reads before it is done.
    static OpeningTables openings;
    static const bool opened = [] {
        for (int fighter = -1; fighter < kFighterCount; ++fighter) {
            OpenWindow(openings.tables[fighter + 1], fighter);
        }
        return true;
    }();
    static_cast<void>(opened);
    return openings.tables[fighter + 1];
}

void CopyText(FieldTable& table, const FieldTable& from, int control) {
    SetFieldText(table, control, FieldTextOf(from, control));
}

} // namespace

bool IsHitKey(std::string_view key) {
    return FindInputKey(key) != nullptr || FindRadioKey(key) != nullptr || key == "fighter";
}

std::string CheckInputText(const InputKey& input, std::string_view text) {
    if (input.numberBox) {
        for (char c : text) {
            if (c < '0' || c > '9') {
                return std::string(input.key) + ": a number box takes digits only, not " +
                       Quoted(text);
            }
        }
    }
    if (text.size() > kFieldTableTextCapacity) {
        return std::string(input.key) + ": the text is longer than " +
               std::to_string(kFieldTableTextCapacity) + " characters";
    }
    if (text.find('\0') != std::string_view::npos) {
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
    const FieldTable& opening = OpeningTable(fighter);
    if (!reused) {
        std::memcpy(&table, &opening, sizeof table);
        return;
    }
    for (const InputKey& input : InputKeys()) {
        CopyText(table, opening, input.control);
    }
    for (const ResultKey& result : ResultKeys()) {
        CopyText(table, opening, result.control);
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

nlohmann::ordered_json ResultObject(const FieldTable& table) {
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (const ResultKey& result : ResultKeys()) {
        results[std::string(result.key)] = FieldTextOf(table, result.control);
    }
    return results;
}

void AppendResultMembers(const FieldTable& table, std::string& out) {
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
}

void AppendResultObject(const FieldTable& table, std::string& out) {
    out += '{';
    AppendResultMembers(table, out);
    out += '}';
}
