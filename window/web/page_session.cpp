// The page's dialog: what its script calls on start-up, on Enter, on a
// fighter pick, on the keys that move the focus, on each edit of a box and
// on opening a share link; and what it reads back to draw the last pass's
// flight and to make its link. Start-up, Enter and the pick are the shared
// dialog behaviour; each of them records the pass's flight.
#include "flight_marks.h"
#include "page_fields.h"
#include "share_link.h"

#include "resources/control_ids.h" // IDC_X_VELOCITY, IDC_Y_VELOCITY, IDC_SPIKE_AIR
#include "resources/dialog_layout.h"
#include "window/dialog_focus.h"
#include "window/dialog_groups.h"
#include "window/field_keys.h"
#include "window/flight_path.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace {

// The last pass's flight and the rows drawn of it.
FlightPath lastFlight;
std::vector<std::int64_t> markedRows;
// Texts handed to the script stay here until the next call.
std::string handedText;

const char* Hand(std::string text) {
    handedText = std::move(text);
    return handedText.c_str();
}

// Runs one of the behaviour's passes with the flight recorded.
template <typename Pass>
void RecordedPass(Pass pass) {
    const FlightObserver observer = FlightPathObserver(lastFlight);
    pass(PageDialogWindow(), &observer);
    lastFlight.horizontal.launchSpeed = PageBoxText(IDC_X_VELOCITY);
    lastFlight.vertical.launchSpeed = PageBoxText(IDC_Y_VELOCITY);
    lastFlight.fallen = PageRadioChecked(IDC_SPIKE_AIR);
    markedRows = MarkedRows(lastFlight);
}

bool RadioCheckedAt(const void*, int index) {
    return PageRadioChecked(kDialogControls[index].number);
}

constexpr RadioChecks kPageChecks = {nullptr, RadioCheckedAt};

LinkSession PageSession() {
    LinkSession session{PageDialogWindow().selectedFighter(nullptr), {}, {}};
    for (const InputKey& input : InputKeys()) {
        session.texts.push_back(PageBoxText(input.control));
    }
    for (const RadioKey& radio : RadioKeys()) {
        int checked = -1;
        for (const RadioChoice& choice : radio.choices) {
            checked = PageRadioChecked(choice.control) ? choice.control : checked;
        }
        session.radios.push_back(checked);
    }
    return session;
}

// Types a link's texts as a user would: into boxes that take them.
void TypeLinkTexts(LinkReplay& replay) {
    const FormFields fields = PageDialogWindow().fields;
    for (const LinkText& text : replay.texts) {
        if (PageRefusesEdit(text.control, "", text.text)) {
            replay.skipped.push_back(std::string(text.key) + ": wider than its box shows");
        } else {
            WriteText(fields, text.control, text.text.c_str());
        }
    }
}

std::string SkippedNotice(const std::vector<std::string>& skipped) {
    constexpr std::size_t kMostListed = 10;
    std::string notice;
    for (std::size_t i = 0; i < skipped.size() && i < kMostListed; ++i) {
        notice += (i == 0 ? "" : "; ") + skipped[i];
    }
    if (skipped.size() > kMostListed) {
        notice += "; and " + std::to_string(skipped.size() - kMostListed) + " more";
    }
    return notice;
}

} // namespace

extern "C" {

// Start-up: the window opens.
EMSCRIPTEN_KEEPALIVE void quorvane_open() {
    RecordedPass([](const DialogWindow& window, const FlightObserver* observer) {
        OpenMainDialog(window, observer);
    });
}

EMSCRIPTEN_KEEPALIVE void quorvane_enter() {
    RecordedPass([](const DialogWindow& window, const FlightObserver* observer) {
        PressEnter(window, observer);
    });
}

// The fighter list's selection changed.
EMSCRIPTEN_KEEPALIVE void quorvane_fighter_picked() {
    RecordedPass([](const DialogWindow& window, const FlightObserver* observer) {
        FighterPicked(window, observer);
    });
}

// Replays a link's fragment on the window as it opened: picks, types,
// clicks and presses Enter. Returns what was skipped, "" for nothing.
EMSCRIPTEN_KEEPALIVE const char* quorvane_open_link(const char* fragment) {
    LinkReplay replay = ReadShareFragment(fragment);
    const DialogWindow window = PageDialogWindow();
    if (replay.fighter >= 0 && replay.fighter != window.selectedFighter(nullptr)) {
        window.selectFighter(nullptr, replay.fighter);
        quorvane_fighter_picked();
    }
    TypeLinkTexts(replay);
    for (int radio : replay.radios) {
        PageClickRadio(radio);
    }
    quorvane_enter();
    return Hand(SkippedNotice(replay.skipped));
}

// The fragment that replays the window as it is now.
EMSCRIPTEN_KEEPALIVE const char* quorvane_link() {
    return Hand(ShareFragment(PageSession()));
}

EMSCRIPTEN_KEEPALIVE int quorvane_is_tab_stop(int index) {
    return index >= 0 && index < kDialogControlCount && IsTabStop(index, kPageChecks) ? 1 : 0;
}

// The template index Tab moves to from `from`, `step` 1 or -1.
EMSCRIPTEN_KEEPALIVE int quorvane_next_tab_stop(int from, int step) {
    return NextTabStop(from, step, kPageChecks);
}

EMSCRIPTEN_KEEPALIVE int quorvane_next_radio(int from, int step) {
    return NextRadioInGroup(from, step);
}

EMSCRIPTEN_KEEPALIVE int quorvane_refuses_edit(int control, const char* before, const char* after) {
    return PageRefusesEdit(control, before, after) ? 1 : 0;
}

// The last pass's flight: its marked rows, each row's distances as numbers
// to draw with, and its texts as the window writes numbers.
EMSCRIPTEN_KEEPALIVE int quorvane_flight_marks() {
    return static_cast<int>(markedRows.size());
}

EMSCRIPTEN_KEEPALIVE double quorvane_flight_mark_row(int mark) {
    return static_cast<double>(markedRows.at(static_cast<std::size_t>(mark)));
}

EMSCRIPTEN_KEEPALIVE double quorvane_flight_x(double row) {
    return DistanceAt(lastFlight.horizontal, static_cast<std::int64_t>(row));
}

EMSCRIPTEN_KEEPALIVE double quorvane_flight_y(double row) {
    return DistanceAt(lastFlight.vertical, static_cast<std::int64_t>(row));
}

// "X Distance\tY Distance\tX speed\tY speed" at a row.
EMSCRIPTEN_KEEPALIVE const char* quorvane_flight_texts(double row) {
    const auto frame = static_cast<std::int64_t>(row);
    return Hand(DistanceTextAt(lastFlight.horizontal, frame) + '\t' +
                DistanceTextAt(lastFlight.vertical, frame) + '\t' +
                SpeedTextAt(lastFlight.horizontal, frame) + '\t' +
                SpeedTextAt(lastFlight.vertical, frame));
}

EMSCRIPTEN_KEEPALIVE double quorvane_flight_frames() {
    return static_cast<double>(LastPathFrame(lastFlight));
}

// The last row of the unbroken run from the launch.
EMSCRIPTEN_KEEPALIVE double quorvane_flight_listed() {
    return static_cast<double>(LastRowBeforeGap(lastFlight));
}

EMSCRIPTEN_KEEPALIVE int quorvane_flight_fallen() {
    return lastFlight.fallen ? 1 : 0;
}
}
