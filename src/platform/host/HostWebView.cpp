#include "platform/host/HostWebView.h"

#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/HostTools.h"
#include "platform/host/HostWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GTK, GDK and WebKit keep what they allocate on the main thread for the
// life of the process (type registrations, the display's connection, caches),
// unreachable at exit as far as the leak checker can tell: the allocations
// made inside their calls are not tracked (`EngineCall`). The game's own code
// that they call back (the listener) is tracked again while it runs.
#define HOST_WEB_OWN_ALLOCATIONS HostWebOwnAllocations hostWebOwnAllocations
namespace {
using EngineAllocations = __lsan::ScopedDisabler;
struct HostWebOwnAllocations {
    HostWebOwnAllocations() { __lsan_enable(); }
    ~HostWebOwnAllocations() { __lsan_disable(); }
    HostWebOwnAllocations(const HostWebOwnAllocations&) = delete;
    HostWebOwnAllocations& operator=(const HostWebOwnAllocations&) = delete;
};
} // namespace
// Threads of their own do the same: Pango's font loading thread (fontconfig's
// caches) and the accessibility bridge's bus connection (libdbus). Only those
// two libraries are named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#else
namespace {
struct EngineAllocations {
};
} // namespace
#define HOST_WEB_OWN_ALLOCATIONS
#endif

namespace {

// One call into the engine from the game's main thread: the engine may make
// a GL context of its own current there (its compositing), so the game's is
// made current again afterwards (through none: SDL skips a context it takes
// for current already).
class EngineCall {
public:
    EngineCall() = default;
    ~EngineCall()
    {
        HostWindow* window = HostWindow::mainWindow();
        if (window == nullptr || window->mainContext() == nullptr)
            return;
        SDL_GL_MakeCurrent(window->sdlWindow(), nullptr);
        window->makeCurrent(window->mainContext());
    }
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

private:
    EngineAllocations allocations_;
};

// The setting that runs the engine without its process sandbox.
const char* const kSandboxSetting = "ZEMBLE_ORIN_WEB_SANDBOX";
// How long the quit waits for the engine's helper processes to end.
constexpr auto kHelperEndWait = std::chrono::milliseconds(800);
// What one pump may run at most, so that a busy engine never holds a frame.
constexpr int kPumpLimit = 200;

enum class Engine { Untried, Running, Unavailable };

struct EngineState {
    Engine state = Engine::Untried;
    std::string reason;
    bool sandbox = true;
    unsigned long gameWindow = 0;
    std::vector<HostWebView*> views;
};

EngineState& engine()
{
    // Never destroyed: views may outlive the other statics at exit.
    static EngineState& state = *new EngineState;
    return state;
}

GCallback webCallback(void (*function)())
{
    return function;
}

template <typename Function>
GCallback webSignal(Function function)
{
    // GLib calls every handler through the one generic pointer type.
    return webCallback(reinterpret_cast<void (*)()>(function));
}

// Whether WebKit's sandbox (bubblewrap) can make the namespaces it needs here.
bool webSandboxRuns()
{
    return HostTools::check("bwrap", {"--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc", "--unshare-all",
                                      "--die-with-parent", "--", "/bin/true"}) == 0;
}

// The X11 window of the game's main window; 0 when there is none.
unsigned long webGameWindow()
{
    HostWindow* window = HostWindow::mainWindow();
    if (window == nullptr || window->sdlWindow() == nullptr)
        return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->sdlWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return 0;
    // The window is made on SDL's own connection: the server knows it before
    // GTK's connection names it.
    XSync(info.info.x11.display, False);
    return static_cast<unsigned long>(info.info.x11.window);
}

bool startEngine(std::string& reason)
{
    EngineState& e = engine();
    if (e.state == Engine::Untried) {
        e.state = Engine::Unavailable;
        const char* setting = std::getenv(kSandboxSetting);
        e.sandbox = setting == nullptr || std::string(setting) != "off";
        if (HostWindow::videoDriver() != "x11") {
            e.reason = "no X11 display for the web engine (video driver " +
                       (HostWindow::videoDriver().empty() ? std::string("none") : HostWindow::videoDriver()) + ")";
        } else if ((e.gameWindow = webGameWindow()) == 0) {
            e.reason = "the game's window is not an X11 window";
        } else if (e.sandbox && !webSandboxRuns()) {
            e.reason = "the web engine's process sandbox cannot start here";
        } else {
            EngineCall engineCall;
            // The game keeps its own locale; only X11 serves (the game's window is there).
            gtk_disable_setlocale();
            gdk_set_allowed_backends("x11");
            if (gtk_init_check(nullptr, nullptr) == FALSE) {
                e.reason = "GTK cannot open the display";
            } else {
                e.state = Engine::Running;
                if (!e.sandbox)
                    HostLog::write("web panel: the web engine runs without its process sandbox (%s=off)",
                                   kSandboxSetting);
            }
        }
    }
    reason = e.reason;
    return e.state == Engine::Running;
}

std::string webLowerScheme(const std::string& address)
{
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    std::string scheme = address.substr(0, colon);
    for (char& c : scheme) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return std::string();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

} // namespace

struct HostWebView::Parts {
    Listener* listener = nullptr;
    WebKitWebContext* context = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // The load under way has failed (the engine then also reports it finished).
    bool failed = false;
    Rect frame;
    Rect uncovered;
    float zoom = 1.0f;
    bool placed = false;

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
    {
        auto* parts = static_cast<Parts*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            parts->failed = false;
        } else if (event == WEBKIT_LOAD_FINISHED && !parts->failed) {
            HOST_WEB_OWN_ALLOCATIONS;
            parts->listener->webViewLoaded();
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* parts = static_cast<Parts*>(data);
        parts->failed = true;
        HOST_WEB_OWN_ALLOCATIONS;
        LoadError mapped = HostWebView::loadError(g_quark_to_string(error->domain), error->code);
        parts->listener->webViewFailed(mapped.domain, mapped.code);
        // No error page of the engine's: the panel closes or stays as it was.
        return TRUE;
    }

