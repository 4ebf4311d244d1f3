#include "fltk_events.h"

#include "fltk_fields.h"
#include "fltk_test_dump.h"

#include "window/dialog_behaviour.h"
#include "window/dialog_focus.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

namespace {

FltkDialog& DialogOf(void* data) {
    return *static_cast<FltkDialog*>(data);
}

bool IsCheckedAt(const void* data, int index) {
    const auto& dialog = *static_cast<const FltkDialog*>(data);
    return static_cast<const Fl_Button*>(dialog.controls[index])->value() != 0;
}

RadioChecks ChecksOf(const FltkDialog& dialog) {
    return {&dialog, IsCheckedAt};
}

int FocusedIndex(const FltkDialog& dialog) {
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (dialog.controls[i] == Fl::focus()) {
            return i;
        }
    }
    return -1;
}

void FocusTabStopAfter(FltkDialog& dialog, int from, int step) {
    const int index = NextTabStop(from, step, ChecksOf(dialog));
    if (index >= 0) {
        dialog.controls[index]->take_focus();
    }
}

bool TabKey(FltkDialog& dialog) {
    if (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) {
        return false;
    }
    // From the focused control or, with none, from the ends of the list.
    const int step = Fl::event_state() & FL_SHIFT ? -1 : 1;
    const int focused = FocusedIndex(dialog);
    FocusTabStopAfter(dialog, focused >= 0 ? focused : step > 0 ? -1 : kDialogControlCount, step);
    return true;
}

// The dialog manager clicks an automatic radio button an arrow key moves to.
bool MoveInRadioGroup(FltkDialog& dialog, int step) {
    const int index = NextRadioInGroup(FocusedIndex(dialog), step);
    if (index < 0) {
        return false;
    }
    auto* radio = static_cast<Fl_Button*>(dialog.controls[index]);
    radio->take_focus();
    radio->setonly();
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
    FocusTabStopAfter(dialog, -1, 1);
}
