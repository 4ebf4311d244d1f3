// Writes the page from its template: the dialog's controls as HTML elements,
// one per control of the dialog's list, at its positions and sizes converted
// as the portable window converts them, and the page's own parts around it.
//   page_markup TEMPLATE OUT
// The template's "@DIALOG@" becomes the dialog; "@WIDTH@", "@HEIGHT@" and
// "@FONT@" its size and font size in the page's own pixels; "@CAPTION@" the
// dialog's caption and "@VERSION@" the release.
#include "resources/dialog_layout.h"
#include "resources/version.h" // QUORVANE_VERSION_TEXT
#include "window/dialog_groups.h"
#include "window/dialog_units.h"
#include "window/field_labels.h"
#include "window/markup_text.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The page lays the dialog out at twice Windows' base resolution, in CSS
// pixels, and scales it down to fit narrower screens.
constexpr int kPageDpi = 2 * kBaseDpi;
// The dialog font's size at that resolution: the largest at which every
// label, radio button and group title shows whole in the page's font.
constexpr int kFontPixels = 18;
// An edit box's text starts this far in from its outer edge (border and
// padding), and the caret needs room after it.
constexpr int kBoxInset = 4;
constexpr int kCaretRoom = 2;

PixelRect PixelsOf(const DialogControl& control) {
    return DialogRectToPixels(control.x, control.y, control.width, control.height, kPageDpi);
}

// The place of a control, relative to a parent at `origin`.
std::string Place(const PixelRect& r, const PixelRect& origin) {
    std::ostringstream style;
    style << " style=\"--x:" << r.x - origin.x << ";--y:" << r.y - origin.y << ";--w:" << r.w
          << ";--h:" << r.h << "\"";
    return style.str();
}

std::string ControlAttributes(int index) {
    const DialogControl& control = kDialogControls[index];
    return " id=\"c" + std::to_string(control.number) + "\" data-index=\"" + std::to_string(index) +
           "\"";
}

void WriteLabel(std::ostream& out, int index, const PixelRect& origin) {
    const DialogControl& label = kDialogControls[index];
    // The box whose label this is, if any.
    int labelled = -1;
    for (const DialogControl& control : kDialogControls) {
        if (control.number >= 0 && LabelIndexOf(control.number) == index) {
            labelled = control.number;
        }
    }
    const std::string target =
        labelled >= 0 ? " for=\"c" + std::to_string(labelled) + "\"" : std::string();
    out << "<label class=\"label\" id=\"l" << index << "\"" << target
        << Place(PixelsOf(label), origin) << ">" << MarkupEscaped(label.text) << "</label>\n";
}

void WriteBox(std::ostream& out, int index, const PixelRect& origin) {
    const DialogControl& box = kDialogControls[index];
    const PixelRect r = PixelsOf(box);
    out << "<input type=\"text\"" << ControlAttributes(index);
    switch (box.kind) {
    case ControlKind::NumberBox:
        out << " class=\"box\" inputmode=\"numeric\"";
        break;
    case ControlKind::TextBox:
        out << " class=\"box\"";
        break;
    default:
        out << " class=\"box result\" readonly tabindex=\"-1\"";
    }
    out << " data-room=\"" << r.w - 2 * kBoxInset - kCaretRoom << "\""
        << " autocomplete=\"off\" spellcheck=\"false\"" << Place(r, origin) << ">\n";
}

void WriteRadio(std::ostream& out, int index, const PixelRect& origin) {
    const DialogControl& radio = kDialogControls[index];
    out << "<label class=\"radio\"" << Place(PixelsOf(radio), origin)
        << "><input type=\"radio\" name=\"g" << GroupAround(index).first << "\""
        << ControlAttributes(index) << " tabindex=\"-1\"><span>" << MarkupEscaped(radio.text)
        << "</span></label>\n";
}

// A group box holds the radio buttons inside it, so that a screen reader
// names each group by its title.
void WriteGroup(std::ostream& out, int index, const PixelRect& origin) {
    const DialogControl& group = kDialogControls[index];
    const PixelRect r = PixelsOf(group);
    out << "<div class=\"group\" role=\"radiogroup\" aria-labelledby=\"t" << index << "\""
        << Place(r, origin) << "><span class=\"title\" id=\"t" << index << "\">"
        << MarkupEscaped(group.text) << "</span>\n";
    for (int i = 0; i < kDialogControlCount; ++i) {
        if (kDialogControls[i].kind == ControlKind::Radio &&
            GroupBoxIndexOf(kDialogControls[i].number) == index) {
            WriteRadio(out, i, r);
        }
    }
    out << "</div>\n";
}

void WriteList(std::ostream& out, int index, const PixelRect& origin) {
    out << "<select class=\"list\" size=\"12\"" << ControlAttributes(index)
        << Place(PixelsOf(kDialogControls[index]), origin) << "></select>\n";
}

// The controls in template order, but for the fighter list, which comes
// last: the dialog's own Tab order passes it by, and the page's order, from
// the dialog's last tab stop on, reaches it before the rest of the page.
std::string DialogMarkup() {
    std::ostringstream out;
    const PixelRect origin = {0, 0, 0, 0};
    int list = -1;
    for (int i = 0; i < kDialogControlCount; ++i) {
        switch (kDialogControls[i].kind) {
        case ControlKind::Label:
            WriteLabel(out, i, origin);
            break;
        case ControlKind::NumberBox:
        case ControlKind::TextBox:
        case ControlKind::ResultBox:
            WriteBox(out, i, origin);
            break;
        case ControlKind::GroupBox:
            WriteGroup(out, i, origin);
            break;
        case ControlKind::ListBox:
            list = i;
            break;
        case ControlKind::Radio:
            break; // inside its group box
        }
    }
    if (list >= 0) {
        WriteList(out, list, origin);
    }
    return out.str();
}

void Replace(std::string& text, const std::string& marker, const std::string& with) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + with.size())) {
        text.replace(at, marker.size(), with);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: page_markup TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    if (!in) {
        std::cerr << "page_markup: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string text = page.str();
    const PixelRect client =
        DialogRectToPixels(0, 0, MAIN_DIALOG_WIDTH, MAIN_DIALOG_HEIGHT, kPageDpi);
    Replace(text, "@DIALOG@", DialogMarkup());
    Replace(text, "@WIDTH@", std::to_string(client.w));
    Replace(text, "@HEIGHT@", std::to_string(client.h));
    Replace(text, "@FONT@", std::to_string(kFontPixels));
    Replace(text, "@CAPTION@", MarkupEscaped(kDialogCaption));
    Replace(text, "@VERSION@", QUORVANE_VERSION_TEXT);
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "page_markup: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
