// Control numbers of the main dialog, shared by the resource script, the
// computation and every window front end. Plain #defines so that the resource
// compiler can read this file too.
#ifndef QUORVANE_CONTROL_IDS_H
#define QUORVANE_CONTROL_IDS_H

#define IDD_MAIN_DIALOG 119
#define IDI_MAIN_ICON 111

// Result boxes.
#define IDC_KNOCKBACK 18
#define IDC_HITSTUN 26
#define IDC_X_VELOCITY 27
#define IDC_Y_VELOCITY 28
#define IDC_X_DISTANCE 29
#define IDC_Y_DISTANCE 30
#define IDC_HITLAG 46
#define IDC_DAMAGE_RESULT 52
#define IDC_DEFENSE_MULTIPLIER 54
#define IDC_ATTACK_MULTIPLIER 56

// Input boxes.
#define IDC_DAMAGE 19
#define IDC_HEALTH 20
#define IDC_BASE_KB 21
#define IDC_KB_SCALE 22
#define IDC_WEIGHT 23
#define IDC_ANGLE 24
#define IDC_FALL_ACCELERATION 25
#define IDC_MAX_FALL_SPEED 31
#define IDC_FIXED_KB 47
#define IDC_COMBO_DELAY 51
#define IDC_ATK_HANDICAP 53
#define IDC_DEF_HANDICAP 55

// Radio buttons, by group.
#define IDC_FRESH 32
#define IDC_STALE_LV1 33
#define IDC_STALE_LV2 34
#define IDC_STALE_LV3 35
#define IDC_STALE 36
#define IDC_SPIKE_OFF 38
#define IDC_SPIKE_GROUND 39
#define IDC_SPIKE_AIR 40
#define IDC_END_AT_ZERO_HITSTUN 41
#define IDC_END_AT_ZERO_VELOCITY 42
#define IDC_STANDING 43
#define IDC_CROUCHING 44
#define IDC_LAYING 45
#define IDC_EFFECT_OTHER 57
#define IDC_EFFECT_ELECTRIC 59

// The fighter list under "Char Select".
#define IDC_FIGHTER_LIST 50

// Template geometry, in dialog units.
#define MAIN_DIALOG_WIDTH 284
#define MAIN_DIALOG_HEIGHT 175

#endif