    static gboolean decidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer)
    {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // What the engine cannot show is not downloaded either.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (webkit_response_policy_decision_is_mime_type_supported(response))
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        const std::string address = uri != nullptr ? uri : "";
        if (!HostWebView::keepsNavigation(address)) {
            HostLog::write("web panel: a link to a \"%s\" address is not followed",
                           webLowerScheme(address).c_str());
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // The panel has one page: a link meant for a new window opens in it.
            webkit_web_view_load_request(view, request);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        webkit_policy_decision_use(decision);
        return TRUE;
    }

    static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        auto* parts = static_cast<Parts*>(data);
        HOST_WEB_OWN_ALLOCATIONS;
        parts->listener->webViewEnded();
    }

    // The engine's own menu (open in a new window, download, inspect) is not offered.
    static gboolean contextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer)
    {
        return TRUE;
    }

    void applyPlace()
    {
        if (window == nullptr || !placed)
            return;
        const int factor = std::max(1, gtk_widget_get_scale_factor(window));
        gtk_window_move(GTK_WINDOW(window), frame.x / factor, frame.y / factor);
        gtk_window_resize(GTK_WINDOW(window), std::max(1, frame.width / factor), std::max(1, frame.height / factor));
        webkit_web_view_set_zoom_level(view, static_cast<double>(zoom) / factor);
        // The page's window leaves the uncovered part, its picture and its
        // pointer, to the game's window.
        cairo_rectangle_int_t all = {0, 0, frame.width / factor, frame.height / factor};
        cairo_rectangle_int_t hole = {(uncovered.x - frame.x) / factor, (uncovered.y - frame.y) / factor,
                                      (uncovered.width + factor - 1) / factor, (uncovered.height + factor - 1) / factor};
        cairo_region_t* shape = cairo_region_create_rectangle(&all);
        cairo_region_subtract_rectangle(shape, &hole);
        gtk_widget_shape_combine_region(window, shape);
        gtk_widget_input_shape_combine_region(window, shape);
        cairo_region_destroy(shape);
    }
};

std::unique_ptr<HostWebView> HostWebView::create(Listener& listener, std::string& reason)
{
    if (!startEngine(reason))
        return nullptr;
    EngineCall engineCall;
    std::unique_ptr<HostWebView> made(new HostWebView());
    auto parts = std::make_unique<Parts>();
    parts->listener = &listener;
    // Nothing of the page (cookies, caches, storage) is kept on disk.
    parts->context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_sandbox_enabled(parts->context, engine().sandbox ? TRUE : FALSE);
    webkit_web_context_set_cache_model(parts->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    parts->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", parts->context, nullptr));
    parts->window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_container_add(GTK_CONTAINER(parts->window), GTK_WIDGET(parts->view));
    gtk_widget_show(GTK_WIDGET(parts->view));
    Parts* data = parts.get();
    g_signal_connect(parts->view, "load-changed", webSignal(&Parts::loadChanged), data);
    g_signal_connect(parts->view, "load-failed", webSignal(&Parts::loadFailed), data);
    g_signal_connect(parts->view, "decide-policy", webSignal(&Parts::decidePolicy), data);
    g_signal_connect(parts->view, "web-process-terminated", webSignal(&Parts::processTerminated), data);
    g_signal_connect(parts->view, "context-menu", webSignal(&Parts::contextMenu), data);
    // The page's window becomes a child of the game's window before it is ever shown.
    gtk_widget_realize(parts->window);
    GdkWindow* gdkWindow = gtk_widget_get_window(parts->window);
    Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow));
    XReparentWindow(display, gdk_x11_window_get_xid(gdkWindow), engine().gameWindow, 0, 0);
    XFlush(display);
    made->parts_ = std::move(parts);
    engine().views.push_back(made.get());
    return made;
}

