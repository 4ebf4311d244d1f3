/*
 * Writes the window's state one line at a time: font and focus, then the controls in template
 * order, then the list's rows. Entry i of kDialogControls describes the widget at
 * dialog.controls[i], and its kind decides which static_cast is applied, so the two arrays must
 * stay in the same order.
 */
#include "fltk_test_dump.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input_.H>

#include <cstdio>
#include <string>

namespace {

int FocusedNumber(const FltkDialog& dialog) {
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (dialog.controls[i] == Fl::focus()) {
            return kDialogControls[i].number;
        }
    }
    return -1;
}

void WriteControl(std::FILE* out, const FltkDialog& dialog, int index) {
    const DialogControl& control = kDialogControls[index];
    const Fl_Widget* widget = dialog.controls[index];
    // Starts a line and leaves it open; each case adds the fields of its kind and the newline.
    const auto place = [&](const char* kind) {
        std::fprintf(out, "%s %d %d %d %d %d ", kind, control.number, widget->x(), widget->y(),
                     widget->w(), widget->h());
    };
    switch (control.kind) {
    case ControlKind::NumberBox:
    case ControlKind::TextBox:
        place("box");
        std::fprintf(out, "%d %s\n", static_cast<const EditBox*>(widget)->scrolledBy(),
                     static_cast<const Fl_Input_*>(widget)->value());
        break;
    case ControlKind::ResultBox:
        place("result");
        // The 0 stands where an edit box has its scroll, so both kinds of line have the same
        // fields.
        std::fprintf(out, "0 %s\n", static_cast<const Fl_Input_*>(widget)->value());
        break;
    case ControlKind::Radio:
        place("radio");
        std::fprintf(out, "%d\n", static_cast<const Fl_Button*>(widget)->value() != 0 ? 1 : 0);
        break;
    case ControlKind::ListBox:
        place("list");
        std::fprintf(out, "%d\n", dialog.fighters->value() - 1);
        break;
    // Controls of other kinds get no line.
    default:
        break;
    }
}

void WriteRows(std::FILE* out, const FltkDialog& dialog) {
    for (int i = 0; i < dialog.fighters->size(); ++i) {
        int x = 0;
        int y = 0;
        dialog.fighters->rowCentre(i, x, y);
        std::fprintf(out, "row %d %d %d\n", i, x, y);
    }
}

} // namespace

void WriteTestDump(const FltkDialog& dialog, const char* path) {
    const std::string partial = std::string(path) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr) {
        // Nothing is reported, and a file already at `path` stays as it was.
        return;
    }
    std::fprintf(out, "font %s %d\n", Fl::get_font_name(dialog.font), dialog.fontSize);
    std::fprintf(out, "focus %d\n", FocusedNumber(dialog));
    for (int i = 0; i < kDialogControlCount; ++i) {
        WriteControl(out, dialog, i);
    }
    WriteRows(out, dialog);
    // Closing flushes the last buffered text. If that fails, the rename is skipped and the
    // previous dump stays in place.
    if (std::fclose(out) == 0) {
        std::rename(partial.c_str(), path);
    }
}
