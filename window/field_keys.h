// The names by which the front ends that take a hit as text know the window's
// fields and radio choices: one catalogue for the batch protocol, the command
// line and the page's share links.
#ifndef QUORVANE_FIELD_KEYS_H
#define QUORVANE_FIELD_KEYS_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct InputKey {
    std::string_view key;
    int control;
    bool numberBox; // digits only, as the window's number boxes accept
};

struct RadioChoice {
    std::string_view value;
    int control;
};

struct RadioKey {
    std::string_view key;
    std::span<const RadioChoice> choices;
};

struct ResultKey {
    std::string_view key;
    int control;
};

// How many result fields there are.
inline constexpr std::size_t kResultKeyCount = 10;

std::span<const InputKey> InputKeys();
std::span<const RadioKey> RadioKeys();
// In the order results are reported.
std::span<const ResultKey> ResultKeys();

// nullptr when the name is not one of the catalogue's.
const InputKey* FindInputKey(std::string_view key);
const RadioKey* FindRadioKey(std::string_view key);
const RadioChoice* FindRadioChoice(const RadioKey& radio, std::string_view value);

// Adds an item to a list written "a, b, c".
void AppendListItem(std::string& list, std::string_view item);

// "a, b, c": a radio group's choices, and the fighters' names in list order.
std::string ChoiceList(const RadioKey& radio);
std::string FighterList();

// The roster index of a fighter's name, exactly as listed, or -1.
int FindFighter(std::string_view name);

#endif
