// quorvane-cli's modes for people, through the built binary: one hit from
// flags, sweeps, solves, the flight path, the usage errors, input and output
// failures, the batch on many threads and driven line by line.
#include "cli_run.h"
#include "resources/version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using nlohmann::ordered_json;

// Turns a field's key into its flag, so "combo_delay" becomes "--combo-delay". The key is taken by
// value, as the replacement is made in place.
std::string FlagOf(std::string key) {
    std::replace(key.begin(), key.end(), '_', '-');
    return "--" + key;
}

// Appends to a copy, so the shared const hits below stay as they are. The tool rejects a flag
// given twice, so `more` must not name one that `args` already holds.
Args Plus(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Gives no weight or fall numbers: those come from the fighter, and the text table test expects
// them as .83, 3 and 56.
const Args kDk = {"--fighter", "DK", "--damage",   "12",  "--health", "50",
                  "--base-kb", "20", "--kb-scale", "100", "--angle",  "45"};
const Args kAirUntilSlow = {"--damage",  "12",         "--health",      "50",      "--base-kb",
                            "20",        "--kb-scale", "100",           "--angle", "-45",
                            "--spiking", "air",        "--end-of-loop", "velocity"};
const Args kStraightUp = {"--damage",   "12",         "--health",      "50",      "--base-kb",
                          "20",         "--kb-scale", "100",           "--angle", "90",
                          "--fixed-kb", "50",         "--end-of-loop", "velocity"};
const Args kComboDelay = {"--damage",   "12",  "--health", "50", "--base-kb",     "20",
                          "--kb-scale", "100", "--angle",  "30", "--combo-delay", "10"};
const Args kGroundBounce = {"--damage",  "25",         "--health", "100",         "--base-kb",
                            "20",        "--kb-scale", "120",      "--staleness", "lv3",
                            "--spiking", "ground",     "--angle",  "-80"};
const Args kShortGroundSpike = {"--damage",    "13",    "--health",  "0",      "--kb-scale", "10",
                                "--staleness", "stale", "--spiking", "ground", "--angle",    "-80"};
// A hit whose flight has no frame at all: its path is the launch row alone.
const Args kNoFrame = {"--damage", "1", "--health", "0", "--base-kb", "3", "--kb-scale", "0"};

// EXPECT is used because ASSERT needs a function that returns void. Output that is not JSON throws
// out of parse(), which GoogleTest reports as a failure of the calling test. An ordered_json keeps
// its keys in the order printed, and comparing two of them compares that order too.
ordered_json ResultsOf(const Args& hit) {
    const CliRun run = RunCli(Plus(hit, {"--json"}));
    EXPECT_EQ(run.status, 0) << run.out;
    return ordered_json::parse(run.out);
}

std::vector<ordered_json> JsonLines(const std::string& text) {
    std::vector<ordered_json> rows;
    for (const std::string& line : Lines(text)) {
        rows.push_back(ordered_json::parse(line));
    }
    return rows;
}

// Splits at every comma with no regard for quotes, which is enough for rows of plain numbers.
// Empty cells are kept: "a,,b" gives three cells, and an empty line gives one empty cell.
std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
        cells.push_back(line.substr(start, comma - start));
    }
    // What follows the last comma has no comma to end it, so the loop leaves it for here.
    cells.push_back(line.substr(start));
    return cells;
}

// Sends each hit down both routes, flags and one batch line, and wants the same results object.
// The cases reach for the edges: negative text values, the largest 32-bit number, an empty text
// box, and a fighter named last.
TEST(OneHitFromFlags, GivesWhatTheBatchGivesForTheSameKeys) {
    struct Case {
        Args flags;
        std::string batchLine;
    };
    const Case cases[] = {
        {kDk, R"({"fighter":"DK","damage":"12","health":"50","base_kb":"20","kb_scale":"100",)"
              R"("angle":"45"})"},
        {kAirUntilSlow, R"({"damage":"12","health":"50","base_kb":"20","kb_scale":"100",)"
                        R"("angle":"-45","spiking":"air","end_of_loop":"velocity"})"},
        {{"--state", "laying", "--effect", "electric", "--damage", "25", "--weight", "-1.5",
          "--fall-accel", "-2", "--max-fall-speed", "0", "--combo-delay", "4294967295"},
         R"({"state":"laying","effect":"electric","damage":"25","weight":"-1.5",)"
         R"("fall_accel":"-2","max_fall_speed":"0","combo_delay":"4294967295"})"},
        // The fighter is picked before the typed fields, whatever the order given.
        {{"--weight", "2", "--atk-handicap", "40", "--def-handicap", "1", "--staleness", "lv2",
          "--state", "crouching", "--damage", "30", "--kb-scale", "90", "--angle", "120",
          "--fighter", "Ness"},
         R"({"weight":"2","atk_handicap":"40","def_handicap":"1","staleness":"lv2",)"
         R"("state":"crouching","damage":"30","kb_scale":"90","angle":"120","fighter":"Ness"})"},
        {{"--weight", ""}, R"({"weight":""})"},
    };
    for (const Case& c : cases) {
        const CliRun batch = RunCli({"--batch"}, c.batchLine + "\n");
        // A batch exits with 1 when a line is bad, so status 0 shows that the line was accepted
        // and its answer holds results to compare.
        ASSERT_EQ(batch.status, 0) << batch.out;
        EXPECT_EQ(ResultsOf(c.flags), ordered_json::parse(batch.out)) << c.batchLine;
    }
    // Agreement between the two routes would not notice a change that moved both, so one hit is
    // held to fixed numbers. The values are texts, compared digit for digit, and the order of the
    // keys counts as well.
    const ordered_json opening = {{"knockback", "98.760002"},
                                  {"hitstun", "52"},
                                  {"x_velocity", "69.833862"},
                                  {"y_velocity", "69.833862"},
                                  {"x_distance", "1967.568970"},
                                  {"y_distance", "646.430542"},
                                  {"hitlag", "9"},
                                  {"damage_result", "12"},
                                  {"attack_multiplier", "1.090000"},
                                  {"defense_multiplier", "0.917431"}};
    EXPECT_EQ(ResultsOf({"--damage", "12", "--health", "50", "--base-kb", "20", "--kb-scale", "100",
                         "--angle", "45"}),
              opening);
}

