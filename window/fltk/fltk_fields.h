// The portable window's FormFields and DialogWindow: each operation reads or
// writes one widget of the window.
#ifndef QUORVANE_FLTK_FIELDS_H
#define QUORVANE_FLTK_FIELDS_H

#include "fltk_dialog.h"
#include "window/dialog_behaviour.h"

// Both refer to `dialog`, which must outlive them.
FormFields FltkFormFields(FltkDialog& dialog);
DialogWindow FltkDialogWindow(FltkDialog& dialog);

#endif
