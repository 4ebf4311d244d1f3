/*
 * Stores the frames a flight observer reports, one track per axis, and answers for the listed
 * rows. FlightPathObserver resets the path and passes its address to RecordFrames, so the path
 * must stay in place while the observer is in use; the row functions then read through FrameAt.
 */
#include "flight_path.h"

#include "numtext/decimal_text.h"

#include <algorithm>

namespace {

void RecordFrames(void* context, FlightAxis axis, std::int32_t first, std::int32_t last,
                  float speed, float distance) {
    FlightPath& path = *static_cast<FlightPath*>(context);
    AxisTrack& track = axis == FlightAxis::Horizontal ? path.horizontal : path.vertical;
    const std::int64_t kept = std::min<std::int64_t>(last, kPathListedFrames);
    // One call covers a run of frames with equal values: 99999 to 100005 adds two rows, while
    // count becomes 100005. FrameAt indexes by frame, so runs must arrive in order from frame 1
    // without gaps.
    for (std::int64_t frame = first; frame <= kept; ++frame) {
        track.frames.push_back({speed, distance});
    }
    track.count = last;
    track.last = {speed, distance};
}

// Row `frame` of an axis; nothing before its first frame.
const AxisFrame* FrameAt(const AxisTrack& track, std::int64_t frame) {
    if (frame == 0 || track.count == 0) {
        return nullptr;
    }
    // Also serves a final frame past the listing limit, which frames does not hold.
    if (frame >= track.count) {
        return &track.last;
    }
    return &track.frames[static_cast<std::size_t>(frame - 1)];
}

std::string Fixed6(float value) {
    char text[kFixed6BufferSize];
    FormatFixed6(value, text);
    return text;
}

} // namespace

FlightObserver FlightPathObserver(FlightPath& path) {
    path = {};
    return {&path, RecordFrames, static_cast<std::int32_t>(kPathListedFrames)};
}

std::int64_t LastPathFrame(const FlightPath& path) {
    return std::max(path.horizontal.count, path.vertical.count);
}

std::int64_t LastRowBeforeGap(const FlightPath& path) {
    return std::min(LastPathFrame(path), kPathListedFrames);
}

float DistanceAt(const AxisTrack& track, std::int64_t frame) {
    const AxisFrame* at = FrameAt(track, frame);
    return at != nullptr ? at->distance : 0.0f;
}

std::string SpeedTextAt(const AxisTrack& track, std::int64_t frame) {
    const AxisFrame* at = FrameAt(track, frame);
    return at != nullptr ? Fixed6(at->speed) : track.launchSpeed;
}

std::string DistanceTextAt(const AxisTrack& track, std::int64_t frame) {
    return Fixed6(DistanceAt(track, frame));
}
