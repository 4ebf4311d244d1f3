// Whole hits, each one session of the window on fresh fields, checked field
// by field against the texts the window shows.
#include "cli/hit_session.h"

#include "resources/control_ids.h"
#include "resources/dialog_layout.h"
#include "window/fighter_roster.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Values = std::initializer_list<std::pair<const char*, const char*>>;

// The hit most cases below start from.
const Values kBasicHit = {
    {"damage", "12"}, {"health", "50"}, {"base_kb", "20"}, {"kb_scale", "100"}};

// Values in extra are added after those in base, so a key given in both is expected to end with
// the extra one: StaleCrouchingElectric passes damage 12 from kBasicHit, then 50, and expects the
// results of a 50 damage hit.
nlohmann::ordered_json RunHit(Values base, Values extra = {}) {
    HitRequest request;
    for (Values values : {base, extra}) {
        for (const auto& [key, value] : values) {
            // An empty return means the value was taken; otherwise it is the message saying what
            // is wrong. EXPECT is needed here because the ASSERT macros return without a value,
            // which a function returning the results can't do.
            EXPECT_EQ(AddHitValue(request, key, value), "") << key;
        }
    }
    FieldTable table;
    RunHitSession(request, table);
    return ResultObject(table);
}

// One row of the table below. Copying an initializer_list copies no elements, so the rows that
// gtest copies still point at the arrays behind kBasicHit and kHitCases. That works because both
// are constants at namespace scope and last for the whole run; a row built from a local list would
// dangle.
struct HitCase {
    const char* name;
    Values base;
    Values extra;
    // Result key to exact text. Keys left out are not checked, and texts are compared as strings,
    // so "0" and "0.000000" are different results.
    std::map<std::string, std::string> expected;
};

// gtest finds this overload through the type's namespace and uses it to print the parameter, so a
// failure shows the case's name instead of a dump of its bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeHit : public testing::TestWithParam<HitCase> {};

TEST_P(WholeHit, ShowsEveryExpectedText) {
    const HitCase& c = GetParam();
    const nlohmann::ordered_json results = RunHit(c.base, c.extra);
    for (const auto& [key, text] : c.expected) {
        // at() throws on a key the results lack, which gtest reports as a failure; operator[] on a
        // const object has no defined result for a missing key.
        EXPECT_EQ(results.at(key), text) << key;
    }
}

