/*
 * Finds the least Health at which one result field reaches a target, by running the hit at percent
 * after percent from 0. ParseSolveTarget turns the option's text into a SolveTarget, and RunSolve
 * cuts the percents into pieces that `answer` works out and `use` then searches. The search goes
 * upward without skipping, so the field need not rise steadily with Health, but it does depend on
 * pieces reaching `use` in the order they were filled. The hit found is run once more to get all
 * its results for printing.
 */
#include "solve.h"

#include "decimal_order.h"
#include "exit_status.h"
#include "hit_flags.h"
#include "message_text.h"
#include "ordered_work.h"
#include "window/field_keys.h"

#include "window/unsigned_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ostream>

namespace {

constexpr std::array<std::string_view, 4> kSolvableKeys = {"knockback", "hitstun", "x_distance",
                                                           "y_distance"};
// The one target counted in whole frames.
constexpr std::string_view kWholeFramesKey = "hitstun";

std::string SolvableList() {
    std::string list;
    for (std::string_view key : kSolvableKeys) {
        AppendListItem(list, key);
    }
    return list;
}

// A text that is empty or all blanks must return early, as there is no first character to count
// from. For "  100 " the first kept index is 2 and the last 4, giving three characters.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A key must be in both lists: a result field outside `kSolvableKeys` gives null just as an
// unknown name does.
const ResultKey* SolvableResult(std::string_view key) {
    for (std::string_view solvable : kSolvableKeys) {
        if (solvable == key) {
            for (const ResultKey& result : ResultKeys()) {
                if (result.key == key) {
                    return &result;
                }
            }
        }
    }
    return nullptr;
}

// Returns an empty string when the value fits the field, otherwise the message to show.
std::string CheckValue(std::string_view key, std::string_view value) {
    if (key == kWholeFramesKey) {
        std::uint32_t frames = 0;
        return ParseUnsignedText(value, frames)
                   ? ""
                   : "--solve: " + std::string(key) +
                         " takes a whole number of frames from 0 to 4294967295, not " +
                         Quoted(value);
    }
    // "inf" is refused separately, since a result's text can be that but a target may not.
    return IsDecimalText(value) && value.find("inf") == std::string_view::npos
               ? ""
               : "--solve: " + std::string(key) +
                     " takes a decimal number such as 100 or -2.5, not " + Quoted(value);
}

std::string TargetText(const SolveTarget& target) {
    return target.resultKey + ">=" + target.value;
}

// Percents worked out at a time.
constexpr int kPiecePercents = 16;

// `texts[i]` belongs to percent `first + i`.
struct SolvePiece {
    int first;
    int count;
    std::vector<std::string> texts; // the target field's, percent by percent
};

// The base hit with Health typed last.
HitRequest AtPercent(const HitRequest& base, int percent) {
    // A copy, because the threads working on pieces share `base`.
    HitRequest request = base;
    request.texts.emplace_back(FindInputKey(kSolveFieldKey)->control, std::to_string(percent));
    return request;
}

void WriteFound(const SolveTarget& target, int percent, const std::string& found,
                const std::string& before, std::ostream& out) {
    out << "Health " << percent << " is the least from 0 to " << kSolveHighestPercent
        << " at which " << target.resultKey << " >= " << target.value << ":\n";
    // At 0 there is no lower percent to show, and `before` is still empty.
    if (percent > 0) {
        out << "  Health " << percent - 1 << ": " << target.resultKey << " " << before
            << " (below the target)\n";
    }
    out << "  Health " << percent << ": " << target.resultKey << " " << found << '\n';
}

} // namespace

