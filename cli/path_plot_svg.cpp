/*
 * Draws a flight path as a self-contained SVG picture. The listed frames become points, Layout
 * derives from them one Plot with the spans, scales and size of the plotting area, and each writer
 * then maps distances to pixels through Px and Py with that same Plot. The elements are written
 * back to front, since SVG paints later ones over earlier ones. Points whose distance is not
 * finite stay in the list, so every step that places one must leave them out, and a note under the
 * picture counts them.
 */
#include "path_plot_svg.h"

#include "window/field_labels.h"
#include "window/markup_text.h"

#include "resources/control_ids.h" // IDC_X_DISTANCE, IDC_Y_DISTANCE

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Picture geometry, in SVG user units (pixels).
constexpr double kMarginLeft = 100;   // at the least; wide tick labels take more
constexpr double kAxisTitleRoom = 40; // left of the tick labels
constexpr double kMarginRight = 60;
constexpr double kMarginTop = 80;
constexpr double kTitleBaseline = 30;
constexpr double kLegendBaseline = 56;
constexpr double kMarginBottom = 80;
constexpr double kPlotWidestWidth = 900;
constexpr double kPlotTallestHeight = 520;
constexpr double kPlotNarrowestWidth = 240;
constexpr double kPlotNarrowestPictureArea = 640; // room for the title and the legend
constexpr double kPlotShortestHeight = 200;
// Sets how dense the grid is: a plotting area 900 pixels wide aims at about 10 steps, one 200 high
// at about 2.
constexpr double kPixelsPerTick = 90;
constexpr double kTickCharWidth = 7.5;   // of a 12-pixel digit, about
constexpr double kLegendCharWidth = 9.5; // of a 15-pixel bold character, about
constexpr double kTickLabelGap = 8;
constexpr double kFramePadding = 0.08; // of each axis's span, around the data
constexpr std::int64_t kMostFrameNumbers = 12;

// A frame with its distances flown, in units of distance and not pixels; either may be infinite or
// not a number.
struct Point {
    std::int64_t frame;
    double x;
    double y;
};

struct Span {
    double low;
    double high;
};

// Filled by Layout in a set order, as later fields are worked out from earlier ones; the writers
// only read it.
struct Plot {
    Span xs;
    Span ys;
    double xScale; // pixels per unit of distance
    double yScale;
    double left;           // of the plotting area
    double tickLabelWidth; // of the widest Y tick label
    double width;
    double height;
    bool downward; // Y grows down the picture
};

// Two decimals are fine enough for pixels and keep exponents, which "%g" could give, out of the
// markup.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool Finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Point PointAt(const FlightPath& path, std::int64_t frame) {
    return {frame, DistanceAt(path.horizontal, frame), DistanceAt(path.vertical, frame)};
}

// The rows the path lists, launch first.
std::vector<Point> ListedPoints(const FlightPath& path) {
    // The same rows as the text listing, so the picture and the table agree. If frames are left
    // out, only the last point comes from behind the gap.
    std::vector<Point> points;
    const std::int64_t unbroken = LastRowBeforeGap(path);
    for (std::int64_t frame = 0; frame <= unbroken; ++frame) {
        points.push_back(PointAt(path, frame));
    }
    if (LastPathFrame(path) > unbroken) {
        points.push_back(PointAt(path, LastPathFrame(path)));
    }
    return points;
}

// Widens a span by 8% at each end, so 0 to 100 becomes -8 to 108. An empty span, as when a flight
// never leaves one axis, becomes two units wide, because the scales and tick steps divide by it or
// take its logarithm.
Span Padded(double low, double high) {
    if (high - low <= 0) {
        return {low - 1, high + 1};
    }
    const double pad = (high - low) * kFramePadding;
    return {low - pad, high + pad};
}

