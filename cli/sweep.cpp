/*
 * Turns a sweep's text into a checked range, then runs one window session per value and writes a
 * row for each. ParseSweep has to come first, since RunSweep relies on a known key, a step above 0
 * and FROM not above TO. RunSweep gives OrderedWork its callbacks: fill cuts the value indices
 * into pieces, answer turns a piece into row text, use writes that text, and idle flushes the
 * output.
 */
#include "sweep.h"

#include "hit_flags.h"
#include "json_text.h"
#include "message_text.h"
#include "ordered_work.h"

#include "window/field_keys.h"
#include "window/unsigned_text.h"

#include <algorithm>
#include <cstdint>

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

// Values worked out at a time. A row waits for its piece, and a sweep of
// slow passes needs pieces enough for every thread, so a piece is small
// unless the sweep is long; then it is larger, up to where handing it over
// costs little beside its passes, while each thread still gets many.
constexpr std::uint64_t kFewestPieceValues = 32;
constexpr std::uint64_t kMostPieceValues = 1024;
constexpr std::uint64_t kPiecesPerThread = 64;

// Aims at 64 pieces per job within the two limits: 100000 values on 4 jobs give 100000 / 256 = 390
// a piece, while 1000 values give 3, raised to 32. A job count of 0 is taken as 1, which keeps the
// divisor above 0.
std::uint64_t PieceValues(std::uint64_t values, unsigned jobs) {
    return std::clamp(values / (std::uint64_t{std::max(jobs, 1u)} * kPiecesPerThread),
                      kFewestPieceValues, kMostPieceValues);
}

struct SweepPiece {
    std::uint64_t first; // the index of its first value
    std::uint64_t count;
    std::string rows;
};

// The columns follow ResultKeys(), as the header written by RunSweep does; the two loops must keep
// the same order.
void AppendCsvRow(std::string& out, std::string_view first, const SessionWindow& window) {
    out += first;
    for (const ResultKey& result : ResultKeys()) {
        const SlotText text = window.TextOf(result.control);
        out += ',';
        out.append(text.chars, text.size);
    }
    out += '\n';
}

void AppendJsonRow(std::string& out, std::string_view key, std::string_view digits,
                   const SessionWindow& window) {
    out += '{';
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, digits);
    out += ',';
    AppendResultMembers(window, out);
    out += "}\n";
}

} // namespace

std::string ParseSweep(std::string_view text, SweepRange& range) {
    const std::size_t equals = text.find('=');
    // With an equals sign present, the dots are looked for from there on, so dots in the name do
    // not count and the length of FROM below cannot go negative.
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
    // All three bounds are read before the loop starts, and the first message in the order FROM,
    // TO, STEP is the one returned.
    for (std::string wrong : {ReadBound("FROM", from, read.from), ReadBound("TO", to, read.to),
                              ReadBound("STEP", step, read.step)}) {
        if (!wrong.empty()) {
            return wrong;
        }
    }
    // RunSweep divides by the step to count the values.
    if (read.step == 0) {
        return "--sweep: STEP must be at least 1";
    }
    // The count in RunSweep subtracts FROM from TO unsigned, so a reversed range would wrap to a
    // huge number.
    if (read.from > read.to) {
        return "--sweep: FROM (" + std::to_string(read.from) + ") is above TO (" +
               std::to_string(read.to) + ")";
    }
    range = read;
    return "";
}

bool RunSweep(const HitRequest& base, const SweepRange& range, bool json, OutputBuffer& out,
              unsigned jobs) {
    if (!json) {
        std::string header = range.key;
        for (const ResultKey& result : ResultKeys()) {
            header += ',';
            header += result.key;
        }
        out.Write(header + '\n');
    }
    const int control = FindInputKey(range.key)->control;
    // Counted in 64 bits: the step past TO may lie beyond 4294967295.
    const std::uint64_t values = (std::uint64_t{range.to} - range.from) / range.step + 1;
    OrderedWork<SweepPiece> work;
    // The filling thread may outlive this call when the output fails: what it
    // touches is its own.
    work.fill = [filled = std::uint64_t{0}, values,
                 most = PieceValues(values, jobs)](SweepPiece& piece) mutable {
        piece.first = filled;
        // The last piece takes what is left: 100 values in pieces of 32 go out as 32, 32, 32 and
        // 4, and the next call gets 0 and ends the filling.
        piece.count = std::min(most, values - filled);
        filled += piece.count;
        return piece.count > 0;
    };
    work.answer = [&](SweepPiece& piece, const std::atomic<bool>& stop) {
        // One window per thread serves all the values that thread works out; Start comes before
        // each of them.
        thread_local SessionWindow window;
        piece.rows.clear();
        for (std::uint64_t i = piece.first; i < piece.first + piece.count && !stop; ++i) {
            // The index is 64 bits wide, so the product is too; FROM 5 and STEP 10 give 35 at
            // index 3.
            const std::string digits = std::to_string(range.from + i * range.step);
            window.Start(base.fighter);
            TypeRequest(base, window);
            // Typed after the request's own fields, so a value given there for the swept field
            // does not come last.
            window.Type(control, digits);
            window.PressEnter();
            if (json) {
                AppendJsonRow(piece.rows, range.key, digits, window);
            } else {
                AppendCsvRow(piece.rows, digits, window);
            }
        }
    };
    work.use = [&](SweepPiece& piece) {
        out.Write(piece.rows);
        return !out.Failed();
    };
    work.idle = [&] { out.Flush(); };
    return RunOrderedWork(std::move(work), jobs);
}
