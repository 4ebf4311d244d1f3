// One session of the window from arbitrary field texts and radio choices:
// start-up, the texts typed, the radios clicked, Enter. Every result field
// then holds text of its form: unsigned decimal for the frame counts and the
// damage, six-decimal text for the reals, "0" for the velocities only on the
// short ground spike, which shows no distance.
#include "fuzz_checks.h"

#include "resources/control_ids.h"
#include "window/dialog_behaviour.h"
#include "window/field_table.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

const int kInputs[] = {IDC_DAMAGE,   IDC_HEALTH,      IDC_BASE_KB,           IDC_KB_SCALE,
                       IDC_WEIGHT,   IDC_ANGLE,       IDC_FALL_ACCELERATION, IDC_MAX_FALL_SPEED,
                       IDC_FIXED_KB, IDC_COMBO_DELAY, IDC_ATK_HANDICAP,      IDC_DEF_HANDICAP};

const int kRadios[] = {IDC_FRESH,
                       IDC_STALE_LV1,
                       IDC_STALE_LV2,
                       IDC_STALE_LV3,
                       IDC_STALE,
                       IDC_SPIKE_OFF,
                       IDC_SPIKE_GROUND,
                       IDC_SPIKE_AIR,
                       IDC_END_AT_ZERO_HITSTUN,
                       IDC_END_AT_ZERO_VELOCITY,
                       IDC_STANDING,
                       IDC_CROUCHING,
                       IDC_LAYING,
                       IDC_EFFECT_OTHER,
                       IDC_EFFECT_ELECTRIC};

const int kUnsignedResults[] = {IDC_DAMAGE_RESULT, IDC_HITLAG, IDC_HITSTUN};
const int kRealResults[] = {IDC_KNOCKBACK, IDC_X_DISTANCE, IDC_Y_DISTANCE, IDC_ATTACK_MULTIPLIER,
                            IDC_DEFENSE_MULTIPLIER};

FieldTable table;

} // namespace

// Input: for each of the twelve fields a length byte and that many bytes of
// text (a number box gets its text as typed, digits or not), then one byte
// per radio click.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    ClearFieldTable(table);
    const DialogWindow window = TableDialogWindow(table);
    OpenMainDialog(window);
    for (int control : kInputs) {
        if (at >= input.size()) {
            break;
        }
        const std::size_t length = static_cast<std::uint8_t>(input[at++]) % 32;
        const std::string_view text = input.substr(at, length);
        at += text.size();
        SetFieldText(table, control, text);
    }
    for (; at < input.size(); ++at) {
        ClickRadio(table, kRadios[static_cast<std::uint8_t>(input[at]) % std::size(kRadios)]);
    }
    PressEnter(window);

    for (int control : kUnsignedResults) {
        if (!IsUnsignedText(FieldTextOf(table, control))) {
            Fail("not an unsigned number", FieldTextOf(table, control));
        }
    }
    for (int control : kRealResults) {
        if (!IsFixed6Text(FieldTextOf(table, control))) {
            Fail("not a six-decimal text", FieldTextOf(table, control));
        }
    }
    const char* vx = FieldTextOf(table, IDC_X_VELOCITY);
    const char* vy = FieldTextOf(table, IDC_Y_VELOCITY);
    const bool shortSpike = std::strcmp(vx, "0") == 0;
    if (shortSpike != (std::strcmp(vy, "0") == 0)) {
        Fail("one velocity \"0\", the other not", vx);
    }
    if (shortSpike) {
        if (!RadioChecked(table, IDC_SPIKE_GROUND) ||
            std::strcmp(FieldTextOf(table, IDC_X_DISTANCE), "0.000000") != 0 ||
            std::strcmp(FieldTextOf(table, IDC_Y_DISTANCE), "0.000000") != 0) {
            Fail("velocity \"0\" off the short ground spike", FieldTextOf(table, IDC_X_DISTANCE));
        }
    } else if (!IsFixed6Text(vx) || !IsFixed6Text(vy)) {
        Fail("velocity not a six-decimal text", vx);
    }
    return 0;
}
