/*
 * Changes how stock FLTK widgets handle events and draw themselves, to match the dialog's
 * controls. FLTK offers a key to the focused widget and then to its parents until one returns
 * nonzero from handle(), so a widget that returns 0 passes the key on towards MainWindow, which
 * hands it to its callback. EditBox lets FLTK make an edit first and restores the old text if the
 * edit is refused. The static room functions use the same constants as the drawing code and must
 * change with it.
 */
#include "fltk_widgets.h"

#include "window/edit_rule.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <string>

namespace {

// FLTK draws an input's text 1 pixel in from its box and a 2-pixel cursor
// after it, and scrolls as soon as those 4 pixels and the text pass the
// inside width.
constexpr int kInputCursorRoom = 4;
// Between a radio button's circle and its text.
constexpr int kRadioTextGap = 3;
// Grey enough to show on the dialog's light face, whatever FLTK's grey ramp.
const Fl_Color kRadioOutline = fl_rgb_color(112, 112, 112);
// Background left clear either side of a frame's title.
constexpr int kTitleGap = 2;

int TitleIndent(int size) {
    return size * 2 / 3;
}

bool IsEnterKey() {
    return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
}

} // namespace

MainWindow::MainWindow(int x, int y, int w, int h, const char* caption)
    : Fl_Double_Window(x, y, w, h, caption) {}

int MainWindow::handle(int event) {
    if (event == FL_KEYBOARD) {
        // Returning 0 lets FLTK try the key again as a shortcut, which is how Escape comes to the
        // window's close callback.
        return unusedKey != nullptr && unusedKey(unusedKeyData) ? 1 : 0;
    }
    return Fl_Double_Window::handle(event);
}

RadioGroup::RadioGroup(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
    // Fl_Group's constructor makes the new group current, so widgets created next would become its
    // children. This ends that and leaves filling the group to the caller.
    end();
}

int RadioGroup::handle(int event) {
    return event == FL_KEYBOARD ? 0 : Fl_Group::handle(event);
}

EditBox::EditBox(int x, int y, int w, int h, bool digitsOnly)
    : Fl_Input(x, y, w, h), digitsOnly_(digitsOnly) {
    when(FL_WHEN_NEVER);
}

int EditBox::handle(int event) {
    if (event != FL_KEYBOARD && event != FL_PASTE) {
        return Fl_Input::handle(event);
    }
    // FLTK makes the edit and this box takes back one it refuses, which
    // covers typing, pasting, deleting and undoing alike.
    const std::string before(value(), static_cast<std::size_t>(size()));
    // Setting value() moves the cursor, so both ends of the selection are kept to be put back with
    // the text.
    const int position = this->position();
    const int mark = this->mark();
    const int used = Fl_Input::handle(event);
    if (refuses(before.data(), static_cast<int>(before.size()))) {
        value(before.data(), static_cast<int>(before.size()));
        this->position(position, mark);
    }
    // A refused edit still counts as used, so its key does not travel on to the window.
    return used;
}

double EditBox::textWidth(const char* text, int length) const {
    // fl_width measures in the font last set, which may be another widget's.
    fl_font(textfont(), textsize());
    return fl_width(text, length);
}

bool EditBox::refuses(const char* before, int beforeLength) const {
    // The box already holds the new text here, so only the old text has to be passed in. The last
    // width is the room for text: a box 60 wide whose border takes 4 leaves 60 - 4 - 4 = 52
    // pixels.
    const EditWidths widths = {textWidth(before, beforeLength), textWidth(value(), size()),
                               static_cast<double>(w() - Fl::box_dw(box()) - kInputCursorRoom)};
    return RefusesEdit(digitsOnly_, {before, static_cast<std::size_t>(beforeLength)},
                       {value(), static_cast<std::size_t>(size())}, widths);
}

Label::Label(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h, text) {}

void Label::draw() {
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    // The final 0 turns off FLTK's symbols, so an @ in the text is drawn as a plain character.
    fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
}

GroupFrame::GroupFrame(int x, int y, int w, int h, const char* title)
    : Fl_Widget(x, y, w, h, title) {
    box(FL_ENGRAVED_FRAME);
}

