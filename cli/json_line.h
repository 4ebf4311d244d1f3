// One line of JSON, read as the batch protocol needs it: checked whole against
// the JSON grammar (strict UTF-8, no byte after the value but spaces), with the
// members of a top-level object handed over one by one as they are read:
// strings decoded, numbers as the text they are written as. Nothing is built;
// the reader keeps only a stack of open brackets, so a line of any depth reads
// in time and memory linear in its length.
#ifndef QUORVANE_JSON_LINE_H
#define QUORVANE_JSON_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

enum class JsonKind { String, Number, Other };

struct JsonMember {
    std::string_view key; // decoded
    JsonKind kind;
    // A string decoded, a number as written; for anything else (true, an
    // array, ...) the text as written.
    std::string_view value;
    std::size_t keyColumn; // of the key's opening quote, from 1
};

class JsonMemberSink {
  public:
    virtual void Member(const JsonMember& member) = 0;

  protected:
    ~JsonMemberSink() = default;
};

// The NUL bytes a line must be followed by, so that the reader can look at
// the bytes after a token, and a word at a time, without checking where the
// line ends.
inline constexpr std::size_t kJsonLinePadding = 8;

// What one reader reuses from line to line. The members' texts point into
// the line or into `decoded`, and stay valid until the next line is read.
struct JsonLineScratch {
    std::string decoded;
    std::string openBrackets;
};

struct JsonLineRead {
    std::string fault; // "" for valid JSON, else what is wrong and its column
    bool isObject;     // whether the line's value is (or starts as) an object
};

// Reads the line, which is followed by kJsonLinePadding NUL bytes; each member of a top-level
// object goes to `sink` as soon as it is read, even when the line turns out to be bad further on.
JsonLineRead ReadJsonLine(std::string_view line, JsonLineScratch& scratch, JsonMemberSink& sink);

#endif