// Looks for a line made of the label, one or more spaces and the value, with nothing between or
// after. "Damage" with "12" does not match a "Damage Result" line: the first non-space after the
// label is the R, not the place where a two-character value would start. With an empty value
// nothing but spaces may follow the label, so the search must give npos.
bool HasRow(const std::vector<std::string>& lines, const std::string& label,
            const std::string& value) {
    for (const std::string& line : lines) {
        if (line.starts_with(label + " ") &&
            line.find_first_not_of(' ', label.size()) ==
                (value.empty() ? std::string::npos : line.size() - value.size()) &&
            line.ends_with(value)) {
            return true;
        }
    }
    return false;
}

TEST(OneHitFromFlags, ShowsEveryFieldBesideTheWindowsLabel) {
    const CliRun run = RunCli(kDk);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    // kDk sets six of these boxes and the fighter. The rest are what the tool fills in by itself,
    // with an empty text where a box stays blank.
    const std::pair<const char*, const char*> inputs[] = {
        {"Damage", "12"},
        {"Health", "50"},
        {"Base Kb", "20"},
        {"Kb Scale", "100"},
        {"Weight", ".83"},
        {"Angle", "45"},
        {"Fall Acceleration", "3"},
        {"Max Fall Speed", "56"},
        {"Fixed Kb", ""},
        {"Atk Handicap", "9"},
        {"Def Handicap", "9"},
        {"Combo Delay", ""},
        {"Staleness", "Fresh"},
        {"Spiking", "Off"},
        {"End of Loop", "0 Hitstun"},
        {"Player State", "Standing"},
        {"Effect", "(none checked)"},
        {"Char Select", "DK"},
    };
    for (const auto& [label, value] : inputs) {
        EXPECT_TRUE(HasRow(lines, label, value)) << label << " " << value << "\n" << run.out;
    }
    // The expected results come from the JSON output of the same hit, so the table has to show the
    // very same texts and no rounding of its own.
    const ordered_json results = ResultsOf(kDk);
    const std::pair<const char*, const char*> labels[] = {
        {"knockback", "Knockback"},
        {"hitstun", "Hitstun"},
        {"x_velocity", "Initial X-Velocity"},
        {"y_velocity", "Initial Y-Velocity"},
        {"x_distance", "X Distance"},
        {"y_distance", "Y Distance"},
        {"hitlag", "Hitlag"},
        {"damage_result", "Damage Result"},
        {"attack_multiplier", "Attack Multiplier"},
        {"defense_multiplier", "Defense Multiplier"},
    };
    for (const auto& [key, label] : labels) {
        EXPECT_TRUE(HasRow(lines, label, results[key].get<std::string>())) << label;
    }
    // 18 inputs, one line between the two parts and 10 results make 29 lines. A field added to the
    // table fails here until it is listed above.
    EXPECT_EQ(lines.size(), std::size(inputs) + 1 + std::size(labels));

    // With no flags at all the tool still answers a hit, with Mario as the chosen fighter.
    const CliRun opening = RunCli({});
    EXPECT_EQ(opening.status, 0);
    EXPECT_TRUE(HasRow(Lines(opening.out), "Char Select", "Mario")) << opening.out;
}

