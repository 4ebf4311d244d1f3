#include "hit/single_rounding.h"
#include "numtext/bit_cast.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr float kTenth = BitCast<float>(0x3DCCCCCDu);
constexpr float kHundredth = BitCast<float>(0x3C23D70Au);

// The exact sum s + n as a multiple of 2^-40, rounded once by the 128-bit
// integer conversion; valid while s is a multiple of 2^-40 below 2^80.
float ExactSumOracle(float s, std::int32_t n) {
    int exponent = 0;
    const float fraction = std::frexp(s, &exponent);
    const auto mantissa = static_cast<__int128>(std::ldexp(fraction, 24));
    const int shift = exponent - 24 + 40;
    const __int128 scaled = mantissa * (__int128{1} << shift) + __int128{n} * (__int128{1} << 40);
    return std::ldexp(static_cast<float>(scaled), -40);
}

// An x87 long double holds the 55-bit product exactly; one rounding follows.
float ExactProductOracle(std::int32_t n, float c) {
    return static_cast<float>(static_cast<long double>(n) * static_cast<long double>(c));
}

TEST(RoundedProduct, RoundsTheExactProductOnce) {
    // Converting 2^24 + 1 to a float first would lose its last bit.
    EXPECT_EQ(RoundedProduct(16777217, kTenth), ExactProductOracle(16777217, kTenth));
    EXPECT_NE(RoundedProduct(16777217, kTenth), 16777217.0f * kTenth);
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> anyInt(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t n = anyInt(random);
        ASSERT_EQ(RoundedProduct(n, kTenth), ExactProductOracle(n, kTenth)) << n;
        ASSERT_EQ(RoundedProduct(n, kHundredth), ExactProductOracle(n, kHundredth)) << n;
    }
}

TEST(RoundedProduct, OfTwoIntegersRoundsOnce) {
    EXPECT_EQ(RoundedProduct(INT32_MIN, INT32_MIN), 4611686018427387904.0f);
    EXPECT_EQ(RoundedProduct(16777217, 3), 50331652.0f); // 50331651 is a tie: to even
    EXPECT_EQ(RoundedProduct(-7, 6), -42.0f);
}

TEST(RoundedSum, RoundsTheExactSumOnce) {
    // 2^55 + 2^32 + (2^31 - 1) lies just below a midpoint between floats. A
    // double sum rounds it onto the midpoint, which then rounds to even: up.
    const float s = std::ldexp(1.0f, 55) + std::ldexp(1.0f, 32);
    EXPECT_EQ(RoundedSum(s, INT32_MAX), s);
    EXPECT_NE(static_cast<float>(static_cast<double>(s) + INT32_MAX), s);
    EXPECT_EQ(RoundedSum(-s, -INT32_MAX), -s);
    std::mt19937 random(777);
    std::uniform_int_distribution<std::int32_t> anyInt(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> anyExponent(-15, 55);
    std::uniform_int_distribution<std::uint32_t> anyMantissa(0, 0x7FFFFF);
    for (int i = 0; i < 300000; ++i) {
        const std::uint32_t sign = (i & 1) ? 0x80000000u : 0;
        const std::uint32_t bits = sign |
                                   (static_cast<std::uint32_t>(anyExponent(random) + 127) << 23) |
                                   anyMantissa(random);
        const float sum = BitCast<float>(bits);
        const std::int32_t n = anyInt(random);
        ASSERT_EQ(RoundedSum(sum, n), ExactSumOracle(sum, n)) << sum << " + " << n;
    }
}

TEST(RoundedSum, KeepsInfinitiesAndNaN) {
    EXPECT_EQ(RoundedSum(INFINITY, -5), INFINITY);
    EXPECT_TRUE(std::isnan(RoundedSum(NAN, 5)));
}

} // namespace