// 1, 2 or 5 times a power of ten, giving about `count` steps over `span`.
double TickStep(double span, double count) {
    // A count below one would give a step wider than the span itself, so it is raised to one.
    const double raw = span / std::max(count, 1.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double ratio = raw / magnitude;
    // The limits are the midpoints between 1, 2, 5 and 10. A span of 116 in 10 steps gives 11.6
    // raw, a magnitude of 10 and a ratio of 1.16, so the step is 10; a ratio of 4 would make it
    // 50.
    return (ratio < 1.5 ? 1 : ratio < 3.5 ? 2 : ratio < 7.5 ? 5 : 10) * magnitude;
}

std::string TickLabel(double value, double step) {
    // Just enough decimals to tell neighbouring ticks apart: a step of 0.5 has a logarithm of
    // about -0.3, rounded down to -1, so one decimal; a step of 20 needs none.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // Rounding -0.8 up to a whole tick number gives negative zero, which prints as "-0" when there
    // are no decimals.
    return std::string(text) == "-0" ? "0" : text;
}

// Reads the width in pixels, so it holds only once Layout has set the scale and the width.
double XStep(const Plot& plot) {
    return TickStep(plot.xs.high - plot.xs.low, plot.width / kPixelsPerTick);
}

double YStep(const Plot& plot) {
    return TickStep(plot.ys.high - plot.ys.low, plot.height / kPixelsPerTick);
}

// Needs the Y span and the height to be set already. It walks the same ticks as WriteGrid, so the
// room kept for labels fits the ones really written; a change to one loop belongs in the other
// too.
std::size_t WidestYTickLabel(const Plot& plot) {
    const double step = YStep(plot);
    std::size_t widest = 0;
    // Each tick is a whole number times the step, not a running sum, so rounding errors do not add
    // up along the axis.
    for (double k = std::ceil(plot.ys.low / step); k * step <= plot.ys.high; ++k) {
        widest = std::max(widest, TickLabel(k * step, step).size());
    }
    return widest;
}

// One scale for both axes where the picture's bounds allow, so the arc keeps
// its shape; an axis that would come out too short gets its own.
Plot Layout(const std::vector<Point>& points, bool downward) {
    // Starting from 0 and not from the first point keeps the launch inside both spans, whatever
    // the flight does. The zero lines and the launch marker are drawn without a check because of
    // this.
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (const Point& p : points) {
        // One infinite distance would make the span infinite and the scales useless for all other
        // points.
        if (Finite(p)) {
            xLow = std::min(xLow, p.x);
            xHigh = std::max(xHigh, p.x);
            yLow = std::min(yLow, p.y);
            yHigh = std::max(yHigh, p.y);
        }
    }
    Plot plot = {Padded(xLow, xHigh), Padded(yLow, yHigh), 0, 0, 0, 0, 0, 0, downward};
    const double xSpan = plot.xs.high - plot.xs.low;
    const double ySpan = plot.ys.high - plot.ys.low;
    // The smaller scale is the one at which both axes fit. Spans of 116 by 58 allow 7.76 and 8.97
    // pixels a unit, so both get 7.76 and the area is 900 by 450.
    const double scale = std::min(kPlotWidestWidth / xSpan, kPlotTallestHeight / ySpan);
    plot.xScale = std::max(scale, kPlotNarrowestWidth / xSpan);
    // A flat arc takes its own scale here: with spans of 1160 by 11.6 the common 0.776 would leave
    // 9 pixels of height, so Y is raised to about 17.2 and stands 200 high.
    plot.yScale = std::max(scale, kPlotShortestHeight / ySpan);
    plot.width = xSpan * plot.xScale;
    plot.height = ySpan * plot.yScale;
    // Comes after the height, which sets the tick step and with it the labels to measure.
    plot.tickLabelWidth = static_cast<double>(WidestYTickLabel(plot)) * kTickCharWidth;
    // A narrow arc stands in the middle of a picture wide enough for its texts.
    plot.left = std::max(kMarginLeft, kAxisTitleRoom + plot.tickLabelWidth + kTickLabelGap) +
                std::max(0.0, (kPlotNarrowestPictureArea - plot.width) / 2);
    return plot;
}

double Px(const Plot& plot, double x) {
    return plot.left + (x - plot.xs.low) * plot.xScale;
}

// SVG counts Y from the top down. A distance fallen therefore maps straight, while a height gained
// is measured up from the bottom edge.
double Py(const Plot& plot, double y) {
    const double down = (y - plot.ys.low) * plot.yScale;
    return plot.downward ? kMarginTop + down : kMarginTop + plot.height - down;
}

// Lines and labels are written in separate groups, so that each group carries its stroke or font
// once for all its members. The loops over an axis must stay alike, or labels would stand beside
// no line.
void WriteGrid(const Plot& plot, std::ostream& out) {
    const double xStep = XStep(plot);
    const double yStep = YStep(plot);
    const double bottom = kMarginTop + plot.height;
    out << "<g class=\"grid\" stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (double k = std::ceil(plot.xs.low / xStep); k * xStep <= plot.xs.high; ++k) {
        const std::string x = Number(Px(plot, k * xStep));
        out << "<line x1=\"" << x << "\" y1=\"" << Number(kMarginTop) << "\" x2=\"" << x
            << "\" y2=\"" << Number(bottom) << "\"/>\n";
    }
    for (double k = std::ceil(plot.ys.low / yStep); k * yStep <= plot.ys.high; ++k) {
        const std::string y = Number(Py(plot, k * yStep));
        out << "<line x1=\"" << Number(plot.left) << "\" y1=\"" << y << "\" x2=\""
            << Number(plot.left + plot.width) << "\" y2=\"" << y << "\"/>\n";
    }
    out << "</g>\n<g class=\"ticks\" font-size=\"12\" fill=\"#333333\">\n";
    for (double k = std::ceil(plot.xs.low / xStep); k * xStep <= plot.xs.high; ++k) {
        out << "<text x=\"" << Number(Px(plot, k * xStep)) << "\" y=\"" << Number(bottom + 18)
            << "\" text-anchor=\"middle\">" << TickLabel(k * xStep, xStep) << "</text>\n";
    }
    for (double k = std::ceil(plot.ys.low / yStep); k * yStep <= plot.ys.high; ++k) {
        // The 4 pixels lower the baseline so that the digits sit about level with their grid line.
        out << "<text x=\"" << Number(plot.left - kTickLabelGap) << "\" y=\""
            << Number(Py(plot, k * yStep) + 4) << "\" text-anchor=\"end\">"
            << TickLabel(k * yStep, yStep) << "</text>\n";
    }
    out << "</g>\n";
}

