#include "flight_marks.h"

std::vector<std::int64_t> MarkedRows(const FlightPath& path) {
    const std::int64_t listed = LastRowBeforeGap(path);
    const std::int64_t end = LastPathFrame(path);
    const bool gap = end > listed;
    // Room for rows 0..listed, less the end's marker after a gap.
    const std::int64_t room = kMostFlightMarks - (gap ? 1 : 0);
    std::vector<std::int64_t> rows;
    if (listed + 1 <= room) {
        for (std::int64_t row = 0; row <= listed; ++row) {
            rows.push_back(row);
        }
    } else {
        // room - 1 even steps from row 0 to row `listed`, rounded down: each
        // row is larger than the one before since listed >= room.
        for (std::int64_t k = 0; k < room; ++k) {
            rows.push_back(k * listed / (room - 1));
        }
    }
    if (gap) {
        rows.push_back(end);
    }
    return rows;
}
