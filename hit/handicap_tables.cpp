/*
 * Holds the two multiplier tables and reads them through one bounds-checked lookup. The tables are
 * separate choices: for handicaps 0 to 9 and 40 the defense entry is about the reciprocal of the
 * attack entry, but from 10 to 34 it is not, as at 10, with 0.5 and 5. Both are
 * constant-initialized, so they can be read during start-up. The header's extern declarations give
 * these const arrays external linkage.
 */
#include "handicap_tables.h"

#include "float_bits.h"

namespace {

// The parameter fixes the array's length but not how many entries were written out: a forgotten
// one would be filled with 0 and wipe out whatever it multiplies. A new handicap needs a larger
// kHandicapCount and an entry in both tables.
float Lookup(const float (&table)[kHandicapCount], std::uint32_t handicap) {
    // The index is unsigned, so one upper bound is enough: 40 reads the last entry, 41 gives 1,
    // and a negative number converted on the way in is huge and gives 1.
    return handicap < kHandicapCount ? table[handicap] : 1.0f;
}

} // namespace

// The floats nearest these decimals.
const float AttackMultiplierTable[kHandicapCount] = {
    1.0f,  0.55f, 0.6f,  0.7f,  0.75f, 0.8f,  0.9f,  0.95f, 1.0f,  1.09f, // 0-9
    0.5f,  0.55f, 0.6f,  0.65f, 0.7f,  0.75f, 0.8f,  0.85f, 0.9f,  0.95f, // 10-19
    0.65f, 0.7f,  0.74f, 0.77f, 0.8f,  1.0f,  1.05f, 1.1f,  1.15f, 1.23f, // 20-29
    1.05f, 1.1f,  1.15f, 1.2f,  1.25f, 0.9f,  1.0f,  1.1f,  1.22f, 1.5f,  // 30-39
    1.08f,                                                                // 40
};

// Reciprocals, given by their exact patterns: several are one unit away from
// the float nearest the reciprocal they stand for.
const float DefenseMultiplierTable[kHandicapCount] = {
    FloatWithBits(0x3F800000), // 0: 1
    FloatWithBits(0x3FE8BA2E), // 1: 1 / 0.55
    FloatWithBits(0x3FD55555), // 2: 1 / 0.6
    FloatWithBits(0x3FB6DB6E), // 3: 1 / 0.7
    FloatWithBits(0x3FAAAAAB), // 4: 1 / 0.75
    FloatWithBits(0x3FA00000), // 5: 1 / 0.8
    FloatWithBits(0x3F8E38E4), // 6: 1 / 0.9
    FloatWithBits(0x3F86BCA2), // 7: 1 / 0.95
    FloatWithBits(0x3F800000), // 8: 1
    FloatWithBits(0x3F6ADCC5), // 9: 1 / 1.09
    FloatWithBits(0x40A00000), // 10: 1 / 0.2
    FloatWithBits(0x40800000), // 11: 1 / 0.25
    FloatWithBits(0x40555555), // 12: 1 / 0.3
    FloatWithBits(0x4036DB6E), // 13: 1 / 0.35
    FloatWithBits(0x40200000), // 14: 1 / 0.4
    FloatWithBits(0x3FE8BA2E), // 15: 1 / 0.55
    FloatWithBits(0x3FD8F2FC), // 16: 1 / 0.59
    FloatWithBits(0x3FCB2CB3), // 17: 1 / 0.63
    FloatWithBits(0x3FBF0B76), // 18: 1 / 0.67
    FloatWithBits(0x3FB4481D), // 19: 1 / 0.71
    FloatWithBits(0x40555555), // 20: 1 / 0.3
    FloatWithBits(0x4036DB6E), // 21: 1 / 0.35
    FloatWithBits(0x40200000), // 22: 1 / 0.4
    FloatWithBits(0x400E38E4), // 23: 1 / 0.45
    FloatWithBits(0x40000000), // 24: 1 / 0.5
    FloatWithBits(0x3F124925), // 25: 1 / 1.75
    FloatWithBits(0x3F09A269), // 26: 1 / 1.86
    FloatWithBits(0x3F034834), // 27: 1 / 1.95
    FloatWithBits(0x3EF3CF3E), // 28: 1 / 2.1
    FloatWithBits(0x3EE6A171), // 29: 1 / 2.22
    FloatWithBits(0x3EDE9BD4), // 30: 1 / 2.3
    FloatWithBits(0x3ECCCCCD), // 31: 1 / 2.5
    FloatWithBits(0x3EBDA12F), // 32: 1 / 2.7
    FloatWithBits(0x3EB6DB6E), // 33: 1 / 2.8
    FloatWithBits(0x3EAAAAAB), // 34: 1 / 3
    FloatWithBits(0x3F800000), // 35: 1
    FloatWithBits(0x3F800000), // 36: 1
    FloatWithBits(0x3F800000), // 37: 1
    FloatWithBits(0x3F800000), // 38: 1
    FloatWithBits(0x3F800000), // 39: 1
    FloatWithBits(0x3F6D097B), // 40: 1 / 1.08
};

float AttackMultiplier(std::uint32_t handicap) {
    return Lookup(AttackMultiplierTable, handicap);
}

// The result is a factor to multiply by, not a divisor: 10 gives 5 and 34 about 0.333.
float DefenseMultiplier(std::uint32_t handicap) {
    return Lookup(DefenseMultiplierTable, handicap);
}
