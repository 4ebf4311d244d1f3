// The flight path as rows: frame, X Distance and Y Distance so far, and both
// speeds, as a text table or as JSON Lines. When frames are left out (see
// kPathListedFrames), a line says which, before the last row.
#ifndef QUORVANE_PATH_LISTING_H
#define QUORVANE_PATH_LISTING_H

#include "window/flight_path.h"

#include <iosfwd>

void PrintPathTable(const FlightPath& path, std::ostream& out);
void PrintPathJsonLines(const FlightPath& path, std::ostream& out);

#endif
