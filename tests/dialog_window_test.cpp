// The real quorvane.exe, started afresh for each test and driven from this
// process as a user would: typed characters, Enter, Tab, Escape, a click on
// the fighter list, the close command.
#include "exe_under_test.h"

#include "opening_window.h"
#include "resources/dialog_layout.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace {

// Shared by the waits for windows and texts and by the waits for the process to exit.
constexpr DWORD kPatienceMs = 10000;

// Checks `done` every few milliseconds until it holds or patience runs out.
template <typename Condition>
bool WaitFor(Condition done) {
    const ULONGLONG until = GetTickCount64() + kPatienceMs;
    // The condition is tried before the clock, so it is checked at least once and a condition that
    // already holds costs no sleep.
    while (!done()) {
        if (GetTickCount64() > until) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

// Carries the process to look for into the EnumWindows callback and the window found back out.
struct FoundWindow {
    DWORD process;
    HWND window;
};

HWND DialogOfProcess(DWORD process) {
    FoundWindow found{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* wanted = reinterpret_cast<FoundWindow*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t caption[32] = {};
            GetWindowTextW(window, caption, 32);
            // Both must match: the process may own other top-level windows, and another running
            // copy may show the same caption. Returning FALSE ends the enumeration at the first
            // match; with no match the result stays null.
            if (owner == wanted->process && std::wstring(caption) == L"Quorvane") {
                wanted->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// In the order Tab is expected to reach them, starting with the box that has the focus at the
// start.
const int kInputBoxes[] = {
    IDC_DAMAGE,   IDC_HEALTH,       IDC_BASE_KB,           IDC_KB_SCALE,
    IDC_WEIGHT,   IDC_ANGLE,        IDC_FALL_ACCELERATION, IDC_MAX_FALL_SPEED,
    IDC_FIXED_KB, IDC_ATK_HANDICAP, IDC_DEF_HANDICAP,      IDC_COMBO_DELAY};

// Holds one running quorvane.exe and its dialog window. Sent messages are handled before the call
// returns, so reading and typing need no waiting; posted keys and injected clicks are handled
// later, so their effects must be waited for.
class DialogWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(ExeUnderTest.empty()) << "give the path of quorvane.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(ExeUnderTest.c_str(), nullptr, nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &process_))
            << "cannot start quorvane.exe, error " << GetLastError();
        // The dialog becomes visible once its start-up has run.
        ASSERT_TRUE(WaitFor([&] {
            dialog_ = DialogOfProcess(process_.dwProcessId);
            return dialog_ != nullptr && IsWindowVisible(dialog_);
        })) << "no visible \"Quorvane\" window";
        // The focus belongs to a thread's input state, so Focused() has to ask about the thread
        // that owns the dialog.
        dialogThread_ = GetWindowThreadProcessId(dialog_, nullptr);
    }

    void TearDown() override {
        // SetUp may have failed before a process was started, and then there are no handles to
        // close.
        if (process_.hProcess == nullptr) {
            return;
        }
        // A test may already have closed the program. Otherwise it is asked to close, and one that
        // does not exit in time is ended by force and fails the test, so that it does not stay on
        // screen during the next one.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            PostMessageW(dialog_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, kPatienceMs) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 1);
                ADD_FAILURE() << "quorvane.exe did not close";
            }
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    HWND Control(int number) { return GetDlgItem(dialog_, number); }

    std::string Text(int control) {
        // Longer text is cut to 63 characters. A number without a control gives an empty string.
        char text[64] = {};
        GetDlgItemTextA(dialog_, control, text, sizeof text);
        return text;
    }

    bool Checked(int control) { return IsDlgButtonChecked(dialog_, control) == BST_CHECKED; }

    std::wstring Fighter(int index) {
        // LB_GETTEXT is given no buffer size, so a list entry has to fit in 31 characters and the
        // terminator.
        wchar_t name[32] = {};
        // Only the wide message carries the text back across processes.
        SendMessageW(Control(IDC_FIGHTER_LIST), LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
        return name;
    }

    // LB_ERR, which is -1, when nothing is selected.
    int SelectedFighter() {
        return static_cast<int>(SendMessageW(Control(IDC_FIGHTER_LIST), LB_GETCURSEL, 0, 0));
    }

    // Each character as the keyboard delivers it; the box handles it before
    // SendMessage returns.
    void Type(int control, const char* text) {
        // The characters go in at the caret and are added to what the box holds. Sent straight to
        // the box, they do not pass through the dialog manager as Press's keys do.
        for (const char* c = text; *c != '\0'; ++c) {
            SendMessageW(Control(control), WM_CHAR, static_cast<WPARAM>(*c), 1);
        }
    }

    HWND Focused() {
        GUITHREADINFO info{};
        // GetGUIThreadInfo fails unless the size is set. The structure starts zeroed, so a failed
        // call reads as no focus.
        info.cbSize = sizeof info;
        GetGUIThreadInfo(dialogThread_, &info);
        return info.hwndFocus;
    }

    // Posted, as a key press is, so that the dialog manager's message loop
    // sees it before the focused control does.
    void Press(WPARAM key) {
        // With no window, PostMessage would post to this thread.
        HWND target = Focused() != nullptr ? Focused() : dialog_;
        PostMessageW(target, WM_KEYDOWN, key, 1);
        // The repeat count is 1, and the two top bits say that the key was down and is now being
        // released, as in a real WM_KEYUP.
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    }

    // A left click in the middle of a list entry.
    void ClickFighter(int index) {
        // Real mouse input is used because setting the selection with LB_SETCURSEL would not
        // notify the dialog. The entry has to be on screen and uncovered.
        HWND list = Control(IDC_FIGHTER_LIST);
        RECT entry{};
        ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&entry)),
                  LB_ERR);
        POINT middle{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2};
        // The list reports the entry's rectangle in its own client coordinates, while the cursor
        // is placed in screen coordinates.
        ClientToScreen(list, &middle);
        SetCursorPos(middle.x, middle.y);
        // The events carry no position and act where the cursor is, so the cursor must be moved
        // first.
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ASSERT_EQ(SendInput(2, clicks, sizeof clicks[0]), 2u);
    }

    void ExpectShown(std::span<const ShownText> fields) {
        for (const ShownText& field : fields) {
            EXPECT_EQ(Text(field.control), field.text) << "control " << field.control;
        }
    }

    // Waits until `control` shows `text`, then checks every field given.
    void ExpectResults(int control, const char* text, const std::vector<ShownText>& fields) {
        // Choose a control whose text the action changes: one that already shows `text` ends the
        // wait at once, and the other fields may then be read too early.
        EXPECT_TRUE(WaitFor([&] { return Text(control) == text; }))
            << "control " << control << " shows \"" << Text(control) << "\", not \"" << text << '"';
        ExpectShown(fields);
    }

    // Leaves the angle box blank and does not start a pass; the tests add what they need and
    // trigger one.
    void TypeHit() {
        Type(IDC_DAMAGE, "12");
        Type(IDC_HEALTH, "50");
        Type(IDC_BASE_KB, "20");
        Type(IDC_KB_SCALE, "100");
    }

    // Both handles in it are owned by the fixture and closed in TearDown.
    PROCESS_INFORMATION process_{};
    HWND dialog_ = nullptr;
    DWORD dialogThread_ = 0;
};

TEST_F(DialogWindowTest, OpensWithTheDefaultsAndTheFirstPass) {
    for (const DialogControl& control : kDialogControls) {
        if (control.kind != ControlKind::Radio) {
            continue;
        }
        const int radio = control.number;
        // One radio button from each of the four groups; the others are checked to be off.
        const bool byDefault = radio == IDC_FRESH || radio == IDC_SPIKE_OFF ||
                               radio == IDC_END_AT_ZERO_HITSTUN || radio == IDC_STANDING;
        EXPECT_EQ(Checked(radio), byDefault) << "radio " << radio;
    }
    const wchar_t* names[] = {L"Mario", L"Fox",    L"DK",    L"Samus",   L"Luigi",      L"Link",
                              L"Yoshi", L"Falcon", L"Kirby", L"Pikachu", L"JigglyPuff", L"Ness"};
    EXPECT_EQ(SendMessageW(Control(IDC_FIGHTER_LIST), LB_GETCOUNT, 0, 0), 12);
    // The position in the list matters as well as the name, because ClickFighter and
    // SelectedFighter work by index.
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(Fighter(index), names[index]);
    }
    EXPECT_EQ(SelectedFighter(), 0);
    const ShownText blank[] = {{IDC_DAMAGE, ""},     {IDC_HEALTH, ""}, {IDC_BASE_KB, ""},
                               {IDC_KB_SCALE, ""},   {IDC_ANGLE, ""},  {IDC_FIXED_KB, ""},
                               {IDC_COMBO_DELAY, ""}};
    ExpectShown(blank);
    ExpectShown(kOpeningDefaults);
    ExpectShown(kOpeningResults);
    EXPECT_EQ(GetDlgCtrlID(Focused()), IDC_DAMAGE);
}

