// The move's damage after staleness, from the Staleness radios.
#ifndef QUORVANE_STALENESS_H
#define QUORVANE_STALENESS_H

#include "window/form_fields.h"

#include <cstdint>

// Lv1, Lv2 and Lv3 give the ceiling of 0.82, 0.89 and 0.96 times the damage
// (and 1 for a damage of 0); Stale takes off a quarter; Fresh, or no level
// checked, leaves it.
std::uint32_t StaleDamage(const FormFields& fields, std::uint32_t damage);

#endif
