// quorvane.exe: the hit calculator's dialog.
#include "main_dialog.h"

#include "resources/control_ids.h" // IDD_MAIN_DIALOG

namespace {

// The process ends with exit code 0 whatever the dialog returned.
[[noreturn]] void ProgramEntry() {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN_DIALOG), nullptr,
                    MainDialogProc, 0);
    ExitProcess(0);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ProgramEntry();
}
