#include "platform/host/WebKitEngine.h"

#include "platform/host/WebKitPage.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// GTK, GDK and WebKit keep what they allocate on the main thread for the life
// of the process (type registrations, the display's connection, caches),
// unreachable at exit as far as the leak checker can tell: the allocations
// made inside their calls are not tracked. The game's own code that they call
// back (a listener) is tracked again while it runs.
WebKitEngine::Call::Call(const WebKitEngine& engine) : engine_(engine)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    display_ = gdk_display_get_default();
    if (display_ != nullptr)
        gdk_x11_display_error_trap_push(display_);
}

WebKitEngine::Call::~Call()
{
    if (display_ != nullptr)
        gdk_x11_display_error_trap_pop_ignored(display_);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (engine_.start_.afterCall)
        engine_.start_.afterCall();
}

WebKitEngine::GameCode::GameCode()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

WebKitEngine::GameCode::~GameCode()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

std::unique_ptr<WebKitEngine> WebKitEngine::start(const Start& start, std::string& reason)
{
    std::unique_ptr<WebKitEngine> engine(new WebKitEngine(start));
    Call call(*engine);
    // The game keeps its own locale; only X11 serves (the game's window is there).
    gtk_disable_setlocale();
    gdk_set_allowed_backends("x11");
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        reason = "GTK cannot open the display";
        return nullptr;
    }
    return engine;
}

std::unique_ptr<HostWebEngine::Page> WebKitEngine::openPage(Listener& listener)
{
    return std::make_unique<WebKitPage>(*this, listener);
}

bool WebKitEngine::pending()
{
    return g_main_context_pending(nullptr) != FALSE;
}

void WebKitEngine::pump(int limit)
{
    Call call(*this);
    for (int i = 0; i < limit && g_main_context_iteration(nullptr, FALSE) != FALSE; ++i) {
    }
}

void WebKitEngine::log(const std::string& line) const
{
    GameCode game;
    if (start_.log)
        start_.log(line);
}

// The module's one entry point. The engine lives to the end of the run.
extern "C" __attribute__((visibility("default"))) HostWebEngine* zembleWebEngineStart(
    const HostWebEngine::Start& start, std::string& reason)
{
    return WebKitEngine::start(start, reason).release();
}
