// The integer pieces of summing whole cycles, against counting cycle by
// cycle: the first tie of a phase's line and the sum of its steps.
#include "hit/cycle_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// c + j a for j below `cycles`, stepped one cycle at a time.
struct Brute {
    std::int64_t firstTie;
    std::int64_t sum;
};

Brute Count(const PhaseLine& p, std::int64_t cycles) {
    const Wide q = Wide{1} << p.qBits;
    const Wide m = Wide{1} << p.mBits;
    Brute b{cycles, 0};
    for (std::int64_t j = 0; j < cycles; ++j) {
        const Wide x = p.c + static_cast<Wide>(j) * p.a;
        const Wide outer = ((x % m) + m) % m;
        const Wide inner = ((x % q) + q) % q;
        if (outer < q || inner == 0) {
            b.firstTie = j;
            break;
        }
        b.sum += static_cast<std::int64_t>(FloorShift(x, p.mBits));
    }
    return b;
}

TEST(CycleSums, TiesAndSumsMatchCountingCycleByCycle) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Small widths, where ties are common, and the widths of the flight.
        const bool wide = i % 2 == 0;
        const int qBits = 1 + static_cast<int>(random() % (wide ? 30 : 12));
        const int mBits = qBits + (wide ? 29 : 1 + static_cast<int>(random() % 10));
        const std::int64_t m = std::int64_t{1} << mBits;
        // Cycles over which the line moves by less than M, as the skip takes.
        const std::int64_t cycles = 1 + static_cast<std::int64_t>(random() % 200);
        const std::int64_t reach = (m - 1) / cycles;
        const std::int64_t a = static_cast<std::int64_t>(random() % (2 * reach + 1)) - reach;
        const Wide c =
            wide ? (static_cast<Wide>(static_cast<std::int64_t>(random())) << 20) +
                       static_cast<std::int64_t>(random() % m)
                 : static_cast<Wide>(static_cast<std::int64_t>(random() >> 20)) - (Wide{1} << 43);
        const PhaseLine p{c, a, qBits, mBits};
        const Brute b = Count(p, cycles);
        const std::int64_t tie = FirstTie(p, MultipleFinderFor(a, qBits), cycles);
        ASSERT_EQ(tie, b.firstTie)
            << "c " << static_cast<long long>(c) << " a " << a << " q " << qBits << " m " << mBits;
        ASSERT_EQ(StepSum(p, tie), b.sum) << "c " << static_cast<long long>(c) << " a " << a;
    }
}

} // namespace
