// Ordering numbers written as decimal text, exactly: no conversion to a float
// or a double, so a target is compared with a result field's text digit by
// digit, however many decimals either has.
#ifndef QUORVANE_DECIMAL_ORDER_H
#define QUORVANE_DECIMAL_ORDER_H

#include <optional>
#include <string_view>

// An optional '-', digits, and an optional '.' with digits; at least one
// digit in all. "inf" and "-inf" (as result fields show infinities) count too.
bool IsDecimalText(std::string_view text);

// -1, 0 or 1 as a is below, equal to or above b; nothing when either is not a
// decimal text ("nan" included). "-0" equals "0"; trailing decimal zeros and
// leading zeros change nothing.
std::optional<int> CompareDecimalTexts(std::string_view a, std::string_view b);

#endif
