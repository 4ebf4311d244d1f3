#include "decimal_text.h"

#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One more decimal digit on a 32-bit accumulator; the wrap-around is part of
// how the tool reads over-long numbers.
std::uint32_t AppendDigit(std::uint32_t accumulator, char digit) {
    return accumulator * 10u + static_cast<std::uint32_t>(digit - '0');
}

// f / q with IEEE results for a zero divisor, which 32 or more fraction digits
// wrap the divisor to.
double DivideFraction(std::int32_t f, std::int32_t q) {
    if (q != 0) {
        return static_cast<double>(f) / q;
    }
    if (f == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return f > 0 ? std::numeric_limits<double>::infinity()
                 : -std::numeric_limits<double>::infinity();
}

} // namespace

double ParseDecimal(const char* text) {
    const char* at = text;
    while (*at == ' ') {
        ++at;
    }
    double sign = 1.0;
    if (*at == '-') {
        sign = -1.0;
        ++at;
    }
    std::uint32_t whole = 0;
    while (IsDigit(*at)) {
        whole = AppendDigit(whole, *at++);
    }
    double value = static_cast<std::int32_t>(whole);
    if (*at == '.') {
        ++at;
        std::uint32_t fraction = 0;
        std::uint32_t divisor = 1;
        while (IsDigit(*at)) {
            fraction = AppendDigit(fraction, *at++);
            divisor *= 10u;
        }
        value +=
            DivideFraction(static_cast<std::int32_t>(fraction), static_cast<std::int32_t>(divisor));
    }
    return value * sign;
}
