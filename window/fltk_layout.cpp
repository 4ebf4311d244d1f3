#include "fltk_layout.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBaseDpi = 96;
constexpr int kDpiStep = 24;
constexpr int kMaxDpi = 960;
constexpr int kPixelsPerFourUnitsX = 6; // at kBaseDpi
constexpr int kPixelsPerEightUnitsY = 13;
constexpr int kDialogFontPoints = 8;
constexpr int kPointsPerInch = 72;

// value * numerator / denominator rounded to the nearest, halves up, as
// Windows' MulDiv does for the positive values a dialog has.
int ScaleRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

int UnitsToPixelsX(int units, int dpi) {
    return ScaleRounded(units, kPixelsPerFourUnitsX * dpi, 4 * kBaseDpi);
}

int UnitsToPixelsY(int units, int dpi) {
    return ScaleRounded(units, kPixelsPerEightUnitsY * dpi, 8 * kBaseDpi);
}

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

PixelRect DialogRectToPixels(int x, int y, int width, int height, int dpi) {
    const int left = UnitsToPixelsX(x, dpi);
    const int top = UnitsToPixelsY(y, dpi);
    return {left, top, UnitsToPixelsX(x + width, dpi) - left,
            UnitsToPixelsY(y + height, dpi) - top};
}

int DialogFontPixels(int dpi) {
    return ScaleRounded(kDialogFontPoints, dpi, kPointsPerInch);
}
