#pragma once

#include <SDL2/SDL.h>

#include <string>

// The one SDL window the game draws into, and the OpenGL ES contexts made on it.
// The renderers decide which context version they ask for. A second context in
// the same share group, current on a hidden 1 x 1 window, serves a loader thread.
class HostWindow {
public:
    // A context sharing objects with the window's context, for another thread.
    struct SharedContext {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        explicit operator bool() const { return context != nullptr; }
    };

    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Starts SDL's video once per process (touch-from-mouse events off, so each
    // input arrives once). False with the reason in `error`.
    static bool initVideo(std::string& error);
    // The video driver SDL runs ("x11", "offscreen", ...), or "" before initVideo.
    static std::string videoDriver();
    // The first window opened in this process, or null.
    static HostWindow* current();

    // Opens a window of the given size in pixels, not resizable; hidden windows
    // still render (headless runs).
    bool open(int width, int height, bool visible, std::string& error);
    SDL_Window* sdlWindow() const { return window_; }

    // Makes an OpenGL ES context of that version on the window and makes it
    // current on the calling thread; null when it cannot be made or made current.
    SDL_GLContext createContext(int major, int minor);
    void destroyContext(SDL_GLContext context);
    bool makeCurrent(SDL_GLContext context);
    // The context the main thread draws with (the renderer's). The window
    // given one last is the process's main window.
    void setMainContext(SDL_GLContext context);
    // The window whose main context was set last, or null.
    static HostWindow* mainWindow();
    SDL_GLContext mainContext() const { return mainContext_; }

    // Whether the window is shown on a real display (not hidden, not offscreen).
    bool isShownOnDisplay() const;
    // Window mode: only a shown window on a real display may change it.
    bool canSwitchFullscreen() const;
    bool isFullscreen() const;
    // Windowed <-> full screen on the desktop's own resolution; false when it
    // cannot be switched or SDL refuses.
    bool toggleFullscreen();

    void drawableSize(int& width, int& height) const;
    // Presents the frame drawn with the current context; an offscreen surface,
    // which nobody sees, has it finished as well.
    void swap();
    // Finishes the frame drawn with the current context without presenting it:
    // the driver runs the commands it holds and frees what they keep.
    void finish();

    // A context in the main context's share group on its own hidden 1 x 1
    // window (the offscreen driver ignores a context made current without a
    // window). Call on the main thread; the main context stays current there.
    SharedContext createSharedContext();
    // Makes the shared context current on the calling thread.
    static bool makeSharedCurrent(const SharedContext& shared);
    // Releases whatever context is current on the calling thread.
    static void releaseCurrent();
    // Destroys the shared context and its window; it must be current nowhere.
    static void destroySharedContext(SharedContext& shared);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext mainContext_ = nullptr;
    bool visible_ = false;
    bool offscreen_ = false;
    int contextMajor_ = 1;
    int contextMinor_ = 1;
};
