// quorvane-cli: the hit calculator without a window.
#include "batch.h"
#include "byte_stream.h"
#include "command_line.h"
#include "exit_status.h"
#include "hit_table_text.h"
#include "path_listing.h"
#include "path_plot_svg.h"
#include "solve.h"
#include "sweep.h"
#include "window/flight_path.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <system_error>

namespace {

// Says the failure on standard error and returns the status to exit with, so a caller can do both
// in one return statement.
int InputOutputError(std::string_view what) {
    std::cerr << "quorvane-cli: " << what << '\n';
    return kInputOutputErrorStatus;
}

// An empty failure lets the run's own status stand; any other text is said and replaces that
// status.
int ReportFailure(const RunOutcome& outcome) {
    return outcome.failure.empty() ? outcome.status : InputOutputError(outcome.failure);
}

void SayIfOnOneThread(bool onOneThread) {
    if (onOneThread) {
        std::cerr << "quorvane-cli: --jobs: this build cannot start threads here; it runs on "
                     "one\n";
    }
}

// A field a mode sets on its own may not be given as a flag too.
std::string CheckNotGiven(const HitFlags& flags, std::string_view key, std::string_view mode) {
    // A key that has no flag cannot clash, so a null result passes like a flag that was not given.
    const HitFlag* flag = FindHitFlag(flags, key);
    return flag != nullptr && FlagGiven(*flag) ? std::string(mode) + " sets " + FlagName(key) +
                                                     " itself; leave " + FlagName(key) + " out"
                                               : "";
}

// The range must parse before its key can be checked against the flags, and both come before the
// run, so a usage error leaves the output empty.
int Sweep(const CommandLine& line, const HitRequest& request, OutputBuffer& out) {
    SweepRange range;
    std::string wrong = ParseSweep(line.sweep, range);
    if (wrong.empty()) {
        wrong = CheckNotGiven(line.hit, range.key, "--sweep");
    }
    if (!wrong.empty()) {
        return UsageError(wrong);
    }
    SayIfOnOneThread(!RunSweep(request, range, line.json, out, JobsToRun(line)));
    return 0;
}

// The return value is the exit status of the solve, so whether it fell back to one thread comes
// out through the last argument instead.
int Solve(const CommandLine& line, const HitRequest& request, std::ostream& out) {
    SolveTarget target;
    std::string wrong = ParseSolveTarget(line.solve, target);
    if (wrong.empty()) {
        wrong = CheckNotGiven(line.hit, kSolveFieldKey, "--solve");
    }
    if (!wrong.empty()) {
        return UsageError(wrong);
    }
    bool onOneThread = false;
    const int status = RunSolve(request, target, line.json, out, JobsToRun(line), onOneThread);
    SayIfOnOneThread(onOneThread);
    return status;
}

// The picture is built whole in memory before the file is opened; what is left to fail after that
// is the file itself.
int PlotTo(const std::string& file, const FlightPath& path) {
    std::ostringstream svg;
    WritePathSvg(path, svg);
    const std::string text = svg.str();
    // The first failure's reason is the one said.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    int error = out == nullptr ? errno : 0;
    if (out != nullptr) {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            error = errno;
        }
        // Closing writes out what the C library still holds, so a full disk may show only here.
        // The file is closed even after a short write.
        if (std::fclose(out) != 0 && error == 0) {
            error = errno;
        }
    }
    if (error != 0) {
        return InputOutputError("--plot: cannot write \"" + file +
                                "\": " + std::generic_category().message(error));
    }
    return 0;
}

void PrintHit(const CommandLine& line, const FieldTable& table, std::ostream& out) {
    if (line.json) {
        out << ResultObject(table).dump() << '\n';
    } else {
        PrintHitTable(table, out);
    }
}

void PrintPath(const CommandLine& line, const FlightPath& path, std::ostream& out) {
    if (line.json) {
        PrintPathJsonLines(path, out);
    } else {
        PrintPathTable(path, out);
    }
}

// Standard output gets either the path or the hit's table, never both; --plot adds a file to
// whichever it is. With --plot alone the table is printed, though the path is recorded for the
// picture.
int OneHit(const CommandLine& line, const HitRequest& request, std::ostream& out) {
    FieldTable table;
    const bool plot = line.plotOption->count() > 0;
    if (!line.path && !plot) {
        RunHitSession(request, table);
        PrintHit(line, table, out);
        return 0;
    }
    // Only a path or a picture asks the flight loops for their frames.
    FlightPath path;
    RecordFlightPath(request, table, path);
    if (line.path) {
        PrintPath(line, path, out);
    } else {
        PrintHit(line, table, out);
    }
    // The plot comes after the printing, so a file that cannot be written changes the exit status
    // but does not hold back the result.
    return plot ? PlotTo(line.plot, path) : 0;
}

// Picks the mode in a fixed order: batch, sweep, solve, then a single hit. Batch returns before
// the hit flags are read, as it takes its hits from standard input.
int Run(const CommandLine& line, OutputBuffer& output) {
    if (line.batch) {
        const RunOutcome outcome = RunBatch(StandardInput(), output, JobsToRun(line));
        SayIfOnOneThread(outcome.onOneThread);
        // A failed write is said once the output is done with.
        return output.Failed() ? outcome.status : ReportFailure(outcome);
    }
    HitRequest request;
    if (std::string wrong = ReadHitFlags(line.hit, request); !wrong.empty()) {
        return UsageError(wrong);
    }
    if (line.sweepOption->count() > 0) {
        return Sweep(line, request, output);
    }
    // Solve and the single hit write to a std::ostream, so one is laid over the same output buffer
    // that batch and sweep use directly. Both paths thus meet in the one flush in main.
    OutputStreamBuf buffer(output);
    std::ostream out(&buffer);
    if (line.solveOption->count() > 0) {
        return Solve(line, request, out);
    }
    return OneHit(line, request, out);
}

// --help's text goes through std::cout.
int AfterHelp(int status) {
    // The stream is flushed into stdout first and stdout to the system second; the other way
    // round, text could still be waiting in the stream when stdout is checked.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0) {
        return InputOutputError("cannot write standard output: " +
                                std::generic_category().message(errno));
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A closed pipe is then a failed write, said and counted like any other.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    CLI::App app;
    CommandLine line;
    DefineCommandLine(app, line);
    // A status of zero or more ends the program with it; a negative one means the command line was
    // read and the run goes on.
    if (const int status = ParseCommandLine(app, line, argc, argv); status >= 0) {
        return AfterHelp(status);
    }
    // Comes before any work, so an output that cannot be written ends the program at once and not
    // after a long run.
    if (const std::string fault = StandardOutputFault(); !fault.empty()) {
        return InputOutputError("cannot write standard output: " + fault);
    }
    OutputBuffer output(StandardOutput(), "standard output");
    const int status = Run(line, output);
    // Text may still sit in the buffer when Run returns, so only this flush settles whether all of
    // it was written. A failure here overrides the run's status, and it is also where a failed
    // write during a batch gets said.
    if (!output.Flush()) {
        return InputOutputError(output.Failure());
    }
    return status;
}
