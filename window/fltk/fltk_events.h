// What the portable window does on its keys, its fighter list and its close
// box. Start-up, Enter and the fighter pick are the shared dialog behaviour.
#ifndef QUORVANE_FLTK_EVENTS_H
#define QUORVANE_FLTK_EVENTS_H

#include "fltk_dialog.h"

// Connects the window's handlers to `dialog`, which must outlive them.
void ConnectEvents(FltkDialog& dialog);

// Gives the keyboard focus to the first tab stop, as the dialog manager does
// when a dialog opens.
void FocusFirstTabStop(FltkDialog& dialog);

#endif
