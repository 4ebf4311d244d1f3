/*
 * Checks the batch reader at three depths: the text lookup alone, one line answered by
 * AnswerBatchLine under a line number the caller hands in, and a whole stream run through
 * RunBatch, where blank lines, numbering and the returned status come into play. Most answers are
 * JSON text, so the tests parse them back to look at single fields, or compare the raw line where
 * its exact form matters. Error wording and columns are spelled out here, so a changed message
 * needs a matching change in these expectations. The JSON syntax check is also held against
 * nlohmann's own parser. The tests share no state and can run in any order.
 */
#include "cli/batch.h"
#include "cli/line_reader.h"
#include "cli/text_index.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Splits captured output so that answers can be counted and indexed. std::getline drops the
// newline and yields nothing after a final one, so "a\nb\n" gives two entries, while an empty line
// in the middle stays as an empty string and would upset the counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Texts of every length the index covers in its three ways and beyond, some
// sharing their length, ends and middles: each is found, and no text one
// byte or one length away from one of them is.
TEST(TextIndex, FindsEachOfItsTextsAndNoOther) {
    const std::vector<std::string> texts = {"a",
                                            "ab",
                                            "aab",
                                            "abb",
                                            "lv1",
                                            "lv2",
                                            "DK",
                                            "Fox",
                                            "Mario",
                                            "Marjo",
                                            "abcdefg",
                                            "abcdefgh",
                                            "abcdxfgh",
                                            "fall_accel",
                                            "combo_delay",
                                            "0123456789abcdef",
                                            "0123456789abcdefg",
                                            "0123456789abcdefh"};
    // The views point into the strings of texts, so that vector must not grow or change once this
    // list is filled.
    std::vector<std::pair<std::string_view, int>> numbered;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        numbered.emplace_back(texts[i], static_cast<int>(i));
    }
    const TextIndex index(numbered);
    // A plain linear search serves as the reference answer. A near miss can itself be a listed
    // text: "aab" without its first byte is "ab", and "abcdefgh" without its last is "abcdefg", so
    // expecting -1 throughout would be wrong.
    const auto numberOf = [&](const std::string& text) {
        const auto found = std::find(texts.begin(), texts.end(), text);
        return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
    };
    EXPECT_EQ(index.Find(""), -1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(index.Find(texts[i]), static_cast<int>(i)) << texts[i];
        for (std::size_t at = 0; at < texts[i].size(); ++at) {
            std::string near = texts[i];
            // Flipping bit 0x20 changes exactly one byte and keeps the length; for a letter it
            // swaps the case, so "Fox" is tried as "fox", "FOx" and "FoX". This also shows that
            // the lookup is case-sensitive.
            near[at] = static_cast<char>(near[at] ^ 0x20);
            EXPECT_EQ(index.Find(near), numberOf(near)) << near;
        }
        // One byte longer, then one shorter at the front and at the back. For "a" both shorter
        // forms are the empty text, which is not listed.
        for (const std::string& near :
             {texts[i] + "x", texts[i].substr(1), texts[i].substr(0, texts[i].size() - 1)}) {
            EXPECT_EQ(index.Find(near), numberOf(near)) << near;
        }
    }
}

TEST(RunBatch, AnswersEachNonBlankLineInOrderAndGoesOnPastBadOnes) {
    std::istringstream in("{\"damage\":12,\"health\":50,\"base_kb\":20,\"kb_scale\":100}\n"
                          "\n"
                          "{\"damage\":\"x\"}\n"
                          "   \r\n"
                          "{\"damage\":7\r\n"
                          "[1]\n"
                          "{\"angle\":true}\n"
                          "{\"speed\":3}\n"
                          "{\"fighter\":\"DK\"}\n");
    std::ostringstream out;
    EXPECT_EQ(RunBatch(in, out), 1);
    const std::vector<std::string> lines = Lines(out.str());
    // ASSERT rather than EXPECT, because the indexing below would run past the vector if answers
    // were missing.
    ASSERT_EQ(lines.size(), 7u);
    // Results are JSON strings, not numbers. The float nearest 98.76 is slightly above it and
    // shows as 98.760002 with six decimals.
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("knockback"), "98.760002");
    EXPECT_EQ(lines[1], R"({"error":"line 3: damage: a number box takes digits only, not \"x\""})");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the detail after the prefix is left open here.
    EXPECT_EQ(lines[2].rfind(R"({"error":"line 5: bad JSON: )", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], R"({"error":"line 6: a hit must be a JSON object"})");
    EXPECT_EQ(lines[4], R"({"error":"line 7: angle: the value must be a string or a number"})");
    EXPECT_EQ(lines[5], R"({"error":"line 8: unknown key \"speed\""})");
    EXPECT_EQ(nlohmann::json::parse(lines[6]).at("damage_result"), "0");
}

