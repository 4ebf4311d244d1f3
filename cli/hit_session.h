// One hit as a simulated session of the window: the window opens, a fighter
// is picked if one is given, the given fields are typed and radios clicked,
// and Enter is pressed; on a field table of its own, or, hit after hit, on a
// session window (session_window.h).
#ifndef QUORVANE_HIT_SESSION_H
#define QUORVANE_HIT_SESSION_H

#include "session_window.h"

#include "hit/flight.h"
#include "window/field_keys.h"
#include "window/field_table.h"
#include "window/flight_path.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HitRequest {
    std::vector<std::pair<int, std::string>> texts; // control, text as typed
    std::vector<int> radios;                        // radio buttons to click
    int fighter = -1;                               // roster index, or none
};

// True for every key the protocol knows: input fields, radio groups, fighter.
bool IsHitKey(std::string_view key);

// Adds one key and its value, as the batch protocol and the flags name them.
// Returns "" or what is wrong, naming the key.
std::string AddHitValue(HitRequest& request, std::string_view key, std::string_view value);

// What keeps a text from being typed into a field, in the order it is told:
// a number box takes digits only, and no field holds more than the table's
// capacity or a NUL.
enum class InputTextFault { None, NotDigits, TooLong, HoldsNul };

inline InputTextFault ClassifyInputText(const InputKey& input, std::string_view text) {
    bool nul = false;
    for (char c : text) {
        if (input.numberBox && (c < '0' || c > '9')) {
            return InputTextFault::NotDigits;
        }
        nul = nul || c == '\0';
    }
    if (text.size() > kFieldTableTextCapacity) {
        return InputTextFault::TooLong;
    }
    return nul ? InputTextFault::HoldsNul : InputTextFault::None;
}

// AddHitValue's checks and messages, one kind of key at a time: "" or what is
// wrong, naming the key.
std::string CheckInputText(const InputKey& input, std::string_view text);
std::string UnknownChoice(const RadioKey& radio, std::string_view value);
std::string UnknownFighter(std::string_view name);
std::string UnknownKey(std::string_view key);

// Puts the table where a session stands once the window has opened and the
// fighter (-1: none) is picked: a copy of the opened window.
void StartSession(FieldTable& table, int fighter);

// Types the request's fields and clicks its radios on a started session.
void TypeRequest(const HitRequest& request, FieldTable& table);
void TypeRequest(const HitRequest& request, SessionWindow& window);

// Runs the session. The observer, when given, sees the frames of the final
// pass only.
void RunHitSession(const HitRequest& request, FieldTable& table,
                   const FlightObserver* observer = nullptr);

// Runs the session, leaving its fields in `table`, and records the final
// pass's flight.
void RecordFlightPath(const HitRequest& request, FieldTable& table, FlightPath& path);

// The result fields' texts, keyed and ordered as the protocol reports them.
nlohmann::ordered_json ResultObject(const FieldTable& table);

// The same as JSON text: the object, or only its members (without braces),
// appended to `out`; the text ResultObject(table).dump() gives.
void AppendResultObject(const FieldTable& table, std::string& out);
void AppendResultMembers(const FieldTable& table, std::string& out);
void AppendResultObject(const SessionWindow& window, std::string& out);
void AppendResultMembers(const SessionWindow& window, std::string& out);

#endif
