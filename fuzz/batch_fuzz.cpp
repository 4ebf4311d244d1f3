// The batch front end's line handling on arbitrary bytes: one answer line
// per line, valid JSON without a newline, "bad JSON" exactly when the JSON
// grammar rejects the line; and a whole batch answers each non-blank line
// with exactly one line.
#include "cli/batch.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>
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

// Whether the line is JSON as nlohmann/json's parser sees it, when it can
// tell: it takes a NUL for the end of the text, and throws on a number too
// large for a double.
std::optional<bool> IsJson(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    try {
        static_cast<void>(nlohmann::json::parse(line));
        return true;
    } catch (const nlohmann::json::parse_error&) {
        return false;
    } catch (const nlohmann::json::out_of_range&) {
        return std::nullopt;
    }
}

// The batch calls a line bad JSON exactly when the grammar rejects it, and
// an answer is one line of JSON.
void CheckLineAnswer(std::string_view line, const std::string& answer) {
    const bool badJson = answer.starts_with(R"({"error":"line 1: bad JSON: )");
    const std::optional<bool> json = IsJson(line);
    if (json.has_value() && *json == badJson) {
        Fail(badJson ? "valid JSON called bad" : "bad JSON answered", std::string(line));
    }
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
        const std::string answer = AnswerBatchLine(firstLine, 1).line;
        CheckAnswer(answer);
        CheckLineAnswer(firstLine, answer);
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
