// The command line's own pieces: exact decimal order, and the window's labels
// found for its fields.
#include "cli/decimal_order.h"
#include "window/field_keys.h"
#include "window/field_labels.h"

#include "resources/control_ids.h" // IDC_* boxes, radios, fighter list

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Pairs are chosen where rounding or comparing as plain text would go wrong. 4294967295 and
// 4294967296 are the same number in single precision, "007" equals "7.000", and -1.5 lies below
// -1.25 although its digits are larger. A zero with a minus sign equals a plain zero.
TEST(DecimalOrder, ComparesDecimalTextsExactly) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"98.760002", "98.760002", 0},
        {"98.760002", "98.7600021", -1},
        {"98.760002", "98.76", 1},
        {"120.320000", "120.32", 0},
        {"0.000000", "-0", 0},
        {"-0.000000", "0", 0},
        {"-1.5", "-1.25", -1},
        {"-1.5", "1", -1},
        {"007", "7.000", 0},
        {"10", "9.999999999999", 1},
        {".5", "0.49", 1},
        {"4294967295", "4294967296", -1},
        {"inf", "340282346638528859811704183484516925440.000000", 1},
        {"-inf", "-340282346638528859811704183484516925440.000000", -1},
        {"inf", "inf", 0},
        {"-inf", "inf", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDecimalTexts(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the texts must flip the sign, so each pair tests both directions, and 0 stays
        // 0.
        EXPECT_EQ(CompareDecimalTexts(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    // Anything but an optional minus, digits and one point is refused, so there is no exponent,
    // plus sign, space or hex. The comparison then gives no value at all, which keeps a refusal
    // apart from the 0 for equal.
    for (const char* bad : {"nan", "", "-", ".", "1e3", "1.2.3", "+1", " 1", "0x10", "12a"}) {
        EXPECT_FALSE(CompareDecimalTexts(bad, "1").has_value()) << bad;
        EXPECT_FALSE(IsDecimalText(bad)) << bad;
    }
}

// A set drops duplicates, so its size equals the number of boxes plus one for the fighter list
// only when no two share a label.
TEST(FieldLabels, EveryBoxAndTheFighterListHasItsOwnLabel) {
    std::set<std::string> labels;
    int boxes = 0;
    for (const InputKey& input : InputKeys()) {
        // Must stop the test on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(ControlLabel(input.control), nullptr) << input.key;
        labels.insert(ControlLabel(input.control));
        ++boxes;
    }
    for (const ResultKey& result : ResultKeys()) {
        ASSERT_NE(ControlLabel(result.control), nullptr) << result.key;
        labels.insert(ControlLabel(result.control));
        ++boxes;
    }
    ASSERT_NE(ControlLabel(IDC_FIGHTER_LIST), nullptr);
    labels.insert(ControlLabel(IDC_FIGHTER_LIST));
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(boxes) + 1);

    // Boxes whose label stands over a neighbour's as well.
    EXPECT_STREQ(ControlLabel(IDC_HITSTUN), "Hitstun");
    EXPECT_STREQ(ControlLabel(IDC_FALL_ACCELERATION), "Fall Acceleration");
    EXPECT_STREQ(ControlLabel(IDC_DEF_HANDICAP), "Def Handicap");
    EXPECT_STREQ(ControlLabel(IDC_ATTACK_MULTIPLIER), "Attack Multiplier");
    EXPECT_STREQ(ControlLabel(IDC_FIXED_KB), "Fixed Kb");
    EXPECT_STREQ(ControlLabel(IDC_DAMAGE_RESULT), "Damage Result");
    EXPECT_STREQ(ControlLabel(IDC_X_VELOCITY), "Initial X-Velocity");
    EXPECT_STREQ(ControlLabel(IDC_FIGHTER_LIST), "Char Select");
    // A radio button has no label beside it, so the answer is null; its group's name comes from
    // RadioGroupLabel.
    EXPECT_EQ(ControlLabel(IDC_FRESH), nullptr);
}

TEST(FieldLabels, RadioGroupsAreNamedByTheirGroupBox) {
    const std::pair<int, const char*> cases[] = {
        {IDC_STALE, "Staleness"},
        {IDC_SPIKE_AIR, "Spiking"},
        {IDC_END_AT_ZERO_VELOCITY, "End of Loop"},
        {IDC_STANDING, "Player State"},
        {IDC_LAYING, "Player State"},
        {IDC_EFFECT_ELECTRIC, "Effect"},
    };
    for (const auto& [radio, group] : cases) {
        EXPECT_STREQ(RadioGroupLabel(radio), group) << radio;
    }
    // Every choice must give the same group as the first choice of its key, so no button is taken
    // for a member of a neighbouring group.
    for (const RadioKey& radio : RadioKeys()) {
        for (const RadioChoice& choice : radio.choices) {
            EXPECT_STREQ(RadioGroupLabel(choice.control),
                         RadioGroupLabel(radio.choices.front().control))
                << choice.value;
        }
    }
    EXPECT_EQ(RadioGroupLabel(IDC_DAMAGE), nullptr);
    // ControlText gives the button's own caption, where RadioGroupLabel gives the title of the box
    // around it. The command line's table shows the two side by side as "End of Loop" and "0
    // Hitstun".
    EXPECT_STREQ(ControlText(IDC_END_AT_ZERO_HITSTUN), "0 Hitstun");
}

} // namespace
