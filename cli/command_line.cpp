/*
 * Describes the tool's flags to CLI11, parses the arguments and turns the outcome into either "go
 * on" or an exit status. DefineCommandLine must run first: it ties the flags to fields of a
 * CommandLine and keeps the option pointers there. ParseCommandLine then fills those fields and
 * uses the pointers to refuse modes that do not go together, which CheckModes tells by whether an
 * option was given and not by its value. JobsToRun makes sense only after a parse that said to go
 * on. Wrong usage ends in UsageError, which gives both message and status.
 */
#include "command_line.h"

#include "line_reader.h"
#include "solve.h"

#include "resources/version.h" // QUORVANE_VERSION_TEXT
#include "window/flight_path.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

// CLI11 lists options with the same group text under one heading in the help, so options meant to
// stand together must share the constant.
constexpr const char* kHitGroup = "Fields of the hit (as the window's fields and radios)";
constexpr const char* kModeGroup = "What to show";
// More threads than any machine it runs on has cores.
constexpr unsigned kMostJobs = 1024;

// The limits are put in from the constants the program uses, so the help follows them when they
// change. The exit statuses and the window's opening state are plain text here and have to be
// edited by hand.
std::string Footer() {
    const std::string listed = std::to_string(kPathListedFrames);
    const std::string highest = std::to_string(kSolveHighestPercent);
    // Adjacent literals are joined before any + is applied, so each + has a std::string on one
    // side. Two literals cannot be added, which is why the numbers are made strings first.
    return "Without a mode, quorvane-cli shows one hit: every field and result as the window\n"
           "shows them, beside the window's labels (--json: the batch protocol's result object).\n"
           "Each hit is one session of the window: it opens (Fresh, spiking Off, \"0 Hitstun\",\n"
           "Standing, Mario, both handicaps 9), the fighter is picked, the fields are typed and\n"
           "the radios clicked, and Enter is pressed.\n"
           "\n"
           "--path lists the flight from the very loops that give the distances. Frame 0 is the\n"
           "launch: both distances 0, the speeds as Initial X- and Y-Velocity show them. Row k is\n"
           "each axis after its first k frames; an axis whose loop has ended keeps its last\n"
           "values, so the last row equals X Distance and Y Distance. Y is the height gained, or\n"
           "with spiking Air the distance fallen. A path lists at most its first " +
           listed +
           "\n"
           "frames, then its last, and says which frames it leaves out; --plot draws the same.\n"
           "\n"
           "--solve tries Health 0 to " +
           highest +
           " and answers the first whose pass meets the\n"
           "target. The result field's text, as the window shows it, is compared with the target\n"
           "exactly, both as decimal numbers: \"98.760002\" meets knockback>=98.760002 but not\n"
           "knockback>=98.7600021. With no answer it says so and exits with status 1.\n"
           "\n"
           "--batch, --sweep and --solve work on --jobs threads at once (0: one per core); the\n"
           "answers come in the same order, with the same digits, whatever the number. The\n"
           "batch answers each line as soon as no more input is ready, so a program may write\n"
           "a line and wait for its answer. A batch line longer than " +
           std::to_string(kLongestLine) +
           " bytes is answered\n"
           "with an error, and the batch goes on.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  some batch line was in error, or a solve found no answer\n"
           "  2  a command line that cannot be run as written\n"
           "  3  standard input could not be read, or standard output or the --plot file\n"
           "     could not be written (full disk, closed or broken pipe, ...): the run stops\n"
           "     there, and a message names what failed and why\n"
           "\n"
           "Examples:\n"
           "  quorvane-cli --fighter DK --damage 12 --health 50 --base-kb 20 --kb-scale 100 \\\n"
           "               --angle 45\n"
           "  quorvane-cli --damage 12 --base-kb 20 --kb-scale 100 --angle 45 --json\n"
           "  quorvane-cli --damage 12 --base-kb 20 --kb-scale 100 --sweep health=0..150:10\n"
           "  quorvane-cli --damage 12 --base-kb 20 --kb-scale 100 --solve 'knockback>=120'\n"
           "  quorvane-cli --damage 12 --base-kb 20 --kb-scale 100 --solve 'hitstun>=60' --json\n"
           "  quorvane-cli --fighter DK --damage 12 --health 50 --base-kb 20 --kb-scale 100 \\\n"
           "               --angle 45 --path --plot flight.svg\n"
           "  echo '{\"damage\":12,\"angle\":\"45\"}' | quorvane-cli --batch\n"
           "  quorvane-cli --batch --jobs 0 <hits.jsonl >answers.jsonl\n";
}

// The name of the first given option of `options` other than those of
// `except`, or "".
std::string FirstGiven(const std::vector<const CLI::Option*>& options,
                       std::initializer_list<const CLI::Option*> except) {
    // count() says how often the option stood on the command line, so a default left alone is not
    // "given". The search follows the order of `options`, which settles the name a message shows
    // when several are given.
    for (const CLI::Option* option : options) {
        if (std::find(except.begin(), except.end(), option) == except.end() &&
            option->count() > 0) {
            return option->get_name();
        }
    }
    return "";
}

