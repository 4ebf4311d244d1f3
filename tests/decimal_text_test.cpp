/*
 * Checks the conversions between numbers and decimal text against literal expected values, with
 * special attention to 32-bit wrap-around, signed zero, rounding carries and non-finite input. The
 * formatting tests go through one helper that supplies the buffer and returns a string, and the
 * parsing tests call the parser directly. Two tests work over computed ranges instead and take
 * std::stod or std::to_string as the reference. The tests share no state, so they can run in any
 * order.
 */
#include "numtext/bit_cast.h"
#include "numtext/decimal_text.h"
#include "numtext/whole_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The buffer is filled with 'X' first, so a missing terminating NUL shows up as stray characters
// in the returned string rather than being hidden by a zero that happened to be there.
std::string Fixed6(float value) {
    char buffer[kFixed6BufferSize];
    std::memset(buffer, 'X', sizeof buffer);
    FormatFixed6(value, buffer);
    return buffer;
}

// 0.0 and -0.0 compare equal, so the sign bit has to be looked at separately.
bool IsNegativeZero(double value) {
    return value == 0 && std::signbit(value);
}

struct ParseCase {
    const char* text;
    double expected;
};

TEST(ParseDecimal, ReadsWhatTheFrontOfTheTextHolds) {
    // Whole digits wrap as a signed 32-bit integer: 9999999999 - 2 * 2^32 = 1410065407, and
    // 4294967295 becomes -1. Spaces are skipped in front, but a tab or a plus sign ends the number
    // before it starts. The comparison cannot see the sign of a zero, which the next test checks.
    const ParseCase cases[] = {
        {"1", 1},
        {".83", 0.83},
        {"1.19", 1.19},
        {"  -2.7", -2.7},
        {"-.5", -0.5},
        {"5.", 5},
        {" 44", 44},
        {"abc", 0},
        {"", 0},
        {"+5", 0},
        {"12a3", 12},
        {"1.2.3", 1.2},
        {"1e3", 1},
        {"\t5", 0},
        {"- 5", -0.0},
        {"0.123456789", 0.123456789},
        {"9999999999", 1410065407},
        {"4294967295", -1},
        {"2147483648", -2147483648.0},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseDecimal, MinusWithoutDigitsIsNegativeZero) {
    for (const char* text : {"-", "-0", "-0.000", " -."}) {
        EXPECT_TRUE(IsNegativeZero(ParseDecimal(text))) << text;
    }
}

TEST(ParseDecimal, TenthFractionDigitWrapsTheDivisor) {
    // 10^10 wraps to 1410065408, so ten digits divide by that, not by 10^10.
    EXPECT_EQ(ParseDecimal("0.1234567891"), 1234567891.0 / 1410065408.0);
    // 10^12 wraps to a negative divisor.
    EXPECT_EQ(ParseDecimal("0.000000000001"), 1.0 / -727379968.0);
}

TEST(ParseDecimal, DivisorWrappedToZeroGivesIeeeResults) {
    // 10^40 contains the factor 2^40, so its low 32 bits are zero. Forty zeros then give 0 / 0, a
    // NaN, and the extra 1 in the second text gives 1 / 0, infinity.
    const std::string zeros(40, '0');
    EXPECT_TRUE(std::isnan(ParseDecimal(("0." + zeros).c_str())));
    EXPECT_EQ(ParseDecimal(("1." + zeros + "1").c_str()), std::numeric_limits<double>::infinity());
}

TEST(ParseDecimal, StopsAtTheTerminatingNul) {
    // The digits after the NUL would change the result if the parser read on.
    const char text[] = {'1', '2', '\0', '3', '4'};
    EXPECT_EQ(ParseDecimal(text), 12);
}

struct FormatCase {
    float value;
    const char* expected;
};

TEST(FormatFixed6, WritesSixDecimals) {
    // The digits are those of the stored float, not of the literal: near 123456.7 floats are 1/128
    // apart, and the nearest is 123456.703125. Likewise 2.5e-6f lies slightly below 2.5e-6, so it
    // is no tie and gives 0.000002. A negative value that rounds to zero keeps its minus sign.
    const FormatCase cases[] = {
        {0.0f, "0.000000"},       {2.4f, "2.400000"},
        {-1.5f, "-1.500000"},     {1.5f, "1.500000"},
        {0.9999996f, "1.000000"}, {0.9999994f, "0.999999"},
        {2.9999998f, "3.000000"}, {2.5e-6f, "0.000002"},
        {1e-7f, "0.000000"},      {-0.0f, "-0.000000"},
        {-1e-9f, "-0.000000"},    {123456.7f, "123456.703125"},
        {2500.0f, "2500.000000"}, {1838235.25f, "1838235.250000"},
        {98.76f, "98.760002"},    {2147483520.0f, "2147483520.000000"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Fixed6(c.value), c.expected) << c.value;
    }
}

TEST(FormatFixed6, WritesEveryDigitOfHugeValues) {
    const FormatCase cases[] = {
        {2147483648.0f, "2147483648.000000"},
        {-4294967296.0f, "-4294967296.000000"},
        {1e20f, "100000002004087734272.000000"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.000000"},
        {-std::numeric_limits<float>::max(), "-340282346638528859811704183484516925440.000000"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Fixed6(c.value), c.expected);
    }
    // The longest text is a minus sign, 39 digits, the point and 6 decimals, 47 characters; with
    // the NUL this holds the constant to exactly 48.
    EXPECT_EQ(Fixed6(-std::numeric_limits<float>::max()).size() + 1, size_t{kFixed6BufferSize});
}

// Every text has the shape -? digit+ . digit{6}, and reading it back lands
// within half a millionth (plus the step-2 margin) of the value.
TEST(FormatFixed6, ShapeAndValueHoldAcrossTheRange) {
    // Rising bit patterns of non-negative floats are rising values, and 0x4F000000 is 2^31, so the
    // values run from 0 to just under 2^31. The step is odd, which varies the low mantissa bits
    // too.
    for (std::uint32_t bits = 0; bits < 0x4F000000u; bits += 0x00012345u) {
        const float value = BitCast<float>(bits);
        const std::string text = Fixed6(value);
        const std::size_t point = text.find('.');
        ASSERT_NE(point, std::string::npos) << text;
        ASSERT_EQ(text.size(), point + 7) << text;
        ASSERT_GT(point, 0u);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i != point) {
                ASSERT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
            }
        }
        const double back = std::stod(text);
        // The relative term allows for the rounding of std::stod, which grows with the value.
        ASSERT_LE(std::fabs(back - value), 5.0000001e-7 + value * 1e-15) << text;
    }
}

