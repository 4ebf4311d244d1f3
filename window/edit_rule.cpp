/*
 * Judges an edit by comparing the text after it with the text before.
 */
#include "edit_rule.h"

namespace {

int NonDigits(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += c < '0' || c > '9' ? 1 : 0;
    }
    return count;
}

} // namespace

bool RefusesEdit(bool digitsOnly, std::string_view before, std::string_view after,
                 EditWidths widths) {
    if (digitsOnly && NonDigits(after) > NonDigits(before)) {
        return true;
    }
    // At 120 wide in 100 of room, shrinking to 110 passes.
    return widths.after > widths.room && widths.after > widths.before;
}
