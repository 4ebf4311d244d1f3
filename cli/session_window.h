// A session of the window as the batch, a sweep and a solve run hit after
// hit: the window as it opened with the hit's fighter picked, the hit's
// texts typed, its radios clicked and Enter pressed. The opened window
// (opened_window.h) is only read: a text the session types or its pass
// writes goes to a slot of the session's own, which then stands for the
// opened window's, and the radios' checks are the session's copy. Starting
// a session forgets what the last one kept, so each costs what it touches
// rather than a copy of the window. The controls behave as a field table's
// (field_table.h).
#ifndef QUORVANE_SESSION_WINDOW_H
#define QUORVANE_SESSION_WINDOW_H

#include "opened_window.h"
#include "result_json.h"

#include "window/dialog_behaviour.h"
#include "window/field_table.h"

#include <cstdint>
#include <string_view>

class SessionWindow {
  public:
    SessionWindow();
    // The window's operations refer to the session by its address.
    SessionWindow(const SessionWindow&) = delete;
    SessionWindow& operator=(const SessionWindow&) = delete;

    // The window opened with `fighter` picked (-1: none).
    void Start(int fighter);
    // Types a text that ClassifyInputText (hit_session.h) found fit for the
    // field; a control that is not one of the dialog's takes nothing.
    void Type(int control, std::string_view text);
    void Click(int radio);
    void PressEnter();

    // The control's whole text; "" for a number that is not one of the
    // dialog's.
    SlotText TextOf(int control) const;
    bool RadioChecked(int control) const;
    // The fighter list's selection, -1 when none is.
    int SelectedFighter() const { return selectedFighter_; }
    void Results(ResultTexts& texts) const;

  private:
    static constexpr int kSlots = FieldTable::kSlots;
    static_assert(kSlots <= 64, "one bit of `own_` a slot");

    struct OwnText {
        char chars[kFieldTableTextCapacity + 1];
        std::size_t size;
    };

    static SessionWindow& Of(void* window);
    static std::uint32_t ReadUnsignedOf(void* window, int control);
    static FieldText ReadTextOf(void* window, int control);
    static bool IsCheckedOf(void* window, int control);
    static void WriteUnsignedOf(void* window, int control, std::uint32_t value);
    static void WriteTextOf(void* window, int control, const char* text);
    static void CheckRadioOf(void* window, int control);
    static void AddFighterOf(void* window, const char* name);
    static void SelectFighterOf(void* window, int index);
    static int SelectedFighterOf(void* window);

    // Keeps a text written through the window's operations, cut to the
    // table's capacity as a table's slot cuts it.
    void Keep(int slot, const char* text);

    const OpenedWindow* opened_;
    std::uint64_t own_ = 0; // the slots whose text is the session's own
    OwnText texts_[kSlots];
    bool checked_[kSlots];
    int fighterCount_;
    int selectedFighter_;
    DialogWindow window_;
};

#endif
