// The flight of one hit frame by frame, as a pass's own flight loops report
// it, merged into rows: row k holds each axis after its first k frames (an
// axis whose loop has ended keeps its last values); row 0 is the launch, both
// distances 0 and the speeds as Initial X- and Y-Velocity show them.
#ifndef QUORVANE_FLIGHT_PATH_H
#define QUORVANE_FLIGHT_PATH_H

#include "hit/flight.h"

#include <cstdint>
#include <string>
#include <vector>

// A path lists at most its first kPathListedFrames frames, then its last one:
// a Combo Delay near 2^31 could otherwise make two billion rows.
inline constexpr std::int64_t kPathListedFrames = 100000;

struct AxisFrame {
    float speed;
    float distance;
};

struct AxisTrack {
    std::vector<AxisFrame> frames; // frames 1, 2, ... up to kPathListedFrames
    std::int64_t count;            // frames the loop ran
    AxisFrame last;
    std::string launchSpeed; // the Initial Velocity field's text
};

struct FlightPath {
    AxisTrack horizontal;
    AxisTrack vertical;
    bool fallen; // spiking Air: Y is the distance fallen, else the height gained
};

// Empties `path` and gives the observer that records a pass's flight into
// it; the front end then sets the launch speeds' texts and `fallen` from the
// fields the pass wrote.
FlightObserver FlightPathObserver(FlightPath& path);

// The last row's frame: the longer loop's frame count.
std::int64_t LastPathFrame(const FlightPath& path);

// The last row of the unbroken run from row 0; rows after it up to the last
// row are not listed. Equals LastPathFrame when nothing is left out.
std::int64_t LastRowBeforeGap(const FlightPath& path);

// An axis at row `frame`, which must be one the path lists.
float DistanceAt(const AxisTrack& track, std::int64_t frame);
std::string SpeedTextAt(const AxisTrack& track, std::int64_t frame);
std::string DistanceTextAt(const AxisTrack& track, std::int64_t frame);

#endif
