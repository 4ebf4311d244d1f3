// What the main dialog does when it opens, on Enter and on a fighter pick,
// written once for every front end: the Win32 dialog, the portable window and
// the headless table.
#ifndef QUORVANE_DIALOG_BEHAVIOUR_H
#define QUORVANE_DIALOG_BEHAVIOUR_H

#include "hit/flight.h"
#include "window/form_fields.h"

// A window as the behaviour needs it: its fields, plus the radio buttons and
// the fighter list, which only start-up and the fighter pick touch.
struct DialogWindow {
    FormFields fields;
    // Checks one radio button, as BM_SETCHECK with BST_CHECKED does.
    void (*checkRadio)(void* window, int control);
    void (*addFighter)(void* window, const char* name);
    void (*selectFighter)(void* window, int index);
    // The selected entry of the fighter list, or -1 when none is.
    int (*selectedFighter)(void* window);
};

// Start-up after the platform's own steps (icon, list handle): checks the
// default radios, fills and selects the fighter list, sets both handicaps to
// 9, copies the first fighter's values and runs one pass. An observer, when
// given, is told of the pass's flight, here and below.
void OpenMainDialog(const DialogWindow& window, const FlightObserver* observer = nullptr);

// Enter: one pass.
void PressEnter(const DialogWindow& window, const FlightObserver* observer = nullptr);

// A new selection in the fighter list: copies that fighter's values over what
// was typed and runs one pass. Nothing happens when no entry is selected.
void FighterPicked(const DialogWindow& window, const FlightObserver* observer = nullptr);

#endif
