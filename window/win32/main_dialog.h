// The main dialog's procedure and its one piece of state.
#ifndef QUORVANE_MAIN_DIALOG_H
#define QUORVANE_MAIN_DIALOG_H

#include <windows.h>

// The fighter list (control 50), set when the dialog opens.
extern HWND ListBoxHandle;

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
