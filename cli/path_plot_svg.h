// The flight path as a picture: an SVG drawing of the arc with a marker per
// frame, axes numbered in units of distance, the launch point, and the final
// X and Y Distance labelled at the arc's end. Y is drawn as the loops count
// it: the height gained upward, or for spiking Air the distance fallen
// downward.
#ifndef QUORVANE_PATH_PLOT_SVG_H
#define QUORVANE_PATH_PLOT_SVG_H

#include "window/flight_path.h"

#include <iosfwd>

// Each frame's marker is a <circle class="frame">; the launch is a
// <rect class="launch"> and the end of the flight a <circle class="end">.
// Frames the path leaves out, or whose distances are not finite, get no
// marker, and a note in the picture says so.
void WritePathSvg(const FlightPath& path, std::ostream& out);

#endif
