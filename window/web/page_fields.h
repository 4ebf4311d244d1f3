// The page's FormFields and DialogWindow: each operation reads or writes one
// element of the page's dialog, named by its control number, through the
// page's script.
#ifndef QUORVANE_PAGE_FIELDS_H
#define QUORVANE_PAGE_FIELDS_H

#include "window/dialog_behaviour.h"

#include <string>

DialogWindow PageDialogWindow();

// A box's whole text, where ReadText gives its first 13 characters.
std::string PageBoxText(int control);

// Whether a radio button of the page is checked.
bool PageRadioChecked(int control);

// Checks a radio button and clears the others of its group, as a click does.
void PageClickRadio(int control);

// Whether a box of the page refuses the edit from `before` to `after`, as
// typing, pasting or a link would make it.
bool PageRefusesEdit(int control, const std::string& before, const std::string& after);

#endif