TEST(WholePart, RoundsUpOnlyFromNineNinesAndAHalf) {
    // The switch to the next integer lies between .9999994 and .9999996, where six decimals would
    // also carry. Otherwise the result goes down, not towards zero (-0.3 gives -1); out-of-range
    // values clamp and NaN gives 0.
    EXPECT_EQ(WholePart(2.9999994), 2);
    EXPECT_EQ(WholePart(2.9999996), 3);
    EXPECT_EQ(WholePart(0.0), 0);
    EXPECT_EQ(WholePart(-0.3), -1);
    EXPECT_EQ(WholePart(1e12), INT32_MAX);
    EXPECT_EQ(WholePart(-1e12), INT32_MIN);
    EXPECT_EQ(WholePart(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RoundHalfEven, TiesGoToEven) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // The last two values defeat adding a half and truncating: -0.49999999999999994 - 0.5 rounds
    // to -1 in double arithmetic, and 2^52 + 1 plus a half rounds to 2^52 + 2.
    EXPECT_EQ(RoundHalfEven(-0.49999999999999994), 0);
    EXPECT_EQ(RoundHalfEven(4503599627370497.0), 4503599627370497.0);
}

// Around every power of ten, where the digit count changes, and at both ends.
TEST(WriteUnsignedDigits, WritesWhatToStringWrites) {
    std::vector<std::uint64_t> values = {0, 1, UINT32_MAX - 1, UINT32_MAX};
    // The power is 64 bits wide so that 10^10 can exceed UINT32_MAX and end the loop; in 32 bits
    // it would wrap.
    for (std::uint64_t power = 10; power <= UINT32_MAX; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1,
                                     std::min(power * 2 - 1, std::uint64_t{UINT32_MAX})});
    }
    for (std::uint64_t value : values) {
        // Ten characters fit the longest value, 4294967295, with no room for a NUL, so the length
        // comes from the returned end.
        char digits[10];
        char* const end = WriteUnsignedDigits(static_cast<std::uint32_t>(value), digits);
        EXPECT_EQ(std::string(digits, static_cast<std::size_t>(end - digits)),
                  std::to_string(value));
    }
}

} // namespace
