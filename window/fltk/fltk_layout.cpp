#include "fltk_layout.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDpiStep = 24;
constexpr int kMaxDpi = 960;

} // namespace

int LogicalDpi() {
    float horizontal = 0;
    float vertical = 0;
    Fl::screen_dpi(horizontal, vertical);
    // A screen that reports no size gives 0 or NaN; the comparison sends both
    // to the base resolution.
    if (!(horizontal > kBaseDpi)) {
        return kBaseDpi;
    }
    // Screens report their physical size, often a few dpi off the setting
    // their owner chose; Windows offers whole steps only.
    const float clamped = std::min(horizontal, static_cast<float>(kMaxDpi));
    return std::max(kBaseDpi, static_cast<int>(std::lround(clamped / kDpiStep)) * kDpiStep);
}
