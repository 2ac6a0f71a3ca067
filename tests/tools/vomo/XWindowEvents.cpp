/*
 * Finds a top-level window by its exact title and sends it a pointer warp, a focus-in and a left
 * button press and release, over a display connection that is opened and closed within the one
 * call. The lookup helper returns 0 when the tree query fails or no name matches. In that case
 * `focusAndClick` sends nothing and answers false.
 */
#include "tests/tools/vomo/XWindowEvents.h"

#include <X11/Xlib.h>

#include <cstring>

namespace vomo::test {

namespace {

::Window windowTitled(Display* display, const std::string& title) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are searched, not their descendants; a failed query counts
    // as no window.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    ::Window found = 0;
    // The loop stops at the first match, so of two windows with the same title the one earlier in
    // the query's stacking order is taken.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        // A child without a name is skipped; a fetched name must be released with XFree once
        // compared.
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    // The children array belongs to the caller after XQueryTree and is freed on every path past
    // the query.
    if (children != nullptr)
        XFree(children);
    return found;
}

}  // namespace

bool XWindowEvents::focusAndClick(const std::string& title, int x, int y) {
    // A null name makes Xlib open the display named in DISPLAY.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const ::Window target = windowTitled(display, title);
    if (target != 0) {
        // The pointer comes over the window first: a click lands where the pointer is.
        XWarpPointer(display, 0, target, 0, 0, 0, 0, x, y);
        XEvent focus;
        // Zeroing leaves every field not set below, such as serial and time, at 0.
        std::memset(&focus, 0, sizeof focus);
        focus.xfocus.type = FocusIn;
        focus.xfocus.display = display;
        focus.xfocus.window = target;
        focus.xfocus.mode = NotifyNormal;
        focus.xfocus.detail = NotifyNonlinear;
        // No propagation: only clients that selected FocusChangeMask on the target itself receive
        // it.
        XSendEvent(display, target, False, FocusChangeMask, &focus);
        // Press is always sent before release, as two separate events at the same (x, y).
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent click;
            std::memset(&click, 0, sizeof click);
            click.xbutton.type = type;
            click.xbutton.display = display;
            click.xbutton.window = target;
            click.xbutton.root = DefaultRootWindow(display);
            click.xbutton.button = Button1;
            click.xbutton.same_screen = True;
            click.xbutton.x = x;
            click.xbutton.y = y;
            // The mask matches the event type, so a client that selected only presses or only
            // releases still gets its event.
            XSendEvent(display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                       &click);
        }
        // Waits until the server has handled every request sent, so all events are out before the
        // connection closes.
        XSync(display, False);
    }
    XCloseDisplay(display);
    // True means only that the window was found and the events were sent, not that the client
    // acted on them.
    return target != 0;
}

}  // namespace vomo::test