HostWebView::~HostWebView()
{
    close();
    auto& views = engine().views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void HostWebView::close()
{
    if (!parts_)
        return;
    EngineCall engineCall;
    g_signal_handlers_disconnect_by_data(parts_->view, parts_.get());
    // The view goes with its window; the context's helper processes end with it.
    gtk_widget_destroy(parts_->window);
    g_object_unref(parts_->context);
    parts_.reset();
    shown_ = false;
}

void HostWebView::load(const std::string& address)
{
    if (!parts_)
        return;
    EngineCall engineCall;
    webkit_web_view_load_uri(parts_->view, address.c_str());
}

void HostWebView::place(const Rect& frame, const Rect& uncovered, float zoom)
{
    if (!parts_)
        return;
    Parts& p = *parts_;
    const bool same = p.placed && p.frame.x == frame.x && p.frame.y == frame.y && p.frame.width == frame.width &&
                      p.frame.height == frame.height && p.uncovered.x == uncovered.x && p.uncovered.y == uncovered.y &&
                      p.uncovered.width == uncovered.width && p.uncovered.height == uncovered.height && p.zoom == zoom;
    if (same)
        return;
    p.frame = frame;
    p.uncovered = uncovered;
    p.zoom = zoom;
    p.placed = true;
    EngineCall engineCall;
    p.applyPlace();
}

void HostWebView::setShown(bool shown)
{
    if (!parts_ || shown == shown_)
        return;
    shown_ = shown;
    EngineCall engineCall;
    if (shown) {
        gtk_widget_show(parts_->window);
        // Mapping takes the window where GTK last put it: place it again.
        parts_->applyPlace();
    } else {
        gtk_widget_hide(parts_->window);
    }
}

void HostWebView::runScript(const std::string& script)
{
    if (!parts_)
        return;
    EngineCall engineCall;
    // As a "javascript:" address of the page: the page's process runs it, and
    // the game's process starts no script engine of its own (whose
    // sanitizer-built templates the engine's library would share). The script
    // ends in "void 0", so that no value of it replaces the page.
    const std::string address = "javascript:" + HostMail::percentEncode(script + "void 0;");
    webkit_web_view_load_uri(parts_->view, address.c_str());
}

void HostWebView::pumpEvents()
{
    // A frame with nothing for the engine to do leaves the game's GL context
    // alone (an engine call makes it current again afterwards).
    if (engine().state != Engine::Running || g_main_context_pending(nullptr) == FALSE)
        return;
    EngineCall engineCall;
    for (int i = 0; i < kPumpLimit && g_main_context_iteration(nullptr, FALSE) != FALSE; ++i) {
    }
}

void HostWebView::shutdown()
{
    EngineState& e = engine();
    if (e.state != Engine::Running)
        return;
    for (HostWebView* view : e.views)
        view->close();
    // The helpers end once the engine has told them; the engine's messages
    // and their exits are handled by the pumps.
    const auto end = std::chrono::steady_clock::now() + kHelperEndWait;
    do {
        pumpEvents();
        if (helperProcesses(static_cast<int>(::getpid())).empty())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
}

std::vector<int> HostWebView::helperProcesses(int parent)
{
    std::vector<int> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return found;
    while (dirent* entry = ::readdir(proc)) {
        const long pid = std::atol(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        std::getline(stat, text);
        // "PID (NAME) STATE PARENT ...": the name may hold spaces and brackets.
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= text.size())
            continue;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (std::atol(text.c_str() + close + 4) == parent &&
            (name.rfind("WebKit", 0) == 0 || name == "bwrap" || name == "xdg-dbus-proxy"))
            found.push_back(static_cast<int>(pid));
    }
    ::closedir(proc);
    return found;
}

bool HostWebView::keepsNavigation(const std::string& address)
{
    const std::string scheme = webLowerScheme(address);
    return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "blob" || scheme == "data";
}

HostWebView::LoadError HostWebView::loadError(const std::string& engineDomain, int code)
{
    // The engine's policy errors number as the panel's own domain does.
    if (engineDomain == "WebKitPolicyError")
        return {"WebKitErrorDomain", code};
    if (engineDomain == "WebKitNetworkError" && code == 302)
        return {"NSURLErrorDomain", -999};
    return {engineDomain, code};
}
