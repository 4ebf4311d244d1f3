// End-to-end tests of the portable window: the real quorvane on a virtual X
// display, driven by xdotool's key and mouse events through FLTK's own event
// handling, and read back through the window's test dump (F12 with
// QUORVANE_TEST_DUMP set). Expected field texts are the tool's worked
// examples and the same session run on the headless field table.
#include "opening_window.h"
#include "x_window.h"

#include "resources/control_ids.h"
#include "resources/dialog_layout.h"
#include "window/dialog_behaviour.h"
#include "window/field_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, so the window inherits the DISPLAY and QUORVANE_TEST_DUMP that the
// fixture sets with setenv.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// The longest wait for a dump to appear or for the process to exit; both waits poll every 10 ms,
// so a quick window costs little.
constexpr auto kPatience = 10s;

// One control as a dump line gives it. The kind stays the dump's own word, and scrolled is filled
// in only for "box" and "result" lines.
struct ControlState {
    std::string kind;
    int x = 0, y = 0, w = 0, h = 0;
    int scrolled = 0;
    std::string value; // text, 0/1 for a radio, the selected index for the list
};

// One dump, parsed. The accessors use at(), so asking for a control the dump did not list throws,
// which fails the test instead of passing on an empty text.
struct WindowState {
    std::string font;
    int focus = -1;
    std::map<int, ControlState> controls;
    std::vector<std::pair<int, int>> rows;

    const std::string& text(int control) const { return controls.at(control).value; }
    bool checked(int control) const { return controls.at(control).value == "1"; }
    int selected() const { return std::stoi(controls.at(IDC_FIGHTER_LIST).value); }
};

// The first word of each line picks its layout, and a word other than font, focus or row is taken
// as a control's kind. For example "box 7 0 16 36 23 0 12" becomes control 7 at 0,16, sized 36 by
// 23, not scrolled, holding "12".
WindowState ParseDump(const std::string& dump) {
    WindowState state;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "font") {
            std::getline(fields >> std::ws, state.font);
        } else if (kind == "focus") {
            fields >> state.focus;
        } else if (kind == "row") {
            // The index is read only to step over it. Rows are stored in line order, so
            // ClickFighter needs the dump to list them from index 0 upwards.
            int index = 0, x = 0, y = 0;
            fields >> index >> x >> y;
            state.rows.emplace_back(x, y);
        } else {
            ControlState control;
            int number = 0;
            control.kind = kind;
            fields >> number >> control.x >> control.y >> control.w >> control.h;
            if (kind == "box" || kind == "result") {
                fields >> control.scrolled;
                // Takes exactly one character. Skipping all white space here would lose any
                // leading spaces that belong to the text.
                fields.get(); // the space before the text, which may be empty
                std::getline(fields, control.value);
            } else {
                fields >> control.value;
            }
            state.controls[number] = control;
        }
    }
    return state;
}

// A missing or empty file gives an empty name, which SetUp takes to mean that no display was
// started.
std::string ReadDisplayName() {
    std::ifstream file(QUORVANE_XVFB_DIR "/display");
    std::string display;
    std::getline(file, display);
    return display;
}

// Wraps text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Returns what the command printed, newlines included. A command that cannot be started and one
// that prints nothing both give an empty string.
std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}