// Returns an empty string on success and a message otherwise; `target` is left untouched unless
// every check passes.
std::string ParseSolveTarget(std::string_view text, SolveTarget& target) {
    // In "knockback >= 100" the sign is at 10, so the key comes from the first ten characters and
    // the value from index 12 on, both then trimmed.
    const std::size_t op = text.find(">=");
    if (op == std::string_view::npos) {
        return "--solve: write FIELD>=VALUE, FIELD one of " + SolvableList() + "; not " +
               Quoted(text);
    }
    const std::string key = KeyOfName(Trimmed(text.substr(0, op)));
    const std::string_view value = Trimmed(text.substr(op + 2));
    const ResultKey* result = SolvableResult(key);
    if (result == nullptr) {
        return "--solve: " + Quoted(Trimmed(text.substr(0, op))) +
               " is not a field a target can name (one of " + SolvableList() + ")";
    }
    if (std::string wrong = CheckValue(key, value); !wrong.empty()) {
        return wrong;
    }
    target = {key, result->control, std::string(value)};
    return "";
}

// Equal counts as reached. Texts that cannot be compared give no order and count as not reached.
bool MeetsTarget(std::string_view fieldText, const SolveTarget& target) {
    const std::optional<int> order = CompareDecimalTexts(fieldText, target.value);
    return order.has_value() && *order >= 0;
}

int RunSolve(const HitRequest& base, const SolveTarget& target, bool json, std::ostream& out,
             unsigned jobs, bool& onOneThread) {
    OrderedWork<SolvePiece> work;
    // The filling thread may outlive this call: what it touches is its own.
    work.fill = [filled = 0](SolvePiece& piece) mutable {
        piece.first = filled;
        // The 1 is added because the highest percent is itself tried. Were it 99, pieces would
        // start at 0, 16 and so on to 96, the last holding 4; the next count would be 0, which
        // ends the filling.
        piece.count = std::min(kPiecePercents, kSolveHighestPercent + 1 - filled);
        filled += piece.count;
        return piece.count > 0;
    };
    work.answer = [&](SolvePiece& piece, const std::atomic<bool>& stop) {
        // One window for each thread, reused from percent to percent; Start makes it fresh each
        // time.
        thread_local SessionWindow window;
        piece.texts.clear();
        for (int percent = piece.first; percent < piece.first + piece.count && !stop; ++percent) {
            window.Start(base.fighter);
            TypeRequest(AtPercent(base, percent), window);
            window.PressEnter();
            const SlotText text = window.TextOf(target.control);
            // Copied, because the text lies in the window's slot and the next percent's pass may
            // overwrite it.
            piece.texts.emplace_back(text.chars, text.size);
        }
    };
    int found = -1;
    std::string before;
    work.use = [&](SolvePiece& piece) {
        for (int i = 0; i < piece.count; ++i) {
            if (MeetsTarget(piece.texts[static_cast<std::size_t>(i)], target)) {
                found = piece.first + i;
                return false;
            }
            // Kept outside the lambda so that it carries over between pieces: if 32 is the first
            // to reach the target, `before` holds the text for 31 from the previous piece.
            before = piece.texts[static_cast<std::size_t>(i)];
        }
        return true;
    };
    work.idle = [] {};
    onOneThread = !RunOrderedWork(std::move(work), jobs);
    if (found >= 0) {
        FieldTable table;
        // The pieces kept only the target field's texts, so the found percent is run again for the
        // whole table.
        RunHitSession(AtPercent(base, found), table);
        if (json) {
            nlohmann::ordered_json answer = {{"target", TargetText(target)},
                                             {"health", std::to_string(found)},
                                             {"results", ResultObject(table)}};
            out << answer.dump() << '\n';
        } else {
            WriteFound(target, found, FieldTextOf(table, target.control), before, out);
        }
        return 0;
    }
    if (json) {
        // A null health tells the reader that no percent reached the target; a found one is
        // written as a string.
        nlohmann::ordered_json answer = {{"target", TargetText(target)}, {"health", nullptr}};
        out << answer.dump() << '\n';
    } else {
        // With nothing found, `before` was last set at the highest percent, so it is that
        // percent's text.
        out << "No Health from 0 to " << kSolveHighestPercent << " reaches " << target.resultKey
            << " >= " << target.value << " (at Health " << kSolveHighestPercent << ", "
            << target.resultKey << " is " << before << ").\n";
    }
    return kNotAllAnsweredStatus;
}
