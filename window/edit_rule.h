// Which edits a box of the dialog takes. Its edit boxes do not scroll, so a
// box takes only as much text as it shows; a number box takes digits only.
#ifndef QUORVANE_EDIT_RULE_H
#define QUORVANE_EDIT_RULE_H

#include <string_view>

// The widths of a box's text before and after an edit, and the most it
// shows, in one unit (pixels, say).
struct EditWidths {
    double before;
    double after;
    double room;
};

// Whether a box refuses the edit that turns `before` into `after`. An edit is
// refused for what it adds: a character other than a digit in a number box,
// or width past the room; text the program wrote wider than the box, or a
// stray character in a number box, can still be deleted.
bool RefusesEdit(bool digitsOnly, std::string_view before, std::string_view after,
                 EditWidths widths);

#endif