// One sweep and the values it must visit. `hit` must leave out the swept field, because the tests
// add that flag themselves for each single hit. `key` is the name with underscores that heads the
// output, while `sweep` may spell the field with hyphens or underscores.
struct SweepCase {
    Args hit;
    std::string sweep;
    std::string key;
    std::vector<std::string> values;
};

// The values are written out by hand so that the stepping is tested too. From 0 to 10 by 4 gives
// 0, 4 and 8, since 12 would pass TO, while 0 to 150 by 25 lands on TO and includes it. The last
// case has FROM equal to TO and no STEP, and gives one row.
const SweepCase kSweeps[] = {
    {{"--damage", "12", "--base-kb", "20", "--kb-scale", "100", "--angle", "45"},
     "health=0..150:25",
     "health",
     {"0", "25", "50", "75", "100", "125", "150"}},
    {{"--damage", "12", "--health", "50", "--base-kb", "20", "--kb-scale", "100", "--angle", "30"},
     "combo-delay=0..10:4",
     "combo_delay",
     {"0", "4", "8"}},
    // The step past TO lies beyond 32 bits: the sweep stops, with no wrap-around.
    {{"--base-kb", "20", "--kb-scale", "100"},
     "damage=4294967290..4294967295:2",
     "damage",
     {"4294967290", "4294967292", "4294967294"}},
    {{"--damage", "9"}, "kb_scale=7..7", "kb_scale", {"7"}},
};

TEST(Sweep, CsvRowsEqualSingleHitsAtThoseValues) {
    for (const SweepCase& c : kSweeps) {
        const CliRun run = RunCli(Plus(c.hit, {"--sweep", c.sweep}));
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        // An ASSERT, as the loop below reads lines[i + 1] for each value and would run past the
        // end if rows were missing.
        ASSERT_EQ(lines.size(), c.values.size() + 1) << run.out;
        EXPECT_EQ(lines[0], c.key + ",knockback,hitstun,x_velocity,y_velocity,x_distance,"
                                    "y_distance,hitlag,damage_result,attack_multiplier,"
                                    "defense_multiplier");
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            std::vector<std::string> expected = {c.values[i]};
            // The single hit is a separate run of the tool, so a sweep that carried anything over
            // from one value to the next would differ from it.
            const ordered_json single = ResultsOf(Plus(c.hit, {FlagOf(c.key), c.values[i]}));
            // The cells are gathered in the order of the JSON keys, so the CSV columns must follow
            // that same order.
            for (const auto& [key, value] : single.items()) {
                expected.push_back(value.get<std::string>());
            }
            EXPECT_EQ(CsvCells(lines[i + 1]), expected) << c.sweep;
        }
    }
}

TEST(Sweep, JsonLinesEqualSingleHitsAtThoseValues) {
    for (const SweepCase& c : kSweeps) {
        const CliRun run = RunCli(Plus(c.hit, {"--sweep", c.sweep, "--json"}));
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<ordered_json> rows = JsonLines(run.out);
        ASSERT_EQ(rows.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // The swept field has to come first: update() adds the results' keys behind it, and
            // the comparison of ordered objects looks at the order.
            ordered_json expected = {{c.key, c.values[i]}};
            expected.update(ResultsOf(Plus(c.hit, {FlagOf(c.key), c.values[i]})));
            EXPECT_EQ(rows[i], expected) << c.sweep;
        }
    }
}

// A long sweep is worked out in pieces of hundreds of values, the last one
// short: every value comes once and in order, on one thread or several.
TEST(Sweep, ALongSweepHasEveryValueOnceInOrder) {
    const Args hit = {"--damage", "12", "--kb-scale", "100",
                      "--angle",  "45", "--sweep",    "health=5..200011:2"};
    const CliRun one = RunCli(hit);
    ASSERT_EQ(one.status, 0);
    const std::vector<std::string> lines = Lines(one.out);
    // (200011 - 5) / 2 + 1 is 100004 values, and the header makes 100005 lines.
    ASSERT_EQ(lines.size(), 100005u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(CsvCells(lines[i])[0], std::to_string(5 + 2 * (i - 1))) << "row " << i;
    }
    const CliRun three = RunCli(Plus(hit, {"--jobs", "3"}));
    EXPECT_EQ(three.status, 0);
    // EXPECT_TRUE on a plain comparison keeps a failure from printing both long outputs, as
    // EXPECT_EQ would.
    EXPECT_TRUE(three.out == one.out);
}

// The least percent the solve answers, or -1 when it finds none.
int SolvedPercent(const Args& hit, const std::string& target) {
    // `hit` must not hold --health, which the solve sets itself and which is added again below to
    // check the answer.
    const CliRun run = RunCli(Plus(hit, {"--solve", target, "--json"}));
    const ordered_json answer = ordered_json::parse(run.out);
    EXPECT_EQ(answer["target"], target);
    // A target out of reach is still answered in JSON, with a null health and exit status 1, so
    // the output can be parsed before the status is looked at.
    if (answer["health"].is_null()) {
        EXPECT_EQ(run.status, 1);
        return -1;
    }
    EXPECT_EQ(run.status, 0);
    const int percent = std::stoi(answer["health"].get<std::string>());
    // The results sent with the answer must be those of an ordinary hit at that percent.
    EXPECT_EQ(answer["results"], ResultsOf(Plus(hit, {"--health", std::to_string(percent)})));
    return percent;
}

