// Test hook of the portable window: its state as text, so that end-to-end
// tests can read exactly what the window shows. Only written when the
// QUORVANE_TEST_DUMP environment variable names a file and F12 is pressed.
#ifndef QUORVANE_FLTK_TEST_DUMP_H
#define QUORVANE_FLTK_TEST_DUMP_H

#include "fltk_dialog.h"

// Replaces `path` at once (written beside it, then renamed) with lines of
//   font <face name> <size>
//   focus <number of the focused control, -1 for none>
//   box|result <number> <x> <y> <w> <h> <scrolled pixels> <text>
//   radio <number> <x> <y> <w> <h> <0|1>
//   list <number> <x> <y> <w> <h> <selected index, -1 for none>
//   row <index> <x> <y>       (the middle of each fighter's line)
// with window coordinates in pixels.
void WriteTestDump(const FltkDialog& dialog, const char* path);

#endif
