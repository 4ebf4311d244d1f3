// FormFields on a live Win32 dialog: each operation is one dialog-item call
// on the dialog window's control of that number.
#ifndef QUORVANE_WIN32_FORM_FIELDS_H
#define QUORVANE_WIN32_FORM_FIELDS_H

#include "window/form_fields.h"

#include <windows.h>

FormFields Win32FormFields(HWND dialog);

#endif
