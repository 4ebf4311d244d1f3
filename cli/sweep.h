// A sweep: one hit per value of one number box, FROM to TO by STEP, every
// other field as given; one row of results per value, written as it is
// worked out.
#ifndef QUORVANE_SWEEP_H
#define QUORVANE_SWEEP_H

#include "byte_stream.h"
#include "hit_session.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

struct SweepRange {
    std::string key; // a number box's key
    std::uint32_t from;
    std::uint32_t to;
    std::uint32_t step;
};

// FIELD=FROM..TO[:STEP], STEP 1 when left out. Returns "" or what is wrong,
// naming --sweep.
std::string ParseSweep(std::string_view text, SweepRange& range);

// CSV with a header line (the field's key, then the result keys), or JSON
// Lines of the field's value and the result object's keys, the rows in order
// whatever the number of jobs. Rows are flushed as they are worked out, a few
// at a time; the sweep stops at once when the output fails. Returns whether
// threads could be started as asked.
bool RunSweep(const HitRequest& base, const SweepRange& range, bool json, OutputBuffer& out,
              unsigned jobs);

#endif
