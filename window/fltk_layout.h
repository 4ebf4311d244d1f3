// Dialog units to pixels for the portable window, as Windows converts them
// for the dialog's 8-point "MS Shell Dlg": 6 x 13 pixels per 4 x 8 units at
// 96 dpi, in proportion at other resolutions.
#ifndef QUORVANE_FLTK_LAYOUT_H
#define QUORVANE_FLTK_LAYOUT_H

struct PixelRect {
    int x, y, w, h;
};

// The screen's resolution in Windows' scaling steps of 24 dpi (100 %, 125 %,
// ...), never below 96. Needs the display open.
int LogicalDpi();

// A rectangle in dialog units, in pixels. Its corners are converted, not its
// size, so neighbouring controls keep their shared edges.
PixelRect DialogRectToPixels(int x, int y, int width, int height, int dpi);

// The dialog font's size in pixels at `dpi`: 8 points.
int DialogFontPixels(int dpi);

#endif
