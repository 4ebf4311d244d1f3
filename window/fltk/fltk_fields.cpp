/*
 * Carries out the dialog's field operations on FLTK widgets, as plain functions gathered into
 * tables of function pointers. The `void*` each function receives is the FltkDialog whose address
 * FltkFormFields stored in the table. A control number is looked up through ControlWidget and then
 * narrowed by dynamic_cast to the widget type the operation needs. A number with no widget, or
 * with one of another type, therefore reads as empty or unchecked, and a write to it does nothing.
 */
#include "fltk_fields.h"

#include "window/unsigned_text.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input_.H>

#include <cstring>

namespace {

FltkDialog& DialogOf(void* window) {
    return *static_cast<FltkDialog*>(window);
}

// The number, text and result boxes are all FLTK inputs.
Fl_Input_* InputOf(void* window, int control) {
    return dynamic_cast<Fl_Input_*>(ControlWidget(DialogOf(window), control));
}

const char* TextOf(void* window, int control) {
    const Fl_Input_* input = InputOf(window, control);
    return input != nullptr ? input->value() : "";
}

std::uint32_t FltkReadUnsigned(void* window, int control) {
    return ReadUnsignedText(TextOf(window, control));
}

FieldText FltkReadText(void* window, int control) {
    FieldText text = {};
    // Copies at most 13 characters. strncpy adds no NUL when the text is longer, so the terminator
    // comes from the zeroed struct.
    std::strncpy(text.chars, TextOf(window, control), sizeof text.chars - 1);
    return text;
}

Fl_Button* RadioOf(void* window, int control) {
    return dynamic_cast<Fl_Button*>(ControlWidget(DialogOf(window), control));
}

bool FltkIsChecked(void* window, int control) {
    const Fl_Button* radio = RadioOf(window, control);
    return radio != nullptr && radio->value() != 0;
}

void FltkWriteText(void* window, int control, const char* text) {
    Fl_Input_* input = InputOf(window, control);
    if (input != nullptr) {
        input->value(text);
    }
}

void FltkWriteUnsigned(void* window, int control, std::uint32_t value) {
    // The digits need only last for this call, since value() copies the text into the input.
    FltkWriteText(window, control, UnsignedText(value).chars);
}

// As BM_SETCHECK: the one button, its group left alone.
void FltkCheckRadio(void* window, int control) {
    Fl_Button* radio = RadioOf(window, control);
    if (radio != nullptr) {
        radio->value(1);
    }
}

void FltkAddFighter(void* window, const char* name) {
    DialogOf(window).fighters->add(name);
}

// FLTK counts list lines from 1 and gives 0 for no selection.
void FltkSelectFighter(void* window, int index) {
    DialogOf(window).fighters->value(index + 1);
}

int FltkSelectedFighter(void* window) {
    // No selection thus comes back as -1 and the first line as 0.
    return DialogOf(window).fighters->value() - 1;
}

} // namespace

FormFields FltkFormFields(FltkDialog& dialog) {
    return {&dialog,       FltkReadUnsigned,  FltkReadText,
            FltkIsChecked, FltkWriteUnsigned, FltkWriteText};
}

DialogWindow FltkDialogWindow(FltkDialog& dialog) {
    return {FltkFormFields(dialog), FltkCheckRadio, FltkAddFighter, FltkSelectFighter,
            FltkSelectedFighter};
}