void WriteAxes(const Plot& plot, bool fallen, std::ostream& out) {
    const double bottom = kMarginTop + plot.height;
    const double middleX = plot.left + plot.width / 2;
    const double middleY = kMarginTop + plot.height / 2;
    // The Y title is turned about its own anchor, so rotate() must repeat the x and y of the text;
    // changing one alone would swing the title away. Layout's 40 pixels of title room, less the 18
    // used here, keep that anchor at least 22 from the picture's left edge. Both zero lines fall
    // inside the box because the spans include 0.
    out << "<rect class=\"frame-box\" x=\"" << Number(plot.left) << "\" y=\"" << Number(kMarginTop)
        << "\" width=\"" << Number(plot.width) << "\" height=\"" << Number(plot.height)
        << "\" fill=\"none\" stroke=\"#555555\"/>\n"
        << "<g class=\"zero\" stroke=\"#999999\" stroke-width=\"1.5\">\n"
        << "<line x1=\"" << Number(Px(plot, 0)) << "\" y1=\"" << Number(kMarginTop) << "\" x2=\""
        << Number(Px(plot, 0)) << "\" y2=\"" << Number(bottom) << "\"/>\n"
        << "<line x1=\"" << Number(plot.left) << "\" y1=\"" << Number(Py(plot, 0)) << "\" x2=\""
        << Number(plot.left + plot.width) << "\" y2=\"" << Number(Py(plot, 0)) << "\"/>\n</g>\n"
        << "<text class=\"axis-title\" x=\"" << Number(middleX) << "\" y=\"" << Number(bottom + 45)
        << "\" text-anchor=\"middle\" font-size=\"14\">"
        << MarkupEscaped(ControlLabel(IDC_X_DISTANCE))
        << ": horizontal distance flown (units of distance)</text>\n"
        << "<text class=\"axis-title\" x=\""
        << Number(plot.left - kTickLabelGap - plot.tickLabelWidth - 18) << "\" y=\""
        << Number(middleY) << "\" text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 "
        << Number(plot.left - kTickLabelGap - plot.tickLabelWidth - 18) << ' ' << Number(middleY)
        << ")\">" << MarkupEscaped(ControlLabel(IDC_Y_DISTANCE))
        << (fallen ? ": distance fallen, downward (units of distance)"
                   : ": height gained (units of distance)")
        << "</text>\n";
}

void WriteArc(const Plot& plot, const std::vector<Point>& points, bool gap, std::ostream& out) {
    // A number of points here, not a frame number as in ListedPoints: with a gap, the last point
    // is kept out of the solid line.
    const std::size_t unbroken = gap ? points.size() - 1 : points.size();
    out << "<polyline class=\"arc\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" "
           "points=\"";
    for (std::size_t i = 0; i < unbroken; ++i) {
        // A point left out is not a break in the line; its neighbours on either side are joined
        // directly.
        if (Finite(points[i])) {
            out << Number(Px(plot, points[i].x)) << ',' << Number(Py(plot, points[i].y)) << ' ';
        }
    }
    out << "\"/>\n";
    // The dashes bridge the frames that are not listed, and need a finite point at both ends.
    if (gap && Finite(points[unbroken - 1]) && Finite(points.back())) {
        out << "<line class=\"arc-gap\" x1=\"" << Number(Px(plot, points[unbroken - 1].x))
            << "\" y1=\"" << Number(Py(plot, points[unbroken - 1].y)) << "\" x2=\""
            << Number(Px(plot, points.back().x)) << "\" y2=\"" << Number(Py(plot, points.back().y))
            << "\" stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"6 6\"/>\n";
    }
}