TEST_F(DialogWindowTest, EnterRunsAPassOnWhatWasTyped) {
    TypeHit();
    EXPECT_EQ(Text(IDC_KNOCKBACK), "0.000000") << "typing alone changes nothing";
    Press(VK_RETURN);
    // With no angle typed, the whole knockback goes sideways: X velocity equals it and Y velocity
    // is zero.
    ExpectResults(IDC_KNOCKBACK, "98.760002",
                  {{IDC_DAMAGE_RESULT, "12"},
                   {IDC_HITSTUN, "52"},
                   {IDC_HITLAG, "9"},
                   {IDC_X_VELOCITY, "98.760002"},
                   {IDC_Y_VELOCITY, "0.000000"},
                   {IDC_X_DISTANCE, "2782.562500"},
                   {IDC_Y_DISTANCE, "0.000000"}});
}

TEST_F(DialogWindowTest, PickingAFighterCopiesItsValuesAndRunsAPass) {
    TypeHit();
    Type(IDC_ANGLE, "45");
    // Index 2 is DK. Enter is not pressed, so the new results can only come from the pick itself.
    // At 45 degrees the two velocities are equal, each 88.430809 / sqrt(2), or about 62.530025.
    ClickFighter(2);
    ExpectResults(IDC_KNOCKBACK, "88.430809",
                  {{IDC_WEIGHT, ".83"},
                   {IDC_FALL_ACCELERATION, "3"},
                   {IDC_MAX_FALL_SPEED, "56"},
                   {IDC_HITSTUN, "47"},
                   {IDC_X_VELOCITY, "62.530025"},
                   {IDC_Y_VELOCITY, "62.530025"},
                   {IDC_X_DISTANCE, "1576.932495"},
                   {IDC_Y_DISTANCE, "433.700806"}});
    EXPECT_EQ(SelectedFighter(), 2);
}

