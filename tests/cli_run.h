// Running the built quorvane-cli from a test, as a person's shell would.
#ifndef QUORVANE_TESTS_CLI_RUN_H
#define QUORVANE_TESTS_CLI_RUN_H

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

struct CliRun {
    std::string out; // standard output, then standard error
    int status;
};

inline std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs a shell command line and gathers what it writes on standard output.
inline CliRun RunShell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    CliRun run = {"", -1};
    if (pipe == nullptr) {
        return run;
    }
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the tool with `args`, feeding `input` on standard input.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "") {
    std::string command = "printf '%s' " + ShellQuoted(input) + " | " QUORVANE_CLI;
    for (const std::string& arg : args) {
        command += ' ' + ShellQuoted(arg);
    }
    return RunShell(command + " 2>&1");
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

#endif
