/*
 * Holds constant tables that pair text names with dialog control numbers, and looks names up in
 * them. The Find functions scan linearly for an exact, case-sensitive match and return a pointer
 * into a table, or nullptr; FindFighter does the same over the roster but gives an index.
 * ChoiceList and FighterList join the entries into readable lists through AppendListItem. The
 * tables have static storage, so pointers and spans into them stay valid for the whole run.
 */
#include "field_keys.h"

#include "fighter_roster.h"

#include "resources/control_ids.h" // IDC_* inputs, radios and results

#include <iterator>

namespace {

constexpr InputKey kInputKeys[] = {
    {"damage", IDC_DAMAGE, true},
    {"health", IDC_HEALTH, true},
    {"base_kb", IDC_BASE_KB, true},
    {"kb_scale", IDC_KB_SCALE, true},
    {"weight", IDC_WEIGHT, false},
    {"angle", IDC_ANGLE, false},
    {"fall_accel", IDC_FALL_ACCELERATION, false},
    {"max_fall_speed", IDC_MAX_FALL_SPEED, false},
    {"fixed_kb", IDC_FIXED_KB, true},
    {"atk_handicap", IDC_ATK_HANDICAP, true},
    {"def_handicap", IDC_DEF_HANDICAP, true},
    {"combo_delay", IDC_COMBO_DELAY, true},
};

constexpr RadioChoice kStaleness[] = {
    {"fresh", IDC_FRESH},   {"lv1", IDC_STALE_LV1}, {"lv2", IDC_STALE_LV2},
    {"lv3", IDC_STALE_LV3}, {"stale", IDC_STALE},
};
constexpr RadioChoice kSpiking[] = {
    {"off", IDC_SPIKE_OFF}, {"ground", IDC_SPIKE_GROUND}, {"air", IDC_SPIKE_AIR}};
constexpr RadioChoice kEndOfLoop[] = {{"hitstun", IDC_END_AT_ZERO_HITSTUN},
                                      {"velocity", IDC_END_AT_ZERO_VELOCITY}};
constexpr RadioChoice kState[] = {
    {"standing", IDC_STANDING}, {"crouching", IDC_CROUCHING}, {"laying", IDC_LAYING}};
constexpr RadioChoice kEffect[] = {{"other", IDC_EFFECT_OTHER}, {"electric", IDC_EFFECT_ELECTRIC}};

// Each span refers to an array above, so those arrays need static storage and must come first.
constexpr RadioKey kRadioKeys[] = {
    {"staleness", kStaleness}, {"spiking", kSpiking}, {"end_of_loop", kEndOfLoop},
    {"state", kState},         {"effect", kEffect},
};

constexpr ResultKey kResultKeys[] = {
    {"knockback", IDC_KNOCKBACK},
    {"hitstun", IDC_HITSTUN},
    {"x_velocity", IDC_X_VELOCITY},
    {"y_velocity", IDC_Y_VELOCITY},
    {"x_distance", IDC_X_DISTANCE},
    {"y_distance", IDC_Y_DISTANCE},
    {"hitlag", IDC_HITLAG},
    {"damage_result", IDC_DAMAGE_RESULT},
    {"attack_multiplier", IDC_ATTACK_MULTIPLIER},
    {"defense_multiplier", IDC_DEFENSE_MULTIPLIER},
};

// Adding or dropping a result key without changing kResultKeyCount stops the build here.
static_assert(std::size(kResultKeys) == kResultKeyCount);

template <typename Entry>
const Entry* FindByKey(std::span<const Entry> entries, std::string_view key) {
    for (const Entry& entry : entries) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

std::span<const InputKey> InputKeys() {
    return kInputKeys;
}
std::span<const RadioKey> RadioKeys() {
    return kRadioKeys;
}
std::span<const ResultKey> ResultKeys() {
    return kResultKeys;
}

const InputKey* FindInputKey(std::string_view key) {
    // The span is passed, not the array, because Entry cannot be deduced through a conversion from
    // kInputKeys.
    return FindByKey(InputKeys(), key);
}
const RadioKey* FindRadioKey(std::string_view key) {
    return FindByKey(RadioKeys(), key);
}

const RadioChoice* FindRadioChoice(const RadioKey& radio, std::string_view value) {
    // An empty value matches nothing, and is ruled out before value[0] would read past its end.
    // For lv2, lv1 passes the first-byte test and fails the whole comparison.
    for (const RadioChoice& choice : radio.choices) {
        // The first byte rules most choices out before a whole comparison.
        if (!value.empty() && choice.value[0] == value[0] && choice.value == value) {
            return &choice;
        }
    }
    return nullptr;
}

int FindFighter(std::string_view name) {
    // Link passes the first-byte test at Luigi, index 4, fails the whole comparison there, and is
    // found at 5.
    for (int i = 0; i < kFighterCount; ++i) {
        // The first byte rules most names out before a whole comparison.
        if (!name.empty() && FighterRoster[i].name[0] == name[0] && FighterRoster[i].name == name) {
            return i;
        }
    }
    return -1;
}

void AppendListItem(std::string& list, std::string_view item) {
    // An empty list marks the first item, so no comma leads.
    if (!list.empty()) {
        list += ", ";
    }
    list += item;
}

std::string ChoiceList(const RadioKey& radio) {
    std::string list;
    for (const RadioChoice& choice : radio.choices) {
        AppendListItem(list, choice.value);
    }
    return list;
}

std::string FighterList() {
    std::string list;
    for (const Fighter& fighter : FighterRoster) {
        AppendListItem(list, fighter.name);
    }
    return list;
}
