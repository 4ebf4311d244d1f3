#include "batch.h"

#include "hit_session.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <ostream>

namespace {

using nlohmann::json;

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each token outside a string that starts like a number ('-' or a digit),
// passed through `replace`. In a valid JSON line every such token is a
// number.
template <typename Replace>
std::string ReplaceNumberTokens(std::string_view line, Replace replace) {
    std::string replaced;
    replaced.reserve(line.size() + 16);
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            replaced += c;
            if (c == '\\' && i + 1 < line.size()) {
                replaced += line[++i];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            replaced += c;
        } else if (c == '-' || IsDigit(c)) {
            const std::size_t end = line.find_first_not_of("0123456789+-.eE", i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            replaced += replace(line.substr(i, stop - i));
            i = stop - 1;
        } else {
            replaced += c;
        }
    }
    return replaced;
}

// A number in the line stands for the text it is written as ("1.50", "-0"),
// which parsing would lose; so each number is quoted before the line is
// read, once the line is known to be valid JSON.
std::string QuoteNumbers(std::string_view line) {
    return ReplaceNumberTokens(
        line, [](std::string_view token) { return '"' + std::string(token) + '"'; });
}

// Whether a token is a JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view token) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t first = i;
        while (i < token.size() && IsDigit(token[i])) {
            ++i;
        }
        return i > first;
    };
    if (i < token.size() && token[i] == '-') {
        ++i;
    }
    if (i < token.size() && token[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    return i == token.size();
}

// The line with every JSON number written as a 0 and spaces, so that a
// number too large for a double still checks as the valid JSON it is; other
// tokens, and every position, stay as written.
std::string WithSmallNumbers(std::string_view line) {
    return ReplaceNumberTokens(line, [](std::string_view token) {
        return IsJsonNumber(token) ? "0" + std::string(token.size() - 1, ' ') : std::string(token);
    });
}

// Why the line is not valid JSON as written, or "".
std::string JsonFault(std::string_view line) {
    try {
        const json asWritten = json::parse(line);
    } catch (const json::parse_error& e) {
        return e.what();
    } catch (const json::out_of_range&) {
        // A number overflowed a double: the line may still be valid. A
        // number that overflows again lies in a token that is no number, which
        // no valid line holds.
        try {
            const json small = json::parse(WithSmallNumbers(line));
        } catch (const json::exception& e) {
            return e.what();
        }
    }
    return "";
}

std::string ErrorLine(long lineNumber, const std::string& what) {
    json error = {{"error", "line " + std::to_string(lineNumber) + ": " + what}};
    return error.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The request a line's object describes, or what is wrong with it.
std::string ReadRequest(const json& hit, HitRequest& request) {
    if (!hit.is_object()) {
        return "a hit must be a JSON object";
    }
    for (const auto& [key, value] : hit.items()) {
        if (!IsHitKey(key)) {
            return "unknown key " + json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        if (!value.is_string()) {
            return key + ": the value must be a string or a number";
        }
        if (std::string wrong = AddHitValue(request, key, value.get_ref<const std::string&>());
            !wrong.empty()) {
            return wrong;
        }
    }
    return "";
}

} // namespace

BatchAnswer AnswerBatchLine(std::string_view line, long lineNumber) {
    // The line is checked as written: quoting its numbers could mend some
    // malformed ones ("01").
    if (const std::string fault = JsonFault(line); !fault.empty()) {
        return {ErrorLine(lineNumber, "bad JSON: " + fault), true};
    }
    const json hit = json::parse(QuoteNumbers(line));
    HitRequest request;
    if (std::string wrong = ReadRequest(hit, request); !wrong.empty()) {
        return {ErrorLine(lineNumber, wrong), true};
    }
    FieldTable table;
    RunHitSession(request, table);
    return {ResultObject(table).dump(), false};
}

int RunBatch(std::istream& in, std::ostream& out) {
    bool anyError = false;
    long lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (IsBlank(line)) {
            continue;
        }
        const BatchAnswer answer = AnswerBatchLine(line, lineNumber);
        anyError = anyError || answer.error;
        out << answer.line << '\n' << std::flush;
    }
    return anyError ? 1 : 0;
}
