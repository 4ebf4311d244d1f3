/*
 * Checks keyed values into a HitRequest, plays a request on a field table or session window, and
 * writes the result fields as JSON. AddHitValue touches only the request, so a whole hit can be
 * checked before any field is typed. On a field table the order is StartSession, TypeRequest, then
 * PressEnter, as RunHitSession does it; for a SessionWindow only the typing and the reading of
 * results are done here.
 */
#include "hit_session.h"

#include "message_text.h"

#include "resources/control_ids.h" // IDC_X_VELOCITY, IDC_Y_VELOCITY, IDC_SPIKE_AIR
#include "window/field_keys.h"

#include <cstring>

namespace {

ResultTexts TextsOf(const FieldTable& table) {
    ResultTexts texts;
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        const char* text = FieldTextOf(table, ResultKeys()[i].control);
        // Nothing is copied: the views hold only as long as the text FieldTextOf points to.
        texts[i] = {text, std::strlen(text)};
    }
    return texts;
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

// A repeated text or radio key adds another entry, played in the order added, while a repeated
// fighter replaces the earlier one. A refused text or choice adds nothing.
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
        // The index is stored before it is tested, so an unknown name leaves a negative fighter in
        // the request.
        request.fighter = FindFighter(value);
        return request.fighter < 0 ? UnknownFighter(value) : "";
    }
    return UnknownKey(key);
}

void StartSession(FieldTable& table, int fighter) {
    // The bytes of the whole table are replaced, so nothing of an earlier session stays and one
    // table can serve hit after hit. This needs FieldTable to remain trivially copyable.
    std::memcpy(&table, &OpenedWindowOf(fighter).table, sizeof table);
}

void TypeRequest(const HitRequest& request, FieldTable& table) {
    // Texts go in before radios, whatever order the keys came in. The SessionWindow overload keeps
    // the same order, and a change to one belongs in both, or the same request would be played
    // differently.
    for (const auto& [control, text] : request.texts) {
        SetFieldText(table, control, text);
    }
    for (int radio : request.radios) {
        ClickRadio(table, radio);
    }
}

void TypeRequest(const HitRequest& request, SessionWindow& window) {
    for (const auto& [control, text] : request.texts) {
        window.Type(control, text);
    }
    for (int radio : request.radios) {
        window.Click(radio);
    }
}

void RunHitSession(const HitRequest& request, FieldTable& table, const FlightObserver* observer) {
    // Starting overwrites the table, so typing has to follow it, and Enter comes last to act on
    // the fields as typed.
    StartSession(table, request.fighter);
    TypeRequest(request, table);
    PressEnter(TableDialogWindow(table), observer);
}

void RecordFlightPath(const HitRequest& request, FieldTable& table, FlightPath& path) {
    const FlightObserver observer = FlightPathObserver(path);
    RunHitSession(request, table, &observer);
    // These are read from the finished table rather than from the observer, so they have to wait
    // until the session has run.
    path.horizontal.launchSpeed = FieldTextOf(table, IDC_X_VELOCITY);
    path.vertical.launchSpeed = FieldTextOf(table, IDC_Y_VELOCITY);
    path.fallen = RadioChecked(table, IDC_SPIKE_AIR);
}

nlohmann::ordered_json ResultObject(const FieldTable& table) {
    // An ordered_json keeps members as inserted, which is the order of ResultKeys(); a plain json
    // object would sort them by key.
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (const ResultKey& result : ResultKeys()) {
        results[std::string(result.key)] = FieldTextOf(table, result.control);
    }
    return results;
}

void AppendResultMembers(const FieldTable& table, std::string& out) {
    // The ResultTexts argument selects another overload, so this is no call to itself.
    AppendResultMembers(TextsOf(table), out);
}

void AppendResultObject(const FieldTable& table, std::string& out) {
    AppendResultObject(TextsOf(table), out);
}

void AppendResultMembers(const SessionWindow& window, std::string& out) {
    ResultTexts texts;
    window.Results(texts);
    AppendResultMembers(texts, out);
}

void AppendResultObject(const SessionWindow& window, std::string& out) {
    ResultTexts texts;
    window.Results(texts);
    AppendResultObject(texts, out);
}
