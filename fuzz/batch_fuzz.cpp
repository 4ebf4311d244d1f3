// The batch front end's line handling on arbitrary bytes: one answer line
// per line, valid JSON without a newline; and a whole batch answers each
// non-blank line with exactly one line.
#include "cli/batch.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void CheckAnswer(const std::string& answer) {
    if (answer.find('\n') != std::string::npos) {
        Fail("newline inside an answer", answer);
    }
    if (!nlohmann::json::accept(answer)) {
        Fail("answer is not JSON", answer);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string_view firstLine = std::string_view(input).substr(0, input.find('\n'));
    if (!IsBlank(firstLine)) {
        CheckAnswer(AnswerBatchLine(firstLine, 1).line);
    }

    std::istringstream in(input);
    std::ostringstream out;
    RunBatch(in, out);
    std::istringstream lines(input);
    long expected = 0;
    for (std::string line; std::getline(lines, line);) {
        expected += IsBlank(line) ? 0 : 1;
    }
    const std::string answers = out.str();
    long got = 0;
    for (std::size_t start = 0; start < answers.size();) {
        const std::size_t end = answers.find('\n', start);
        if (end == std::string::npos) {
            Fail("answer without its newline", answers.substr(start));
        }
        CheckAnswer(answers.substr(start, end - start));
        ++got;
        start = end + 1;
    }
    if (got != expected) {
        Fail("answers do not match the non-blank lines", std::to_string(got));
    }
    return 0;
}
