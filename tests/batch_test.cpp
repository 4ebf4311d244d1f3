#include "cli/batch.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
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
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("knockback"), "98.760002");
    EXPECT_EQ(lines[1], R"({"error":"line 3: damage: a number box takes digits only, not \"x\""})");
    EXPECT_EQ(lines[2].rfind(R"({"error":"line 5: bad JSON: )", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], R"({"error":"line 6: a hit must be a JSON object"})");
    EXPECT_EQ(lines[4], R"({"error":"line 7: angle: the value must be a string or a number"})");
    EXPECT_EQ(lines[5], R"({"error":"line 8: unknown key \"speed\""})");
    EXPECT_EQ(nlohmann::json::parse(lines[6]).at("damage_result"), "0");
}

TEST(RunBatch, ExitsZeroWhenEveryLineIsGood) {
    std::istringstream in("{}\n{\"state\":\"laying\"}");
    std::ostringstream out;
    EXPECT_EQ(RunBatch(in, out), 0);
    EXPECT_EQ(Lines(out.str()).size(), 2u);
    std::istringstream empty("");
    EXPECT_EQ(RunBatch(empty, out), 0);
}

TEST(AnswerBatchLine, ANumberStandsForTheTextItIsWrittenAs) {
    const std::string spike = R"("damage":13,"health":0,"base_kb":20,"kb_scale":10,)"
                              R"("staleness":"stale","spiking":"ground",)";
    // -0 is downward: the short ground spike's road, which writes "0".
    const BatchAnswer minusZero = AnswerBatchLine("{" + spike + R"("angle":-0})", 1);
    EXPECT_EQ(nlohmann::json::parse(minusZero.line).at("x_velocity"), "0");
    const BatchAnswer zero = AnswerBatchLine("{" + spike + R"("angle":0})", 1);
    EXPECT_EQ(nlohmann::json::parse(zero.line).at("x_velocity"), "22.640001");
    // A fraction is typed as written, exponent and all: "1e3" reads as 1.
    const BatchAnswer exponent = AnswerBatchLine(R"({"damage":12,"weight":1e3})", 1);
    const BatchAnswer one = AnswerBatchLine(R"({"damage":12,"weight":"1"})", 1);
    EXPECT_EQ(exponent.line, one.line);
    // So is a number too large for a double, and a line with one is still
    // checked whole.
    const BatchAnswer huge = AnswerBatchLine(R"({"damage":12,"weight":-1e999})", 1);
    EXPECT_EQ(huge.line, AnswerBatchLine(R"({"damage":12,"weight":"-1e999"})", 1).line);
    EXPECT_EQ(AnswerBatchLine(R"({"damage":1e999})", 2).line,
              R"({"error":"line 2: damage: a number box takes digits only, not \"1e999\""})");
    for (const char* bad : {R"({"weight":1e999,})", R"({1e999:1})", R"({"weight":1e999 01})",
                            R"({"weight":1e999,"angle":1e999e1})"}) {
        const BatchAnswer answer = AnswerBatchLine(bad, 3);
        EXPECT_EQ(answer.line.rfind(R"({"error":"line 3: bad JSON: )", 0), 0u) << answer.line;
    }
    // Quoting numbers must not mend a line that is not JSON.
    EXPECT_TRUE(AnswerBatchLine(R"({"damage":012})", 4).error);
    EXPECT_TRUE(AnswerBatchLine(R"({"damage":-5})", 4).error) << "a minus is not a digit";
}

TEST(AnswerBatchLine, KeepsStringsWithNumbersAndEscapesIntact) {
    const BatchAnswer answer = AnswerBatchLine(R"({"weight":"\"1\" 2","angle":"4\\5"})", 9);
    EXPECT_FALSE(answer.error) << answer.line;
    const BatchAnswer wrongFighter = AnswerBatchLine(R"({"fighter":"D\u004b2"})", 9);
    EXPECT_TRUE(wrongFighter.error);
    EXPECT_NE(wrongFighter.line.find("unknown fighter \\\"DK2\\\""), std::string::npos)
        << wrongFighter.line;
}

} // namespace
