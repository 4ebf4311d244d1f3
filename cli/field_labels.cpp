/*
 * Finds the words the dialog shows for a control by searching kDialogControls: its own text, the
 * label over it, or the group box around it. Fields and labels are matched by their rectangles,
 * with y growing downwards. The public functions look the control up with Numbered first and give
 * nullptr when nothing fits.
 */
#include "field_labels.h"

#include "resources/dialog_layout.h"

namespace {

const DialogControl* Numbered(int number) {
    for (const DialogControl& control : kDialogControls) {
        // A negative number matches nothing, even when it is the one asked for.
        if (control.number == number && control.number >= 0) {
            return &control;
        }
    }
    return nullptr;
}

bool OverlapsAcross(const DialogControl& a, const DialogControl& b) {
    // Edges that only touch do not overlap: x 10 with width 20 against x 30 fails at 30 < 30.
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

const char* ControlLabel(int control) {
    const DialogControl* box = Numbered(control);
    if (box == nullptr || !IsLabelled(box->kind)) {
        return nullptr;
    }
    // The dialog names a field by the label over it; a label further up
    // belongs to the field above.
    const DialogControl* nearest = nullptr;
    int nearestGap = 0;
    for (const DialogControl& label : kDialogControls) {
        // From the label's bottom edge to the field's top: a label at y 10 with height 8 over a
        // field at y 20 gives 2. A negative gap rules the label out, and of two equal gaps the
        // first in the table stays.
        const int gap = box->y - (label.y + label.height);
        if (label.kind == ControlKind::Label && gap >= 0 && OverlapsAcross(label, *box) &&
            (nearest == nullptr || gap < nearestGap)) {
            nearest = &label;
            nearestGap = gap;
        }
    }
    return nearest != nullptr ? nearest->text : nullptr;
}

const char* RadioGroupLabel(int radio) {
    const DialogControl* button = Numbered(radio);
    if (button == nullptr || button->kind != ControlKind::Radio) {
        return nullptr;
    }
    for (const DialogControl& group : kDialogControls) {
        if (group.kind == ControlKind::GroupBox && Contains(group, *button)) {
            return group.text;
        }
    }
    return nullptr;
}

const char* ControlText(int control) {
    const DialogControl* found = Numbered(control);
    return found != nullptr ? found->text : nullptr;
}
