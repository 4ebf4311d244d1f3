// One hit as a simulated session of the window on a fresh field table: the
// window opens, a fighter is picked if one is given, the given fields are
// typed and radios clicked, and Enter is pressed.
#ifndef QUORVANE_HIT_SESSION_H
#define QUORVANE_HIT_SESSION_H

#include "hit/flight.h"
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

// Runs the session. The observer, when given, sees the frames of the final
// pass only.
void RunHitSession(const HitRequest& request, FieldTable& table,
                   const FlightObserver* observer = nullptr);

// Runs the session, leaving its fields in `table`, and records the final
// pass's flight.
void RecordFlightPath(const HitRequest& request, FieldTable& table, FlightPath& path);

// The result fields' texts, keyed and ordered as the protocol reports them.
nlohmann::ordered_json ResultObject(const FieldTable& table);

#endif