// The JSON carries numbers as texts, so the field is converted here. The temporary string behind
// c_str() lives until strtod has returned. An unknown key gives a null, on which
// get<std::string>() throws.
double ResultAt(const Args& hit, int percent, const std::string& key) {
    return std::strtod(
        ResultsOf(Plus(hit, {"--health", std::to_string(percent)}))[key].get<std::string>().c_str(),
        nullptr);
}

TEST(Solve, AnswerMeetsTheTargetAndThePercentBeforeDoesNot) {
    const Args hit = {"--damage", "12", "--base-kb", "20", "--kb-scale", "100", "--angle", "45"};
    const std::pair<std::string, std::string> targets[] = {
        {"knockback", "120"}, {"hitstun", "60"}, {"x_distance", "2500"}, {"y_distance", "700.5"}};
    for (const auto& [key, number] : targets) {
        const double value = std::strtod(number.c_str(), nullptr);
        const int percent = SolvedPercent(hit, key + ">=" + number);
        // The check below runs the hit at percent - 1, so an answer of 0, or the -1 for none, has
        // to stop the test first.
        ASSERT_GT(percent, 0) << key;
        EXPECT_GE(ResultAt(hit, percent, key), value) << key;
        // Only the percent just below is tried; together with the line above it shows that the
        // target is first met between these two neighbours.
        EXPECT_LT(ResultAt(hit, percent - 1, key), value) << key;
    }
}

// Targets are set a hair to either side of two shown values. "120.32" equals the shown
// "120.320000", so Health 72 is enough, while 120.3200000000001 is larger and needs 73. Single
// precision would round that difference away. In the same way 119.339997 is just above the value
// at 71 and gives 72.
TEST(Solve, ComparesTheShownTextExactly) {
    const Args hit = {"--damage", "12", "--base-kb", "20", "--kb-scale", "100"};
    // "120.320000" at Health 72 and "119.339996" at 71.
    ASSERT_EQ(ResultsOf(Plus(hit, {"--health", "72"}))["knockback"], "120.320000");
    EXPECT_EQ(SolvedPercent(hit, "knockback>=120.32"), 72);
    EXPECT_EQ(SolvedPercent(hit, "knockback>=120.3200000000001"), 73);
    EXPECT_EQ(SolvedPercent(hit, "knockback>=119.339997"), 72);
    EXPECT_EQ(SolvedPercent(hit, "knockback>=119.339996"), 71);
    // A target that is already met at the start gives Health 0, the low end of the range, and a
    // negative one is allowed.
    EXPECT_EQ(SolvedPercent(hit, "knockback>=-3"), 0);
    EXPECT_EQ(SolvedPercent(hit, "hitstun>=0"), 0);
    EXPECT_EQ(SolvedPercent(hit, "knockback>=100000"), -1);
}

TEST(Solve, SaysPlainlyWhenNoPercentReachesTheTarget) {
    // Not reaching the target is an answer and not a usage error: the status is 1, where wrong
    // flags give 2.
    const CliRun none = RunCli({"--damage", "12", "--solve", "hitstun>=5000"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("No Health from 0 to 999 reaches hitstun >= 5000"), std::string::npos)
        << none.out;
    // The target is written with spaces around >= here and is still understood. The text goes on
    // with the percent just below the answer, so the reader can see that it falls short.
    const CliRun found =
        RunCli({"--damage", "12", "--kb-scale", "100", "--solve", "knockback >= 30"});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.starts_with("Health 1 is the least from 0 to 999 at which knockback "
                                      ">= 30:\n  Health 0: knockback "))
        << found.out;
}

std::vector<ordered_json> PathRows(const Args& hit) {
    const CliRun run = RunCli(Plus(hit, {"--path", "--json"}));
    EXPECT_EQ(run.status, 0) << run.out;
    return JsonLines(run.out);
}

