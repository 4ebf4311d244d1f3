/*
 * Turns the window's state into a link fragment and back. ShareFragment writes key=value pairs for
 * the texts and radio choices that differ from a window just opened with the same fighter.
 * ReadShareFragment splits a fragment into pairs, and ReadPair, ReadValue and AddValue decode and
 * check each one and collect the results in a LinkReplay. A bad pair does not stop the reading: it
 * leaves a message in `skipped` and the next pair is tried. The window itself is not touched here;
 * the caller applies the replay.
 */
#include "share_link.h"

#include "window/field_keys.h"
#include "window/field_table.h"
#include "window/fighter_roster.h"
#include "window/text_bytes.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kExcerptLength = 24;

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so "é" becomes %C3%A9. Any "&", "=" or "%" in a value is escaped too, which
// lets the reader split on the raw characters.
void AppendEncoded(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
}

void AppendPair(std::string& out, std::string_view key, std::string_view value) {
    if (!out.empty()) {
        out += '&';
    }
    out += key;
    out += '=';
    AppendEncoded(out, value);
}

// Percent-decodes `text`; false for a "%" not followed by two hex digits.
bool Decoded(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so a final "%4" fails. "%41" gives 4 * 16 + 1 =
        // 65, the letter A.
        if (i + 2 >= text.size() || HexDigitValue(text[i + 1]) < 0 ||
            HexDigitValue(text[i + 2]) < 0) {
            return false;
        }
        out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
        i += 2;
    }
    return true;
}

// The length of the character starting at text[i]: 1 for ASCII, 0 where no
// well-formed UTF-8 sequence starts.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Utf8SequenceLength(text.substr(i));
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

bool HoldsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// At most kExcerptLength characters of `text` in quotes, "…" marking a cut;
// text that is not UTF-8 text is shown as it was written in the link.
std::string Excerpt(std::string_view text) {
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < text.size() && characters < kExcerptLength) {
        // A byte that starts no sequence counts as one character, so the loop still moves on
        // through text that is not UTF-8.
        end += std::max<std::size_t>(SequenceLength(text, end), 1);
        ++characters;
    }
    end = std::min(end, text.size());
    std::string quoted = "\"";
    quoted.append(text.substr(0, end));
    quoted += '"';
    if (end < text.size()) {
        quoted += "\u2026";
    }
    return quoted;
}

// The value as the link gives it, or "" with a message in `why`.
bool ReadValue(std::string_view raw, std::string& value, std::string& why) {
    // Decoding comes first, since escapes can stand for broken UTF-8 or control characters. The
    // first two messages quote the raw text because the decoded one may not be printable. The
    // limit counts decoded bytes, not characters.
    if (!Decoded(raw, value)) {
        why = "bad percent-encoding in " + Excerpt(raw);
    } else if (!IsUtf8(value) || HoldsControlCharacter(value)) {
        why = "not plain text: " + Excerpt(raw);
    } else if (value.size() > kLinkTextLimit) {
        why = "longer than any box shows: " + Excerpt(value);
    } else {
        return true;
    }
    return false;
}

bool HoldsOnlyDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Adds one pair's value under a known key; "" or what is wrong.
std::string AddValue(LinkReplay& replay, std::string_view key, const std::string& value) {
    if (const InputKey* input = FindInputKey(key)) {
        // An empty value passes, as all_of holds for no characters, so a link can carry an emptied
        // number box.
        if (input->numberBox && !HoldsOnlyDigits(value)) {
            return "a number box takes digits only, not " + Excerpt(value);
        }
        replay.texts.push_back({input->key, input->control, value});
        return "";
    }
    if (const RadioKey* radio = FindRadioKey(key)) {
        const RadioChoice* choice = FindRadioChoice(*radio, value);
        if (choice == nullptr) {
            return "unknown choice " + Excerpt(value) + " (one of " + ChoiceList(*radio) + ")";
        }
        replay.radios.push_back(choice->control);
        return "";
    }
    // ReadPair lets through no other key than "fighter" by this point. An unknown name leaves the
    // index negative, which the caller takes as no pick.
    replay.fighter = FindFighter(value);
    if (replay.fighter < 0) {
        return "unknown fighter " + Excerpt(value) + " (one of " + FighterList() + ")";
    }
    return "";
}

bool IsLinkKey(std::string_view key) {
    return FindInputKey(key) != nullptr || FindRadioKey(key) != nullptr || key == "fighter";
}

void ReadPair(LinkReplay& replay, std::string_view pair, std::vector<std::string>& seen) {
    const std::size_t equals = pair.find('=');
    // The first "=" splits the pair, so "a=b=c" has the value "b=c". Without one, `equals` is npos
    // and the whole pair is the key.
    const std::string_view rawKey = pair.substr(0, equals);
    std::string key;
    if (!Decoded(rawKey, key) || !IsLinkKey(key)) {
        replay.skipped.push_back("unknown key " + Excerpt(rawKey));
        return;
    }
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
        replay.skipped.push_back(key + ": given again; the first is kept");
        return;
    }
    // Recorded before the value is checked, so a key whose first value is refused cannot be set by
    // a later pair.
    seen.push_back(key);
    if (equals == std::string_view::npos) {
        replay.skipped.push_back(key + ": no value");
        return;
    }
    std::string value;
    std::string why;
    // AddValue runs only on a value ReadValue accepted, and its empty message means the value was
    // taken.
    if (!ReadValue(pair.substr(equals + 1), value, why) ||
        !(why = AddValue(replay, key, value)).empty()) {
        replay.skipped.push_back(key + ": " + why);
    }
}

// The window as opening it and picking `fighter` leave it.
void OpenWithFighter(FieldTable& table, int fighter) {
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    PickFighter(table, fighter);
}

} // namespace

std::string ShareFragment(const LinkSession& session) {
    FieldTable opened;
    // The baseline for the comparisons below. Replaying a link picks the fighter before typing, so
    // fields equal to this state can be left out.
    OpenWithFighter(opened, session.fighter);
    std::string fragment;
    // Index 0 gets no pair, nor does an index outside the roster, which must not reach the array.
    if (session.fighter > 0 && session.fighter < kFighterCount) {
        AppendPair(fragment, "fighter", FighterRoster[session.fighter].name);
    }
    const auto inputs = InputKeys();
    // Texts match InputKeys by position, so both must keep the same order; the shorter list ends
    // the loop.
    for (std::size_t i = 0; i < inputs.size() && i < session.texts.size(); ++i) {
        if (session.texts[i] != FieldTextOf(opened, inputs[i].control)) {
            AppendPair(fragment, inputs[i].key, session.texts[i]);
        }
    }
    const auto radios = RadioKeys();
    for (std::size_t i = 0; i < radios.size() && i < session.radios.size(); ++i) {
        for (const RadioChoice& choice : radios[i].choices) {
            if (choice.control == session.radios[i] && !RadioChecked(opened, choice.control)) {
                AppendPair(fragment, radios[i].key, choice.value);
            }
        }
    }
    return fragment;
}

LinkReplay ReadShareFragment(std::string_view fragment) {
    LinkReplay replay;
    std::vector<std::string> seen;
    while (!fragment.empty()) {
        const std::size_t amp = fragment.find('&');
        const std::string_view pair = fragment.substr(0, amp);
        // Empty pairs, as in "a=1&&b=2", are passed over without a message.
        if (!pair.empty()) {
            ReadPair(replay, pair, seen);
        }
        // After the last pair npos + 1 would wrap to 0 and return the same text forever, so the
        // view is emptied instead.
        fragment = amp == std::string_view::npos ? "" : fragment.substr(amp + 1);
    }
    return replay;
}