// Each test gets its own window process: SetUp starts it and finds its X window id, the helpers
// send events and read dumps, and TearDown closes it. The event helpers are public and static so
// that free functions such as TypeTheExampleHit can call them without a fixture object.
class FltkWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        display_ = ReadDisplayName();
        if (!display_.empty()) {
            // Set in this process so that the xdotool commands and the spawned window both inherit
            // it.
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }

    void SetUp() override {
        if (display_.empty()) {
            // A machine without Xvfb skips the tests, but an installed Xvfb with no display name
            // is a failure, so a broken fixture cannot pass unnoticed as a skip.
            if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
                GTEST_SKIP() << "Xvfb is not installed, so there is no display for the window "
                                "(scripts/install-deps.sh installs it)";
            }
            FAIL() << "Xvfb is installed but the display fixture did not start it";
        }
        // The process id keeps test processes that run side by side from reading each other's
        // dumps. The variable must be set before the spawn, because the child gets its environment
        // at that moment.
        dumpPath_ = std::string(QUORVANE_XVFB_DIR "/dump-") + std::to_string(getpid());
        setenv("QUORVANE_TEST_DUMP", dumpPath_.c_str(), 1);
        char* argv[] = {const_cast<char*>(QUORVANE_WINDOW_EXE), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, QUORVANE_WINDOW_EXE, nullptr, nullptr, argv, environ), 0);
        // The search waits until a visible window has exactly this title, for at most 10 seconds,
        // and head keeps one id if several match. Without a match the output is empty, which the
        // next check reports.
        const std::string found = Output("timeout 10 xdotool search --sync --onlyvisible --name "
                                         "'^Quorvane$' 2>/dev/null | head -n 1");
        ASSERT_FALSE(found.empty()) << "the window did not appear";
        // The id still has its newline; stoul stops reading there.
        window_ = std::stoul(found);
        // The key commands name no window, so they go to whichever has the focus. Waiting for the
        // focus here keeps the first keys of a test from being lost.
        Xdotool("windowfocus --sync " + std::to_string(window_));
    }

    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when pid_ may still be 0, and kill
        // with pid 0 would signal the whole process group of the tests. A process that WaitForExit
        // has already collected must not be waited for again.
        if (pid_ > 0 && !exited_) {
            SendDeleteWindow(window_);
            // The window is asked to close first and killed only if it outlasts kPatience. The
            // waitpid after the kill collects the process so that no zombie is left.
            if (!WaitForExit()) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        std::remove(dumpPath_.c_str());
    }

  public:
    // The assertion ends only this helper, not the test that called it, so a failed command is
    // recorded and the test runs on.
    static void Xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
    }

    // Keys takes key names separated by spaces and passes them to the shell unquoted. Type sends
    // literal text, and its "--" lets that text begin with a dash, as "-1.5e" does.
    static void Keys(const std::string& keys) { Xdotool("key --delay 15 " + keys); }
    static void Type(const std::string& text) { Xdotool("type --delay 15 -- " + Quoted(text)); }

    // Coordinates count from the window's own top left corner, the same origin the clicks assume
    // for positions in a dump.
    void MoveTo(int x, int y) {
        Xdotool("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
                std::to_string(y));
    }

    void Click(int x, int y) {
        MoveTo(x, y);
        Xdotool("click 1");
    }

    // Clicks the middle of the control: Damage at 0,16 sized 36 by 23 is clicked at 18,27. Only
    // the position is taken from the state, so an older dump still serves while the layout stays
    // put.
    void ClickControl(const WindowState& state, int control) {
        const ControlState& c = state.controls.at(control);
        Click(c.x + c.w / 2, c.y + c.h / 2);
    }

    void ClickFighter(const WindowState& state, int index) {
        Click(state.rows.at(index).first, state.rows.at(index).second);
    }

    // F12 comes after every event sent before it, so the dump shows the
    // window once all of them are handled.
    WindowState Dump() {
        // The old dump has to go before F12 is sent; otherwise the loop would find it at once and
        // return the state from before the latest events.
        std::remove(dumpPath_.c_str());
        Keys("F12");
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream file(dumpPath_);
            if (file) {
                std::stringstream text;
                text << file.rdbuf();
                return ParseDump(text.str());
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the window wrote no dump";
        // An empty state makes later lookups with at() throw, so the test cannot go on to compare
        // fields that were never read.
        return {};
    }

  protected:
    // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. That
    // success can happen only once per child, so the result is kept in status_ and exited_.
    bool WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                exited_ = true;
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    static std::string display_;
    std::string dumpPath_;
    pid_t pid_ = 0;
    unsigned long window_ = 0;
    bool exited_ = false;
    int status_ = 0;
};

std::string FltkWindowTest::display_;

// A fresh table that has been through the window's start-up.
struct OpenedTable {
    // The table is cleared before the dialog opens on it, so the opening values written by
    // OpenMainDialog are kept.
    OpenedTable() {
        ClearFieldTable(table);
        OpenMainDialog(TableDialogWindow(table));
    }
    void type(int control, const char* text) { SetFieldText(table, control, text); }
    void enter() { PressEnter(TableDialogWindow(table)); }
    FieldTable table;
};

