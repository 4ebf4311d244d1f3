// Where the keyboard focus goes on Tab and on the arrow keys, as the dialog
// manager moves it: Tab visits the input boxes and, of each radio group, the
// checked button, in template order; an arrow key on a radio button moves to
// the next button of its group. Controls are named by template index.
#ifndef QUORVANE_DIALOG_FOCUS_H
#define QUORVANE_DIALOG_FOCUS_H

// Whether the radio button at a template index is checked, in some window.
struct RadioChecks {
    const void* window;
    bool (*checked)(const void* window, int index);
};

bool IsTabStop(int index, RadioChecks checks);

// The next tab stop after index `from`, `step` 1 forwards and -1 backwards,
// round at the ends; -1 when the dialog has none. `from` may be -1 or the
// control count, to start from either end.
int NextTabStop(int from, int step, RadioChecks checks);

// The radio button an arrow key moves to from the one at `from`: the next of
// its group, `step` 1 forwards and -1 backwards, round at the ends. -1 when
// `from` is not a radio button. The dialog manager also checks it.
int NextRadioInGroup(int from, int step);

#endif
