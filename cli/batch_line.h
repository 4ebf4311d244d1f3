// One line of the batch protocol answered: read and checked as JSON, its hit
// run as a session of the window, its answer written, all without building a
// document. One answerer serves one thread, line after line; it keeps its
// buffers and session window from one line to the next.
#ifndef QUORVANE_BATCH_LINE_H
#define QUORVANE_BATCH_LINE_H

#include "json_line.h"
#include "session_window.h"

#include <cstdint>
#include <string>
#include <string_view>

// The answer to a line longer than the reader keeps.
void AppendTooLongLineAnswer(long lineNumber, std::string& out);

// A key of the protocol as the answerer knows it (batch_line.cpp).
struct ProtocolKey;

class BatchLineAnswerer : private JsonMemberSink {
  public:
    // Appends the answer to a non-blank line, with its '\n'; true when the
    // answer is an error. The line is followed by kJsonLinePadding NUL bytes.
    bool Answer(std::string_view line, long lineNumber, std::string& out);

  private:
    static constexpr int kMostTexts = 16;
    static constexpr int kMostRadios = 8;
    struct Typed {
        int control;
        std::string_view text;
    };

    enum class Refusal {
        UnknownKey,
        DuplicateKey,
        NotText,
        BadText,
        UnknownChoice,
        UnknownFighter
    };

    void Member(const JsonMember& member) override;
    // Out of the good members' road, which it keeps short.
    [[gnu::noinline]] void Refuse(Refusal refusal, const JsonMember& member,
                                  const ProtocolKey* known);
    void RunSession(std::string& out);

    JsonLineScratch scratch_;
    SessionWindow window_;
    // The line's hit as its members are read.
    Typed typed_[kMostTexts];
    int typedCount_ = 0;
    int radios_[kMostRadios];
    int radioCount_ = 0;
    int fighter_ = -1;
    std::uint32_t keysSeen_ = 0;
    std::string fault_;
};

#endif
