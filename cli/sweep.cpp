#include "sweep.h"

#include "hit_flags.h"
#include "message_text.h"
#include "window/field_keys.h"

#include "window/unsigned_text.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace {

constexpr std::string_view kSyntax = "write FIELD=FROM..TO or FIELD=FROM..TO:STEP";

std::string NumberBoxList() {
    std::string list;
    for (const InputKey& input : InputKeys()) {
        if (input.numberBox) {
            AppendListItem(list, input.key);
        }
    }
    return list;
}

std::string CheckField(std::string_view name) {
    const InputKey* input = FindInputKey(KeyOfName(name));
    if (input != nullptr && input->numberBox) {
        return "";
    }
    return "--sweep: " + Quoted(name) + (input != nullptr ? " is a text box" : " is not a field") +
           "; a sweep runs over a number box: " + NumberBoxList();
}

std::string ReadBound(std::string_view name, std::string_view text, std::uint32_t& value) {
    if (ParseUnsignedText(text, value)) {
        return "";
    }
    return "--sweep: " + std::string(name) + " must be digits from 0 to 4294967295, not " +
           Quoted(text);
}

void WriteCsvRow(std::ostream& out, std::string_view first, const nlohmann::ordered_json& row) {
    out << first;
    for (const auto& [key, value] : row.items()) {
        out << ',' << value.get_ref<const std::string&>();
    }
    out << '\n';
}

} // namespace

std::string ParseSweep(std::string_view text, SweepRange& range) {
    const std::size_t equals = text.find('=');
    const std::size_t dots = text.find("..", equals == std::string_view::npos ? 0 : equals);
    if (equals == std::string_view::npos || dots == std::string_view::npos) {
        return "--sweep: " + std::string(kSyntax) + ", e.g. health=0..150:10; not " + Quoted(text);
    }
    const std::string_view name = text.substr(0, equals);
    if (std::string wrong = CheckField(name); !wrong.empty()) {
        return wrong;
    }
    const std::string_view from = text.substr(equals + 1, dots - equals - 1);
    std::string_view to = text.substr(dots + 2);
    std::string_view step = "1";
    if (const std::size_t colon = to.find(':'); colon != std::string_view::npos) {
        step = to.substr(colon + 1);
        to = to.substr(0, colon);
    }
    SweepRange read = {KeyOfName(name), 0, 0, 0};
    for (std::string wrong : {ReadBound("FROM", from, read.from), ReadBound("TO", to, read.to),
                              ReadBound("STEP", step, read.step)}) {
        if (!wrong.empty()) {
            return wrong;
        }
    }
    if (read.step == 0) {
        return "--sweep: STEP must be at least 1";
    }
    if (read.from > read.to) {
        return "--sweep: FROM (" + std::to_string(read.from) + ") is above TO (" +
               std::to_string(read.to) + ")";
    }
    range = read;
    return "";
}

void RunSweep(const HitRequest& base, const SweepRange& range, bool json, std::ostream& out) {
    if (!json) {
        out << range.key;
        for (const ResultKey& result : ResultKeys()) {
            out << ',' << result.key;
        }
        out << '\n';
    }
    FieldTable table;
    // Counted in 64 bits: the step past TO may lie beyond 4294967295.
    for (std::uint64_t value = range.from; value <= range.to; value += range.step) {
        const std::string digits = std::to_string(value);
        HitRequest request = base;
        AddHitValue(request, range.key, digits);
        RunHitSession(request, table);
        const nlohmann::ordered_json results = ResultObject(table);
        if (json) {
            nlohmann::ordered_json row = {{range.key, digits}};
            row.update(results);
            out << row.dump() << '\n';
        } else {
            WriteCsvRow(out, digits, results);
        }
        out << std::flush;
    }
}