// Every so many frames a marker gets its number, 1, 2 or 5 times a power of
// ten apart.
std::int64_t FrameNumberStep(std::int64_t frames) {
    std::int64_t step = 1;
    for (std::int64_t magnitude = 1;; magnitude *= 10) {
        for (std::int64_t factor : {1, 2, 5}) {
            step = factor * magnitude;
            // The whole-number quotient is how many numbers would be written, so there are at most
            // 11. For 130 frames, steps of 1, 2, 5 and 10 give 130, 65, 26 and 13, and 20 gives 6,
            // so frames 20, 40 and so on to 120 are numbered.
            if (frames / step < kMostFrameNumbers) {
                return step;
            }
        }
    }
}

void WriteFrameMarkers(const Plot& plot, const std::vector<Point>& points, std::ostream& out) {
    // The last point holds the last frame of the whole path, so frames behind a gap count towards
    // the step as well.
    const std::int64_t numberStep = FrameNumberStep(points.back().frame);
    out << "<g class=\"frames\" fill=\"#1f5fbf\">\n";
    for (const Point& p : points) {
        // Frame 0 has its own marker from WriteLaunch.
        if (p.frame == 0 || !Finite(p)) {
            continue;
        }
        // Viewers show the title inside a circle as its tooltip, so a marker without a written
        // number can still be identified.
        out << "<circle class=\"frame\" cx=\"" << Number(Px(plot, p.x)) << "\" cy=\""
            << Number(Py(plot, p.y)) << "\" r=\"3\"><title>frame " << p.frame
            << "</title></circle>\n";
    }
    out << "</g>\n<g class=\"frame-numbers\" font-size=\"11\" fill=\"#1f5fbf\">\n";
    for (const Point& p : points) {
        if (p.frame != 0 && p.frame % numberStep == 0 && Finite(p)) {
            out << "<text x=\"" << Number(Px(plot, p.x) + 5) << "\" y=\""
                << Number(Py(plot, p.y) - 6) << "\">" << p.frame << "</text>\n";
        }
    }
    out << "</g>\n";
}

// Placed at distance 0 on both axes without looking at the points; the square is shifted by half
// its 12 pixels to centre on that spot.
void WriteLaunch(const Plot& plot, std::ostream& out) {
    const double x = Px(plot, 0);
    const double y = Py(plot, 0);
    out << "<rect class=\"launch\" x=\"" << Number(x - 6) << "\" y=\"" << Number(y - 6)
        << "\" width=\"12\" height=\"12\" fill=\"#2e8b57\"/>\n"
        << "<text x=\"" << Number(x + 12) << "\" y=\"" << Number(y + 4)
        << "\" font-size=\"13\" fill=\"#2e8b57\">launch (frame 0)</text>\n";
}

// Both the text written by WriteEnd and the picture's width in WritePathSvg come from this string,
// so a longer wording widens the picture by itself.
std::string EndLegend(const FlightPath& path, const Point& end) {
    return "End of flight, frame " + std::to_string(end.frame) + ": " +
           ControlLabel(IDC_X_DISTANCE) + ' ' + DistanceTextAt(path.horizontal, end.frame) + ", " +
           ControlLabel(IDC_Y_DISTANCE) + ' ' + DistanceTextAt(path.vertical, end.frame);
}

// The end of the flight: a ring with guides to both axes, and its distances
// written out under the title, where they fit however narrow the arc.
void WriteEnd(const Plot& plot, const FlightPath& path, const Point& end, std::ostream& out) {
    out << "<text class=\"end-label\" x=\"" << Number(kMarginLeft) << "\" y=\""
        << Number(kLegendBaseline) << "\" font-size=\"15\" font-weight=\"bold\" fill=\"#c0392b\">"
        << MarkupEscaped(EndLegend(path, end)) << "</text>\n";
    // The legend above is plain text and is written for any distance; the ring and the guides need
    // a place in the picture.
    if (!Finite(end)) {
        return;
    }
    const double x = Px(plot, end.x);
    const double y = Py(plot, end.y);
    // The word "end" goes on the side facing the middle, so it does not run out of the plotting
    // area on the right.
    const bool rightHalf = x > plot.left + plot.width / 2;
    out << "<g class=\"guides\" stroke=\"#c0392b\" stroke-width=\"1\" stroke-dasharray=\"4 4\">\n"
        << "<line x1=\"" << Number(x) << "\" y1=\"" << Number(y) << "\" x2=\"" << Number(x)
        << "\" y2=\"" << Number(kMarginTop + plot.height) << "\"/>\n"
        << "<line x1=\"" << Number(x) << "\" y1=\"" << Number(y) << "\" x2=\"" << Number(plot.left)
        << "\" y2=\"" << Number(y) << "\"/>\n</g>\n"
        << "<circle class=\"end\" cx=\"" << Number(x) << "\" cy=\"" << Number(y)
        << "\" r=\"7\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2.5\"/>\n"
        << "<text x=\"" << Number(rightHalf ? x - 12 : x + 12) << "\" y=\""
        << Number(y < kMarginTop + 30 ? y + 22 : y - 12) << "\" text-anchor=\""
        << (rightHalf ? "end" : "start")
        << "\" font-size=\"13\" font-weight=\"bold\" fill=\"#c0392b\">end</text>\n";
}

