/*
 * Reads one line of JSON, handing each member of a top-level object to a sink and checking any
 * other value without keeping it. ReadJsonLine sets up a Scanner, whose position at_ moves through
 * the line, and ReadObject drives it from member to member. A reading method that meets a fault
 * records it through Fail and returns false, which its callers pass up. The line has to be
 * followed by NUL padding, and the views handed out point into the line or the scratch buffer, so
 * both must stay unchanged while the views are in use.
 */
#include "json_line.h"

#include "window/byte_words.h"
#include "window/text_bytes.h"

#include <cstdint>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes code points up to U+10FFFF; surrogates do not arrive here, as UnicodeEscape has joined or
// refused them.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The top bits go in the lead byte and six bits in each byte after it: U+00E9 gives 0xC0 |
        // 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The spaces between tokens, one look-up a byte.
constexpr struct SpaceBytes {
    bool space[256];
} kSpaceBytes = [] {
    // Zeroed first, so a NUL is no space and SkipSpace stops at the padding without testing for
    // the end.
    SpaceBytes bytes{};
    for (int c : {' ', '\t', '\r', '\n'}) {
        bytes.space[c] = true;
    }
    return bytes;
}();

bool IsSpace(char c) {
    // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
    return kSpaceBytes.space[static_cast<unsigned char>(c)];
}

// PlainRunEnd may load a whole word starting right at the end of the line, and the padding has to
// cover it.
static_assert(kJsonLinePadding >= kWordBytes);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the bytes a string holds as they are stop, from `at`: the first
// '"', '\\', control byte or byte above 0x7F, a word at a time. The text must
// have kWordBytes readable bytes past any byte looked at that is plain.
std::size_t PlainRunEnd(const char* text, std::size_t at) {
    // No end test is needed: the first padding NUL is below 0x20 and stops the run.
    for (;; at += kWordBytes) {
        const std::uint64_t word = LoadWord(text + at);
        const std::uint64_t stops = BytesEqual(word, '"') | BytesEqual(word, '\\') |
                                    BytesBelow(word, 0x20) | BytesFromHalf(word);
        if (stops != 0) {
            return at + FirstFlaggedByte(stops);
        }
    }
}

// Reads a line followed by NUL bytes, so that looking at the byte after the
// last needs no check: a NUL matches nothing a token may hold, and AtEnd()
// tells the end from a NUL inside the line.
class Scanner {
  public:
    Scanner(std::string_view line, JsonLineScratch& scratch) : text_(line), scratch_(scratch) {
        scratch_.decoded.clear();
        // Decoded strings never outgrow the line, so views into them stay put.
        scratch_.decoded.reserve(line.size());
        scratch_.openBrackets.clear();
    }

    const std::string& Fault() const { return fault_; }
    std::size_t At() const { return at_; }

    void SkipSpace() {
        while (IsSpace(text_.data()[at_])) {
            ++at_;
        }
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_.data()[at_]; }

    bool Take(char c, const char* what) {
        // The end is tested first because text_[at_] may not be read at text_.size(); Peek goes
        // through data() and may look at the padding.
        if (AtEnd() || text_[at_] != c) {
            return Fail(what);
        }
        ++at_;
        return true;
    }

    bool Fail(std::string what) {
        // Only the first fault is kept, so callers may call Fail again on the way out without
        // hiding the cause.
        if (fault_.empty()) {
            if (AtEnd()) {
                what += " at the end of the line";
            } else {
                // Peek shows a NUL inside the line just like the padding, so whatever was expected
                // there, the message names the NUL instead.
                if (text_[at_] == '\0') {
                    what = "a NUL byte";
                }
                // Columns count bytes from 1, a byte order mark included.
                what += " at column " + std::to_string(at_ + 1);
            }
            fault_ = what;
        }
        return false;
    }

