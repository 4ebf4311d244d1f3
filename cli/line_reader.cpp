/*
 * Cuts a byte stream into numbered lines inside one buffer of fixed size, where begin_ to end_
 * marks the bytes not yet handed out. NextLine looks only at what is buffered; when it answers
 * NeedsRead, the caller runs ReadMore and asks again. ReadMore moves the bytes, so the text of an
 * earlier line must be done with by then.
 */
#include "line_reader.h"

#include <cstring>

namespace {

// How much one read asks for.
constexpr std::size_t kReadSize = std::size_t{1} << 18;

} // namespace

LineReader::LineReader(ByteInput& input) : input_(input), buffer_(kLongestLine + kReadSize) {}

LineReader::Next LineReader::NextLine(InputLine& line) {
    const char* data = buffer_.data();
    const void* newline = std::memchr(data + begin_, '\n', end_ - begin_);
    // Still inside a line already reported as too long: its bytes are dropped up to the newline,
    // and it gets no second number.
    if (passingOver_) {
        if (newline == nullptr) {
            begin_ = end_;
            return ended_ ? Next::End : failure_.empty() ? Next::NeedsRead : Next::Failed;
        }
        passingOver_ = false;
        begin_ = static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1;
        return NextLine(line);
    }
    const std::size_t length =
        newline != nullptr
            ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) - begin_
            : end_ - begin_;
    // Without a newline yet, a length over the limit already settles it, so the line is reported
    // at once and later calls skip the rest.
    if (length > kLongestLine) {
        line = {{}, ++number_, true};
        begin_ = newline != nullptr ? begin_ + length + 1 : end_;
        passingOver_ = newline == nullptr;
        return Next::Line;
    }
    // At the end of the input, leftover bytes make a last line but an empty rest does not: "a\n"
    // is one line, and so is "a".
    if (newline != nullptr || (ended_ && length > 0)) {
        line = {std::string_view(data + begin_, length), ++number_, false};
        begin_ += newline != nullptr ? length + 1 : length;
        return Next::Line;
    }
    return ended_ ? Next::End : failure_.empty() ? Next::NeedsRead : Next::Failed;
}

void LineReader::ReadMore() {
    if (ended_ || !failure_.empty()) {
        return;
    }
    // What is left of a line moves to the front; it is at most kLongestLine
    // bytes, so a whole read fits after it.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const long n = input_.Read(buffer_.data() + end_, buffer_.size() - end_, failure_);
    if (n > 0) {
        end_ += static_cast<std::size_t>(n);
    } else if (n == 0) {
        ended_ = true;
    }
}