TEST(Path, RunsFromTheLaunchToTheReportedDistances) {
    struct Case {
        const Args* hit;
        // The number of the last frame. Row 0 is the launch, so a flight of 46 frames has 47 rows.
        int frames;
    };
    // The hits cover the different ways a flight can end: by hitstun, by velocity, by a Combo
    // Delay and with a ground spike. A Combo Delay of 10 ends on frame 9, and the last two hits
    // end where they start.
    const Case cases[] = {{&kDk, 46},        {&kAirUntilSlow, 58},  {&kStraightUp, 18},
                          {&kComboDelay, 9}, {&kGroundBounce, 148}, {&kShortGroundSpike, 0},
                          {&kNoFrame, 0}};
    for (const Case& c : cases) {
        const ordered_json results = ResultsOf(*c.hit);
        const std::vector<ordered_json> rows = PathRows(*c.hit);
        // Stops before front() and back() can be called on an empty list.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.frames) + 1) << results.dump();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k]["frame"], k);
        }
        EXPECT_EQ(rows.front()["x_distance"], "0.000000");
        EXPECT_EQ(rows.front()["y_distance"], "0.000000");
        EXPECT_EQ(rows.front()["x_speed"], results["x_velocity"]);
        EXPECT_EQ(rows.front()["y_speed"], results["y_velocity"]);
        // The last row must carry the reported distances digit for digit. With 0 frames the first
        // and last rows are the same one, so the reported distances have to be "0.000000" as well.
        EXPECT_EQ(rows.back()["x_distance"], results["x_distance"]) << results.dump();
        EXPECT_EQ(rows.back()["y_distance"], results["y_distance"]) << results.dump();
    }
}

TEST(Path, TextTableEndsOnTheReportedDistances) {
    const ordered_json results = ResultsOf(kDk);
    const CliRun run = RunCli(Plus(kDk, {"--path"}));
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    // The meaning of Y Distance depends on the kind of flight, so the table says which one
    // applies: height gained for this hit, distance fallen for the air spike further down.
    EXPECT_NE(run.out.find("# Y Distance is the height gained."), std::string::npos);
    // The whole row is fixed, column widths included. Its frame number, 46, is the one that the
    // test above expects for kDk.
    EXPECT_EQ(lines.back(), "        46     1576.932495      433.700806        7.234316       "
                            "43.296749");
    EXPECT_NE(lines.back().find(results["x_distance"].get<std::string>()), std::string::npos);
    EXPECT_NE(RunCli(Plus(kAirUntilSlow, {"--path"})).out.find("distance fallen"),
              std::string::npos);
}

TEST(Path, ListsItsFirstFramesAndItsLastWhenTheFlightIsLong) {
    // In the Air model every frame of a Combo Delay of 100005 runs.
    const Args hit = {"--damage", "12",  "--base-kb", "20",  "--kb-scale",    "100",
                      "--angle",  "-45", "--spiking", "air", "--combo-delay", "100005"};
    const ordered_json results = ResultsOf(hit);
    const CliRun run = RunCli(Plus(hit, {"--path", "--json"}));
    const std::vector<std::string> lines = Lines(run.out);
    // Frames 0 to 100000 are 100001 rows; then come the row that tells of the gap and the last
    // frame. A Combo Delay of 100005 ends on frame 100004, which leaves 100001 to 100003 unlisted.
    ASSERT_EQ(lines.size(), 100001u + 2u);
    // Up to the gap a line's index is its frame number, since the JSON output has no header line.
    EXPECT_EQ(ordered_json::parse(lines[100000])["frame"], 100000);
    EXPECT_EQ(ordered_json::parse(lines[100001]),
              ordered_json::parse(R"({"frames_not_listed":{"first":100001,"last":100003}})"));
    const ordered_json last = ordered_json::parse(lines.back());
    EXPECT_EQ(last["frame"], 100004);
    EXPECT_EQ(last["x_distance"], results["x_distance"]);
    EXPECT_EQ(last["y_distance"], results["y_distance"]);
    const CliRun text = RunCli(Plus(hit, {"--path"}));
    // The text runs across the line break on purpose: the last frame's row must follow the note
    // directly.
    EXPECT_NE(text.out.find("# frames 100001 to 100003 are not listed: a path lists its first "
                            "100000 frames and its last\n    100004 "),
              std::string::npos);
}