// Every field, check and the list's selection as the table holds them.
void ExpectWindowShows(const WindowState& state, const FieldTable& table) {
    // Walks the dialog's own control list, so a control added there is compared too if its kind
    // has a case below. Mismatches do not stop the loop, and each one names its control.
    for (const DialogControl& control : kDialogControls) {
        switch (control.kind) {
        case ControlKind::NumberBox:
        case ControlKind::TextBox:
        case ControlKind::ResultBox:
            EXPECT_EQ(state.text(control.number), FieldTextOf(table, control.number))
                << "control " << control.number;
            break;
        case ControlKind::Radio:
            EXPECT_EQ(state.checked(control.number), RadioChecked(table, control.number))
                << "radio " << control.number;
            break;
        case ControlKind::ListBox:
            EXPECT_EQ(state.selected(), table.selectedFighter);
            break;
        default:
            break;
        }
    }
}

void ExpectTexts(const WindowState& state, const std::map<int, std::string>& texts) {
    for (const auto& [control, text] : texts) {
        EXPECT_EQ(state.text(control), text) << "control " << control;
    }
}

void ExpectTexts(const WindowState& state, std::span<const ShownText> texts) {
    for (const ShownText& shown : texts) {
        EXPECT_EQ(state.text(shown.control), shown.text) << "control " << shown.control;
    }
}

// Damage 12, Health 50, Base Kb 20 and Kb Scale 100, then Angle 45, typed
// from Damage with Tab between the boxes (Weight is passed over).
void TypeTheExampleHit() {
    FltkWindowTest::Type("12");
    FltkWindowTest::Keys("Tab");
    FltkWindowTest::Type("50");
    FltkWindowTest::Keys("Tab");
    FltkWindowTest::Type("20");
    FltkWindowTest::Keys("Tab");
    FltkWindowTest::Type("100");
    FltkWindowTest::Keys("Tab Tab");
    FltkWindowTest::Type("45");
}

// The same five values set on the headless table, so that the window and the table can be compared
// after the same input.
void TypeTheExampleHit(OpenedTable& table) {
    table.type(IDC_DAMAGE, "12");
    table.type(IDC_HEALTH, "50");
    table.type(IDC_BASE_KB, "20");
    table.type(IDC_KB_SCALE, "100");
    table.type(IDC_ANGLE, "45");
}

} // namespace

TEST_F(FltkWindowTest, OpensAtTheTopLeftFixedInSizeWithItsIcon) {
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadWindowSize(window_, width, height));
    // 284 x 175 dialog units at 96 dpi, 6 x 13 pixels per 4 x 8 units.
    EXPECT_EQ(width, 426);
    // 175 * 13 / 8 is 284.375, which comes to 284 whole pixels, while 284 * 6 / 4 is exactly 426.
    EXPECT_EQ(height, 284);
    WindowHints hints = {};
    ASSERT_TRUE(ReadWindowHints(window_, hints));
    EXPECT_TRUE(hints.userPosition);
    EXPECT_EQ(hints.x, 0);
    EXPECT_EQ(hints.y, 0);
    // Equal minimum and maximum sizes are how an X client tells the window manager that it cannot
    // be resized.
    EXPECT_TRUE(hints.minSize && hints.maxSize);
    EXPECT_EQ(hints.minWidth, width);
    EXPECT_EQ(hints.maxWidth, width);
    EXPECT_EQ(hints.minHeight, height);
    EXPECT_EQ(hints.maxHeight, height);
    const std::vector<IconSize> icons = ReadWindowIcons(window_);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].width, 32);
    EXPECT_EQ(icons[0].height, 32);
    EXPECT_EQ(icons[1].width, 16);
    EXPECT_EQ(icons[1].height, 16);

    const WindowState state = Dump();
    const ControlState& damage = state.controls.at(IDC_DAMAGE);
    EXPECT_EQ(damage.x, 0);
    EXPECT_EQ(damage.y, 16);
    EXPECT_EQ(damage.w, 36);
    EXPECT_EQ(damage.h, 23);
    const ControlState& list = state.controls.at(IDC_FIGHTER_LIST);
    EXPECT_EQ(list.x, 354);
    EXPECT_EQ(list.y, 15);
    EXPECT_EQ(list.w, 68);
    EXPECT_EQ(list.h, 164);
    // Printed, not checked, so that the log tells which font the run used.
    std::cout << "dialog font: " << state.font << "\n";
}