// The numbers can be checked against each other. The hitstuns agree with knockback / 1.875 cut to
// a whole number: 98.760002 gives 52, the cap of 2500 gives 1333, and 3 gives 1. In
// CapBeforeCrouching the order shows: 2500 * 2 / 3 is 1666.67, whereas capping last would leave a
// huge knockback at 2500.
const HitCase kHitCases[] = {
    {"Opening",
     {},
     {},
     {{"damage_result", "0"},
      {"hitlag", "5"},
      {"knockback", "0.000000"},
      {"hitstun", "0"},
      {"x_velocity", "0.000000"},
      {"y_velocity", "0.000000"},
      {"attack_multiplier", "1.090000"},
      {"defense_multiplier", "0.917431"},
      {"x_distance", "0.000000"},
      {"y_distance", "0.000000"}}},
    {"Basic",
     kBasicHit,
     {},
     {{"damage_result", "12"}, {"hitlag", "9"}, {"knockback", "98.760002"}, {"hitstun", "52"}}},
    {"StaleCrouchingElectric",
     kBasicHit,
     {{"damage", "50"}, {"staleness", "lv1"}, {"state", "crouching"}, {"effect", "electric"}},
     {{"damage_result", "41"}, {"knockback", "207.940002"}, {"hitstun", "110"}, {"hitlag", "18"}}},
    {"LayingHalvesShownDamageOnly",
     {{"damage", "7"}, {"health", "0"}},
     {{"staleness", "lv2"}, {"state", "laying"}, {"effect", "electric"}},
     {{"damage_result", "4"}, {"hitlag", "9"}}},
    {"ZeroDamageStillStales",
     {{"damage", "0"}, {"staleness", "lv1"}},
     {},
     {{"damage_result", "1"}, {"hitlag", "5"}}},
    {"Stale", {{"damage", "13"}, {"staleness", "stale"}}, {}, {{"damage_result", "10"}}},
    {"FixedKnockback",
     kBasicHit,
     {{"fixed_kb", "50"}},
     {{"damage_result", "12"}, {"hitlag", "9"}, {"knockback", "74.399994"}}},
    {"Cap", kBasicHit, {{"base_kb", "99999"}}, {{"knockback", "2500.000000"}, {"hitstun", "1333"}}},
    {"CapBeforeCrouching",
     kBasicHit,
     {{"base_kb", "99999"}, {"state", "crouching"}},
     {{"knockback", "1666.666748"}}},
    {"Handicaps",
     {{"atk_handicap", "1"}, {"def_handicap", "5"}},
     {},
     {{"attack_multiplier", "0.550000"}, {"defense_multiplier", "1.250000"}}},
    {"LastHandicaps",
     {{"atk_handicap", "40"}, {"def_handicap", "10"}},
     {},
     {{"attack_multiplier", "1.080000"}, {"defense_multiplier", "5.000000"}}},
    {"HandicapsPastTheTablesAreNeutral",
     {{"atk_handicap", "41"}, {"def_handicap", "4294967295"}},
     {},
     {{"attack_multiplier", "1.000000"}, {"defense_multiplier", "1.000000"}}},
    {"NoScaleLeavesBaseKnockback", kBasicHit, {{"kb_scale", "0"}}, {{"knockback", "20.000000"}}},
    {"Angle45",
     kBasicHit,
     {{"angle", "45"}},
     {{"x_velocity", "69.833862"},
      {"y_velocity", "69.833862"},
      {"x_distance", "1967.568970"},
      {"y_distance", "646.430542"},
      {"attack_multiplier", "1.090000"},
      {"defense_multiplier", "0.917431"}}},
    {"ComboDelayLimitsTheFlight",
     kBasicHit,
     {{"angle", "30"}, {"combo_delay", "10"}},
     {{"x_velocity", "85.528671"},
      {"y_velocity", "49.380001"},
      {"x_distance", "703.507080"},
      {"y_distance", "298.170044"}}},
    {"AirSpikeUntilSlow",
     kBasicHit,
     {{"angle", "-45"}, {"spiking", "air"}, {"end_of_loop", "velocity"}},
     {{"x_distance", "1993.604980"}, {"y_distance", "4164.004883"}}},
    {"StraightUp",
     kBasicHit,
     {{"angle", "90"}, {"fixed_kb", "50"}, {"end_of_loop", "velocity"}},
     {{"x_velocity", "0.000000"},
      {"x_distance", "0.000000"},
      {"y_velocity", "74.399994"},
      {"y_distance", "638.100098"}}},
    {"GroundSpikeAtMinus80Bounces",
     {{"damage", "25"}, {"health", "100"}, {"base_kb", "20"}, {"kb_scale", "120"}},
     {{"staleness", "lv3"}, {"spiking", "ground"}, {"angle", "-80"}},
     {{"knockback", "312.416016"},
      {"hitstun", "166"},
      {"x_velocity", "54.250450"},
      {"y_velocity", "246.135773"},
      {"x_distance", "3994.512207"},
      {"y_distance", "12586.412109"}}},
    {"GroundSpikeElsewhereKeepsDefaultDecelerations",
     {{"damage", "25"}, {"health", "100"}, {"base_kb", "20"}, {"kb_scale", "120"}},
     {{"staleness", "lv3"}, {"spiking", "ground"}, {"angle", "-100"}},
     {{"x_velocity", "54.250477"},
      {"y_velocity", "246.135773"},
      {"x_distance", "4908.552246"},
      {"y_distance", "12483.361328"}}},
    {"ShortGroundSpikeStaysPut",
     {{"damage", "13"}, {"health", "0"}, {"base_kb", "20"}, {"kb_scale", "10"}},
     {{"staleness", "stale"}, {"spiking", "ground"}, {"angle", "-80"}},
     {{"hitstun", "12"},
      {"x_velocity", "0"},
      {"y_velocity", "0"},
      {"x_distance", "0.000000"},
      {"y_distance", "0.000000"}}},
    {"MinusZeroCountsAsDownward",
     {{"damage", "13"}, {"health", "0"}, {"base_kb", "20"}, {"kb_scale", "10"}},
     {{"staleness", "stale"}, {"spiking", "ground"}, {"angle", "-0"}},
     {{"x_velocity", "0"}, {"y_velocity", "0"}}},
    {"ZeroAngleIsNoSpike",
     {{"damage", "13"}, {"health", "0"}, {"base_kb", "20"}, {"kb_scale", "10"}},
     {{"staleness", "stale"}, {"spiking", "ground"}, {"angle", "0"}},
     {{"x_velocity", "22.640001"},
      {"y_velocity", "0.000000"},
      {"x_distance", "136.839996"},
      {"y_distance", "0.000000"}}},
    {"HitstunOfOneRunsNoFrame",
     {{"damage", "1"}, {"health", "0"}, {"base_kb", "3"}, {"kb_scale", "0"}},
     {},
     {{"knockback", "3.000000"},
      {"hitstun", "1"},
      {"x_distance", "0.000000"},
      {"y_distance", "0.000000"}}},
    {"DkPick",
     kBasicHit,
     {{"angle", "45"}, {"fighter", "DK"}},
     {{"knockback", "88.430809"},
      {"hitstun", "47"},
      {"x_velocity", "62.530025"},
      {"y_velocity", "62.530025"},
      {"x_distance", "1576.932495"},
      {"y_distance", "433.700806"}}},
    // 3 * hitlag wraps in 32 bits: (1431655765 + 5) * 3 / 2 = 14 / 2.
    {"HitlagWrapsInThirtyTwoBits",
     {{"damage", "4294967295"}},
     {{"effect", "electric"}},
     {{"hitlag", "7"}}},
    // A knockback far below the signed range saturates the hitstun.
    {"HitstunSaturates",
     kBasicHit,
     {{"weight", "-2000000000"}, {"health", "2000000000"}},
     {{"hitstun", "2147483648"}}},
    // A percent past 2^31 reads as negative.
    {"HugePercentReadsNegative",
     {{"damage", "0"}, {"health", "4294967295"}, {"kb_scale", "100"}},
     {},
     {{"knockback", "17.860001"}}},
};