// An empty result means the flags go together. --path with --plot passes, since the loop below
// starts only from --sweep or --solve.
std::string CheckModes(const CLI::App& app, const CommandLine& line) {
    if (line.batchOption->count() > 0) {
        // Looks through all the options of the app, so an option added later is refused beside
        // --batch until it is listed here. For example, --batch --json is refused, naming --json.
        const std::string other =
            FirstGiven(app.get_options(), {line.batchOption, line.jobsOption});
        return other.empty()
                   ? ""
                   : "--batch reads every hit from standard input; " + other + " cannot go with it";
    }
    for (const CLI::Option* mode : {line.sweepOption, line.solveOption}) {
        if (mode->count() > 0) {
            // The mode itself is left out of the search, or it would be found as its own rival.
            // With both modes given, --sweep is tried first: "--sweep and --solve cannot go
            // together".
            const std::string other = FirstGiven(
                {line.sweepOption, line.solveOption, line.pathOption, line.plotOption}, {mode});
            if (!other.empty()) {
                return mode->get_name() + " and " + other + " cannot go together";
            }
        }
    }
    // --batch has already returned above, so only the other two modes are asked about. Giving the
    // flag is what counts: --jobs 1 without a mode is refused, even though 1 is also what leaving
    // it out means.
    if (line.jobsOption->count() > 0 && line.sweepOption->count() == 0 &&
        line.solveOption->count() == 0) {
        return "--jobs goes with --batch, --sweep or --solve";
    }
    return "";
}

} // namespace

// CLI11 keeps references to the fields of `line` and writes to them while parsing, so `line` must
// stay in place until then. The option pointers stored in `line` belong to `app` and are good only
// as long as it lives.
void DefineCommandLine(CLI::App& app, CommandLine& line) {
    // The version must be a macro for a string literal, as it is joined to its neighbours by the
    // compiler.
    app.description("quorvane-cli " QUORVANE_VERSION_TEXT
                    "\nQuorvane without a window: what one hit does, from field values.");
    app.footer(Footer());
    app.name("quorvane-cli");
    app.get_formatter()->column_width(36);
    app.set_version_flag("--version", "quorvane-cli " QUORVANE_VERSION_TEXT,
                         "Print the version and exit");
    line.batchOption =
        app.add_flag("--batch", line.batch,
                     "Read hits as JSON Lines on standard input and write one line of results "
                     "(or of an error) for each")
            ->group(kModeGroup);
    line.sweepOption =
        app.add_option("--sweep", line.sweep,
                       "One hit per value of a number box, FROM to TO by STEP (1 if left "
                       "out), e.g. health=0..150:10: CSV rows, or JSON Lines with --json")
            ->type_name("FIELD=FROM..TO[:STEP]")
            ->group(kModeGroup);
    line.solveOption =
        app.add_option("--solve", line.solve,
                       "The least Health from 0 to 999 at which the hit reaches a target: "
                       "knockback>=X, hitstun>=N, x_distance>=X or y_distance>=X")
            ->type_name("FIELD>=VALUE")
            ->group(kModeGroup);
    line.pathOption =
        app.add_flag("--path", line.path,
                     "The flight frame by frame: frame, X Distance, Y Distance, X speed, "
                     "Y speed (JSON Lines with --json)")
            ->group(kModeGroup);
    line.plotOption = app.add_option("--plot", line.plot,
                                     "Also draw the flight as an SVG picture in FILE: the "
                                     "arc, a marker per frame, the final distances")
                          ->type_name("FILE.svg")
                          ->group(kModeGroup);
    // The range is checked during the parse: 0 and 1024 pass, while 1025 ends as a usage error. 0
    // stays in the field as it is until JobsToRun replaces it.
    line.jobsOption = app.add_option("--jobs", line.jobs,
                                     "With --batch, --sweep or --solve: work on N threads at "
                                     "once, 0 for one per core (1 if left out)")
                          ->type_name("N")
                          ->check(CLI::Range(0u, kMostJobs))
                          ->group(kModeGroup);
    // No pointer is kept for this flag, because no rule in CheckModes names it; beside --batch it
    // is found through the app's own list.
    app.add_flag("--json", line.json,
                 "JSON instead of text: the batch protocol's result object for one hit")
        ->group(kModeGroup);
    AddHitFlags(app, line.hit, kHitGroup);
}

// Returns -1 when the run should go on, and otherwise the status to exit with. The caller must
// therefore test for -1, not for 0: 0 means that help or the version was printed and the tool is
// done.
int ParseCommandLine(CLI::App& app, const CommandLine& line, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& wrong) {
        // --help arrives as a "parse error" whose status is 0.
        return wrong.get_exit_code() == 0 ? app.exit(wrong) : UsageError(wrong.what());
    }
    // Has to follow the parse, which is what sets the counts that CheckModes reads.
    const std::string wrong = CheckModes(app, line);
    return wrong.empty() ? -1 : UsageError(wrong);
}

// The result is at least 1. --jobs 8 gives 8, and --jobs 0 gives 12 where the system reports 12
// cores.
unsigned JobsToRun(const CommandLine& line) {
    if (line.jobs != 0) {
        return line.jobs;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number of cores is not known; the work then
    // runs on one thread.
    return cores != 0 ? cores : 1;
}

// Writes to standard error, so a program reading the results on standard output does not meet the
// message there. Returning the status lets a caller report and leave in one statement.
int UsageError(std::string_view what) {
    std::cerr << "quorvane-cli: " << what << "\nRun quorvane-cli --help for the flags.\n";
    return kUsageErrorStatus;
}
