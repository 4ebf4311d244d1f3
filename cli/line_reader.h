// Lines of input as they arrive, each at most kLongestLine bytes: a longer
// line is passed over (never held) and reported as too long. Lines end at
// '\n'; the last may end at the end of the input instead.
#ifndef QUORVANE_LINE_READER_H
#define QUORVANE_LINE_READER_H

#include "byte_stream.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

struct InputLine {
    std::string_view text; // without its '\n'; empty when too long
    long number;           // from 1
    bool tooLong;
};

class LineReader {
  public:
    explicit LineReader(ByteInput& input);

    enum class Next {
        Line,      // `line` is the next line, valid until ReadMore
        NeedsRead, // no whole line is buffered: ReadMore waits for input
        End,
        Failed, // reading failed: Failure() says why
    };
    Next NextLine(InputLine& line);
    // Reads what input is ready, waiting for some.
    void ReadMore();
    const std::string& Failure() const { return failure_; }

  private:
    ByteInput& input_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    long number_ = 0;
    bool ended_ = false;
    bool passingOver_ = false; // the rest of a line too long to keep
    std::string failure_;
};

#endif
