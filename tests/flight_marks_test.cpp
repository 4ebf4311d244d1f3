// The rows the page marks on a flight's picture: all of a short flight, an
// even spread of a long one, always the launch, the last listed row and the
// end.
#include "window/web/flight_marks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A path whose longer axis ran `frames` frames, recorded as a pass records
// one.
FlightPath PathOf(std::int32_t frames) {
    FlightPath path;
    const FlightObserver observer = FlightPathObserver(path);
    if (frames > 0) {
        observer.frames(observer.context, FlightAxis::Horizontal, 1, 1, 2.0f, 1.0f);
    }
    if (frames > 1) {
        const std::int32_t listed = std::min(frames, observer.reportedFrames);
        observer.frames(observer.context, FlightAxis::Horizontal, 2, listed, 1.0f, 3.0f);
        if (frames > listed) {
            observer.frames(observer.context, FlightAxis::Horizontal, listed + 1, frames, 0.0f,
                            4.0f);
        }
    }
    return path;
}

TEST(FlightMarks, MarksEveryRowOfAShortFlight) {
    for (std::int32_t frames : {0, 1, 46, 1999}) {
        const std::vector<std::int64_t> rows = MarkedRows(PathOf(frames));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(frames) + 1) << frames;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i], static_cast<std::int64_t>(i));
        }
    }
}

TEST(FlightMarks, SpreadsTheMarksOfALongFlight) {
    for (std::int32_t frames : {2000, 2001, 5003, 100000, 100001, 100002, 2147483646}) {
        const FlightPath path = PathOf(frames);
        const std::vector<std::int64_t> rows = MarkedRows(path);
        ASSERT_EQ(static_cast<std::int64_t>(rows.size()), kMostFlightMarks) << frames;
        EXPECT_EQ(rows.front(), 0);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
        EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << frames;
        EXPECT_EQ(rows.back(), frames);
        EXPECT_NE(std::find(rows.begin(), rows.end(), LastRowBeforeGap(path)), rows.end());
        // The widest step between marks is within one of the even one.
        std::int64_t widest = 0;
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            widest = std::max(widest, rows[i] - rows[i - 1]);
        }
        EXPECT_LE(widest, LastRowBeforeGap(path) / (kMostFlightMarks - 2) + 1) << frames;
    }
}

} // namespace