// Gathered before anything is written, because the number of notes adds to the picture's height.
std::vector<std::string> Notes(const FlightPath& path, const std::vector<Point>& points,
                               const Plot& plot) {
    std::vector<std::string> notes;
    const std::int64_t unbroken = LastRowBeforeGap(path);
    // At least one frame must be missing between the last unbroken row and the final one for this
    // note to appear.
    if (LastPathFrame(path) - 1 > unbroken) {
        notes.push_back("frames " + std::to_string(unbroken + 1) + " to " +
                        std::to_string(LastPathFrame(path) - 1) +
                        " are not drawn: a path shows its first " +
                        std::to_string(kPathListedFrames) + " frames and its last");
    }
    const auto unplotted =
        std::count_if(points.begin(), points.end(), [](const Point& p) { return !Finite(p); });
    if (unplotted > 0) {
        notes.push_back(std::to_string(unplotted) +
                        " frames have no finite distance and are not drawn");
    }
    // Comparing exactly is enough: both scales are the same value unless one of the minimum sizes
    // in Layout took over.
    if (plot.xScale != plot.yScale) {
        notes.push_back("the two axes are drawn to different scales");
    }
    return notes;
}

} // namespace

void WritePathSvg(const FlightPath& path, std::ostream& out) {
    const std::vector<Point> points = ListedPoints(path);
    const Plot plot = Layout(points, path.fallen);
    const std::vector<std::string> notes = Notes(path, points, plot);
    // An estimate, as no font is measured here: 60 characters count as 570 pixels.
    const double legendWidth =
        static_cast<double>(EndLegend(path, points.back()).size()) * kLegendCharWidth;
    // The centring margin of a narrow arc falls on both sides.
    const double plotRight =
        plot.left + plot.width + std::max(0.0, (kPlotNarrowestPictureArea - plot.width) / 2);
    // The legend starts at the fixed left margin and not at the plotting area, so under a narrow
    // arc it may be what decides the width.
    const double width = std::max(plotRight, kMarginLeft + legendWidth) + kMarginRight;
    // Each note adds a line of 18 pixels: an area 450 high makes 610 in all, and 646 with two
    // notes.
    const double height = kMarginTop + plot.height + kMarginBottom + 18.0 * notes.size();
    const bool gap = LastPathFrame(path) > LastRowBeforeGap(path);

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(width) << "\" height=\""
        << Number(height) << "\" viewBox=\"0 0 " << Number(width) << ' ' << Number(height)
        << "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text class=\"title\" x=\"" << Number(kMarginLeft) << "\" y=\""
        << Number(kTitleBaseline) << "\" font-size=\"18\">"
        << "Flight path: " << LastPathFrame(path) << " frames, one marker per frame</text>\n";
    // The order is the stacking: the grid lies under the arc, the markers cover the arc, and the
    // launch square and the end ring come out on top.
    WriteGrid(plot, out);
    WriteAxes(plot, path.fallen, out);
    WriteArc(plot, points, gap, out);
    WriteFrameMarkers(plot, points, out);
    WriteLaunch(plot, out);
    WriteEnd(plot, path, points.back(), out);
    // The first note's baseline is where the picture would end without notes, and each further one
    // is 18 lower, matching the height added above.
    double noteY = kMarginTop + plot.height + kMarginBottom;
    for (const std::string& note : notes) {
        out << "<text class=\"note\" x=\"" << Number(kMarginLeft) << "\" y=\"" << Number(noteY)
            << "\" font-size=\"13\" fill=\"#555555\">" << MarkupEscaped(note) << "</text>\n";
        noteY += 18;
    }
    out << "</svg>\n";
}
