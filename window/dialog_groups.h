// Where a control sits in the dialog's template order, and which group it
// belongs to: a group runs from a control that starts one to the next such
// control. Radio buttons clear each other, and arrow keys move, within a group.
#ifndef QUORVANE_DIALOG_GROUPS_H
#define QUORVANE_DIALOG_GROUPS_H

// Template indices first up to, not including, end.
struct TemplateSpan {
    int first;
    int end;
};

// The template index of a control number, or -1 for a number the dialog
// does not use.
int TemplateIndexOf(int control);

// The group around the control at template index `index`.
TemplateSpan GroupAround(int index);

#endif