// Each case must exit with 2, begin with the tool's name and contain the given piece of the
// message. The last three cases ask only that the flag be named. Among the limits tried are
// 4294967296, one past the largest 32-bit number, and a text of 256 characters where 255 is the
// most.
TEST(Usage, EveryErrorNamesTheFlagAndWhatIsWrong) {
    struct Case {
        Args args;
        std::string message;
    };
    const Case cases[] = {
        {{"--damage", "12x"}, "--damage: a number box takes digits only, not \"12x\""},
        {{"--combo-delay", "-1"}, "--combo-delay: a number box takes digits only"},
        {{"--fighter", "Bowser"},
         "--fighter: unknown fighter \"Bowser\" (one of Mario, Fox, DK, Samus, Luigi, Link, "
         "Yoshi, Falcon, Kirby, Pikachu, JigglyPuff, Ness)"},
        {{"--staleness", "old"}, "--staleness: unknown choice \"old\" (one of fresh, lv1"},
        {{"--weight", std::string(256, '1')}, "--weight: the text is longer than 255"},
        {{"--sweep", "health"}, "--sweep: write FIELD=FROM..TO or FIELD=FROM..TO:STEP"},
        {{"--sweep", "angle=0..3"}, "--sweep: \"angle\" is a text box"},
        {{"--sweep", "speed=0..3"}, "--sweep: \"speed\" is not a field"},
        {{"--sweep", "health=-1..5"}, "--sweep: FROM must be digits from 0 to 4294967295"},
        {{"--sweep", "health=0..4294967296"}, "--sweep: TO must be digits from 0 to 4294967295"},
        {{"--sweep", "health=0..9:x"}, "--sweep: STEP must be digits"},
        {{"--sweep", "health=0..10:0"}, "--sweep: STEP must be at least 1"},
        {{"--sweep", "health=9..1"}, "--sweep: FROM (9) is above TO (1)"},
        {{"--health", "5", "--sweep", "health=0..3"}, "--sweep sets --health itself"},
        {{"--solve", "knockback>100"}, "--solve: write FIELD>=VALUE"},
        {{"--solve", "hitlag>=3"}, "--solve: \"hitlag\" is not a field a target can name"},
        {{"--solve", "hitstun>=1.5"}, "--solve: hitstun takes a whole number of frames"},
        {{"--solve", "hitstun>=4294967296"}, "--solve: hitstun takes a whole number of frames"},
        {{"--solve", "knockback>=1e3"}, "--solve: knockback takes a decimal number"},
        {{"--solve", "x_distance>=inf"}, "--solve: x_distance takes a decimal number"},
        {{"--health", "3", "--solve", "knockback>=1"}, "--solve sets --health itself"},
        {{"--sweep", "health=0..1", "--path"}, "--sweep and --path cannot go together"},
        {{"--solve", "knockback>=1", "--plot", "x.svg"}, "--solve and --plot cannot go together"},
        {{"--batch", "--damage", "3"}, "--batch reads every hit from standard input; --damage"},
        {{"--bogus"}, "--bogus"},
        {{"--damage"}, "--damage"},
        {{"--damage", "1", "--damage", "2"}, "--damage"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.out.starts_with("quorvane-cli: ")) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST(Usage, HelpShowsEveryFlagAndExamples) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    // These are pieces of the help text, so its layout is free to change as long as each piece
    // stays whole. "100000" is the number of frames that a path lists before it leaves some out.
    for (const char* text :
         {"--base-kb DIGITS", "--fall-accel TEXT", "--end-of-loop CHOICE", "--fighter NAME",
          "--sweep", "--solve", "--path", "--plot", "--json", "--batch", "--jobs N",
          "Examples:", "100000", "Exit status:", "  3  standard input could not be read"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST(Usage, VersionIsTheProjectsInVersionAndHelp) {
    // The macro has to expand to a string literal, because the compiler joins it to the literals
    // on either side.
    const std::string line = "quorvane-cli " QUORVANE_VERSION_TEXT "\n";
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, line);
    const CliRun help = RunCli({"--help"});
    EXPECT_TRUE(help.out.starts_with(line)) << help.out;
}

TEST(Plot, AnUnwritableFileIsAnErrorThatSaysWhy) {
    // The folder must not exist on the machine that runs the test, so that opening the file is
    // what fails.
    const CliRun run = RunCli(Plus(kDk, {"--plot", "/nonexistent-folder/flight.svg"}));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("--plot: cannot write \"/nonexistent-folder/flight.svg\": No such file "
                           "or directory"),
              std::string::npos)
        << run.out;
    // /dev/full can be opened, but every write to it fails for lack of space. This reaches the
    // error that comes after a successful open, which buffered output may not meet until it is
    // flushed or closed.
    const CliRun full = RunCli(Plus(kDk, {"--plot", "/dev/full"}));
    EXPECT_EQ(full.status, 3);
    EXPECT_NE(full.out.find("--plot: cannot write \"/dev/full\": No space left on device"),
              std::string::npos)
        << full.out;
}

TEST(Batch, StillAnswersLineByLine) {
    // Four input lines give three answers: the blank third line gets none. The bad second line is
    // answered in its place without stopping the run, and makes the exit status 1. A damage of 12
    // is accepted as a JSON number as well as a text.
    const CliRun run = RunCli({"--batch"}, "{\"damage\":12}\n{\"damage\":\"1x\"}\n\n{}\n");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              R"({"error":"line 2: damage: a number box takes digits only, not \"1x\""})");
}

// Runs a shell script with CLI standing for the tool, standard error joined
// to standard output; `status` is what the script exits with.
CliRun RunScript(std::string script) {
    // Each search starts again at the front, so the path in QUORVANE_CLI must not contain the
    // letters CLI itself, or the loop would never end.
    for (std::size_t at; (at = script.find("CLI")) != std::string::npos;) {
        script.replace(at, 3, QUORVANE_CLI);
    }
    // bash is named outright because PIPESTATUS, used below, is not part of a plain sh. The 2>&1
    // stands outside the script, so a script can send the tool's standard output elsewhere and its
    // messages still arrive here.
    return RunShell("bash -c " + ShellQuoted(script) + " 2>&1");
}

