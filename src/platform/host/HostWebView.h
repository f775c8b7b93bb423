#pragma once

#include "platform/host/HostWebEngine.h"

#include <memory>
#include <string>
#include <vector>

// A web page inside the game's window: the desktop's web engine (WebKitGTK,
// in the module "zemble-orin-web" opened with the first view) shows it in a
// child window of the game's X11 window over a rectangle of window pixels,
// and takes the pointer there itself (links, scrolling).
//
// The engine starts with the first view, and only where it can: the game's
// window is on an X11 display, the module loads, GTK opens that display, and
// WebKit's process sandbox can run (ZEMBLE_ORIN_WEB_SANDBOX=off runs the
// engine without it, for test machines whose containers allow no sandbox).
// Each view has an engine context of its own that keeps nothing on disk; what
// the engine and its processes write goes to a temporary folder of the run,
// removed with the last view, when the engine's processes are ended as well.
// Main thread only.
class HostWebView : private HostWebEngine::Listener {
public:
    using Rect = HostWebEngine::Rect;

    // What the view tells its owner, always from `pumpEvents`.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A page has finished loading (each page of the view).
        virtual void webViewLoaded() = 0;
        // A load failed; the error as `loadError` names it.
        virtual void webViewFailed(const std::string& domain, int code) = 0;
        // The engine's page process ended on its own (it could not start, or
        // it crashed).
        virtual void webViewEnded() = 0;
        // Escape was pressed while the page had the keyboard.
        virtual void webViewEscape() = 0;
    };

    // A hidden view for the listener, or null with the reason (a short
    // clause, no address) where the engine cannot run.
    static std::unique_ptr<HostWebView> create(Listener& listener, std::string& reason);
    ~HostWebView() override;
    HostWebView(const HostWebView&) = delete;
    HostWebView& operator=(const HostWebView&) = delete;

    // Loads the address (http or https; the owner checks it).
    void load(const std::string& address);
    // Places the page over `frame`, leaving `uncovered` (a part of the frame
    // that the game draws over the page, such as a close button) to the game's
    // window; the page is drawn at `zoom` (window pixels per page pixel).
    void place(const Rect& frame, const Rect& uncovered, float zoom);
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    // Runs a script in the page, without waiting for a result.
    void runScript(const std::string& script);

    // Runs what the engine has pending (the host loop's step) without blocking.
    static void pumpEvents();
    // Ends every view and the engine's processes (at quit, before the game's
    // window goes).
    static void shutdown();

    // The process ids of the engine's processes (its page and network
    // processes, the sandbox's, and what they started) under the process
    // `parent`, ended ones waiting to be collected left out.
    static std::vector<int> helperProcesses(int parent);

    // Whether a navigation to the address stays in the page: the web's own
    // schemes (http, https, about, blob, data). Any other address (file,
    // mailto, a program's scheme) is not followed and handed to nobody.
    static bool keepsNavigation(const std::string& address);
    // The panel's terms for an engine error: the engine's policy errors are
    // "WebKitErrorDomain" with their code (102: a frame load interrupted by a
    // change of policy), a load cancelled by the next navigation is
    // "NSURLErrorDomain" -999; other errors keep their domain and code.
    struct LoadError {
        std::string domain;
        int code = 0;
    };
    static LoadError loadError(const std::string& engineDomain, int code);

private:
    explicit HostWebView(Listener& listener) : listener_(listener) {}
    // Ends the engine's page (and, with the last one, the engine's processes).
    void close();

    // HostWebEngine::Listener
    void pageLoaded() override;
    void pageFailed(const std::string& engineDomain, int code) override;
    void pageEnded() override;
    void pageEscape() override;
    bool pageMayGo(const std::string& address) override;

    Listener& listener_;
    std::unique_ptr<HostWebEngine::Page> enginePage_;
    bool shown_ = false;
};
