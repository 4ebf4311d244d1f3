/*
 * Finds the next control for the keyboard by stepping through template indexes and wrapping at the
 * ends. NextTabStop searches the whole dialog, asking IsTabStop about each candidate, while
 * NextRadioInGroup stays within the span from GroupAround. Both just return an index; moving the
 * focus is left to the caller.
 */
#include "dialog_focus.h"

#include "dialog_groups.h"

#include "resources/dialog_layout.h"

namespace {

ControlKind KindAt(int index) {
    return kDialogControls[index].kind;
}

int Wrapped(int value, int count) {
    // The remainder of a negative value is negative or zero in C++, so count is added: -1 of 5
    // gives 4.
    return (value % count + count) % count;
}

} // namespace

bool IsTabStop(int index, RadioChecks checks) {
    switch (KindAt(index)) {
    case ControlKind::NumberBox:
    case ControlKind::TextBox:
        return true;
    case ControlKind::Radio:
        // Windows gives an automatic radio button a tab stop while it is
        // checked: that is how the keyboard reaches a radio group.
        return checks.checked(checks.window, index);
    default:
        return false;
    }
}

int NextTabStop(int from, int step, RadioChecks checks) {
    // Starting on a control, the last step comes back to it, so a lone tab stop is its own
    // successor.
    for (int n = 1; n <= kDialogControlCount; ++n) {
        const int index = Wrapped(from + step * n, kDialogControlCount);
        if (IsTabStop(index, checks)) {
            return index;
        }
    }
    return -1;
}

int NextRadioInGroup(int from, int step) {
    if (from < 0 || from >= kDialogControlCount || KindAt(from) != ControlKind::Radio) {
        return -1;
    }
    const TemplateSpan group = GroupAround(from);
    const int count = group.end - group.first;
    for (int n = 1; n <= count; ++n) {
        const int index = group.first + Wrapped(from - group.first + step * n, count);
        if (KindAt(index) == ControlKind::Radio) {
            return index;
        }
    }
    return from;
}
