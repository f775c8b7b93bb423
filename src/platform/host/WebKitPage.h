#pragma once

#include "platform/host/HostWebEngine.h"

#include <string>

class WebKitEngine;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

// One page of the web engine: a WebKit view with an engine context of its own
// (nothing kept on disk) in a GTK popup window made a child of the game's X11
// window. What the page asks for beyond showing itself is answered here, at
// once and without a window or a loop of its own: downloads, printing, file
// and colour choosers, permissions, sign-in prompts, the page's own dialogs,
// full screen, new windows (opened in this page), the engine's menus and tips.
// Escape, wherever the pointer is, goes to the owner; a click into the page
// gives it the keyboard (until it is hidden). Main thread only.
class WebKitPage : public HostWebEngine::Page {
public:
    WebKitPage(WebKitEngine& engine, HostWebEngine::Listener& listener);
    ~WebKitPage() override;
    WebKitPage(const WebKitPage&) = delete;
    WebKitPage& operator=(const WebKitPage&) = delete;

    void load(const std::string& address) override;
    void place(const HostWebEngine::Rect& frame, const HostWebEngine::Rect& uncovered, float zoom) override;
    void setShown(bool shown) override;

private:
    // The handlers of the engine's signals (the page is their data).
    struct Signals;

    void applyPlace();
    // Gives the page's window the keyboard (a click went into the page).
    void takeKeyboard(unsigned int time);

    WebKitEngine& engine_;
    HostWebEngine::Listener& listener_;
    WebKitWebContext* context_ = nullptr;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    HostWebEngine::Rect frame_;
    HostWebEngine::Rect uncovered_;
    float zoom_ = 1.0f;
    bool placed_ = false;
    bool shown_ = false;
    // A load under way has failed (the engine then also reports it finished).
    bool failed_ = false;
    // The window went with the game's window (destroyed from outside).
    bool windowGone_ = false;
    // The host of the page shown last (for the log; no more of its address).
    std::string host_;
};