// Every mode, with what it reads on standard input.
const std::pair<std::string, std::string> kEveryMode[] = {
    {"--batch", "{\"damage\":12}\n{}\n"},
    {"--damage 12 --angle 45", ""},
    {"--damage 12 --sweep health=0..99", ""},
    {"--damage 12 --kb-scale 100 --solve 'knockback>=120'", ""},
    {"--damage 12 --angle 45 --path", ""},
    {"--help", ""},
};

TEST(InputOutputFailure, EveryModeSaysWhyItCannotWriteAndExitsThree) {
    for (const auto& [args, input] : kEveryMode) {
        // printf '%s' passes the input on unchanged. The tool comes last in the pipeline, so the
        // script's status is the tool's own.
        const std::string feed = "printf '%s' " + ShellQuoted(input) + " | ";
        const CliRun full = RunScript(feed + "CLI " + args + " >/dev/full");
        EXPECT_EQ(full.status, 3) << args;
        EXPECT_EQ(full.out, "quorvane-cli: cannot write standard output: No space left on device\n")
            << args;
        // >&- starts the tool with no standard output at all, so its writes fail with a bad
        // descriptor and not for lack of space.
        const CliRun closed = RunScript(feed + "CLI " + args + " >&-");
        EXPECT_EQ(closed.status, 3) << args;
        EXPECT_EQ(closed.out, "quorvane-cli: cannot write standard output: Bad file descriptor\n")
            << args;
    }
}

TEST(InputOutputFailure, ABrokenPipeStopsTheRunWithOrWithoutSigpipeIgnored) {
    // Endless input, and a sweep that would run for hours: each must stop
    // once the pipe is gone. The tool's status is the pipeline's first.
    const std::string runs[] = {
        "yes '{\"damage\":12}' | CLI --batch | head -c 1 >/dev/null",
        "yes '{\"damage\":12}' | CLI --batch --jobs 3 | head -c 1 >/dev/null",
        "CLI --sweep health=0..4294967295 | head -n 1 >/dev/null",
        "CLI --sweep health=0..4294967295 --jobs 2 | head -n 1 >/dev/null",
    };
    // An ignored signal stays ignored in the programs that the shell starts. So the tool meets the
    // broken pipe once with the SIGPIPE handling that the shell was given and once with it
    // ignored, and must exit with 3 both times instead of being killed by the signal.
    for (const std::string& sigpipe : {std::string(), std::string("trap '' PIPE; ")}) {
        for (const std::string& run : runs) {
            // The tool is the second command after `yes`, index 1, and the first otherwise, index
            // 0. The exit has to follow the pipeline at once, as the next command run would
            // overwrite PIPESTATUS.
            const CliRun broken = RunScript(sigpipe + run + "; exit ${PIPESTATUS[" +
                                            (run.starts_with("yes") ? "1" : "0") + "]}");
            EXPECT_EQ(broken.status, 3) << sigpipe << run;
            // A search and not an equality: with SIGPIPE ignored, `yes` may add its own complaint
            // about the broken pipe.
            EXPECT_NE(broken.out.find("quorvane-cli: cannot write standard output: Broken pipe\n"),
                      std::string::npos)
                << sigpipe << run << "\n"
                << broken.out;
        }
    }
}

TEST(InputOutputFailure, UnreadableStandardInputIsAnError) {
    // The shell can open a folder for reading, and it is the first read that fails. That must not
    // pass for an empty input, which would end the batch quietly.
    const CliRun folder = RunScript("CLI --batch </");
    EXPECT_EQ(folder.status, 3);
    EXPECT_EQ(folder.out, "quorvane-cli: cannot read standard input: Is a directory\n");
    const CliRun closed = RunScript("CLI --batch <&-");
    EXPECT_EQ(closed.status, 3);
    EXPECT_EQ(closed.out, "quorvane-cli: cannot read standard input: Bad file descriptor\n");
}

