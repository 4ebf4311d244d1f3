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

// A number in the line stands for the text it is written as ("1.50", "-0"),
// which parsing would lose; so each number token outside a string is quoted
// before the line is read. The line is known to be valid JSON here, so every
// such token is a number.
std::string QuoteNumbers(std::string_view line) {
    std::string quoted;
    quoted.reserve(line.size() + 16);
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            quoted += c;
            if (c == '\\' && i + 1 < line.size()) {
                quoted += line[++i];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            quoted += c;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t end = line.find_first_not_of("0123456789+-.eE", i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            quoted += '"';
            quoted.append(line.substr(i, stop - i));
            quoted += '"';
            i = stop - 1;
        } else {
            quoted += c;
        }
    }
    return quoted;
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
    try {
        // Validates the line as written: quoting its numbers could mend some
        // malformed ones ("01").
        const json asWritten = json::parse(line);
    } catch (const json::parse_error& e) {
        return {ErrorLine(lineNumber, std::string("bad JSON: ") + e.what()), true};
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
