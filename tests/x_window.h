// What the window tests ask the X server directly: the window manager's view
// of a window (size hints, icons) and the close message a window manager
// sends. Kept apart from the tests because Xlib's macros clash with
// GoogleTest's names.
#ifndef QUORVANE_TESTS_X_WINDOW_H
#define QUORVANE_TESTS_X_WINDOW_H

#include <string>
#include <vector>

struct WindowHints {
    bool userPosition;
    int x, y;
    bool minSize, maxSize;
    int minWidth, minHeight, maxWidth, maxHeight;
};

struct IconSize {
    int width, height;
};

// The window's WM_NORMAL_HINTS; false when it has none.
bool ReadWindowHints(unsigned long window, WindowHints& hints);

// The image sizes in the window's _NET_WM_ICON, in order.
std::vector<IconSize> ReadWindowIcons(unsigned long window);

// The window's client area size.
bool ReadWindowSize(unsigned long window, int& width, int& height);

// Sends WM_DELETE_WINDOW, as a window manager does for the close box.
bool SendDeleteWindow(unsigned long window);

#endif
