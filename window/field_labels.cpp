/*
 * Finds a field's caption from the geometry of the dialog template. Each caption lookup first
 * resolves the control number to its template entry, then scans for the label above a box or the
 * group box around a radio button. The text functions turn the resulting index into a string, or
 * nullptr for -1.
 */
#include "field_labels.h"

#include "resources/dialog_layout.h"

namespace {

const DialogControl* Numbered(int number) {
    for (const DialogControl& control : kDialogControls) {
        // Labels share the number -1, so a search for -1 must not return the first of them.
        if (control.number == number && control.number >= 0) {
            return &control;
        }
    }
    return nullptr;
}

bool OverlapsAcross(const DialogControl& a, const DialogControl& b) {
    // Spans that only touch, such as 10 to 30 and 30 to 50, do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

bool Contains(const DialogControl& outer, const DialogControl& inner) {
    return inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width &&
           inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height;
}

bool IsLabelled(ControlKind kind) {
    return kind == ControlKind::NumberBox || kind == ControlKind::TextBox ||
           kind == ControlKind::ResultBox || kind == ControlKind::ListBox;
}

} // namespace

int LabelIndexOf(int control) {
    const DialogControl* box = Numbered(control);
    if (box == nullptr || !IsLabelled(box->kind)) {
        return -1;
    }
    // The dialog names a field by the label over it; a label further up
    // belongs to the field above.
    int nearest = -1;
    int nearestGap = 0;
    for (int i = 0; i < kDialogControlCount; ++i) {
        const DialogControl& label = kDialogControls[i];
        // With a box at y 40, labels ending at 38 and 20 give gaps 2 and 20, and the first wins; a
        // label below gives a negative gap. On equal gaps the earlier entry stays.
        const int gap = box->y - (label.y + label.height);
        if (label.kind == ControlKind::Label && gap >= 0 && OverlapsAcross(label, *box) &&
            (nearest < 0 || gap < nearestGap)) {
            nearest = i;
            nearestGap = gap;
        }
    }
    return nearest;
}

const char* ControlLabel(int control) {
    const int index = LabelIndexOf(control);
    return index >= 0 ? kDialogControls[index].text : nullptr;
}

int GroupBoxIndexOf(int radio) {
    const DialogControl* button = Numbered(radio);
    if (button == nullptr || button->kind != ControlKind::Radio) {
        return -1;
    }
    // If several boxes enclose the button, the first in template order wins.
    for (int i = 0; i < kDialogControlCount; ++i) {
        const DialogControl& group = kDialogControls[i];
        if (group.kind == ControlKind::GroupBox && Contains(group, *button)) {
            return i;
        }
    }
    return -1;
}

const char* RadioGroupLabel(int radio) {
    const int index = GroupBoxIndexOf(radio);
    return index >= 0 ? kDialogControls[index].text : nullptr;
}

const char* ControlText(int control) {
    const DialogControl* found = Numbered(control);
    return found != nullptr ? found->text : nullptr;
}
