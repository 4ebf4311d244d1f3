#include "dialog_units.h"

namespace {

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

PixelRect DialogRectToPixels(int x, int y, int width, int height, int dpi) {
    const int left = UnitsToPixelsX(x, dpi);
    const int top = UnitsToPixelsY(y, dpi);
    return {left, top, UnitsToPixelsX(x + width, dpi) - left,
            UnitsToPixelsY(y + height, dpi) - top};
}

int DialogFontPixels(int dpi) {
    return ScaleRounded(kDialogFontPoints, dpi, kPointsPerInch);
}
