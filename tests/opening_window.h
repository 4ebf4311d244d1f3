// What the window shows when it opens, before anything is typed: the boxes
// that have a default and the results of the pass it runs on them. Every
// front end's window suite checks it, the page's too, which reads this file.
#ifndef QUORVANE_TESTS_OPENING_WINDOW_H
#define QUORVANE_TESTS_OPENING_WINDOW_H

#include "resources/control_ids.h"

struct ShownText {
    int control;
    const char* text;
};

inline constexpr ShownText kOpeningDefaults[] = {
    {IDC_WEIGHT, "1"},       {IDC_FALL_ACCELERATION, "2.4"}, {IDC_MAX_FALL_SPEED, "44"},
    {IDC_ATK_HANDICAP, "9"}, {IDC_DEF_HANDICAP, "9"},
};

inline constexpr ShownText kOpeningResults[] = {
    {IDC_DAMAGE_RESULT, "0"},
    {IDC_HITLAG, "5"},
    {IDC_KNOCKBACK, "0.000000"},
    {IDC_HITSTUN, "0"},
    {IDC_X_VELOCITY, "0.000000"},
    {IDC_Y_VELOCITY, "0.000000"},
    {IDC_ATTACK_MULTIPLIER, "1.090000"},
    {IDC_DEFENSE_MULTIPLIER, "0.917431"},
    {IDC_X_DISTANCE, "0.000000"},
    {IDC_Y_DISTANCE, "0.000000"},
};

#endif
