#include "staleness.h"

#include "resources/control_ids.h" // IDC_STALE_LV1, IDC_STALE_LV2, IDC_STALE_LV3, IDC_STALE

namespace {

// Each level's factor as a 32-bit fraction just under it, so that the floor of
// the product plus one is the ceiling of the scaled damage.
constexpr std::uint64_t kLv1Factor = 0xD1EB851D; // 3521873181, just under 0.82 * 2^32
constexpr std::uint64_t kLv2Factor = 0xE3D70A3C; // 3822520892, just under 0.89 * 2^32
constexpr std::uint64_t kLv3Factor = 0xF5C28F5B; // 4123168603, just under 0.96 * 2^32

std::uint32_t ScaledUp(std::uint32_t damage, std::uint64_t factor) {
    return static_cast<std::uint32_t>((damage * factor) >> 32) + 1u;
}

} // namespace

std::uint32_t StaleDamage(const FormFields& fields, std::uint32_t damage) {
    if (IsChecked(fields, IDC_STALE_LV1)) {
        return ScaledUp(damage, kLv1Factor);
    }
    if (IsChecked(fields, IDC_STALE_LV2)) {
        return ScaledUp(damage, kLv2Factor);
    }
    if (IsChecked(fields, IDC_STALE_LV3)) {
        return ScaledUp(damage, kLv3Factor);
    }
    if (IsChecked(fields, IDC_STALE)) {
        // The sum wraps in 32 bits, as the game's does, from 1,431,655,765 up.
        return (3u * damage + damage % 4u) / 4u;
    }
    return damage;
}
