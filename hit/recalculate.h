// One computation pass: reads every input field of the window, works out the
// hit and writes every result field. Keeps nothing between passes.
#ifndef QUORVANE_RECALCULATE_H
#define QUORVANE_RECALCULATE_H

#include "flight.h"
#include "window/form_fields.h"

// Writes, in this order, Damage Result, Hitlag, Knockback and Hitstun, then the
// launch trajectory's Initial X- and Y-Velocity, Attack and Defense Multiplier
// and X and Y Distance. An observer, when given, is told of every flight frame.
void Recalculate(const FormFields& fields, const FlightObserver* observer = nullptr);

#endif
