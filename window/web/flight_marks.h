// Which rows of a flight path the page draws a marker for: every row while
// there are few enough to draw, else rows spread evenly over the path, always
// with the launch, the last listed row and the end.
#ifndef QUORVANE_FLIGHT_MARKS_H
#define QUORVANE_FLIGHT_MARKS_H

#include "window/flight_path.h"

#include <cstdint>
#include <vector>

// The most markers a flight is drawn with.
inline constexpr std::int64_t kMostFlightMarks = 2000;

// The rows to mark, in order, none twice.
std::vector<std::int64_t> MarkedRows(const FlightPath& path);

#endif
