/*
 * Reads a decimal text into views of its whole and fraction digits plus a sign, and orders two
 * such texts by those digits alone. Both public functions go through Read, which refuses malformed
 * text and strips the zeros that carry no value; CompareMagnitudes relies on that stripping to go
 * by length first and by characters after. The views point into the caller's text.
 */
#include "decimal_order.h"

#include <algorithm>
#include <string>

namespace {

struct Decimal {
    bool negative;
    bool infinite;
    std::string_view whole;    // without leading zeros
    std::string_view fraction; // without trailing zeros
};

bool AllDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<Decimal> Read(std::string_view text) {
    Decimal d{};
    if (text.starts_with('-')) {
        d.negative = true;
        text.remove_prefix(1);
    }
    if (text == "inf") {
        d.infinite = true;
        return d;
    }
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() + fraction.size() == 0) {
        return std::nullopt;
    }
    // For a run of zeros the search gives npos, which min cuts to the length: "000" becomes empty
    // and "007" becomes "7".
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    const std::size_t lastDigit = fraction.find_last_not_of('0');
    fraction = fraction.substr(0, lastDigit == std::string_view::npos ? 0 : lastDigit + 1);
    d.whole = whole;
    d.fraction = fraction;
    // Zero drops its sign, or "-0.00" and "0" would already differ at the sign test in
    // CompareDecimalTexts.
    if (whole.empty() && fraction.empty()) {
        d.negative = false;
    }
    return d;
}

int Sign(int comparison) {
    return comparison < 0 ? -1 : comparison > 0 ? 1 : 0;
}

// Compares magnitudes.
int CompareMagnitudes(const Decimal& a, const Decimal& b) {
    if (a.infinite || b.infinite) {
        return a.infinite == b.infinite ? 0 : a.infinite ? 1 : -1;
    }
    // With leading zeros gone, the longer whole part is the larger: "10" beats "9" although '1'
    // sorts before '9'.
    if (a.whole.size() != b.whole.size()) {
        return a.whole.size() < b.whole.size() ? -1 : 1;
    }
    if (const int whole = Sign(a.whole.compare(b.whole)); whole != 0) {
        return whole;
    }
    // Without trailing zeros, fraction digits order as plain strings do.
    return Sign(a.fraction.compare(b.fraction));
}

} // namespace

bool IsDecimalText(std::string_view text) {
    return Read(text).has_value();
}

std::optional<int> CompareDecimalTexts(std::string_view a, std::string_view b) {
    const std::optional<Decimal> x = Read(a);
    const std::optional<Decimal> y = Read(b);
    if (!x || !y) {
        return std::nullopt;
    }
    if (x->negative != y->negative) {
        return x->negative ? -1 : 1;
    }
    const int magnitude = CompareMagnitudes(*x, *y);
    // Between two negatives the larger magnitude is the lower number: -2 against -1 has magnitude
    // 1 and gives -1.
    return x->negative ? -magnitude : magnitude;
}