TEST(RunBatch, ExitsZeroWhenEveryLineIsGood) {
    // The last line has no newline and must still be answered.
    std::istringstream in("{}\n{\"state\":\"laying\"}");
    std::ostringstream out;
    EXPECT_EQ(RunBatch(in, out), 0);
    EXPECT_EQ(Lines(out.str()).size(), 2u);
    // No lines means no bad line, hence status 0. The run reuses out, whose lines have already
    // been counted above.
    std::istringstream empty("");
    EXPECT_EQ(RunBatch(empty, out), 0);
}

TEST(AnswerBatchLine, ANumberStandsForTheTextItIsWrittenAs) {
    // A run of members ending in a comma, without braces, so that each case can add its own angle
    // as the last member.
    const std::string spike = R"("damage":13,"health":0,"base_kb":20,"kb_scale":10,)"
                              R"("staleness":"stale","spiking":"ground",)";
    // -0 is downward: the short ground spike's road, which writes "0".
    const BatchAnswer minusZero = AnswerBatchLine("{" + spike + R"("angle":-0})", 1);
    EXPECT_EQ(nlohmann::json::parse(minusZero.line).at("x_velocity"), "0");
    const BatchAnswer zero = AnswerBatchLine("{" + spike + R"("angle":0})", 1);
    // Only the sign of the angle differs from the case above. Reading -0 as an integer would lose
    // the minus and make both cases give 22.640001.
    EXPECT_EQ(nlohmann::json::parse(zero.line).at("x_velocity"), "22.640001");
    // A fraction is typed as written, exponent and all: "1e3" reads as 1.
    const BatchAnswer exponent = AnswerBatchLine(R"({"damage":12,"weight":1e3})", 1);
    // The weight box reads its text up to the first character that does not fit, so "1e3" stops at
    // the 'e'. Comparing the whole answers shows that no other field differs either.
    const BatchAnswer one = AnswerBatchLine(R"({"damage":12,"weight":"1"})", 1);
    EXPECT_EQ(exponent.line, one.line);
    // So is a number too large for a double, and a line with one is still
    // checked whole.
    const BatchAnswer huge = AnswerBatchLine(R"({"damage":12,"weight":-1e999})", 1);
    EXPECT_EQ(huge.line, AnswerBatchLine(R"({"damage":12,"weight":"-1e999"})", 1).line);
    // The message must quote the number as it was written, not as infinity or a rounded value.
    EXPECT_EQ(AnswerBatchLine(R"({"damage":1e999})", 2).line,
              R"({"error":"line 2: damage: a number box takes digits only, not \"1e999\""})");
    // Each line holds a number beyond the range of a double and also breaks the grammar: a
    // trailing comma, a number as a key, a second number without a comma, a second exponent. The
    // large number must not hide the syntax error.
    for (const char* bad : {R"({"weight":1e999,})", R"({1e999:1})", R"({"weight":1e999 01})",
                            R"({"weight":1e999,"angle":1e999e1})"}) {
        const BatchAnswer answer = AnswerBatchLine(bad, 3);
        EXPECT_EQ(answer.line.rfind(R"({"error":"line 3: bad JSON: )", 0), 0u) << answer.line;
    }
    // Quoting numbers must not mend a line that is not JSON.
    EXPECT_TRUE(AnswerBatchLine(R"({"damage":012})", 4).error);
    // Unlike 012, -5 is valid JSON; it is the digits-only rule of the damage box that refuses it.
    EXPECT_TRUE(AnswerBatchLine(R"({"damage":-5})", 4).error) << "a minus is not a digit";
}

TEST(AnswerBatchLine, KeepsStringsWithNumbersAndEscapesIntact) {
    // The escaped quotes must not end the string early, or the 2 after them would look like a bare
    // number. Neither text is a proper number, yet these two boxes take them without an error.
    const BatchAnswer answer = AnswerBatchLine(R"({"weight":"\"1\" 2","angle":"4\\5"})", 9);
    EXPECT_FALSE(answer.error) << answer.line;
    const BatchAnswer wrongFighter = AnswerBatchLine(R"({"fighter":"D\u004b2"})", 9);
    EXPECT_TRUE(wrongFighter.error);
    // The answer is JSON itself, so the quotes around the name appear in the raw line with a
    // backslash before them.
    EXPECT_NE(wrongFighter.line.find("unknown fighter \\\"DK2\\\""), std::string::npos)
        << wrongFighter.line;
}

