/*
 * Adapts Win32 dialog-item calls to plain functions that take the window as an untyped pointer and
 * cast it back to HWND.
 */
#include "win32_form_fields.h"

namespace {

HWND Dialog(void* window) {
    return static_cast<HWND>(window);
}

std::uint32_t ReadDialogUnsigned(void* window, int control) {
    // No success flag is requested, so empty, non-numeric or overflowing text reads as 0, just
    // like a typed 0.
    return GetDlgItemInt(Dialog(window), control, nullptr, FALSE);
}

FieldText ReadDialogText(void* window, int control) {
    FieldText text{};
    static_assert(sizeof text.chars == 14);
    // The size includes the terminating null, so text beyond 13 characters is cut.
    GetDlgItemTextA(Dialog(window), control, text.chars, sizeof text.chars);
    return text;
}

bool IsDialogButtonChecked(void* window, int control) {
    return IsDlgButtonChecked(Dialog(window), control) != 0;
}

void WriteDialogUnsigned(void* window, int control, std::uint32_t value) {
    SetDlgItemInt(Dialog(window), control, value, FALSE);
}

void WriteDialogText(void* window, int control, const char* text) {
    SetDlgItemTextA(Dialog(window), control, text);
}

} // namespace

FormFields Win32FormFields(HWND dialog) {
    // Initialised by position, so the order must follow the members of FormFields.
    return {dialog,
            ReadDialogUnsigned,
            ReadDialogText,
            IsDialogButtonChecked,
            WriteDialogUnsigned,
            WriteDialogText};
}
