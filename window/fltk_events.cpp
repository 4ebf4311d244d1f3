#include "fltk_events.h"

#include "dialog_behaviour.h"
#include "dialog_groups.h"
#include "fltk_fields.h"
#include "fltk_test_dump.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

namespace {

FltkDialog& DialogOf(void* data) {
    return *static_cast<FltkDialog*>(data);
}

ControlKind KindAt(int index) {
    return kDialogControls[index].kind;
}

bool IsChecked(const FltkDialog& dialog, int index) {
    return static_cast<const Fl_Button*>(dialog.controls[index])->value() != 0;
}

bool IsTabStop(const FltkDialog& dialog, int index) {
    switch (KindAt(index)) {
    case ControlKind::NumberBox:
    case ControlKind::TextBox:
        return true;
    case ControlKind::Radio:
        // Windows gives an automatic radio button a tab stop while it is
        // checked: that is how the keyboard reaches a radio group.
        return IsChecked(dialog, index);
    default:
        return false;
    }
}

int FocusedIndex(const FltkDialog& dialog) {
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (dialog.controls[i] == Fl::focus()) {
            return i;
        }
    }
    return -1;
}

int Wrapped(int value, int count) {
    return (value % count + count) % count;
}

// The next tab stop after template index `from`, `step` 1 forwards and -1
// backwards, round at the ends.
void FocusTabStopAfter(FltkDialog& dialog, int from, int step) {
    for (int n = 1; n <= kDialogControlCount; ++n) {
        const int index = Wrapped(from + step * n, kDialogControlCount);
        if (IsTabStop(dialog, index)) {
            dialog.controls[index]->take_focus();
            return;
        }
    }
}

// From the focused control or, with none, from the ends of the list.
void MoveToTabStop(FltkDialog& dialog, int step) {
    const int focused = FocusedIndex(dialog);
    const int before = step > 0 ? kDialogControlCount - 1 : 0;
    FocusTabStopAfter(dialog, focused >= 0 ? focused : before, step);
}

bool TabKey(FltkDialog& dialog) {
    if (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) {
        return false;
    }
    MoveToTabStop(dialog, Fl::event_state() & FL_SHIFT ? -1 : 1);
    return true;
}

// Arrow keys on a radio button move to the next radio button of its group,
// round at the ends, and check it, as the dialog manager clicks an automatic
// radio button it moves to.
bool MoveInRadioGroup(FltkDialog& dialog, int step) {
    const int from = FocusedIndex(dialog);
    if (from < 0 || KindAt(from) != ControlKind::Radio) {
        return false;
    }
    const TemplateSpan group = GroupAround(from);
    const int count = group.end - group.first;
    for (int n = 1; n <= count; ++n) {
        const int index = group.first + Wrapped(from - group.first + step * n, count);
        if (KindAt(index) == ControlKind::Radio) {
            auto* radio = static_cast<Fl_Button*>(dialog.controls[index]);
            radio->take_focus();
            radio->setonly();
            return true;
        }
    }
    return true;
}

bool OnUnusedKey(void* data) {
    FltkDialog& dialog = DialogOf(data);
    switch (Fl::event_key()) {
    case FL_Tab:
        return TabKey(dialog);
    case FL_Enter:
    case FL_KP_Enter:
        PressEnter(FltkDialogWindow(dialog));
        return true;
    case FL_Up:
    case FL_Left:
        return MoveInRadioGroup(dialog, -1);
    case FL_Down:
    case FL_Right:
        return MoveInRadioGroup(dialog, 1);
    case FL_F + 12:
        if (dialog.testDumpPath == nullptr) {
            return false;
        }
        WriteTestDump(dialog, dialog.testDumpPath);
        return true;
    default:
        return false;
    }
}

// The list calls back only when its selection changes, so picking the
// entry already selected does nothing.
void OnFighterList(Fl_Widget*, void* data) {
    FighterPicked(FltkDialogWindow(DialogOf(data)));
}

void OnCloseOrEscape(Fl_Widget* window, void*) {
    // Escape reaches the window as a shortcut no widget took, and FLTK would
    // close it; the dialog does nothing on Escape. A close from outside comes
    // as FL_CLOSE, possibly with a stale Escape in event_key().
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        return;
    }
    window->hide();
}

} // namespace

void ConnectEvents(FltkDialog& dialog) {
    dialog.window->unusedKey = OnUnusedKey;
    dialog.window->unusedKeyData = &dialog;
    dialog.window->callback(OnCloseOrEscape);
    dialog.fighters->callback(OnFighterList, &dialog);
}

void FocusFirstTabStop(FltkDialog& dialog) {
    FocusTabStopAfter(dialog, kDialogControlCount - 1, 1);
}