TEST(AnswerBatchLine, SaysWhatIsWrongAndWhere) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"{\"damage\":12}\0garbage}}}"s, "bad JSON: a NUL byte at column 14"},
        {"{\"angle\":\"4\0005\"}"s, "bad JSON: a NUL byte at column 12"},
        {"{\"angle\"\0:1}"s, "bad JSON: a NUL byte at column 9"},
        {R"({"damage":"12","damage":13})", "duplicate key \"damage\" at column 16"},
        {R"({"fighter":"DK", "fighter":"DK"})", "duplicate key \"fighter\" at column 18"},
        {R"({"damage":12} x)", "bad JSON: something after the object at column 15"},
        {R"({"damage":12}{})", "bad JSON: something after the object at column 14"},
        {R"([1] [2])", "bad JSON: something after the value at column 5"},
        {R"({"damage":12)",
         "bad JSON: expected ',' or '}' after the member at the end of the line"},
        {R"({"damage" 12})", "bad JSON: expected ':' after the key at column 11"},
        {R"({damage:12})", "bad JSON: expected a key in quotes at column 2"},
        {R"({"angle":tru})", "bad JSON: expected a value at column 10"},
        {R"({"angle":[1,]})", "bad JSON: expected a value at column 13"},
        {R"({"angle":1.})", "bad JSON: a number without digits after its point at column 12"},
        {R"({"angle":-})", "bad JSON: a number without digits at column 11"},
        {R"({"angle":1e+})", "bad JSON: a number without digits in its exponent at column 13"},
        {R"({"angle":"\q"})", "bad JSON: an unknown escape at column 11"},
        {R"({"angle":"\u12"})", "bad JSON: a \\u escape without four hex digits at column 15"},
        {R"({"angle":"\uDC00"})",
         "bad JSON: a low surrogate \\u escape without a high one before it at column 11"},
        {R"({"angle":"\uD800\u0041"})",
         "bad JSON: a high surrogate \\u escape without a low one after it at column 11"},
        {"{\"angle\":\"\xC0\x80\"}", "bad JSON: a byte that is not UTF-8 at column 11"},
        {"{\"angle\":\"\xED\xA0\x80\"}", "bad JSON: a byte that is not UTF-8 at column 11"},
        {"{\"angle\":\"\t\"}", "bad JSON: a control character in a string at column 11"},
        {R"({"angle":"45)", "bad JSON: a string without its closing quote at the end of the line"},
        {R"({"angle":[[[{"a":1}]]],"speed":1})", "angle: the value must be a string or a number"},
    };
    for (const auto& [line, what] : cases) {
        const BatchAnswer answer = AnswerBatchLine(line, 3);
        EXPECT_TRUE(answer.error) << line;
        // Parsing the answer undoes its escaping, so the table can hold messages with plain
        // quotes.
        EXPECT_EQ(nlohmann::json::parse(answer.line).at("error"), "line 3: " + what) << line;
    }
}

TEST(AnswerBatchLine, CallsALineBadJsonExactlyWhenTheGrammarRejectsIt) {
    // Nesting this deep would exhaust the stack of a reader that calls itself once per bracket. It
    // is used below closed, unclosed and as the outermost value.
    const std::string deep(100000, '[');
    // Valid and invalid lines are mixed without a verdict, since the library supplies it. Several
    // valid ones, such as an object as the angle or an empty key, may still be refused as hits,
    // but not as bad JSON.
    const std::string lines[] = {
        R"({"angle":"\u00e9"})",
        R"({"angle":"\uD83D\uDE00"})",
        "{\"angle\":\"\xC3\xA9\"}",
        "{\"angle\":\"\xF0\x9F\x98\x80\"}",
        "{\"angle\":\"\x7F\"}",
        R"({"angle":"\/\b\f\n\r\t\"\\"})",
        " \t{}\r",
        "\xEF\xBB\xBF{}",
        " \xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        R"({"angle":[1,{"a":[true,false,null]},-0.5E+3]})",
        R"({"angle":{}})",
        R"({"angle":[]})",
        R"({"weight":-1,"angle":0.0e-0})",
        R"({"":1})",
        "{\"angle\":\"\xF4\x90\x80\x80\"}",
        "{\"angle\":\"\xF0\x9F\x98\"}",
        "{\"angle\":\"\xE0\x9F\xBF\"}",
        "{\"angle\":\"\x80\"}",
        R"({"angle":+1})",
        R"({"angle":.5})",
        R"({"angle":01})",
        R"({"angle":1.5.2})",
        R"({,})",
        R"({"a":1,})",
        R"({"angle":{"a"}})",
        R"({"angle":{"a":}})",
        R"({"angle":[1 2]})",
        R"({"angle":nulll})",
        R"({"angle":"\U0041"})",
        R"({"angle":'45'})",
        R"({"angle":"\uD800\u00"})",
        "{\"angle\":" + deep + std::string(100000, ']') + "}",
        "{\"angle\":" + deep + "}",
        "[" + deep,
        R"({"angle":[{"a":[{}]}]]})",
    };
    for (const std::string& line : lines) {
        const BatchAnswer answer = AnswerBatchLine(line, 1);
        // Only the "bad JSON" prefix counts here; an error about a key or a value means the syntax
        // was accepted.
        const bool badJson = answer.line.starts_with(R"({"error":"line 1: bad JSON: )");
        // Both texts are cut in the failure message because the deeply nested lines run to 100,000
        // characters and more.
        EXPECT_EQ(badJson, !nlohmann::json::accept(line)) << line.substr(0, 60) << "\n"
                                                          << answer.line.substr(0, 200);
    }
}

