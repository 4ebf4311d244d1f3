// The twelve fighters of the list under "Char Select", in list order, with the
// texts their pick writes into Weight, Fall Acceleration and Max Fall Speed.
#ifndef QUORVANE_FIGHTER_ROSTER_H
#define QUORVANE_FIGHTER_ROSTER_H

struct Fighter {
    const char* name;
    const char* weight;
    const char* fallAcceleration;
    const char* maxFallSpeed;
};

inline constexpr int kFighterCount = 12;

inline constexpr Fighter FighterRoster[kFighterCount] = {
    {"Mario", "1", "2.4", "44"},      {"Fox", "1", "4", "60"},
    {"DK", ".83", "3", "56"},         {"Samus", ".92", "1.9", "42"},
    {"Luigi", "1", "2.1", "42"},      {"Link", ".96", "3.4", "64"},
    {"Yoshi", ".93", "2.8", "58"},    {"Falcon", ".96", "3.4", "66"},
    {"Kirby", "1.19", "2.4", "48"},   {"Pikachu", "1.16", "3", "52"},
    {"JigglyPuff", "1.3", "2", "38"}, {"Ness", "1.1", "2.7", "55"},
};

#endif
