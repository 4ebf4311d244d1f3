/*
 * Searches the dialog template linearly, for a control's index and for the bounds of its group.
 */
#include "dialog_groups.h"

#include "resources/dialog_layout.h"

int TemplateIndexOf(int control) {
    if (control < 0) {
        return -1; // every label and group box is -1
    }
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (kDialogControls[i].number == control) {
            return i;
        }
    }
    return -1;
}

TemplateSpan GroupAround(int index) {
    int first = index;
    while (first > 0 && !kDialogControls[first].startsGroup) {
        --first;
    }
    // Starting past index keeps a group starter from ending its own span.
    int end = index + 1;
    while (end < kDialogControlCount && !kDialogControls[end].startsGroup) {
        ++end;
    }
    return {first, end};
}
