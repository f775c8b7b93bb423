#pragma once

struct SDL_Window;
union SDL_Event;

// The game's window as the X server sees it, where SDL runs on X11. A request
// the server refuses (any request on a window destroyed from outside fails)
// is logged once and survived, where Xlib's own handler would end the
// program; the destruction of the game's window is seen; and a button's
// place is taken from the server's event, because SDL gives the pointer's
// last place known to it, which is stale when the pointer came from a child
// window (the web page's) straight onto the game's. Main thread.
class HostXWindow {
public:
    enum class Seen { Nothing, WindowDestroyed };

    // Starts watching (once per run) where SDL runs on X11; nothing otherwise.
    static void watch();
    // What an event of the window system (SDL_SYSWMEVENT) says.
    static Seen read(const SDL_Event& event);
    // Replaces a button event's place with the server's, once per button
    // event read; false (the place unchanged) where there is none.
    static bool takeButtonPlace(int& x, int& y);
    // The X11 id of the window for another connection to the same display
    // (the server knows the window on return); 0 where it is not an X11 window.
    static unsigned long windowForOthers(SDL_Window* window);
};
