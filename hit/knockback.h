// The knockback formula, before the cap and the crouching factor.
#ifndef QUORVANE_KNOCKBACK_H
#define QUORVANE_KNOCKBACK_H

#include <cstdint>

struct KnockbackInput {
    std::int32_t percent; // after the hit; 10 under a fixed knockback
    std::int32_t damage;  // the stale damage, or the fixed knockback value
    float weight;
    std::int32_t kbScale; // percent
    std::int32_t baseKb;
    float attackMultiplier;
    float defenseMultiplier;
};

// (((p/10 + p*d/20) * weight * 1.4 + 18) * kbScale/100 + baseKb) * atk * def,
// every operation rounded to a float in that order.
float Knockback(const KnockbackInput& in);

#endif
