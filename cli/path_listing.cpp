/*
 * Lists a flight path frame by frame, as a text table or as one JSON object per line. Both forms
 * hand their own row and gap printers to the same walk over the path, so they list the same frames
 * and leave out the same ones. The numbers come as ready text from the path's own formatting, and
 * a path that has no gap simply prints no gap line.
 */
#include "path_listing.h"

#include "window/field_labels.h"

#include "resources/control_ids.h" // IDC_X_DISTANCE, IDC_Y_DISTANCE

#include <nlohmann/json.hpp>

#include <iomanip>
#include <ostream>

namespace {

constexpr int kFrameWidth = 10;
// Counts the space that PrintCells puts before each value, which is why the value itself is set to
// a width of 15.
constexpr int kValueWidth = 16;

// Calls row(frame) for every listed row and gap(first, last) for the frames
// left out, in order.
template <typename Row, typename Gap>
void ForEachListedRow(const FlightPath& path, Row row, Gap gap) {
    const std::int64_t unbroken = LastRowBeforeGap(path);
    for (std::int64_t frame = 0; frame <= unbroken; ++frame) {
        row(frame);
    }
    const std::int64_t last = LastPathFrame(path);
    if (last > unbroken) {
        // A gap is named only if at least one frame is missing. With 100 as the last unbroken row
        // and 150 as the last frame, the gap is 101 to 149; with 101 as the last frame nothing is
        // missing and its row follows directly.
        if (last - 1 > unbroken) {
            gap(unbroken + 1, last - 1);
        }
        row(last);
    }
}

// Used for the heading as well as for the rows, so the column names line up with their values. All
// cells are right-aligned, the stream's default, and a value too wide for its column is printed
// whole.
void PrintCells(std::ostream& out, const std::string& frame, const std::string& x,
                const std::string& y, const std::string& vx, const std::string& vy) {
    out << std::setw(kFrameWidth) << frame;
    // A space before each value keeps the columns apart however wide it is.
    for (const std::string* value : {&x, &y, &vx, &vy}) {
        out << ' ' << std::setw(kValueWidth - 1) << *value;
    }
    out << '\n';
}

} // namespace

void PrintPathTable(const FlightPath& path, std::ostream& out) {
    out << "# Frame 0 is the launch: both distances 0, the speeds as Initial X-Velocity and "
           "Initial Y-Velocity show them.\n"
        << "# Each row is after that many frames of each axis; an axis whose loop has "
           "ended keeps its last values.\n"
        << "# Y Distance is the "
        << (path.fallen ? "distance fallen (spiking Air)" : "height gained") << ".\n";
    PrintCells(out, "frame", ControlLabel(IDC_X_DISTANCE), ControlLabel(IDC_Y_DISTANCE), "X speed",
               "Y speed");
    ForEachListedRow(
        path,
        [&](std::int64_t frame) {
            PrintCells(out, std::to_string(frame), DistanceTextAt(path.horizontal, frame),
                       DistanceTextAt(path.vertical, frame), SpeedTextAt(path.horizontal, frame),
                       SpeedTextAt(path.vertical, frame));
        },
        [&](std::int64_t first, std::int64_t last) {
            // The leading '#' marks this as a remark, like the lines above the heading, for a
            // reader that skips such lines.
            out << "# frames " << first << " to " << last
                << " are not listed: a path lists its first " << kPathListedFrames
                << " frames and its last\n";
        });
}

void PrintPathJsonLines(const FlightPath& path, std::ostream& out) {
    ForEachListedRow(
        path,
        [&](std::int64_t frame) {
            // The ordered kind of object keeps the keys as written here; the plain one would sort
            // them by name. Distances and speeds are strings, with the same text as in the table.
            const nlohmann::ordered_json row = {
                {"frame", frame},
                {"x_distance", DistanceTextAt(path.horizontal, frame)},
                {"y_distance", DistanceTextAt(path.vertical, frame)},
                {"x_speed", SpeedTextAt(path.horizontal, frame)},
                {"y_speed", SpeedTextAt(path.vertical, frame)},
            };
            out << row.dump() << '\n';
        },
        [&](std::int64_t first, std::int64_t last) {
            // An object with a single key that no row has, so a reader can tell a gap from a frame
            // without counting lines.
            const nlohmann::ordered_json gap = {
                {"frames_not_listed", {{"first", first}, {"last", last}}}};
            out << gap.dump() << '\n';
        });
}