INSTANTIATE_TEST_SUITE_P(Hits, WholeHit, testing::ValuesIn(kHitCases),
                         [](const testing::TestParamInfo<HitCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique in
                             // the table and made of letters and digits; gtest refuses duplicates
                             // and characters such as spaces or dashes.
                             return std::string(info.param.name);
                         });

// Two passes on one table. The first, with an empty request, shows the opening multipliers; the
// second is a ground spike too short to move the target, and must not touch them even though the
// handicaps have changed in between.
TEST(ShortGroundSpike, LeavesTheMultipliersAsThePreviousPassShowed) {
    FieldTable table;
    RunHitSession({}, table);
    const DialogWindow window = TableDialogWindow(table);
    // The first element spells out std::pair so that the list's element type can be deduced; the
    // braced ones after it are then converted to that type.
    for (const auto& [control, text] :
         {std::pair{IDC_ATK_HANDICAP, "1"}, {IDC_DEF_HANDICAP, "5"}, {IDC_ANGLE, "-80"}}) {
        ASSERT_TRUE(SetFieldText(table, control, text));
    }
    ClickRadio(table, IDC_SPIKE_GROUND);
    PressEnter(window);
    // The bare "0", not "0.000000", shows that the second pass ran and took the short ground
    // spike's path; without this check, unchanged multipliers could also mean that Enter did
    // nothing.
    EXPECT_STREQ(FieldTextOf(table, IDC_X_VELOCITY), "0");
    // Had this pass written the multipliers, handicaps 1 and 5 would show 0.550000 and 1.250000,
    // as in the Handicaps case.
    EXPECT_STREQ(FieldTextOf(table, IDC_ATTACK_MULTIPLIER), "1.090000");
    EXPECT_STREQ(FieldTextOf(table, IDC_DEFENSE_MULTIPLIER), "0.917431");
}

// The hit a session is: a fresh table, the window opened, the fighter
// picked, the fields typed, the radios clicked and Enter pressed, written
// out step by step as the window would take them.
void RunFreshSession(const HitRequest& request, FieldTable& table) {
    ClearFieldTable(table);
    const DialogWindow window = TableDialogWindow(table);
    OpenMainDialog(window);
    // Fighter 0 is a valid pick; a negative number means none. The pick comes before the typing,
    // so a typed value lands after anything the pick puts in the same field.
    if (request.fighter >= 0) {
        PickFighter(table, request.fighter);
    }
    TypeRequest(request, table);
    PressEnter(window);
}

// Random hits, every key and choice among them: a fighter on most, ground
// spikes short and long (which keep the multipliers of the pass before).
std::vector<HitRequest> RandomRequests(int count) {
    // The fixed seed and the plain modulo give the same requests with any standard library, since
    // mt19937's output is specified while that of the standard distributions is not. A failing
    // request can therefore be reproduced.
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const char* texts[] = {"",   "0",  "1",   "7",     "12",         "45",  "-80", ".83", "2.4",
                           "-1", "50", "1e3", "99999", "4294967295", "361", "x",   "-.5"};
    std::vector<HitRequest> requests;
    for (int i = 0; i < count; ++i) {
        HitRequest request;
        for (const InputKey& input : InputKeys()) {
            if (pick(3) == 0) {
                const std::string text = texts[pick(std::size(texts))];
                // Some texts don't suit some keys, such as "x" or "-80" in a number box. The
                // refusal is ignored on purpose: the request just goes on without that value.
                static_cast<void>(AddHitValue(request, input.key, text));
            }
        }
        for (const RadioKey& radio : RadioKeys()) {
            if (pick(2) == 0) {
                // At most one choice per group is added, and about half the groups are left at
                // what the opened window has.
                request.radios.push_back(radio.choices[pick(radio.choices.size())].control);
            }
        }
        // pick gives 0 to kFighterCount, so the result runs from -1, no fighter, to kFighterCount
        // - 1, the last one.
        request.fighter = static_cast<int>(pick(kFighterCount + 1)) - 1;
        requests.push_back(request);
    }
    return requests;
}

