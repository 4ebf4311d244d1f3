/*
 * Answers single questions about a window, and sends it one message, by talking to the X server
 * over a short-lived connection. Each function opens its own Connection, gives up with false or an
 * empty list if that fails, and lets the destructor close it on return. No state is kept here
 * between calls, so they need no particular order.
 */
#include "x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One connection per question, on $DISPLAY, closed on every path.
class Connection {
  public:
    Connection() : display_(XOpenDisplay(nullptr)) {}
    ~Connection() {
        // The display is null when opening failed, and XCloseDisplay must not be given that.
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    // A copy would close the same display a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

  private:
    Display* display_;
};

} // namespace

bool ReadWindowHints(unsigned long window, WindowHints& hints) {
    Connection connection;
    if (connection.get() == nullptr) {
        return false;
    }
    XSizeHints size = {};
    long supplied = 0;
    if (XGetWMNormalHints(connection.get(), window, &size, &supplied) == 0) {
        return false;
    }
    // A position or size limit means something only where its flag is set. The values stand in the
    // order of WindowHints' members.
    hints = {(size.flags & USPosition) != 0,
             size.x,
             size.y,
             (size.flags & PMinSize) != 0,
             (size.flags & PMaxSize) != 0,
             size.min_width,
             size.min_height,
             size.max_width,
             size.max_height};
    return true;
}

std::vector<IconSize> ReadWindowIcons(unsigned long window) {
    Connection connection;
    std::vector<IconSize> sizes;
    if (connection.get() == nullptr) {
        return sizes;
    }
    const Atom icon = XInternAtom(connection.get(), "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4 MiB are read; the False after it leaves the
    // property on the window.
    const int status = XGetWindowProperty(connection.get(), window, icon, 0, 1L << 20, False,
                                          XA_CARDINAL, &type, &format, &count, &after, &data);
    // Xlib hands over format 32 data as an array of long, even where long has 64 bits.
    if (status == Success && data != nullptr && format == 32) {
        // Each image is its width, its height and then its pixels.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const long width = values[at];
            const long height = values[at + 1];
            if (width <= 0 || height <= 0) {
                break;
            }
            sizes.push_back({static_cast<int>(width), static_cast<int>(height)});
            // Steps over the two header values and the pixels: a 16 by 16 image at 0 puts the next
            // at 258.
            at += 2 + static_cast<unsigned long>(width * height);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return sizes;
}

bool ReadWindowSize(unsigned long window, int& width, int& height) {
    Connection connection;
    XWindowAttributes attributes = {};
    if (connection.get() == nullptr ||
        XGetWindowAttributes(connection.get(), window, &attributes) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool SendDeleteWindow(unsigned long window) {
    Connection connection;
    if (connection.get() == nullptr) {
        return false;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(connection.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(connection.get(), window, False, NoEventMask, &event) != 0;
    // Waits until the server has handled the request; the window's client may not have acted on it
    // yet.
    XSync(connection.get(), False);
    return sent;
}
