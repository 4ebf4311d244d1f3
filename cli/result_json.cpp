#include "result_json.h"

#include "json_text.h"

#include "window/byte_words.h"
#include "window/field_table.h"

#include <cstring>

namespace {

// The text of each result field goes between the fragments: `{"key":"` before
// the first, `","key":"` between, `"}` after the last. Each fragment before a
// field is kept in a block of a fixed size, copied whole.
constexpr std::size_t kFragmentBytes = 32;

struct ResultFragment {
    char bytes[kFragmentBytes];
    std::size_t size;
};

struct ResultFragments {
    bool braces; // the object, or only its members
    ResultFragment before[kResultKeyCount];
    std::string after;
    bool fixed; // every fragment fits its block
};

ResultFragments MakeResultFragments(bool braces) {
    ResultFragments fragments = {braces, {}, braces ? "\"}" : "\"", true};
    std::string next = braces ? "{" : "";
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        AppendJsonString(next, ResultKeys()[i].key);
        next += ":\"";
        fragments.fixed = fragments.fixed && next.size() <= kFragmentBytes;
        fragments.before[i].size = next.copy(fragments.before[i].bytes, kFragmentBytes);
        next = "\",";
    }
    return fragments;
}

// The bytes of a word that a JSON string writes as escapes, flagged as
// byte_words.h flags them, and with them ' ' and '!' (below '"' as the
// control bytes are): a text holding those is written by the slower way,
// which escapes only what must be.
std::uint64_t EscapedBytes(std::uint64_t word) {
    return BytesBelow(word, '"' + 1) | BytesEqual(word, '\\');
}

// Copies a text to `at` as it stands in a JSON string, a word at a time and
// up to a word past its end; false when a byte would need an escape. A flag
// among the text's bytes is either true or above a true one, so the flags
// masked to the text tell whether any byte needs an escape.
bool CopyPlainJsonText(const SlotText& text, char*& at) {
    std::uint64_t escaped = 0;
    for (std::size_t i = 0; i < text.size; i += kWordBytes) {
        const std::uint64_t word = LoadWord(text.chars + i);
        std::memcpy(at + i, &word, kWordBytes);
        escaped |= EscapedBytes(word) & FirstBytes(text.size - i);
    }
    at += text.size;
    return escaped == 0;
}

// Every text as it stands in a JSON string, which is how a pass's results
// always are (digits, signs, points, "inf"): false, with `out` unchanged,
// otherwise.
bool AppendPlainResults(const ResultTexts& texts, const ResultFragments& fragments,
                        std::string& out) {
    char buffer[kResultKeyCount * (kFragmentBytes + kFieldTableTextCapacity) + kWordBytes];
    if (!fragments.fixed) {
        return false;
    }
    char* at = buffer;
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        std::memcpy(at, fragments.before[i].bytes, kFragmentBytes);
        at += fragments.before[i].size;
        if (!CopyPlainJsonText(texts[i], at)) {
            return false;
        }
    }
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    out += fragments.after;
    return true;
}

void AppendResults(const ResultTexts& texts, const ResultFragments& fragments, std::string& out) {
    if (AppendPlainResults(texts, fragments, out)) {
        return;
    }
    if (fragments.braces) {
        out += '{';
    }
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, ResultKeys()[i].key);
        out += ':';
        AppendJsonString(out, std::string_view(texts[i].chars, texts[i].size));
    }
    if (fragments.braces) {
        out += '}';
    }
}

} // namespace

void AppendResultObject(const ResultTexts& texts, std::string& out) {
    static const ResultFragments fragments = MakeResultFragments(true);
    AppendResults(texts, fragments, out);
}

void AppendResultMembers(const ResultTexts& texts, std::string& out) {
    static const ResultFragments fragments = MakeResultFragments(false);
    AppendResults(texts, fragments, out);
}
