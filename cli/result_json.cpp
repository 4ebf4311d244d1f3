#include "result_json.h"

#include "byte_words.h"
#include "json_text.h"

#include "window/field_table.h"

#include <cstring>

namespace {

// Texts up to this long, which is every text a pass writes but for distances
// of ten digits or more, are copied as one block and checked for bytes that
// need an escape a word at a time.
constexpr std::size_t kBlockBytes = 16;
static_assert(kBlockBytes <= kFieldTableTextCapacity + 1);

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

// The bytes of a word that AppendJsonString escapes: control bytes, '"' and
// '\\' (NeedsJsonEscape), flagged as byte_words.h flags them.
std::uint64_t EscapedBytes(std::uint64_t word) {
    return BytesBelow(word, 0x20) | BytesEqual(word, '"') | BytesEqual(word, '\\');
}

// Whether a text of at most kBlockBytes holds a byte that needs an escape:
// the first flagged byte of its block, where flags can be trusted, lies
// within the text.
bool BlockNeedsEscape(const SlotText& text) {
    const std::uint64_t low = EscapedBytes(LoadWord(text.chars));
    const std::uint64_t high = EscapedBytes(LoadWord(text.chars + 8));
    const std::size_t first = low != 0    ? FirstFlaggedByte(low)
                              : high != 0 ? 8 + FirstFlaggedByte(high)
                                          : kBlockBytes;
    return first < text.size;
}

// Every text short and as it stands in a JSON string, which is how a pass's
// results always are (digits, signs, points, "inf"): false, with `out`
// unchanged, otherwise.
bool AppendShortPlainResults(const ResultTexts& texts, const ResultFragments& fragments,
                             std::string& out) {
    char buffer[kResultKeyCount * (kFragmentBytes + kBlockBytes)];
    if (!fragments.fixed) {
        return false;
    }
    char* at = buffer;
    for (std::size_t i = 0; i < kResultKeyCount; ++i) {
        const SlotText& text = texts[i];
        if (text.size > kBlockBytes || BlockNeedsEscape(text)) {
            return false;
        }
        std::memcpy(at, fragments.before[i].bytes, kFragmentBytes);
        at += fragments.before[i].size;
        std::memcpy(at, text.chars, kBlockBytes);
        at += text.size;
    }
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    out += fragments.after;
    return true;
}

void AppendResults(const ResultTexts& texts, const ResultFragments& fragments, std::string& out) {
    if (AppendShortPlainResults(texts, fragments, out)) {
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