void GroupFrame::draw() {
    fl_font(labelfont(), labelsize());
    const int titleHeight = fl_height();
    // The top edge runs through the middle of the title. With a title 14 pixels high the frame
    // starts 7 lower and is 7 shorter, so its bottom edge stays at y() + h().
    const int lineY = y() + titleHeight / 2;
    draw_box(box(), x(), lineY, w(), h() - (lineY - y()), color());
    const int titleX = x() + TitleIndent(labelsize());
    const int titleWidth = static_cast<int>(std::ceil(fl_width(label())));
    fl_color(color());
    // Clears the stretch of edge behind the title, so it has to come after the frame and before
    // the text.
    fl_rectf(titleX - kTitleGap, y(), titleWidth + 2 * kTitleGap, titleHeight);
    fl_color(labelcolor());
    fl_draw(label(), titleX, y(), titleWidth, titleHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr,
            0);
}

int GroupFrame::titleRoom(int w, int size) {
    // Indent and gap come off both sides: 100 wide at size 12 leaves 100 - 2 * (8 + 2) = 80.
    return w - 2 * (TitleIndent(size) + kTitleGap);
}

RadioButton::RadioButton(int x, int y, int w, int h, const char* text)
    : Fl_Round_Button(x, y, w, h, text) {
    type(FL_RADIO_BUTTON);
}

void RadioButton::draw() {
    const int circle = h();
    // FLTK's round boxes leave almost no white inside at this size.
    fl_color(FL_BACKGROUND2_COLOR);
    fl_pie(x(), y(), circle, circle, 0, 360);
    fl_color(active_r() ? kRadioOutline : fl_inactive(kRadioOutline));
    fl_arc(x(), y(), circle, circle, 0, 360);
    if (value() != 0) {
        // A circle of 15 gives a dot of 6 with 9 pixels to spare, which cannot be halved, so the
        // dot grows to 7 and has 4 on each side.
        int dot = circle * 2 / 5;
        dot += (circle - dot) % 2; // an even margin either side centres it
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        fl_pie(x() + (circle - dot) / 2, y() + (circle - dot) / 2, dot, dot, 0, 360);
    }
    const int textX = x() + circle + kRadioTextGap;
    draw_label(textX, y(), w() - (textX - x()), h());
    if (Fl::focus() == this) {
        fl_font(labelfont(), labelsize());
        const int textWidth = static_cast<int>(std::ceil(fl_width(label())));
        draw_focus(FL_NO_BOX, textX - 1, y(), textWidth + 2, h());
    }
}

int RadioButton::textRoom(int w, int h) {
    // The circle is as wide as the button is tall: 80 by 13 leaves 80 - 13 - 3 = 64.
    return w - h - kRadioTextGap;
}

FighterList::FighterList(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {
    format_char(0); // entries are names, never formatting
    has_scrollbar(VERTICAL);
    when(FL_WHEN_CHANGED);
}

int FighterList::handle(int event) {
    if (event == FL_KEYBOARD && IsEnterKey()) {
        return 0;
    }
    // Events for the scrollbar pass through here too and must reach FLTK even at a height where
    // the list has no entry.
    const bool onScrollbar = scrollbar.visible() && Fl::event_inside(&scrollbar);
    if ((event == FL_PUSH || event == FL_DRAG) && !onScrollbar &&
        find_item(Fl::event_y()) == nullptr) {
        if (event == FL_PUSH) {
            take_focus();
        }
        // Claims the press, so that FLTK keeps sending the drag here and the selection stays
        // untouched.
        return 1;
    }
    return Fl_Hold_Browser::handle(event);
}

void FighterList::rowCentre(int index, int& x, int& y) const {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bbox(left, top, width, height);
    // The scroll offset moves the rows up, so a row scrolled out of view gets a y outside the
    // list. With the top at 20, an offset of 10 and rows of 16, entry 2 starts at 20 - 10 + 32 =
    // 42 and its middle is 50.
    int rowTop = top - position();
    void* item = item_first();
    for (int i = 0; item != nullptr && i < index; ++i) {
        rowTop += item_height(item);
        item = item_next(item);
    }
    x = left + width / 2;
    // For an index past the last entry there is no height to halve, and y is the end of the last
    // row.
    y = rowTop + (item != nullptr ? item_height(item) : 0) / 2;
}
