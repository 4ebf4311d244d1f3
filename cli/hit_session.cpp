#include "hit_session.h"

#include "message_text.h"

#include "resources/control_ids.h" // IDC_X_VELOCITY, IDC_Y_VELOCITY, IDC_SPIKE_AIR
#include "window/field_keys.h"

namespace {

std::string CheckNumberBoxText(std::string_view key, std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::string(key) + ": a number box takes digits only, not " + Quoted(text);
        }
    }
    return "";
}

} // namespace

bool IsHitKey(std::string_view key) {
    return FindInputKey(key) != nullptr || FindRadioKey(key) != nullptr || key == "fighter";
}

std::string AddHitValue(HitRequest& request, std::string_view key, std::string_view value) {
    if (const InputKey* input = FindInputKey(key)) {
        if (input->numberBox) {
            if (std::string wrong = CheckNumberBoxText(key, value); !wrong.empty()) {
                return wrong;
            }
        }
        if (value.size() > kFieldTableTextCapacity) {
            return std::string(key) + ": the text is longer than " +
                   std::to_string(kFieldTableTextCapacity) + " characters";
        }
        if (value.find('\0') != std::string_view::npos) {
            return std::string(key) + ": the text holds a NUL character";
        }
        request.texts.emplace_back(input->control, std::string(value));
        return "";
    }
    if (const RadioKey* radio = FindRadioKey(key)) {
        const RadioChoice* choice = FindRadioChoice(*radio, value);
        if (choice == nullptr) {
            return std::string(key) + ": unknown choice " + Quoted(value) + " (one of " +
                   ChoiceList(*radio) + ")";
        }
        request.radios.push_back(choice->control);
        return "";
    }
    if (key == "fighter") {
        request.fighter = FindFighter(value);
        if (request.fighter < 0) {
            return "fighter: unknown fighter " + Quoted(value) + " (one of " + FighterList() + ")";
        }
        return "";
    }
    return "unknown key " + Quoted(key);
}

void RunHitSession(const HitRequest& request, FieldTable& table, const FlightObserver* observer) {
    ClearFieldTable(table);
    const DialogWindow window = TableDialogWindow(table);
    OpenMainDialog(window);
    if (request.fighter >= 0) {
        PickFighter(table, request.fighter);
    }
    for (const auto& [control, text] : request.texts) {
        SetFieldText(table, control, text);
    }
    for (int radio : request.radios) {
        ClickRadio(table, radio);
    }
    PressEnter(window, observer);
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
