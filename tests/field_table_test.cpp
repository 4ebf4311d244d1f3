/*
 * Checks the form's reading, writing and event code against a FieldTable in place of a dialog on
 * screen. Tests put text and clicks into the table directly, run the code through FormFields or a
 * DialogWindow made from that same table, and look at what the table then holds. Each test has a
 * fixture, and so a table, of its own.
 */
#include "window/field_table.h"

#include "resources/control_ids.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FieldTableTest : public testing::Test {
  protected:
    void SetUp() override { ClearFieldTable(table); }

    FieldTable table;
    // Must stay below table: members are initialised in declaration order, and this one is made
    // from table. SetUp clears the table only afterwards.
    FormFields fields = TableFormFields(table);
};

// A refused text reads as 0, just as "0" does. One past 4294967295 gives 0 rather than wrapping or
// clamping, while leading zeros don't count towards overflow, so a text of thirty digits can still
// be read.
TEST_F(FieldTableTest, NumberBoxReadsOnlyDigitsWithinThirtyTwoBits) {
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"4294967295", 4294967295u},
        {"4294967296", 0},
        {"99999999999999999999", 0},
        {"12a", 0},
        {" 12", 0},
        {"-1", 0},
        {"+1", 0},
        {"000000000000000000004294967295", 4294967295u},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetFieldText(table, IDC_DAMAGE, c.text));
        EXPECT_EQ(ReadUnsigned(fields, IDC_DAMAGE), c.value) << '"' << c.text << '"';
    }
}

TEST_F(FieldTableTest, TextReadsAtMostThirteenCharacters) {
    // Sixteen characters, of which the last three, 345, are cut off without rounding.
    ASSERT_TRUE(SetFieldText(table, IDC_WEIGHT, "1.23456789012345"));
    EXPECT_STREQ(ReadText(fields, IDC_WEIGHT).chars, "1.23456789012");
    ASSERT_TRUE(SetFieldText(table, IDC_WEIGHT, ".83"));
    EXPECT_STREQ(ReadText(fields, IDC_WEIGHT).chars, ".83");
    EXPECT_STREQ(ReadText(fields, IDC_ANGLE).chars, "");
}

TEST_F(FieldTableTest, WritesShowUnsignedAndTextValues) {
    // The largest 32-bit value would show as -1 if it were formatted as signed.
    WriteUnsigned(fields, IDC_HITSTUN, 4294967295u);
    EXPECT_STREQ(FieldTextOf(table, IDC_HITSTUN), "4294967295");
    WriteUnsigned(fields, IDC_HITSTUN, 0);
    EXPECT_STREQ(FieldTextOf(table, IDC_HITSTUN), "0");
    WriteText(fields, IDC_KNOCKBACK, "98.760002");
    EXPECT_STREQ(FieldTextOf(table, IDC_KNOCKBACK), "98.760002");
}

TEST_F(FieldTableTest, RefusesTextsItCannotHold) {
    ASSERT_TRUE(SetFieldText(table, IDC_ANGLE, "45"));
    EXPECT_FALSE(SetFieldText(table, IDC_ANGLE, std::string(kFieldTableTextCapacity + 1, '1')));
    // The length of 3 is passed so that the view runs past the NUL. The literal is split because
    // "\05" would be a single octal escape.
    EXPECT_FALSE(SetFieldText(table, IDC_ANGLE,
                              std::string_view("4\0"
                                               "5",
                                               3)));
    EXPECT_FALSE(SetFieldText(table, 60, "1"));
    EXPECT_FALSE(SetFieldText(table, 17, "1"));
    // The refused calls left the earlier text whole.
    EXPECT_STREQ(FieldTextOf(table, IDC_ANGLE), "45");
    EXPECT_TRUE(SetFieldText(table, IDC_ANGLE, std::string(kFieldTableTextCapacity, '1')));
}

