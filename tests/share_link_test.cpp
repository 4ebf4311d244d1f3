// Share links: the fragment a session gives, and what a fragment, good or
// hostile, replays.
#include "window/web/share_link.h"

#include "resources/control_ids.h"
#include "window/field_keys.h"
#include "window/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A session as the page keeps it, read off a field table.
LinkSession SessionOf(const FieldTable& table) {
    // The lists hold no control numbers: an entry belongs to the key at the same place in
    // InputKeys() or RadioKeys(), so both loops push one entry for each key, even for an empty
    // box.
    LinkSession session{table.selectedFighter, {}, {}};
    for (const InputKey& input : InputKeys()) {
        session.texts.emplace_back(FieldTextOf(table, input.control));
    }
    for (const RadioKey& radio : RadioKeys()) {
        // Stays -1 when no button of the group is checked; if several were, the last one would
        // count.
        int checked = -1;
        for (const RadioChoice& choice : radio.choices) {
            checked = RadioChecked(table, choice.control) ? choice.control : checked;
        }
        session.radios.push_back(checked);
    }
    return session;
}

// Opens the window on `table` and replays the link there, as the page does.
LinkReplay Replay(FieldTable& table, const std::string& fragment) {
    ClearFieldTable(table);
    // Opening comes before the link is applied, because it writes the default radios, both
    // handicaps and the first fighter's values over whatever is there.
    OpenMainDialog(TableDialogWindow(table));
    const LinkReplay replay = ReadShareFragment(fragment);
    if (replay.fighter >= 0) {
        // The pick goes ahead of the texts because it copies the fighter's weight, fall
        // acceleration and maximum fall speed; made later, it would overwrite values the link
        // gives.
        PickFighter(table, replay.fighter);
    }
    for (const LinkText& text : replay.texts) {
        SetFieldText(table, text.control, text.text);
    }
    for (int radio : replay.radios) {
        ClickRadio(table, radio);
    }
    PressEnter(TableDialogWindow(table));
    return replay;
}

// Opens the window and runs a session on it: a pick, typed texts, clicks.
void Session(FieldTable& table, int fighter, const std::vector<std::pair<int, std::string>>& texts,
             const std::vector<int>& radios) {
    // Keeps the same order of steps as Replay, so that a table filled by hand and one filled from
    // a link can be compared field by field.
    ClearFieldTable(table);
    OpenMainDialog(TableDialogWindow(table));
    PickFighter(table, fighter);
    for (const auto& [control, text] : texts) {
        SetFieldText(table, control, text);
    }
    for (int radio : radios) {
        ClickRadio(table, radio);
    }
    PressEnter(TableDialogWindow(table));
}

TEST(ShareLink, HoldsWhatDiffersFromOpeningAndPicking) {
    FieldTable table;
    Session(table, 0, {}, {});
    // Fighter 0 is what the opening selects, so picking it again leaves nothing to tell.
    EXPECT_EQ(ShareFragment(SessionOf(table)), "");
    Session(table, 2,
            {{IDC_DAMAGE, "12"},
             {IDC_HEALTH, "50"},
             {IDC_BASE_KB, "20"},
             {IDC_KB_SCALE, "100"},
             {IDC_ANGLE, "45"}},
            {});
    EXPECT_EQ(ShareFragment(SessionOf(table)),
              "fighter=DK&damage=12&health=50&base_kb=20&kb_scale=100&angle=45");
    // A fighter's own values are left to the pick; typed over, they are kept.
    Session(table, 2, {{IDC_WEIGHT, "1"}}, {IDC_SPIKE_AIR, IDC_EFFECT_ELECTRIC, IDC_FRESH});
    // IDC_FRESH is checked at opening, so clicking it adds no key, while the weight appears
    // because 1 was typed over the picked fighter's value.
    EXPECT_EQ(ShareFragment(SessionOf(table)), "fighter=DK&weight=1&spiking=air&effect=electric");
    Session(table, 0, {{IDC_ATK_HANDICAP, ""}, {IDC_ANGLE, "-1.5 e&=#%+/"}}, {});
    // An emptied handicap differs from the opening's 9, so it keeps its key with nothing after the
    // equals sign. Keys do not follow the order of typing: angle precedes atk_handicap here.
    EXPECT_EQ(ShareFragment(SessionOf(table)), "angle=-1.5%20e%26%3D%23%25%2B%2F&atk_handicap=");
}