    // A string at the opening quote, decoded into `value`.
    bool String(std::string_view& value) {
        ++at_;
        const std::size_t start = at_;
        at_ = PlainRunEnd(text_.data(), at_);
        // A string of plain bytes needs no decoding, so the value is a view straight into the
        // line.
        if (Peek() == '"') {
            value = std::string_view(text_.data() + start, at_ - start);
            ++at_;
            return true;
        }
        return AtEnd() ? Fail("a string without its closing quote") : DecodedString(start, value);
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as written.
    bool Number(std::string_view& value) {
        const std::size_t start = at_;
        if (Peek() == '-') {
            ++at_;
        }
        // Nothing more is taken after a leading 0: "01" reads as 0, and the '1' is refused by the
        // check for what follows the value.
        if (Peek() == '0') {
            ++at_;
        } else if (!Digits()) {
            return Fail("a number without digits");
        }
        if (Peek() == '.') {
            ++at_;
            if (!Digits()) {
                return Fail("a number without digits after its point");
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') {
                ++at_;
            }
            if (!Digits()) {
                return Fail("a number without digits in its exponent");
            }
        }
        value = std::string_view(text_.data() + start, at_ - start);
        return true;
    }

    // Any value, checked and passed over. Open brackets are kept on a stack
    // of their own, never on the call stack.
    bool SkipValue() {
        std::string& open = scratch_.openBrackets;
        // The value is complete when the stack is back at this depth. For [1,{"a":2}] the stack
        // goes "[", then "[{" after the comma, back to "[" at the '}' and to empty at the ']',
        // where the loop returns.
        const std::size_t depth = open.size();
        bool needValue = true;
        for (;;) {
            SkipSpace();
            if (needValue) {
                const char c = Peek();
                if (c == '[' || c == '{') {
                    ++at_;
                    SkipSpace();
                    // An empty array or object is closed here and never goes on the stack. Once a
                    // bracket is pushed a value is required, so a ']' straight after it would be
                    // refused.
                    if (Peek() != (c == '[' ? ']' : '}')) {
                        open += c;
                        if (c == '{' && !KeyAndColon()) {
                            return false;
                        }
                        continue;
                    }
                    ++at_;
                } else if (!Scalar()) {
                    return false;
                }
                needValue = false;
            }
            if (open.size() == depth) {
                return true;
            }
            SkipSpace();
            const char close = open.back() == '{' ? '}' : ']';
            if (Peek() == close) {
                ++at_;
                open.pop_back();
            } else if (Peek() == ',') {
                ++at_;
                // A key or value has to follow the comma, which is why [1,] and {"a":1,} are
                // faults.
                if (open.back() == '{' && !KeyAndColon()) {
                    return false;
                }
                needValue = true;
            } else {
                return Fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
    }

    void Skip() { ++at_; }
    void SkipBytes(std::size_t count) { at_ += count; }

  private:
    bool Digits() {
        const std::size_t start = at_;
        while (IsDigit(Peek())) {
            ++at_;
        }
        return at_ > start;
    }

    bool Literal(std::string_view word) {
        // Only the word itself is compared: in "truex" the 'x' is left over for the next check to
        // refuse.
        if (text_.substr(at_, word.size()) != word) {
            return Fail("expected a value");
        }
        at_ += word.size();
        return true;
    }

    bool KeyAndColon() {
        SkipSpace();
        std::string_view key;
        if (Peek() != '"') {
            return Fail("expected a key in quotes");
        }
        if (!String(key)) {
            return false;
        }
        SkipSpace();
        return Take(':', "expected ':' after the key");
    }

    // A string, number or literal.
    bool Scalar() {
        std::string_view ignored;
        switch (Peek()) {
        case '"':
            return String(ignored);
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Literal("null");
        default:
            return Peek() == '-' || IsDigit(Peek()) ? Number(ignored) : Fail("expected a value");
        }
    }

    // The rest of a string from `start` that holds escapes, control bytes or
    // bytes above 0x7F: decoded into the scratch buffer.
    bool DecodedString(std::size_t start, std::string_view& value) {
        std::string& out = scratch_.decoded;
        // The decoded strings of a line share one buffer, so this one begins at the current end;
        // clearing the buffer here would spoil a key whose value is being read.
        const std::size_t first = out.size();
        // The bytes PlainRunEnd has already passed are plain and go over as they are; decoding
        // starts at the byte that stopped it.
        out.append(text_.substr(start, at_ - start));
        // Bounded by the line's length, so the padding is not taken for a control character and a
        // missing quote gets its own message.
        while (at_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                value = std::string_view(out).substr(first);
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) {
                    return false;
                }
            } else if (c < 0x20) {
                return Fail("a control character in a string");
            } else if (c >= 0x80) {
                const std::size_t length = Utf8SequenceLength(text_.substr(at_));
                if (length == 0) {
                    return Fail("a byte that is not UTF-8");
                }
                out.append(text_.substr(at_, length));
                at_ += length;
            } else {
                out += static_cast<char>(c);
                ++at_;
            }
        }
        return Fail("a string without its closing quote");
    }

    // Four hex digits after "\u".
    bool Hex4(std::uint32_t& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = at_ < text_.size() ? HexDigitValue(text_[at_]) : -1;
            if (digit < 0) {
                return Fail("a \\u escape without four hex digits");
            }
            // The digits of 00e9 build up as 0, 0, 14 and 14 * 16 + 9 = 233.
            code = code * 16 + static_cast<std::uint32_t>(digit);
            ++at_;
        }
        return true;
    }