TEST_F(DialogWindowTest, NumberBoxesTakeOnlyDigits) {
    // The box drops the letter, the minus sign and the point as they arrive, leaving 12.
    Type(IDC_DAMAGE, "1a-.2");
    EXPECT_EQ(Text(IDC_DAMAGE), "12");
    Type(IDC_ANGLE, "-1.5");
    EXPECT_EQ(Text(IDC_ANGLE), "-1.5") << "a text box takes a minus sign and a point";
}

// Windows gives a checked auto radio button a tab stop: Tab reaches each
// group through its checked button.
TEST_F(DialogWindowTest, TabVisitsTheInputBoxesThenTheCheckedRadios) {
    // The first input box already has the focus, so the list starts at the second. It ends with
    // that first box again, to show that Tab wraps round after the last group.
    std::vector<int> expected(std::begin(kInputBoxes) + 1, std::end(kInputBoxes));
    expected.insert(expected.end(),
                    {IDC_FRESH, IDC_SPIKE_OFF, IDC_END_AT_ZERO_HITSTUN, IDC_STANDING, IDC_DAMAGE});
    ASSERT_EQ(GetDlgCtrlID(Focused()), IDC_DAMAGE);
    for (int next : expected) {
        // Taken before the key is posted; read afterwards, it might already be the new window, and
        // the wait would run out.
        HWND before = Focused();
        Press(VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return Focused() != before; }));
        EXPECT_EQ(GetDlgCtrlID(Focused()), next);
    }
}

TEST_F(DialogWindowTest, EscapeLeavesEveryFieldAsItWas) {
    TypeHit();
    Press(VK_RETURN);
    // The pass has to finish before the snapshot, or its late results would look like an effect of
    // Escape.
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_KNOCKBACK) == "98.760002"; }));
    // Typed but not entered, so the results still belong to the blank angle. An Escape that ran a
    // pass or cleared the box would change the snapshot.
    Type(IDC_ANGLE, "45");
    auto snapshot = [&] {
        std::vector<std::string> state;
        // Goes through the whole range of numbers; one without a control reads as empty and
        // unchecked both times and does no harm.
        for (int control = kFirstControlNumber; control <= kLastControlNumber; ++control) {
            state.push_back(Text(control) + (Checked(control) ? " checked" : ""));
        }
        state.push_back("selected " + std::to_string(SelectedFighter()));
        return state;
    };
    const std::vector<std::string> before = snapshot();
    HWND focused = Focused();
    Press(VK_ESCAPE);
    // Keys are handled in order: once Tab has moved the focus, Escape is done.
    Press(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return Focused() != focused; }));
    EXPECT_TRUE(IsWindowVisible(dialog_));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DialogWindowTest, ClosingEndsTheProcessWithExitCodeZero) {
    // The command that the title bar's close button and Alt+F4 give.
    PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, kPatienceMs), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query does not pass for exit code zero.
    DWORD exitCode = 1;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

} // namespace