// One window serves all the requests in turn, while each gets its own fresh table to compare with.
// Anything a session fails to reset, such as a text, a radio or the fighter, shows up as a
// difference in a later one.
TEST(SessionWindow, SessionsOneAfterAnotherLeaveWhatFreshSessionsLeave) {
    SessionWindow reused;
    for (const HitRequest& request : RandomRequests(3000)) {
        FieldTable fresh;
        RunFreshSession(request, fresh);
        reused.Start(request.fighter);
        TypeRequest(request, reused);
        reused.PressEnter();
        for (int control = kFirstControlNumber; control <= kLastControlNumber; ++control) {
            const SlotText text = reused.TextOf(control);
            // The view is built from pointer and size, so the comparison doesn't rely on a NUL
            // after the slot's characters. ASSERT stops at the first difference, as later sessions
            // would only repeat it.
            ASSERT_EQ(std::string_view(text.chars, text.size), FieldTextOf(fresh, control))
                << control;
            ASSERT_EQ(reused.RadioChecked(control), RadioChecked(fresh, control)) << control;
        }
        ASSERT_EQ(reused.SelectedFighter(), fresh.selectedFighter);
        std::string written;
        AppendResultObject(reused, written);
        ASSERT_EQ(written, ResultObject(fresh).dump());
    }
}

TEST(AppendResultObject, WritesWhatResultObjectDumps) {
    FieldTable table;
    RunHitSession({}, table);
    std::string written;
    AppendResultObject(table, written);
    EXPECT_EQ(written, ResultObject(table).dump());
    // No pass writes such texts, but the writer escapes what needs it,
    // wherever it stands in the words the text is read in, and only that.
    const std::string plain = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The sizes and positions sit on both sides of 8 and 16, where a text passes from one word to
    // the next.
    for (const std::size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 24, 36}) {
        for (const std::size_t at : {0, 1, 7, 8, 9, 15, 16, 17, 30}) {
            // JSON escapes the quote, the backslash and characters below 0x20. The others are near
            // misses that must stay as they are: space follows 0x1F, and '!' and '#' surround the
            // quote.
            for (const char odd : {'"', '\\', '\x01', '\x1F', ' ', '!', '#', '\x7F'}) {
                std::string text = plain.substr(0, size);
                if (at < size) {
                    text[at] = odd;
                }
                ASSERT_TRUE(SetFieldText(table, IDC_Y_DISTANCE, text));
                // A second field gets the part before the odd character. With size 9 and at 7 it
                // holds "0123456", so a text that needs no escape is written in the same object as
                // one that may.
                ASSERT_TRUE(SetFieldText(table, IDC_KNOCKBACK, text.substr(0, at)));
                written.clear();
                AppendResultObject(table, written);
                ASSERT_EQ(written, ResultObject(table).dump()) << size << " " << at << " " << odd;
                // AppendResultMembers writes the members without braces and adds to what the
                // string already holds, so the test supplies both braces.
                written = "{";
                AppendResultMembers(table, written);
                ASSERT_EQ(written + "}", ResultObject(table).dump());
            }
        }
    }
}

TEST(AddHitValue, NamesTheKeyAndWhatIsWrong) {
    HitRequest request;
    EXPECT_EQ(AddHitValue(request, "damage", "12a"),
              "damage: a number box takes digits only, not \"12a\"");
    EXPECT_EQ(AddHitValue(request, "health", "-1"),
              "health: a number box takes digits only, not \"-1\"");
    EXPECT_EQ(AddHitValue(request, "spiking", "down"),
              "spiking: unknown choice \"down\" (one of off, ground, air)");
    EXPECT_EQ(AddHitValue(request, "fighter", "mario"),
              "fighter: unknown fighter \"mario\" (one of Mario, Fox, DK, Samus, Luigi, Link, "
              "Yoshi, Falcon, Kirby, Pikachu, JigglyPuff, Ness)");
    EXPECT_EQ(AddHitValue(request, "speed", "1"), "unknown key \"speed\"");
    // 256 is the first length refused, one past the limit.
    EXPECT_EQ(AddHitValue(request, "weight", std::string(256, '1')),
              "weight: the text is longer than 255 characters");
    // The length is passed explicitly because a string built from the literal alone would end
    // before the NUL.
    EXPECT_EQ(AddHitValue(request, "weight", std::string("1\0", 2)),
              "weight: the text holds a NUL character");
    // The refusals above must leave no trace: a value is checked before it is stored, so a caller
    // can report the message and keep using the request.
    EXPECT_TRUE(request.texts.empty() && request.radios.empty());
    EXPECT_EQ(AddHitValue(request, "damage", ""), "") << "an empty number box reads 0";
}

} // namespace