TEST_F(FltkWindowTest, OpensWithTheDefaultsAndTheFirstPass) {
    const WindowState state = Dump();
    ExpectTexts(state, kOpeningResults);
    ExpectTexts(state, kOpeningDefaults);
    EXPECT_EQ(state.selected(), 0);
    for (int radio : {IDC_FRESH, IDC_SPIKE_OFF, IDC_END_AT_ZERO_HITSTUN, IDC_STANDING}) {
        EXPECT_TRUE(state.checked(radio)) << "radio " << radio;
    }
    // Neither effect radio starts checked, which is why Tab finds no stop in that group until one
    // of them is picked.
    EXPECT_FALSE(state.checked(IDC_EFFECT_OTHER));
    EXPECT_FALSE(state.checked(IDC_EFFECT_ELECTRIC));
    EXPECT_EQ(state.focus, IDC_DAMAGE);
    ExpectWindowShows(state, OpenedTable().table);
    ASSERT_EQ(state.rows.size(), 12u);
}

TEST_F(FltkWindowTest, TypingChangesNothingUntilEnter) {
    TypeTheExampleHit();
    OpenedTable table;
    TypeTheExampleHit(table);
    const WindowState typed = Dump();
    ExpectWindowShows(typed, table.table);
    // The inputs have changed but the results must still be those of the opening pass, as Enter
    // has not been pressed.
    ExpectTexts(typed, kOpeningResults);

    Keys("Return");
    table.enter();
    const WindowState entered = Dump();
    ExpectWindowShows(entered, table.table);
    ExpectTexts(entered, {{IDC_KNOCKBACK, "98.760002"}, {IDC_HITSTUN, "52"}});

    // Enter on a radio button runs a pass too.
    ClickControl(entered, IDC_DAMAGE);
    // End puts the caret after the "12" wherever the click left it, and the two BackSpaces clear
    // it before 30 is typed.
    Keys("End BackSpace BackSpace");
    Type("30");
    // Eleven Tabs pass through the other input boxes, from Health to Combo Delay, and the twelfth
    // reaches the checked radio of the first group.
    Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    EXPECT_EQ(Dump().focus, IDC_FRESH);
    Keys("Return");
    table.type(IDC_DAMAGE, "30");
    table.enter();
    ExpectWindowShows(Dump(), table.table);
}

TEST_F(FltkWindowTest, PickingAFighterCopiesItsValuesAndRunsAPass) {
    TypeTheExampleHit();
    // Row indices count from 0, so this is the third fighter in the list.
    ClickFighter(Dump(), 2);
    const WindowState picked = Dump();
    EXPECT_EQ(picked.selected(), 2);
    ExpectTexts(picked, {{IDC_WEIGHT, ".83"},
                         {IDC_FALL_ACCELERATION, "3"},
                         {IDC_MAX_FALL_SPEED, "56"},
                         {IDC_KNOCKBACK, "88.430809"},
                         {IDC_HITSTUN, "47"},
                         {IDC_X_VELOCITY, "62.530025"},
                         {IDC_Y_VELOCITY, "62.530025"},
                         {IDC_X_DISTANCE, "1576.932495"},
                         {IDC_Y_DISTANCE, "433.700806"}});
    OpenedTable table;
    TypeTheExampleHit(table);
    ASSERT_TRUE(PickFighter(table.table, 2));
    ExpectWindowShows(picked, table.table);

    // From the list, Tab wraps to Damage; four more reach Weight.
    Keys("Tab Tab Tab Tab Tab");
    // The typed 2 has to replace the .83 that was copied in, as the table expects the box to hold
    // "2" alone.
    Type("2");
    // Clicking the fighter that is already selected must neither copy its values again nor run a
    // pass: Weight stays 2 and the table is not told of a pick.
    ClickFighter(picked, 2);
    const WindowState repicked = Dump();
    table.type(IDC_WEIGHT, "2");
    ExpectWindowShows(repicked, table.table);

    // A different row does count as a pick, so the typed Weight is overwritten by this fighter's
    // value.
    ClickFighter(picked, 0);
    ASSERT_TRUE(PickFighter(table.table, 0));
    ExpectWindowShows(Dump(), table.table);
}

