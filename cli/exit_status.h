// quorvane-cli's exit statuses.
#ifndef QUORVANE_EXIT_STATUS_H
#define QUORVANE_EXIT_STATUS_H

// Some batch line was in error, or a solve found no answer.
inline constexpr int kNotAllAnsweredStatus = 1;
// A command line that cannot be run as written.
inline constexpr int kUsageErrorStatus = 2;
// Standard input could not be read, or an output (standard output, the
// --plot file) could not be written; the run stopped there.
inline constexpr int kInputOutputErrorStatus = 3;

#endif
