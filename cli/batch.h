// The batch protocol: JSON Lines of hits in, one line of results or of an
// error out for each non-blank line, in the same order.
#ifndef QUORVANE_BATCH_H
#define QUORVANE_BATCH_H

#include "byte_stream.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

struct BatchAnswer {
    std::string line; // without the newline
    bool error;
};

// Answers one non-blank input line; lineNumber names it in an error.
BatchAnswer AnswerBatchLine(std::string_view line, long lineNumber);

// How a run of the command line tool ended.
struct RunOutcome {
    int status;          // an exit status (exit_status.h)
    std::string failure; // what failed, for kInputOutputErrorStatus
    bool onOneThread;    // more jobs were asked for than threads could start
};

// Answers every line of `in` on `out`, on `jobs` threads, in input order.
// Output is flushed whenever every line read so far is answered and no more
// input is ready, so a program that writes a line and waits gets its answer.
// A failed read or write ends the run there.
RunOutcome RunBatch(std::unique_ptr<ByteInput> in, OutputBuffer& out, unsigned jobs);

// The same on one thread, between streams. Returns the exit status.
int RunBatch(std::istream& in, std::ostream& out);

#endif