TEST_F(FltkWindowTest, NumberBoxesTakeDigitsOnlyTextBoxesAnythingResultBoxesNothing) {
    // The x is dropped and the digits on both sides of it stay, giving 42. Five Tabs then reach
    // Angle, a text box that keeps "-1.5e" whole, and three more reach Fixed Kb, which drops both
    // the point and the q.
    Type("4x2");
    Keys("Tab Tab Tab Tab Tab");
    Type("-1.5e");
    Keys("Tab Tab Tab");
    Type("7.q");
    WindowState state = Dump();
    EXPECT_EQ(state.text(IDC_DAMAGE), "42");
    EXPECT_EQ(state.text(IDC_ANGLE), "-1.5e");
    EXPECT_EQ(state.text(IDC_FIXED_KB), "7");

    // Result boxes are read-only.
    ClickControl(state, IDC_KNOCKBACK);
    Type("5");
    state = Dump();
    // A result box still takes the focus when clicked; only the typed 5 is refused.
    EXPECT_EQ(state.focus, IDC_KNOCKBACK);
    EXPECT_EQ(state.text(IDC_KNOCKBACK), "0.000000");
}

TEST_F(FltkWindowTest, BoxesRefuseTextPastTheirWidth) {
    const std::string digits = "12345678901234567890";
    Keys("Tab Tab Tab Tab");
    Type(digits);
    const std::string weight = Dump().text(IDC_WEIGHT);
    // The exact number of digits that fit is left open. What matters is that some fit, not all
    // twenty do, and those kept are the first ones typed.
    EXPECT_FALSE(weight.empty());
    EXPECT_LT(weight.size(), digits.size());
    EXPECT_EQ(digits.compare(0, weight.size(), weight), 0) << weight;
    Type("9");
    EXPECT_EQ(Dump().text(IDC_WEIGHT), weight);
    // One BackSpace must remove a visible digit, which shows that the refused characters were not
    // stored out of sight.
    Keys("BackSpace");
    EXPECT_EQ(Dump().text(IDC_WEIGHT), weight.substr(0, weight.size() - 1));

    // Four steps back from Weight lead to Damage, so a number box is tried as well as a text box.
    Keys("shift+Tab shift+Tab shift+Tab shift+Tab");
    Type(digits);
    const WindowState state = Dump();
    const std::string damage = state.text(IDC_DAMAGE);
    EXPECT_LT(damage.size(), digits.size());
    EXPECT_EQ(digits.compare(0, damage.size(), damage), 0) << damage;
    // Text that fits never needs to scroll, so a nonzero offset would mean that a box took more
    // than it can show.
    for (const auto& [number, control] : state.controls) {
        EXPECT_EQ(control.scrolled, 0) << "control " << number << " scrolled";
    }
}

TEST_F(FltkWindowTest, TabVisitsTheInputBoxesThenTheCheckedRadios) {
    // Lists where the focus lands after each Tab. It starts at Health because Damage has the focus
    // on opening, and it ends with the wrap back to Damage.
    const std::vector<int> forwards = {IDC_HEALTH,         IDC_BASE_KB,
                                       IDC_KB_SCALE,       IDC_WEIGHT,
                                       IDC_ANGLE,          IDC_FALL_ACCELERATION,
                                       IDC_MAX_FALL_SPEED, IDC_FIXED_KB,
                                       IDC_ATK_HANDICAP,   IDC_DEF_HANDICAP,
                                       IDC_COMBO_DELAY,    IDC_FRESH,
                                       IDC_SPIKE_OFF,      IDC_END_AT_ZERO_HITSTUN,
                                       IDC_STANDING,       IDC_DAMAGE};
    std::vector<int> visited;
    for (std::size_t i = 0; i < forwards.size(); ++i) {
        Keys("Tab");
        visited.push_back(Dump().focus);
    }
    EXPECT_EQ(visited, forwards);

    // Reverses the list without its final Damage, so it runs from Standing back to Health; Damage
    // is then added as the last stop.
    std::vector<int> backwards(forwards.rbegin() + 1, forwards.rend());
    backwards.push_back(IDC_DAMAGE);
    visited.clear();
    for (std::size_t i = 0; i < backwards.size(); ++i) {
        Keys("shift+Tab");
        visited.push_back(Dump().focus);
    }
    EXPECT_EQ(visited, backwards);
}