TEST(AnswerBatchLine, QuotesAShortMarkedExcerptOfALongText) {
    // With the x that follows, the damage text is 500,001 bytes long, and the x makes it fail the
    // digits-only rule.
    const std::string digits(500000, '9');
    const BatchAnswer number = AnswerBatchLine(R"({"damage":")" + digits + R"(x"})", 2);
    EXPECT_EQ(nlohmann::json::parse(number.line).at("error"),
              "line 2: damage: a number box takes digits only, not \"" + digits.substr(0, 32) +
                  "\"... (cut to 32 of its 500001 bytes)");
    // Cut before a character, never inside one: "x" then 40 two-byte "é".
    std::string name = "x";
    for (int i = 0; i < 40; ++i) {
        name += "\xC3\xA9";
    }
    // The name is 1 + 40 * 2 = 81 bytes. A cut at 32 would split the sixteenth two-byte character,
    // so the excerpt ends after the fifteenth, at 1 + 15 * 2 = 31.
    const BatchAnswer fighter = AnswerBatchLine(R"({"fighter":")" + name + R"("})", 2);
    EXPECT_EQ(nlohmann::json::parse(fighter.line).at("error"),
              "line 2: fighter: unknown fighter \"" + name.substr(0, 31) +
                  "\"... (cut to 31 of its 81 bytes) (one of Mario, Fox, DK, Samus, Luigi, Link, "
                  "Yoshi, Falcon, Kirby, Pikachu, JigglyPuff, Ness)");
    // An unknown key is quoted back too, so it needs the same cut; the bound on the whole answer
    // shows that the 500,000 digits are not repeated.
    const BatchAnswer key = AnswerBatchLine(R"({")" + digits + R"(":1})", 2);
    EXPECT_LT(key.line.size(), 120u) << key.line.substr(0, 200);
}

TEST(RunBatch, ALineLongerThanTheLimitGetsAnErrorAndTheBatchGoesOn) {
    // Two braces and kLongestLine - 2 spaces make a line of exactly the limit, which must still be
    // read.
    const std::string longest = "{}" + std::string(kLongestLine - 2, ' ');
    // Well-formed JSON whose string alone fills the limit, so the length is the only thing wrong
    // with it.
    const std::string tooLong = R"({"weight":")" + std::string(kLongestLine, '1') + R"("})";
    // Overlong lines stand between good ones and at the very end without a newline, so skipping
    // one must stop at its own newline or at the end of the input.
    std::istringstream in("{\"damage\":12}\n" + tooLong + "\n" + longest + "\n" + tooLong +
                          "\n{\"damage\":13}\n" + tooLong);
    std::ostringstream out;
    EXPECT_EQ(RunBatch(in, out), 1);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 6u);
    // There are no blank lines in this input, so the answer to line n sits at index n - 1.
    for (int line : {2, 4, 6}) {
        EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)],
                  R"({"error":"line )" + std::to_string(line) +
                      R"(: the line is longer than 1048576 bytes; its hit is not read"})");
    }
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("damage_result"), "12");
    // The line of exactly the limit is an empty object, and its damage reads as 0.
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("damage_result"), "0");
    EXPECT_EQ(nlohmann::json::parse(lines[4]).at("damage_result"), "13");
}

} // namespace
