/*
 * Fills a dialog's fields from the fighter roster and then has Recalculate work on them, reaching
 * the window only through the callbacks it is given. Writes come before the pass, so that it sees
 * the new values. OpenMainDialog has to come first, since it fills the list whose index
 * FighterPicked uses to look up the roster.
 */
#include "dialog_behaviour.h"

#include "fighter_roster.h"

#include "hit/recalculate.h"
#include "resources/control_ids.h" // IDC_* radios, fighter fields, handicaps

#include <initializer_list>

namespace {

constexpr std::uint32_t kDefaultHandicap = 9;

void CopyFighter(const FormFields& fields, const Fighter& fighter) {
    WriteText(fields, IDC_WEIGHT, fighter.weight);
    WriteText(fields, IDC_FALL_ACCELERATION, fighter.fallAcceleration);
    WriteText(fields, IDC_MAX_FALL_SPEED, fighter.maxFallSpeed);
}

} // namespace

void OpenMainDialog(const DialogWindow& window, const FlightObserver* observer) {
    for (int radio : {IDC_END_AT_ZERO_HITSTUN, IDC_FRESH, IDC_SPIKE_OFF, IDC_STANDING}) {
        window.checkRadio(window.fields.window, radio);
    }
    for (const Fighter& fighter : FighterRoster) {
        window.addFighter(window.fields.window, fighter.name);
    }
    window.selectFighter(window.fields.window, 0);
    WriteUnsigned(window.fields, IDC_ATK_HANDICAP, kDefaultHandicap);
    WriteUnsigned(window.fields, IDC_DEF_HANDICAP, kDefaultHandicap);
    CopyFighter(window.fields, FighterRoster[0]);
    Recalculate(window.fields, observer);
}

void PressEnter(const DialogWindow& window, const FlightObserver* observer) {
    Recalculate(window.fields, observer);
}

void FighterPicked(const DialogWindow& window, const FlightObserver* observer) {
    const int index = window.selectedFighter(window.fields.window);
    // An index outside the roster, including -1 for no selection, leaves the fields alone and runs
    // no pass.
    if (index < 0 || index >= kFighterCount) {
        return;
    }
    CopyFighter(window.fields, FighterRoster[index]);
    Recalculate(window.fields, observer);
}