TEST(Jobs, TheAnswersAreTheSameWhateverTheNumberOfJobs) {
    const std::string mix = ShellQuoted(QUORVANE_BATCH_MIX);
    const CliRun one = RunScript("CLI --batch <" + mix);
    ASSERT_EQ(one.status, 1) << "the mix has bad lines";
    EXPECT_EQ(Lines(one.out).size(), 4000u);
    // The answers have to match the run without --jobs byte for byte, so neither their order nor
    // the line numbers in the error answers may depend on which thread finishes first.
    for (const char* jobs : {"1", "2", "5", "0"}) {
        const CliRun run = RunScript("CLI --batch --jobs " + std::string(jobs) + " <" + mix);
        EXPECT_EQ(run.status, 1) << jobs;
        EXPECT_TRUE(run.out == one.out) << "--jobs " << jobs;
    }
    // 0 to 2000 by 3 is 667 values, which do not divide evenly among 3 jobs. The last mode has a
    // target set very high, so the status is compared with that of the run alone and not with 0.
    const std::pair<std::string, std::string> modes[] = {
        {"--damage 12 --kb-scale 100 --angle 45 --sweep health=0..2000:3", "--jobs 3"},
        {"--damage 12 --kb-scale 100 --angle 45 --sweep health=0..2000:3 --json", "--jobs 0"},
        {"--damage 12 --kb-scale 100 --solve 'knockback>=120'", "--jobs 4"},
        {"--damage 12 --kb-scale 100 --solve 'knockback>=1000000' --json", "--jobs 3"},
    };
    for (const auto& [args, jobs] : modes) {
        const CliRun alone = RunScript("CLI " + args);
        const CliRun together = RunScript("CLI " + args + " " + jobs);
        EXPECT_EQ(together.status, alone.status) << args;
        EXPECT_TRUE(together.out == alone.out) << args << " " << jobs;
    }
}

TEST(Jobs, GoOnlyWithTheModesThatRunManyHits) {
    // The first two are modes that work out a single hit; the other three pair --batch with a
    // value that --jobs refuses. Standard input is /dev/null, so a batch started by mistake would
    // end at once and not wait.
    for (const char* args : {"--jobs 2", "--jobs 2 --path", "--jobs x --batch", "--jobs -1 --batch",
                             "--jobs 5000 --batch"}) {
        const CliRun run = RunScript(std::string("CLI ") + args + " </dev/null");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.starts_with("quorvane-cli: --jobs")) << args << "\n" << run.out;
    }
}

// Reads one line from `fd` within ten seconds, or returns what came.
std::string ReadLineWithin10s(int fd) {
    std::string line;
    // One byte is read at a time, so nothing after the newline is taken from the pipe. `c` starts
    // as 0 only to enter the loop.
    for (char c = 0; c != '\n';) {
        pollfd ready = {fd, POLLIN, 0};
        // poll() gives 0 when the time is up, and read() gives 0 when the tool has closed its end.
        // Each byte gets a wait of its own. The text returned then contains neither of the words
        // that the caller looks for, so its check fails.
        if (poll(&ready, 1, 10000) <= 0 || read(fd, &c, 1) != 1) {
            return line + "<no answer within 10 s>";
        }
        line += c;
    }
    return line;
}

// Each answer is awaited while the tool's input is still open, so a tool that held answers back
// until a buffer filled or the input ended would run into the time limit. Three jobs must answer
// as promptly as one.
TEST(Batch, AnInteractiveDriverGetsEachAnswerBeforeItWritesTheNextLine) {
    for (const char* jobs : {"1", "3"}) {
        int toTool[2];
        int fromTool[2];
        ASSERT_EQ(pipe(toTool), 0);
        ASSERT_EQ(pipe(fromTool), 0);
        const pid_t tool = fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            dup2(toTool[0], 0);
            dup2(fromTool[1], 1);
            // The child has to drop its copy of toTool's write end. While it held one, its own
            // standard input would never come to an end.
            for (int fd : {toTool[0], toTool[1], fromTool[0], fromTool[1]}) {
                close(fd);
            }
            execl(QUORVANE_CLI, QUORVANE_CLI, "--batch", "--jobs", jobs, nullptr);
            // Reached only if execl failed. _exit skips the exit handlers and buffered output
            // copied from the test program, and 127 fails the status check at the end.
            _exit(127);
        }
        close(toTool[0]);
        // With the parent's copy of the write end closed, a tool that dies ends the pipe, and the
        // reader returns without waiting out its time.
        close(fromTool[1]);
        for (const char* damage : {"12", "13", "x"}) {
            const std::string line = "{\"damage\":\"" + std::string(damage) + "\"}\n";
            ASSERT_EQ(write(toTool[1], line.data(), line.size()), static_cast<long>(line.size()));
            const std::string answer = ReadLineWithin10s(fromTool[0]);
            // The std::string makes this a comparison of characters, as two const char* would
            // compare addresses.
            EXPECT_NE(answer.find(damage == std::string("x") ? "error" : "damage_result"),
                      std::string::npos)
                << "--jobs " << jobs << ": " << answer;
        }
        // Ends the tool's input, which lets the batch finish. It must come before waitpid, or the
        // tool and the test would wait for each other forever.
        close(toTool[1]);
        int status = 0;
        waitpid(tool, &status, 0);
        close(fromTool[0]);
        // The damage "x" was a bad line, so a normal end has status 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    }
}

} // namespace
