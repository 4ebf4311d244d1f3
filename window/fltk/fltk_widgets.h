// The portable window's own widgets, where FLTK's stock ones behave unlike
// the dialog's controls.
#ifndef QUORVANE_FLTK_WIDGETS_H
#define QUORVANE_FLTK_WIDGETS_H

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Widget.H>

// The main window. FLTK moves the focus on keys that no widget takes; the
// dialog does not, so such keys go to `unusedKey` alone.
class MainWindow : public Fl_Double_Window {
  public:
    MainWindow(int x, int y, int w, int h, const char* caption);
    int handle(int event) override;

    // Returns true when it acted on the key in Fl::event_key().
    bool (*unusedKey)(void* data) = nullptr;
    void* unusedKeyData = nullptr;
};

// The radio buttons of one group. FLTK's radio buttons clear the others of
// their parent, so each group gets a parent of its own; it leaves keys to the
// window, which moves the focus as the dialog does.
class RadioGroup : public Fl_Group {
  public:
    RadioGroup(int x, int y, int w, int h);
    int handle(int event) override;
};

// An input box without horizontal scrolling: it refuses an edit that would
// leave its text wider than its inside shows, and, as a number box, one that
// would put a character other than a digit in it. Text written by the
// program is shown as it is.
class EditBox : public Fl_Input {
  public:
    EditBox(int x, int y, int w, int h, bool digitsOnly);
    int handle(int event) override;

    // Pixels the text is scrolled to the left; 0 while everything fits.
    int scrolledBy() const { return xscroll(); }

  private:
    double textWidth(const char* text, int length) const;
    bool refuses(const char* before, int beforeLength) const;

    bool digitsOnly_;
};

// Static text from the box's top-left corner, with none of the inset FLTK
// gives a label.
class Label : public Fl_Box {
  public:
    Label(int x, int y, int w, int h, const char* text);
    void draw() override;
};

// A frame with its title on the top edge.
class GroupFrame : public Fl_Widget {
  public:
    GroupFrame(int x, int y, int w, int h, const char* title);
    void draw() override;

    // Width left for a title in a frame `w` wide with font size `size`.
    static int titleRoom(int w, int size);
};

// A radio button drawn as Windows draws one: a circle as tall as the button,
// then its text. FLTK's own circle is only as tall as the text.
class RadioButton : public Fl_Round_Button {
  public:
    RadioButton(int x, int y, int w, int h, const char* text);
    void draw() override;

    // Width left for the text of a button `w` by `h` pixels.
    static int textRoom(int w, int h);
};

// The fighter list: a click below its last entry keeps the selection, and
// Enter is left to the window.
class FighterList : public Fl_Hold_Browser {
  public:
    FighterList(int x, int y, int w, int h);
    int handle(int event) override;

    // The window coordinates of the middle of entry `index` (from 0).
    void rowCentre(int index, int& x, int& y) const;
};

#endif
