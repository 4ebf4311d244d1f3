// The main dialog's controls as data, for the front ends that build the window
// themselves and for the field table. The resource script builds the Windows
// template from the same list (dialog_controls.def).
#ifndef QUORVANE_DIALOG_LAYOUT_H
#define QUORVANE_DIALOG_LAYOUT_H

#include "control_ids.h" // IDC_*, IDD_MAIN_DIALOG, MAIN_DIALOG_WIDTH, MAIN_DIALOG_HEIGHT

enum class ControlKind { Label, NumberBox, TextBox, ResultBox, GroupBox, Radio, ListBox };

struct DialogControl {
    ControlKind kind;
    int number; // -1 for labels and group boxes
    const char* text;
    int x, y, width, height; // dialog units
    bool startsGroup;
};

inline constexpr const char kDialogCaption[] = "Quorvane";

inline constexpr DialogControl kDialogControls[] = {
#define STARTS_GROUP true
#define IN_GROUP false
#define DIALOG_CONTROL(kind, number, text, x, y, width, height, group)                             \
    {ControlKind::kind, number, text, x, y, width, height, group},
#include "dialog_controls.def"
#undef DIALOG_CONTROL
#undef IN_GROUP
#undef STARTS_GROUP
};

inline constexpr int kDialogControlCount = sizeof kDialogControls / sizeof kDialogControls[0];
static_assert(kDialogControlCount == 66);

// Lowest and highest control number the dialog uses.
inline constexpr int kFirstControlNumber = 18;
inline constexpr int kLastControlNumber = 59;

#endif
