// One hit as a person reads it: every input field and result field as the
// window shows them, each beside the window's own label.
#ifndef QUORVANE_HIT_TABLE_TEXT_H
#define QUORVANE_HIT_TABLE_TEXT_H

#include "window/field_table.h"

#include <iosfwd>

// The inputs (boxes, then radio groups with the checked button's caption, then
// the selected fighter), a blank line, and the results in the batch
// protocol's order.
void PrintHitTable(const FieldTable& table, std::ostream& out);

#endif
