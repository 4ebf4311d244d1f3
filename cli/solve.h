// The inverse question: the least Health (the struck fighter's percent) from
// 0 to 999 at which a hit's result reaches a target, every other field as
// given. Each percent is one whole session of the window, and the answer is
// the first percent whose pass meets the target.
#ifndef QUORVANE_SOLVE_H
#define QUORVANE_SOLVE_H

#include "hit_session.h"

#include <iosfwd>
#include <string>
#include <string_view>

// The key of the field the solve sets.
inline constexpr std::string_view kSolveFieldKey = "health";
inline constexpr int kSolveHighestPercent = 999;

// FIELD>=VALUE: knockback, x_distance or y_distance with a decimal VALUE, or
// hitstun with digits up to 4294967295.
struct SolveTarget {
    std::string resultKey;
    int control;
    std::string value;
};

// Returns "" or what is wrong with the target, naming --solve.
std::string ParseSolveTarget(std::string_view text, SolveTarget& target);

// A field meets the target when its text, as the window shows it, is at least
// the target's value, both read exactly as decimal numbers; "nan" meets none.
bool MeetsTarget(std::string_view fieldText, const SolveTarget& target);

// Writes the answer, or that no percent in range reaches the target, as text
// or as one JSON object, the percents tried on `jobs` threads (onOneThread:
// threads could not be started as asked). Returns 0 when a percent was found,
// else kNotAllAnsweredStatus.
int RunSolve(const HitRequest& base, const SolveTarget& target, bool json, std::ostream& out,
             unsigned jobs, bool& onOneThread);

#endif
