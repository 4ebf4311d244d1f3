// quorvane on Linux: the dialog in an FLTK window. Takes nothing from the
// command line; ends with exit code 0 when the window is closed.
#include "fltk_dialog.h"
#include "fltk_events.h"
#include "fltk_fields.h"
#include "window/dialog_behaviour.h"

#include <FL/Fl.H>

#include <cstdlib>

int main() {
    static FltkDialog dialog = {};
    dialog.testDumpPath = std::getenv("QUORVANE_TEST_DUMP");
    BuildMainWindow(dialog);
    ConnectEvents(dialog);
    OpenMainDialog(FltkDialogWindow(dialog));
    dialog.window->show();
    FocusFirstTabStop(dialog);
    Fl::run();
    return 0;
}
