// quorvane-cli: the hit calculator without a window.
#include "batch.h"
#include "command_line.h"
#include "hit_table_text.h"
#include "path_listing.h"
#include "path_plot_svg.h"
#include "solve.h"
#include "sweep.h"
#include "window/flight_path.h"

#include <fstream>
#include <iostream>

namespace {

// A field a mode sets on its own may not be given as a flag too.
std::string CheckNotGiven(const HitFlags& flags, std::string_view key, std::string_view mode) {
    const HitFlag* flag = FindHitFlag(flags, key);
    return flag != nullptr && FlagGiven(*flag) ? std::string(mode) + " sets " + FlagName(key) +
                                                     " itself; leave " + FlagName(key) + " out"
                                               : "";
}

int Sweep(const CommandLine& line, const HitRequest& request) {
    SweepRange range;
    std::string wrong = ParseSweep(line.sweep, range);
    if (wrong.empty()) {
        wrong = CheckNotGiven(line.hit, range.key, "--sweep");
    }
    if (!wrong.empty()) {
        return UsageError(wrong);
    }
    RunSweep(request, range, line.json, std::cout);
    return 0;
}

int Solve(const CommandLine& line, const HitRequest& request) {
    SolveTarget target;
    std::string wrong = ParseSolveTarget(line.solve, target);
    if (wrong.empty()) {
        wrong = CheckNotGiven(line.hit, kSolveFieldKey, "--solve");
    }
    if (!wrong.empty()) {
        return UsageError(wrong);
    }
    return RunSolve(request, target, line.json, std::cout);
}

int PlotTo(const std::string& file, const FlightPath& path) {
    std::ofstream out(file, std::ios::binary);
    WritePathSvg(path, out);
    out.close();
    if (!out) {
        std::cerr << "quorvane-cli: --plot: cannot write \"" << file << "\"\n";
        return 1;
    }
    return 0;
}

void PrintHit(const CommandLine& line, const FieldTable& table) {
    if (line.json) {
        std::cout << ResultObject(table).dump() << '\n';
    } else {
        PrintHitTable(table, std::cout);
    }
}

void PrintPath(const CommandLine& line, const FlightPath& path) {
    if (line.json) {
        PrintPathJsonLines(path, std::cout);
    } else {
        PrintPathTable(path, std::cout);
    }
}

int OneHit(const CommandLine& line, const HitRequest& request) {
    FieldTable table;
    const bool plot = line.plotOption->count() > 0;
    if (!line.path && !plot) {
        RunHitSession(request, table);
        PrintHit(line, table);
        return 0;
    }
    // Only a path or a picture asks the flight loops for their frames.
    FlightPath path;
    RecordFlightPath(request, table, path);
    if (line.path) {
        PrintPath(line, path);
    } else {
        PrintHit(line, table);
    }
    return plot ? PlotTo(line.plot, path) : 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app;
    CommandLine line;
    DefineCommandLine(app, line);
    if (const int status = ParseCommandLine(app, line, argc, argv); status >= 0) {
        return status;
    }
    if (line.batch) {
        return RunBatch(std::cin, std::cout);
    }
    HitRequest request;
    if (std::string wrong = ReadHitFlags(line.hit, request); !wrong.empty()) {
        return UsageError(wrong);
    }
    if (line.sweepOption->count() > 0) {
        return Sweep(line, request);
    }
    if (line.solveOption->count() > 0) {
        return Solve(line, request);
    }
    return OneHit(line, request);
}