TEST(ShareLink, ReplaysTheSessionItWasMadeOf) {
    const struct {
        int fighter;
        std::vector<std::pair<int, std::string>> texts;
        std::vector<int> radios;
    } sessions[] = {
        {0, {}, {}},
        {2, {{IDC_DAMAGE, "12"}, {IDC_HEALTH, "50"}, {IDC_ANGLE, "45"}}, {}},
        {11,
         {{IDC_DAMAGE, "30"},
          {IDC_KB_SCALE, "120"},
          {IDC_ANGLE, "-0.00001"},
          {IDC_COMBO_DELAY, "2147483647"},
          {IDC_FALL_ACCELERATION, "0.0003"},
          {IDC_MAX_FALL_SPEED, "-2"},
          {IDC_DEF_HANDICAP, ""}},
         {IDC_SPIKE_AIR, IDC_STALE_LV3, IDC_LAYING, IDC_EFFECT_OTHER, IDC_END_AT_ZERO_VELOCITY}},
        {5, {{IDC_WEIGHT, "\xc3\xa9t\xc3\xa9 1,5"}, {IDC_ANGLE, "<b>1</b>"}}, {IDC_CROUCHING}},
    };
    for (const auto& s : sessions) {
        FieldTable made;
        Session(made, s.fighter, s.texts, s.radios);
        const std::string fragment = ShareFragment(SessionOf(made));
        FieldTable replayed;
        EXPECT_TRUE(Replay(replayed, fragment).skipped.empty()) << fragment;
        // Runs over the whole range of control numbers, so a difference in a field the link does
        // not name fails too.
        for (int control = kFirstControlNumber; control <= kLastControlNumber; ++control) {
            EXPECT_STREQ(FieldTextOf(replayed, control), FieldTextOf(made, control))
                << fragment << " control " << control;
            EXPECT_EQ(RadioChecked(replayed, control), RadioChecked(made, control)) << fragment;
        }
        EXPECT_EQ(replayed.selectedFighter, made.selectedFighter) << fragment;
    }
}

TEST(ShareLink, AppliesAHostileFragmentAsFarAsItIsValid) {
    const std::string longText(70, '7');
    const std::string fragment = "damage=12&bogus=1&health=5a&%zz=1&base_kb=%4&kb_scale=%FF"
                                 "&weight=1%0A&angle=" +
                                 longText +
                                 "&damage=99&fighter=Nobody&spiking=sideways&effect&&"
                                 "max_fall_speed=%3Cimg%20src%3Dx%3E&staleness=lv2";
    FieldTable table;
    const LinkReplay replay = Replay(table, fragment);
    // One note for each refused piece, in fragment order. The accepted pieces and the empty one
    // between the two ampersands leave none.
    const std::vector<std::string> expected = {
        "unknown key \"bogus\"",
        "health: a number box takes digits only, not \"5a\"",
        "unknown key \"%zz\"",
        "base_kb: bad percent-encoding in \"%4\"",
        "kb_scale: not plain text: \"%FF\"",
        "weight: not plain text: \"1%0A\"",
        "angle: longer than any box shows: \"777777777777777777777777\"\u2026",
        "damage: given again; the first is kept",
        "fighter: unknown fighter \"Nobody\" (one of Mario, Fox, DK, Samus, Luigi, Link, Yoshi, "
        "Falcon, Kirby, Pikachu, JigglyPuff, Ness)",
        "spiking: unknown choice \"sideways\" (one of off, ground, air)",
        "effect: no value",
    };
    EXPECT_EQ(replay.skipped, expected);
    EXPECT_STREQ(FieldTextOf(table, IDC_DAMAGE), "12");
    // Opening writes nothing to this box, so the refused 5a leaves it empty.
    EXPECT_STREQ(FieldTextOf(table, IDC_HEALTH), "");
    // This 1 is the first fighter's own weight from the opening, not the front of the refused
    // 1%0A.
    EXPECT_STREQ(FieldTextOf(table, IDC_WEIGHT), "1");
    EXPECT_STREQ(FieldTextOf(table, IDC_MAX_FALL_SPEED), "<img src=x>");
    EXPECT_TRUE(RadioChecked(table, IDC_STALE_LV2));
    EXPECT_TRUE(RadioChecked(table, IDC_SPIKE_OFF));
    EXPECT_EQ(table.selectedFighter, 0);
    // Built from just the three accepted parts, so the comparison shows that the refused ones
    // changed no text.
    FieldTable valid;
    Session(valid, 0, {{IDC_DAMAGE, "12"}, {IDC_MAX_FALL_SPEED, "<img src=x>"}}, {IDC_STALE_LV2});
    for (int control = kFirstControlNumber; control <= kLastControlNumber; ++control) {
        EXPECT_STREQ(FieldTextOf(table, control), FieldTextOf(valid, control)) << control;
    }
}

} // namespace
