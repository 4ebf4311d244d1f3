// The portable window: the dialog's list of controls built as FLTK widgets,
// one widget per control, at the list's positions and sizes.
#ifndef QUORVANE_FLTK_DIALOG_H
#define QUORVANE_FLTK_DIALOG_H

#include "fltk_widgets.h"

#include "resources/dialog_layout.h"

#include <FL/Enumerations.H>

struct FltkDialog {
    MainWindow* window;
    Fl_Widget* controls[kDialogControlCount]; // in template order
    FighterList* fighters;
    Fl_Font font;
    Fl_Fontsize fontSize;
    // Test hook: where F12 writes the window's state, or nullptr.
    const char* testDumpPath;
};

// Opens the display and builds the window, not yet shown, at the top-left
// corner, fixed in size, with its icon, in the largest font in which every
// label, radio button and frame title fits its box.
void BuildMainWindow(FltkDialog& dialog);

// The widget of control `number`, or nullptr for a number the dialog does
// not use.
Fl_Widget* ControlWidget(const FltkDialog& dialog, int number);

#endif
