// The command line of quorvane-cli: its flags, help and usage errors.
#ifndef QUORVANE_COMMAND_LINE_H
#define QUORVANE_COMMAND_LINE_H

#include "exit_status.h"
#include "hit_flags.h"

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

struct CommandLine {
    bool batch = false;
    bool json = false;
    bool path = false;
    std::string sweep;
    std::string solve;
    std::string plot;
    unsigned jobs = 1;
    HitFlags hit;
    // The modes' options, which tell whether each was given (even with an
    // empty value).
    CLI::Option* batchOption = nullptr;
    CLI::Option* sweepOption = nullptr;
    CLI::Option* solveOption = nullptr;
    CLI::Option* pathOption = nullptr;
    CLI::Option* plotOption = nullptr;
    CLI::Option* jobsOption = nullptr;
    CLI::Option* batchGiven = nullptr;
    CLI::Option* pathGiven = nullptr;
};

// Defines every flag, with `line` receiving their values.
void DefineCommandLine(CLI::App& app, CommandLine& line);

// Parses, and checks that the modes given can go together. Returns -1 to go
// on, or the status to exit with: 0 after --help, kUsageErrorStatus after a
// message on standard error.
int ParseCommandLine(CLI::App& app, const CommandLine& line, int argc, char** argv);

// Writes the message, naming the program, and returns kUsageErrorStatus.
int UsageError(std::string_view what);

// The threads --jobs asks for: 0 is one per core.
unsigned JobsToRun(const CommandLine& line);

#endif