    bool Escape(std::string& out) {
        const std::size_t escapeAt = at_;
        ++at_;
        // When the backslash is the last byte of the line this reads a padding NUL, which ends up
        // in the default case.
        const char c = Peek();
        ++at_;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return UnicodeEscape(escapeAt, out);
        default:
            // Steps back so that the column told is the backslash's.
            at_ = escapeAt;
            return Fail("an unknown escape");
        }
    }

    // A code point; one from U+10000 up is written as a high and a low
    // surrogate, each in its own escape.
    bool UnicodeEscape(std::size_t escapeAt, std::string& out) {
        std::uint32_t code = 0;
        if (!Hex4(code)) {
            return false;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            at_ = escapeAt;
            return Fail("a low surrogate \\u escape without a high one before it");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(low)) || low < 0xDC00 ||
                low > 0xDFFF) {
                at_ = escapeAt;
                return Fail("a high surrogate \\u escape without a low one after it");
            }
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200, which
            // is 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    std::string_view text_;
    JsonLineScratch& scratch_;
    std::size_t at_ = 0;
    std::string fault_;
};

// The members of the top-level object, from its opening brace.
bool ReadObject(Scanner& scan, JsonMemberSink& sink, std::string_view text) {
    // The result can be ignored because ReadJsonLine calls this only when the next byte is '{'.
    scan.Take('{', "expected '{'");
    scan.SkipSpace();
    if (scan.Peek() == '}') {
        scan.Skip();
        return true;
    }
    for (;;) {
        scan.SkipSpace();
        if (scan.Peek() != '"') {
            return scan.Fail("expected a key in quotes");
        }
        // The last value is the column of the key's opening quote, counted from 1 as in the fault
        // messages.
        JsonMember member = {{}, JsonKind::Other, {}, scan.At() + 1};
        if (!scan.String(member.key)) {
            return false;
        }
        scan.SkipSpace();
        if (!scan.Take(':', "expected ':' after the key")) {
            return false;
        }
        scan.SkipSpace();
        const std::size_t valueAt = scan.At();
        bool read = false;
        if (scan.Peek() == '"') {
            member.kind = JsonKind::String;
            read = scan.String(member.value);
        } else if (scan.Peek() == '-' || IsDigit(scan.Peek())) {
            member.kind = JsonKind::Number;
            read = scan.Number(member.value);
        } else {
            read = scan.SkipValue();
            // Literals, arrays and objects are handed on undecoded, as a view of the line:
            // {"a":[1,2]} gives the text [1,2].
            member.value = text.substr(valueAt, scan.At() - valueAt);
        }
        if (!read) {
            return false;
        }
        // The sink gets a member before the rest of the line is checked, so a line with a later
        // fault has already delivered its earlier members. A repeated key is delivered each time
        // it occurs.
        sink.Member(member);
        scan.SkipSpace();
        if (scan.Peek() == '}') {
            scan.Skip();
            return true;
        }
        if (!scan.Take(',', "expected ',' or '}' after the member")) {
            return false;
        }
    }
}

} // namespace

JsonLineRead ReadJsonLine(std::string_view line, JsonLineScratch& scratch, JsonMemberSink& sink) {
    Scanner scan(line, scratch);
    // A byte order mark may open a line, as editors write one at the start of
    // a file.
    if (line.starts_with(kByteOrderMark)) {
        scan.SkipBytes(kByteOrderMark.size());
    }
    scan.SkipSpace();
    // On an empty line this sees the padding, so isObject is false and SkipValue reports a missing
    // value.
    JsonLineRead read = {"", scan.Peek() == '{'};
    const bool valid = read.isObject ? ReadObject(scan, sink, line) : scan.SkipValue();
    if (valid) {
        scan.SkipSpace();
        // A fault here is recorded although the value itself was valid; Fail's return value is not
        // needed, as the fault is fetched below.
        if (!scan.AtEnd()) {
            scan.Fail(read.isObject ? "something after the object" : "something after the value");
        }
    }
    // An empty fault means the whole line was read as valid JSON; isObject stays true even when
    // the object turned out faulty.
    read.fault = scan.Fault();
    return read;
}
