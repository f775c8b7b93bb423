#pragma once

#include <functional>
#include <memory>
#include <string>

// The web engine as the game sees it. It lives in the module
// "zemble-orin-web" (WebKitGTK with GTK 3 on X11), opened the first time a
// page is shown (`HostWebView`), so that a run that shows none maps none of
// the engine's libraries. The module reaches nothing of the program but what
// this interface hands it: its entry point `kEntry` starts the engine once per
// run with a `Start`, and the engine calls back only through `Start` and the
// pages' listeners. Main thread only.
class HostWebEngine {
public:
    // Window pixels, the origin at the top left of the game's window.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // What a page tells its owner, always from `pump`.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A page has finished loading (each page of the view).
        virtual void pageLoaded() = 0;
        // A load failed, with the engine's error domain and code.
        virtual void pageFailed(const std::string& engineDomain, int code) = 0;
        // The engine's page process ended on its own (it could not start, or
        // it crashed).
        virtual void pageEnded() = 0;
        // The player pressed Escape while the page had the keyboard.
        virtual void pageEscape() = 0;
        // Whether a navigation to the address may happen in the page; one that
        // may not is dropped (the owner says why).
        virtual bool pageMayGo(const std::string& address) = 0;
    };

    // One page in a child window of the game's window, hidden until shown.
    // Destroying it ends its engine process at once.
    class Page {
    public:
        virtual ~Page() = default;
        virtual void load(const std::string& address) = 0;
        // Places the page over `frame`, leaving `uncovered` (a part of the
        // frame that the game draws over the page) to the game's window; the
        // page is drawn at `zoom` (window pixels per page pixel).
        virtual void place(const Rect& frame, const Rect& uncovered, float zoom) = 0;
        virtual void setShown(bool shown) = 0;
    };

    // What the game hands the engine when it starts.
    struct Start {
        // The X11 window of the game, on the display named by DISPLAY.
        unsigned long gameWindow = 0;
        // Whether the engine's page processes run in its process sandbox.
        bool sandbox = true;
        // Writes one line to the game's log.
        std::function<void(const std::string&)> log;
        // Runs after every call into the engine (the engine may leave a GL
        // context of its own current on the game's thread).
        std::function<void()> afterCall;
    };

    // The entry point: starts the engine (once per run), or gives null and the
    // reason (a short clause) where it cannot start.
    static constexpr const char* kEntry = "zembleWebEngineStart";
    using Entry = HostWebEngine* (*)(const Start& start, std::string& reason);

    virtual ~HostWebEngine() = default;
    // A new hidden page for the listener, with an engine context of its own
    // that keeps nothing on disk.
    virtual std::unique_ptr<Page> openPage(Listener& listener) = 0;
    // Whether the engine has work pending.
    virtual bool pending() = 0;
    // Runs at most `limit` pieces of the engine's pending work without blocking.
    virtual void pump(int limit) = 0;
};
