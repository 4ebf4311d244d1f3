/*
 * Builds the main window from the dialog template with FLTK widgets. BuildMainWindow opens the
 * display, picks a font in which the fixed texts fit, and stores it in the FltkDialog, where
 * MakeControl reads it for each template entry. Widgets land in dialog.controls at their template
 * index, which is how ControlWidget finds them by control number. Radio buttons go into a shared
 * parent per group, created along with the group's first button.
 */
#include "fltk_dialog.h"

#include "fltk_layout.h"
#include "window/dialog_groups.h"
#include "window/fighter_roster.h"

#include <FL/Fl.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

#include "resources/icon_16.xpm"
#include "resources/icon_32.xpm"

// Narrower than the default sans face, so more machines fit the labels at a
// readable size; where it is missing the font library stands in another.
constexpr Fl_Font kCondensedFont = FL_FREE_FONT;
constexpr const char* kCondensedFontName = " DejaVu Sans Condensed";
constexpr int kSmallestFontPixels = 6;
// The face of a Windows dialog and its controls.
constexpr unsigned char kDialogFaceGrey = 240;

struct DialogFont {
    Fl_Font face;
    Fl_Fontsize size;
};

PixelRect PixelsOf(const DialogControl& control, int dpi) {
    return DialogRectToPixels(control.x, control.y, control.width, control.height, dpi);
}

bool TextFits(const char* text, int room, int height) {
    return fl_width(text) <= room && fl_height() <= height;
}

bool RosterFits(const PixelRect& list) {
    const int inside = list.w - Fl::box_dw(FL_DOWN_BOX);
    for (const Fighter& fighter : FighterRoster) {
        if (fl_width(fighter.name) > inside) {
            return false;
        }
    }
    return true;
}

bool ControlTextFits(const DialogControl& control, const PixelRect& r, int size) {
    switch (control.kind) {
    case ControlKind::Label:
        return TextFits(control.text, r.w, r.h);
    case ControlKind::Radio:
        return TextFits(control.text, RadioButton::textRoom(r.w, r.h), r.h);
    case ControlKind::GroupBox:
        return TextFits(control.text, GroupFrame::titleRoom(r.w, size), r.h);
    case ControlKind::ListBox:
        return RosterFits(r);
    default:
        return true;
    }
}

bool EveryTextFits(Fl_Font face, int size, int dpi) {
    // fl_width and fl_height measure in the current font, so it must be set before the loop.
    fl_font(face, size);
    for (const DialogControl& control : kDialogControls) {
        if (!ControlTextFits(control, PixelsOf(control, dpi), size)) {
            return false;
        }
    }
    return true;
}

DialogFont FittingFont(int dpi) {
    Fl::set_font(kCondensedFont, kCondensedFontName);
    // At 96 dpi this starts at 11, from (8 * 96 + 36) / 72. Both faces are tried at each size, so
    // the condensed face at 11 is preferred to Helvetica at 10. If nothing fits, the smallest size
    // is used unmeasured.
    for (int size = DialogFontPixels(dpi); size > kSmallestFontPixels; --size) {
        for (Fl_Font face : {FL_HELVETICA, kCondensedFont}) {
            if (EveryTextFits(face, size, dpi)) {
                return {face, size};
            }
        }
    }
    return {FL_HELVETICA, kSmallestFontPixels};
}

// FLTK's radio buttons clear the others of their parent: each group's
// buttons get a parent spanning them.
RadioGroup* RadioGroupFor(RadioGroup* groups[], int index, int dpi) {
    const TemplateSpan span = GroupAround(index);
    // Entries are keyed by the group's first template index, so its first button creates the
    // parent and the rest reuse it; the caller must pass an array that starts all null.
    if (groups[span.first] == nullptr) {
        // Starting from a real button keeps the window's origin out of the union, which an empty
        // rectangle at 0, 0 would pull in.
        PixelRect bounds = PixelsOf(kDialogControls[index], dpi);
        for (int i = span.first; i < span.end; ++i) {
            if (kDialogControls[i].kind == ControlKind::Radio) {
                const PixelRect r = PixelsOf(kDialogControls[i], dpi);
                // Right and bottom are taken before x and y move. For bounds at 10, 20 wide, and a
                // button at 5, 10 wide, right is 30 and the width 25; moving x first would give
                // 20.
                const int right = std::max(bounds.x + bounds.w, r.x + r.w);
                const int bottom = std::max(bounds.y + bounds.h, r.y + r.h);
                bounds.x = std::min(bounds.x, r.x);
                bounds.y = std::min(bounds.y, r.y);
                bounds.w = right - bounds.x;
                bounds.h = bottom - bounds.y;
            }
        }
        groups[span.first] = new RadioGroup(bounds.x, bounds.y, bounds.w, bounds.h);
    }
    return groups[span.first];
}