TEST_F(FieldTableTest, ClickingARadioClearsOnlyItsOwnGroup) {
    for (int radio : {IDC_STALE_LV2, IDC_SPIKE_AIR, IDC_END_AT_ZERO_VELOCITY, IDC_LAYING,
                      IDC_EFFECT_ELECTRIC}) {
        ClickRadio(table, radio);
    }
    // A second click in two of the groups; the radios picked in the other three must stay checked.
    ClickRadio(table, IDC_STALE);
    ClickRadio(table, IDC_EFFECT_OTHER);
    for (int radio :
         {IDC_STALE, IDC_SPIKE_AIR, IDC_END_AT_ZERO_VELOCITY, IDC_LAYING, IDC_EFFECT_OTHER}) {
        EXPECT_TRUE(IsChecked(fields, radio)) << radio;
    }
    for (int radio :
         {IDC_FRESH, IDC_STALE_LV1, IDC_STALE_LV2, IDC_STALE_LV3, IDC_EFFECT_ELECTRIC}) {
        EXPECT_FALSE(IsChecked(fields, radio)) << radio;
    }
    ClickRadio(table, IDC_DAMAGE); // not a radio: nothing changes
    EXPECT_FALSE(IsChecked(fields, IDC_DAMAGE));
}

TEST_F(FieldTableTest, OpeningSetsTheDefaults) {
    OpenMainDialog(TableDialogWindow(table));
    for (int radio : {IDC_FRESH, IDC_SPIKE_OFF, IDC_END_AT_ZERO_HITSTUN, IDC_STANDING}) {
        EXPECT_TRUE(IsChecked(fields, radio)) << radio;
    }
    EXPECT_FALSE(IsChecked(fields, IDC_EFFECT_OTHER));
    EXPECT_FALSE(IsChecked(fields, IDC_EFFECT_ELECTRIC));
    // Twelve entries make 0 to 11 the valid picks, which the next test relies on.
    EXPECT_EQ(table.fighterCount, 12);
    EXPECT_EQ(table.selectedFighter, 0);
    EXPECT_STREQ(FieldTextOf(table, IDC_ATK_HANDICAP), "9");
    EXPECT_STREQ(FieldTextOf(table, IDC_DEF_HANDICAP), "9");
    EXPECT_STREQ(FieldTextOf(table, IDC_WEIGHT), "1");
    EXPECT_STREQ(FieldTextOf(table, IDC_FALL_ACCELERATION), "2.4");
    EXPECT_STREQ(FieldTextOf(table, IDC_MAX_FALL_SPEED), "44");
    EXPECT_STREQ(FieldTextOf(table, IDC_HITLAG), "5");
}

TEST_F(FieldTableTest, PickingAFighterReplacesTypedValuesAndRecomputes) {
    OpenMainDialog(TableDialogWindow(table));
    ASSERT_TRUE(SetFieldText(table, IDC_WEIGHT, "5"));
    ASSERT_TRUE(SetFieldText(table, IDC_DAMAGE, "12"));
    EXPECT_TRUE(PickFighter(table, 0)) << "re-picking the selected entry";
    EXPECT_STREQ(FieldTextOf(table, IDC_WEIGHT), "5") << "re-picking does nothing";
    // Still the result from opening: typing 12 through SetFieldText recomputes nothing by itself.
    EXPECT_STREQ(FieldTextOf(table, IDC_DAMAGE_RESULT), "0");
    EXPECT_TRUE(PickFighter(table, 10));
    EXPECT_STREQ(FieldTextOf(table, IDC_WEIGHT), "1.3");
    EXPECT_STREQ(FieldTextOf(table, IDC_FALL_ACCELERATION), "2");
    EXPECT_STREQ(FieldTextOf(table, IDC_MAX_FALL_SPEED), "38");
    EXPECT_STREQ(FieldTextOf(table, IDC_DAMAGE_RESULT), "12");
    EXPECT_FALSE(PickFighter(table, 12));
    EXPECT_FALSE(PickFighter(table, -1));
}

TEST_F(FieldTableTest, FighterPickWithNoSelectionDoesNothing) {
    const DialogWindow window = TableDialogWindow(table);
    ASSERT_TRUE(SetFieldText(table, IDC_WEIGHT, "5"));
    // The dialog was never opened, so the cleared table has no fighter selected. Hitlag staying
    // empty shows that nothing was recomputed either.
    FighterPicked(window);
    EXPECT_STREQ(FieldTextOf(table, IDC_WEIGHT), "5");
    EXPECT_STREQ(FieldTextOf(table, IDC_HITLAG), "");
}

} // namespace
