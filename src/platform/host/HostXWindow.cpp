#include "platform/host/HostXWindow.h"

#include "platform/host/HostLog.h"
#include "platform/host/HostWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace {

bool watching = false;
// The handler runs on the thread whose request was refused (a loader
// thread's context is made current on SDL's display too).
std::atomic<bool> refusalLogged{false};
bool buttonPlaceKnown = false;
int buttonX = 0;
int buttonY = 0;

int hostXRefused(Display*, XErrorEvent* error)
{
    if (!refusalLogged.exchange(true)) {
        HostLog::write("window: the X server refused a request (error %d, request %d.%d); the game goes on",
                       static_cast<int>(error->error_code), static_cast<int>(error->request_code),
                       static_cast<int>(error->minor_code));
    }
    return 0;
}

bool hostXInfo(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// The X11 id of the game's main window; 0 for none.
Window hostXMainWindow()
{
    HostWindow* main = HostWindow::mainWindow();
    SDL_SysWMinfo info;
    return main != nullptr && hostXInfo(main->sdlWindow(), info) ? info.info.x11.window : 0;
}

} // namespace

void HostXWindow::watch()
{
    if (watching || HostWindow::videoDriver() != "x11")
        return;
    watching = true;
    // The handler serves every display of the process (GTK's replaces it with
    // its own, which lets the errors of SDL's display pass as well).
    XSetErrorHandler(&hostXRefused);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

HostXWindow::Seen HostXWindow::read(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return Seen::Nothing;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
    case DestroyNotify:
        if (x.xdestroywindow.window != 0 && x.xdestroywindow.window == hostXMainWindow()) {
            HostLog::line("window: the game's window was destroyed from outside; the game quits");
            return Seen::WindowDestroyed;
        }
        break;
    case ButtonPress:
    case ButtonRelease:
        if (x.xbutton.window != hostXMainWindow())
            break;
        buttonPlaceKnown = true;
        buttonX = x.xbutton.x;
        buttonY = x.xbutton.y;
        break;
    default:
        break;
    }
    return Seen::Nothing;
}

bool HostXWindow::takeButtonPlace(int& x, int& y)
{
    if (!buttonPlaceKnown)
        return false;
    buttonPlaceKnown = false;
    x = buttonX;
    y = buttonY;
    return true;
}

unsigned long HostXWindow::windowForOthers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!hostXInfo(window, info))
        return 0;
    // The window is made on SDL's own connection: the server knows it before
    // another connection names it.
    XSync(info.info.x11.display, False);
    return static_cast<unsigned long>(info.info.x11.window);
}
