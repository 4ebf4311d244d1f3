// Dialog units to pixels, as Windows converts them for the dialog's 8-point
// "MS Shell Dlg": 6 x 13 pixels per 4 x 8 units at 96 dpi, in proportion at
// other resolutions. Every window that lays the dialog out itself uses it.
#ifndef QUORVANE_DIALOG_UNITS_H
#define QUORVANE_DIALOG_UNITS_H

inline constexpr int kBaseDpi = 96;

struct PixelRect {
    int x, y, w, h;
};

// A rectangle in dialog units, in pixels. Its corners are converted, not its
// size, so neighbouring controls keep their shared edges.
PixelRect DialogRectToPixels(int x, int y, int width, int height, int dpi);

// The dialog font's size in pixels at `dpi`: 8 points.
int DialogFontPixels(int dpi);

#endif
