// The attack and defense multipliers chosen by the two handicap fields.
#ifndef QUORVANE_HANDICAP_TABLES_H
#define QUORVANE_HANDICAP_TABLES_H

#include <cstdint>

inline constexpr int kHandicapCount = 41;

extern const float AttackMultiplierTable[kHandicapCount];
extern const float DefenseMultiplierTable[kHandicapCount];

// The table entry for a handicap field's value; handicaps past the tables'
// end (above 40) have no effect and give 1.
float AttackMultiplier(std::uint32_t handicap);
float DefenseMultiplier(std::uint32_t handicap);

#endif
