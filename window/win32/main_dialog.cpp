#include "main_dialog.h"

#include "win32_form_fields.h"

#include "resources/control_ids.h" // IDC_FIGHTER_LIST, IDI_MAIN_ICON
#include "window/dialog_behaviour.h"

HWND ListBoxHandle = nullptr;

namespace {

void CheckDialogRadio(void* window, int control) {
    SendDlgItemMessageW(static_cast<HWND>(window), control, BM_SETCHECK, BST_CHECKED, 0);
}

void AddListFighter(void*, const char* name) {
    SendMessageA(ListBoxHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

void SelectListFighter(void*, int index) {
    SendMessageW(ListBoxHandle, LB_SETCURSEL, index, 0);
}

// LB_ERR, the answer when nothing is selected, is -1.
int SelectedListFighter(void*) {
    return static_cast<int>(SendMessageW(ListBoxHandle, LB_GETCURSEL, 0, 0));
}

DialogWindow MainDialogWindow(HWND dialog) {
    return {Win32FormFields(dialog), CheckDialogRadio, AddListFighter, SelectListFighter,
            SelectedListFighter};
}

void SetLargeIcon(HWND dialog) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN_ICON));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// TRUE lets the dialog manager give the focus to the first tab stop.
INT_PTR OnInitDialog(HWND dialog) {
    SetLargeIcon(dialog);
    ListBoxHandle = GetDlgItem(dialog, IDC_FIGHTER_LIST);
    OpenMainDialog(MainDialogWindow(dialog));
    return TRUE;
}

// Enter arrives as IDOK and Escape as IDCANCEL; only Enter and a new list
// selection do anything.
INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) == IDOK) {
        PressEnter(MainDialogWindow(dialog));
    } else if (LOWORD(wParam) == IDC_FIGHTER_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        FighterPicked(MainDialogWindow(dialog));
    }
    return TRUE;
}

INT_PTR OnClose(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_COMMAND:
        return OnCommand(dialog, wParam);
    case WM_CLOSE:
        return OnClose(dialog);
    default:
        return FALSE;
    }
}
