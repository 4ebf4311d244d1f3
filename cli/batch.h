// The batch protocol: JSON Lines of hits in, one line of results or of an
// error out for each non-blank line, in the same order.
#ifndef QUORVANE_BATCH_H
#define QUORVANE_BATCH_H

#include <iosfwd>
#include <string>
#include <string_view>

struct BatchAnswer {
    std::string line; // without the newline
    bool error;
};

// Answers one non-blank input line; lineNumber names it in an error.
BatchAnswer AnswerBatchLine(std::string_view line, long lineNumber);

// Answers every line of `in` on `out` as it arrives, flushing each answer.
// Returns 1 when any line was in error, else 0.
int RunBatch(std::istream& in, std::ostream& out);

#endif
