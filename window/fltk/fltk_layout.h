// The screen's resolution as the portable window lays the dialog out at it.
#ifndef QUORVANE_FLTK_LAYOUT_H
#define QUORVANE_FLTK_LAYOUT_H

#include "window/dialog_units.h"

// The screen's resolution in Windows' scaling steps of 24 dpi (100 %, 125 %,
// ...), never below 96. Needs the display open.
int LogicalDpi();

#endif
