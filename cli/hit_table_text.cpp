/*
 * Prints a hit as rows of label and text: inputs first, then a blank line and the results. The
 * labels come from the dialog's layout and the texts from the table, which is only read, so the
 * results shown are those the last session left in it.
 */
#include "hit_table_text.h"

#include "window/field_keys.h"
#include "window/field_labels.h"

#include "resources/control_ids.h" // IDC_FIGHTER_LIST
#include "window/fighter_roster.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {

constexpr std::size_t kLabelWidth = 20;
constexpr const char* kNothingChecked = "(none checked)";
constexpr const char* kNothingSelected = "(none selected)";

void PrintRow(std::ostream& out, const char* label, const char* text) {
    std::string padded = label;
    // Pads to 20 characters but leaves at least one space: a label of 4 gets 16 spaces, and one of
    // 25 grows to 26.
    padded.resize(std::max(kLabelWidth, padded.size() + 1), ' ');
    out << padded << text << '\n';
}

const char* CheckedCaption(const FieldTable& table, const RadioKey& radio) {
    for (const RadioChoice& choice : radio.choices) {
        if (RadioChecked(table, choice.control)) {
            return ControlText(choice.control);
        }
    }
    return kNothingChecked;
}

} // namespace

void PrintHitTable(const FieldTable& table, std::ostream& out) {
    for (const InputKey& input : InputKeys()) {
        PrintRow(out, ControlLabel(input.control), FieldTextOf(table, input.control));
    }
    for (const RadioKey& radio : RadioKeys()) {
        PrintRow(out, RadioGroupLabel(radio.choices.front().control), CheckedCaption(table, radio));
    }
    const int fighter = table.selectedFighter;
    // The index is tested at both ends before it reaches the roster, so -1 prints as nothing
    // selected.
    PrintRow(out, ControlLabel(IDC_FIGHTER_LIST),
             fighter >= 0 && fighter < kFighterCount ? FighterRoster[fighter].name
                                                     : kNothingSelected);
    out << '\n';
    for (const ResultKey& result : ResultKeys()) {
        PrintRow(out, ControlLabel(result.control), FieldTextOf(table, result.control));
    }
}