Fl_Widget* MakeEditBox(const PixelRect& r, bool digitsOnly, const DialogFont& font) {
    auto* box = new EditBox(r.x, r.y, r.w, r.h, digitsOnly);
    box->textfont(font.face);
    box->textsize(font.size);
    return box;
}

Fl_Widget* MakeResultBox(const PixelRect& r, const DialogFont& font) {
    auto* box = new Fl_Output(r.x, r.y, r.w, r.h);
    box->color(FL_BACKGROUND_COLOR); // read-only, as a read-only edit box shows
    box->when(FL_WHEN_NEVER);
    box->textfont(font.face);
    box->textsize(font.size);
    return box;
}

Fl_Widget* MakeRadio(const PixelRect& r, const char* text, RadioGroup* group) {
    auto* radio = new RadioButton(r.x, r.y, r.w, r.h, text);
    // add moves the button out of whichever group was current when it was built. FLTK places
    // children relative to the window, not the group, so r needs no shift.
    group->add(radio);
    return radio;
}

FighterList* MakeFighterList(const PixelRect& r, const DialogFont& font) {
    auto* list = new FighterList(r.x, r.y, r.w, r.h);
    list->textfont(font.face);
    list->textsize(font.size);
    return list;
}

Fl_Widget* MakeControl(FltkDialog& dialog, int index, RadioGroup* groups[], int dpi) {
    const DialogControl& control = kDialogControls[index];
    const PixelRect r = PixelsOf(control, dpi);
    const DialogFont font = {dialog.font, dialog.fontSize};
    switch (control.kind) {
    case ControlKind::Label:
        return new Label(r.x, r.y, r.w, r.h, control.text);
    case ControlKind::NumberBox:
        return MakeEditBox(r, true, font);
    case ControlKind::TextBox:
        return MakeEditBox(r, false, font);
    case ControlKind::ResultBox:
        return MakeResultBox(r, font);
    case ControlKind::GroupBox:
        return new GroupFrame(r.x, r.y, r.w, r.h, control.text);
    case ControlKind::Radio:
        return MakeRadio(r, control.text, RadioGroupFor(groups, index, dpi));
    case ControlKind::ListBox:
        dialog.fighters = MakeFighterList(r, font);
        return dialog.fighters;
    }
    // BuildMainWindow uses the result unchecked, so a new control kind needs a case above.
    return nullptr;
}

void SetIcon(Fl_Window& window) {
    static const Fl_Pixmap small(quorvane_icon_16);
    static const Fl_Pixmap large(quorvane_icon_32);
    static const Fl_RGB_Image smallImage(&small);
    static const Fl_RGB_Image largeImage(&large);
    const Fl_RGB_Image* images[] = {&largeImage, &smallImage};
    window.icons(images, 2);
}

} // namespace

void BuildMainWindow(FltkDialog& dialog) {
    // FittingFont measures text, which needs an open display.
    fl_open_display();
    Fl::background(kDialogFaceGrey, kDialogFaceGrey, kDialogFaceGrey);
    const int dpi = LogicalDpi();
    const DialogFont font = FittingFont(dpi);
    dialog.font = font.face;
    dialog.fontSize = font.size;
    const PixelRect client = DialogRectToPixels(0, 0, MAIN_DIALOG_WIDTH, MAIN_DIALOG_HEIGHT, dpi);
    // The new window becomes FLTK's current group, so widgets built before end() can join it
    // without an explicit add, and its children are deleted with it.
    dialog.window = new MainWindow(client.x, client.y, client.w, client.h, kDialogCaption);
    dialog.window->labelfont(font.face);
    dialog.window->labelsize(font.size);
    RadioGroup* groups[kDialogControlCount] = {};
    for (int i = 0; i < kDialogControlCount; ++i) {
        dialog.controls[i] = MakeControl(dialog, i, groups, dpi);
        dialog.controls[i]->labelfont(font.face);
        dialog.controls[i]->labelsize(font.size);
    }
    dialog.window->end();
    // Equal minimum and maximum sizes keep the window from being resized.
    dialog.window->size_range(client.w, client.h, client.w, client.h);
    dialog.window->xclass("quorvane");
    SetIcon(*dialog.window);
}

Fl_Widget* ControlWidget(const FltkDialog& dialog, int number) {
    // Labels and group boxes have the number -1, so they cannot be looked up here.
    const int index = TemplateIndexOf(number);
    return index >= 0 ? dialog.controls[index] : nullptr;
}
