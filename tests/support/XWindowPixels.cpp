/*
 * Looks at another program's windows through the X server: finds one by title, copies its pixels,
 * or lists the titles on show. Each call opens its own connection and closes it before returning,
 * so a window number from find can be passed to grab, which asks for the window's size afresh.
 * While a call runs, a handler that ignores errors replaces the process-wide one, so a window that
 * vanishes shows up as a failed request.
 */
#include "support/XWindowPixels.h"

#include "platform/host/PngImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// X11's errors (a window gone meanwhile) are answers here, not the end of the test.
int xWindowIgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Searches depth first, the window itself before its children, and returns 0 when nothing matches.
// The title must be equal in full.
unsigned long xWindowSearch(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool named = title == name;
        XFree(name);
        // IsViewable means that the window and all its ancestors are mapped. A window with the
        // right title that is not viewable does not end the search; its children are still tried.
        if (named && XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable)
            return window;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    unsigned long found = 0;
    // The first match stops the loop, and the child list is still freed below.
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = xWindowSearch(display, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

namespace x_window {

unsigned long find(const std::string& display, const std::string& title)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return 0;
    XErrorHandler previous = XSetErrorHandler(xWindowIgnoreError);
    const unsigned long found = xWindowSearch(connection, DefaultRootWindow(connection), title);
    XCloseDisplay(connection);
    // Put back only after the close, because XCloseDisplay syncs with the server and can still
    // deliver errors of earlier requests.
    XSetErrorHandler(previous);
    return found;
}

bool grab(const std::string& display, unsigned long window, PngImage& image)
{
    // Emptied first: a width of 0 is what tells failure at the end.
    image = PngImage();
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    XErrorHandler previous = XSetErrorHandler(xWindowIgnoreError);
    XWindowAttributes attributes;
    XImage* pixels = nullptr;
    // The window may go between the two requests; XGetImage then gives null and the image stays
    // empty.
    if (XGetWindowAttributes(connection, window, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
        pixels = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pixels != nullptr) {
        image.width = static_cast<uint32_t>(attributes.width);
        image.height = static_cast<uint32_t>(attributes.height);
        image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
        size_t at = 0;
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(pixels, x, y);
                // The mask picks out the channel and its count of trailing zeros moves it down to
                // bit 0. With a red mask of 0xFF0000, pixel 0x336699 is shifted by 16 and gives
                // 0x33.
                image.rgba[at++] = static_cast<uint8_t>((pixel & pixels->red_mask) >> __builtin_ctzl(pixels->red_mask));
                image.rgba[at++] =
                    static_cast<uint8_t>((pixel & pixels->green_mask) >> __builtin_ctzl(pixels->green_mask));
                image.rgba[at++] =
                    static_cast<uint8_t>((pixel & pixels->blue_mask) >> __builtin_ctzl(pixels->blue_mask));
                // Alpha is set to opaque, as only the three colour masks are read.
                image.rgba[at++] = 255;
            }
        }
        XDestroyImage(pixels);
    }
    XCloseDisplay(connection);
    XSetErrorHandler(previous);
    return image.width != 0;
}

std::vector<std::string> shownTopLevels(const std::string& display)
{
    std::vector<std::string> titles;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return titles;
    XErrorHandler previous = XSetErrorHandler(xWindowIgnoreError);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are listed, in the server's stacking order from bottom to
    // top.
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(connection, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            char* name = nullptr;
            // A viewable window without a title gives an empty text, so the list still has one
            // entry for it.
            titles.push_back(XFetchName(connection, children[i], &name) != 0 && name != nullptr ? name : "");
            if (name != nullptr)
                XFree(name);
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(connection);
    XSetErrorHandler(previous);
    return titles;
}

} // namespace x_window
