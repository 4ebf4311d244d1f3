/*
 * Carries the dialog's reads and writes across to the page's script. Each EM_JS function forwards
 * to one function of quorvanePage, so that object must be in place before any of them runs. The
 * functions in the unnamed namespace fit them to the signatures the shared dialog code calls
 * through, and PageDialogWindow bundles these into one table. The page's elements hold all the
 * state; nothing is cached here.
 */
#include "page_fields.h"

#include "window/dialog_groups.h"
#include "window/edit_rule.h"
#include "window/unsigned_text.h"

#include "resources/dialog_layout.h"

#include <emscripten.h>

// The page's script gives the module an object, quorvanePage, with one
// function per operation on the dialog's elements.

EM_JS(int, PageTextBytes, (int control),
      { return lengthBytesUTF8(Module.quorvanePage.text(control)); });

// Writes at most capacity - 1 bytes and a NUL, never half a character.
EM_JS(void, PageCopyText, (int control, char* out, int capacity),
      { stringToUTF8(Module.quorvanePage.text(control), out, capacity); });

EM_JS(void, PageSetText, (int control, const char* text),
      { Module.quorvanePage.setText(control, UTF8ToString(text)); });

EM_JS(int, PageIsChecked, (int control), { return Module.quorvanePage.checked(control) ? 1 : 0; });

EM_JS(void, PageCheck, (int control), { Module.quorvanePage.check(control); });

EM_JS(void, PageClick, (int control), { Module.quorvanePage.click(control); });

EM_JS(void, PageAddFighter, (const char* name),
      { Module.quorvanePage.addFighter(UTF8ToString(name)); });

EM_JS(void, PageSelectFighter, (int index), { Module.quorvanePage.selectFighter(index); });

EM_JS(int, PageSelectedFighter, (), { return Module.quorvanePage.selectedFighter(); });

// Widths in the dialog's own pixels, whatever it is scaled to.
EM_JS(double, PageTextWidth, (int control, const char* text),
      { return Module.quorvanePage.textWidth(control, UTF8ToString(text)); });

EM_JS(double, PageRoom, (int control), { return Module.quorvanePage.room(control); });

namespace {

std::uint32_t ReadPageUnsigned(void*, int control) {
    // Parses the box's whole text rather than a cut FieldText, so a number too long for 32 bits
    // reads as 0 and not as its first digits.
    return ReadUnsignedText(PageBoxText(control).c_str());
}

FieldText ReadPageText(void*, int control) {
    FieldText text = {};
    PageCopyText(control, text.chars, sizeof text.chars);
    return text;
}

bool IsPageChecked(void*, int control) {
    return PageRadioChecked(control);
}

void WritePageText(void*, int control, const char* text) {
    PageSetText(control, text);
}

void WritePageUnsigned(void*, int control, std::uint32_t value) {
    // The temporary digits live until the call ends, and the script has made its own string of
    // them by then.
    PageSetText(control, UnsignedText(value).chars);
}

// As BM_SETCHECK: the one button.
void CheckPageRadio(void*, int control) {
    PageCheck(control);
}

void AddPageFighter(void*, const char* name) {
    PageAddFighter(name);
}

void SelectPageFighter(void*, int index) {
    PageSelectFighter(index);
}

int SelectedPageFighter(void*) {
    return PageSelectedFighter();
}

} // namespace

DialogWindow PageDialogWindow() {
    // The context is null because the operations here ignore it: the module has just one page to
    // act on.
    const FormFields fields = {nullptr,       ReadPageUnsigned,  ReadPageText,
                               IsPageChecked, WritePageUnsigned, WritePageText};
    return {fields, CheckPageRadio, AddPageFighter, SelectPageFighter, SelectedPageFighter};
}

std::string PageBoxText(int control) {
    // One byte more than the text, for the NUL the copy writes and pop_back then drops: "12" needs
    // 3 bytes, an empty box 1.
    std::string text(static_cast<std::size_t>(PageTextBytes(control)) + 1, '\0');
    PageCopyText(control, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

bool PageRadioChecked(int control) {
    return PageIsChecked(control) != 0;
}

void PageClickRadio(int control) {
    PageClick(control);
}

bool PageRefusesEdit(int control, const std::string& before, const std::string& after) {
    const int index = TemplateIndexOf(control);
    // The index is tested first so that a negative one never reaches the array; such a control is
    // not held to digits.
    const bool digitsOnly = index >= 0 && kDialogControls[index].kind == ControlKind::NumberBox;
    const EditWidths widths = {PageTextWidth(control, before.c_str()),
                               PageTextWidth(control, after.c_str()), PageRoom(control)};
    return RefusesEdit(digitsOnly, before, after, widths);
}