TEST_F(FltkWindowTest, RadioButtonsClearTheirGroupAndMoveTheTabStop) {
    const WindowState opened = Dump();
    ClickControl(opened, IDC_EFFECT_ELECTRIC);
    ClickControl(opened, IDC_STALE_LV2);
    WindowState state = Dump();
    EXPECT_EQ(state.focus, IDC_STALE_LV2);
    EXPECT_TRUE(state.checked(IDC_STALE_LV2));
    EXPECT_FALSE(state.checked(IDC_FRESH));
    EXPECT_TRUE(state.checked(IDC_EFFECT_ELECTRIC));
    EXPECT_FALSE(state.checked(IDC_EFFECT_OTHER));
    EXPECT_TRUE(state.checked(IDC_SPIKE_OFF)) << "another group was cleared";

    // Combo Delay is the last input box, so the next Tab goes straight to the radio groups.
    ClickControl(opened, IDC_COMBO_DELAY);
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        Keys("Tab");
        visited.push_back(Dump().focus);
    }
    // The first stop is now the radio that was clicked and not Fresh, and the effect group has
    // gained a stop because one of its radios is checked.
    EXPECT_EQ(visited, (std::vector<int>{IDC_STALE_LV2, IDC_SPIKE_OFF, IDC_END_AT_ZERO_HITSTUN,
                                         IDC_STANDING, IDC_EFFECT_ELECTRIC, IDC_DAMAGE}));

    // Arrow keys move round the group, checking as they go.
    ClickControl(opened, IDC_STALE_LV2);
    // Two steps down from Stale Lv2 reach the last radio of the group. The next Down wraps to
    // Fresh and Up wraps back.
    Keys("Down Down");
    state = Dump();
    EXPECT_EQ(state.focus, IDC_STALE);
    EXPECT_TRUE(state.checked(IDC_STALE));
    EXPECT_FALSE(state.checked(IDC_STALE_LV2));
    Keys("Down");
    EXPECT_TRUE(Dump().checked(IDC_FRESH));
    Keys("Up");
    state = Dump();
    EXPECT_EQ(state.focus, IDC_STALE);
    EXPECT_TRUE(state.checked(IDC_STALE));
    EXPECT_FALSE(state.checked(IDC_FRESH));
}

TEST_F(FltkWindowTest, SpaceChecksTheFocusedRadio) {
    const WindowState opened = Dump();
    // Pressed on Crouching and let go elsewhere: focused, not checked.
    const ControlState& crouching = opened.controls.at(IDC_CROUCHING);
    MoveTo(crouching.x + crouching.w / 2, crouching.y + crouching.h / 2);
    Xdotool("mousedown 1");
    // The pointer leaves the button upwards by the button's height and then goes on to the corner,
    // so the release happens well outside it.
    MoveTo(crouching.x + crouching.w / 2, crouching.y - crouching.h);
    MoveTo(2, 2);
    Xdotool("mouseup 1");
    WindowState state = Dump();
    EXPECT_EQ(state.focus, IDC_CROUCHING);
    EXPECT_FALSE(state.checked(IDC_CROUCHING));
    Keys("space");
    state = Dump();
    EXPECT_TRUE(state.checked(IDC_CROUCHING));
    EXPECT_FALSE(state.checked(IDC_STANDING));
}

TEST_F(FltkWindowTest, EscapeLeavesEverything) {
    Type("7");
    const WindowState before = Dump();
    Keys("Escape");
    const WindowState after = Dump();
    EXPECT_EQ(after.focus, before.focus);
    // Compares every control with its value before Escape, so a cleared box, a moved selection or
    // a changed radio would show.
    for (const auto& [number, control] : before.controls) {
        EXPECT_EQ(after.controls.at(number).value, control.value) << "control " << number;
    }
    EXPECT_EQ(after.text(IDC_DAMAGE), "7");
    ExpectTexts(after, kOpeningResults);
    // A return of 0 means that the child exists and has not ended.
    EXPECT_EQ(waitpid(pid_, &status_, WNOHANG), 0) << "the window closed";
}

TEST_F(FltkWindowTest, ClosingEndsTheProcessWithExitCodeZero) {
    ASSERT_TRUE(SendDeleteWindow(window_));
    // This collects the process and sets exited_, so TearDown does not try to close it again.
    ASSERT_TRUE(WaitForExit());
    // The exit code has a meaning only after a normal exit, so a death by signal has to be ruled
    // out first.
    ASSERT_TRUE(WIFEXITED(status_));
    EXPECT_EQ(WEXITSTATUS(status_), 0);
}
