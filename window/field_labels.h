// The texts the window shows beside its fields, taken from the dialog's own
// list of controls, so that the command line and the page name every field
// as the window does.
#ifndef QUORVANE_FIELD_LABELS_H
#define QUORVANE_FIELD_LABELS_H

// The template index of the label of a box or of the fighter list: the label
// standing just above it. -1 for a control without one.
int LabelIndexOf(int control);

// That label's text, or nullptr.
const char* ControlLabel(int control);

// The template index of the group box around a radio button, or -1.
int GroupBoxIndexOf(int radio);

// That group box's caption, or nullptr.
const char* RadioGroupLabel(int radio);

// A control's own text (a radio button's caption), or nullptr.
const char* ControlText(int control);

#endif
