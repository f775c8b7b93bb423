#include "platform/host/WebKitPage.h"

#include "platform/host/WebKitEngine.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <strings.h>

namespace {

GCallback pageCallback(void (*function)())
{
    return function;
}

template <typename Function>
GCallback pageSignal(Function function)
{
    // GLib calls every handler through the one generic pointer type.
    return pageCallback(reinterpret_cast<void (*)()>(function));
}

// Whether a response asks to be saved rather than shown ("Content-Disposition:
// attachment"; the header's value starts with its type, in any case).
bool pageIsAttachment(WebKitURIResponse* response)
{
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr)
        return false;
    const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition");
    if (disposition == nullptr)
        return false;
    while (*disposition == ' ' || *disposition == '\t')
        ++disposition;
    return strncasecmp(disposition, "attachment", 10) == 0;
}

// The host of a page's address, empty where it has none.
std::string pageHost(const char* uri)
{
    std::string host;
    if (uri == nullptr)
        return host;
    if (GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr)) {
        if (const char* name = g_uri_get_host(parsed))
            host = name;
        g_uri_unref(parsed);
    }
    return host;
}

} // namespace

struct WebKitPage::Signals {
    static WebKitPage& of(gpointer data) { return *static_cast<WebKitPage*>(data); }

    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        WebKitPage& page = of(data);
        if (event == WEBKIT_LOAD_STARTED) {
            page.failed_ = false;
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            page.host_ = pageHost(webkit_web_view_get_uri(view));
        } else if (event == WEBKIT_LOAD_FINISHED && !page.failed_) {
            WebKitEngine::GameCode game;
            page.listener_.pageLoaded();
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        WebKitPage& page = of(data);
        page.failed_ = true;
        WebKitEngine::GameCode game;
        page.listener_.pageFailed(g_quark_to_string(error->domain), error->code);
        // No error page of the engine's: the panel closes or stays as it was.
        return TRUE;
    }

    static bool mayGo(WebKitPage& page, WebKitURIRequest* request)
    {
        const char* uri = webkit_uri_request_get_uri(request);
        WebKitEngine::GameCode game;
        return page.listener_.pageMayGo(uri != nullptr ? uri : "");
    }

    static void refuseDownload(WebKitPage& page)
    {
        page.engine_.log("web panel: a download from " + (page.host_.empty() ? "the page" : page.host_) +
                         " is refused");
    }

    static gboolean decidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data)
    {
        WebKitPage& page = of(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // Only what the engine shows is taken; what it would save is not.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (webkit_response_policy_decision_is_mime_type_supported(response) &&
                !pageIsAttachment(webkit_response_policy_decision_get_response(response))) {
                webkit_policy_decision_use(decision);
            } else {
                refuseDownload(page);
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        if (!mayGo(page, request)) {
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

    // `window.open()`: the address opens in this page, and the script gets no window.
    static GtkWidget* create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data)
    {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        if (uri != nullptr && *uri != '\0' && std::string(uri) != "about:blank" && mayGo(of(data), request))
            webkit_web_view_load_request(view, request);
        return nullptr;
    }

    // A download the page starts (a link with a "download" name, a blob or
    // data: address, a response to be saved) ends before it has a file.
    static void downloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data)
    {
        g_signal_connect(download, "decide-destination", pageSignal(&Signals::noDestination), nullptr);
        webkit_download_cancel(download);
        refuseDownload(of(data));
    }
    static gboolean noDestination(WebKitDownload* download, gchar*, gpointer)
    {
        webkit_download_cancel(download);
        return TRUE;
    }

    static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        WebKitEngine::GameCode game;
        of(data).listener_.pageEnded();
    }

    // The answers without a window: no menu, no print dialog, no chooser, no
    // sign-in box, no permission, no full screen, no notification.
    static gboolean refused(WebKitWebView*, gpointer) { return TRUE; }
    static gboolean contextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer)
    {
        return TRUE;
    }
    static gboolean print(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }
    static gboolean fileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer)
    {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    static gboolean colorChooser(WebKitWebView*, WebKitColorChooserRequest* request, gpointer)
    {
        webkit_color_chooser_request_cancel(request);
        return TRUE;
    }
    static gboolean optionMenu(WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer)
    {
        // A list's choices stay on the keyboard; no menu window opens.
        webkit_option_menu_close(menu);
        return TRUE;
    }
    static gboolean permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
    {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    static gboolean permissionState(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer)
    {
        webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
        return TRUE;
    }
    static gboolean authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer)
    {
        webkit_authentication_request_cancel(request);
        return TRUE;
    }
    static gboolean notification(WebKitWebView*, WebKitNotification*, gpointer) { return TRUE; }

    // The page's own dialogs are answered as a player who dismissed them:
    // `alert` returns, `confirm` is false, `prompt` is null, and a page may
    // always be left.
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer)
    {
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        default:
            break;
        }
        return TRUE;
    }

    // No tips in windows of their own.
    static gboolean tooltip(GtkWidget* widget, gint, gint, gboolean, GtkTooltip*, gpointer)
    {
        g_signal_stop_emission_by_name(widget, "query-tooltip");
        return FALSE;
    }

    // Escape goes to the owner wherever the pointer is: the page never takes it.
    static gboolean keyPress(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        if (event->keyval != GDK_KEY_Escape)
            return FALSE;
        WebKitEngine::GameCode game;
        of(data).listener_.pageEscape();
        return TRUE;
    }

    static gboolean buttonPress(GtkWidget*, GdkEventButton* event, gpointer data)
    {
        of(data).takeKeyboard(event->time);
        return FALSE;
    }

    static void windowDestroyed(GtkWidget*, gpointer data) { of(data).windowGone_ = true; }
};

WebKitPage::WebKitPage(WebKitEngine& engine, HostWebEngine::Listener& listener) : engine_(engine), listener_(listener)
{
    WebKitEngine::Call call(engine_);
    // Nothing of the page (cookies, caches, storage) is kept on disk.
    context_ = webkit_web_context_new_ephemeral();
    webkit_web_context_set_sandbox_enabled(context_, engine_.settings().sandbox ? TRUE : FALSE);
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Both held here as well: GTK drops a window that the display has
    // destroyed (with the game's window), and the view in it.
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr)));
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    g_object_ref(window_);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    gpointer self = this;
    g_signal_connect(view_, "load-changed", pageSignal(&Signals::loadChanged), self);
    g_signal_connect(view_, "load-failed", pageSignal(&Signals::loadFailed), self);
    g_signal_connect(view_, "decide-policy", pageSignal(&Signals::decidePolicy), self);
    g_signal_connect(view_, "create", pageSignal(&Signals::create), self);
    g_signal_connect(view_, "web-process-terminated", pageSignal(&Signals::processTerminated), self);
    g_signal_connect(view_, "context-menu", pageSignal(&Signals::contextMenu), self);
    g_signal_connect(view_, "print", pageSignal(&Signals::print), self);
    g_signal_connect(view_, "run-file-chooser", pageSignal(&Signals::fileChooser), self);
    g_signal_connect(view_, "run-color-chooser", pageSignal(&Signals::colorChooser), self);
    g_signal_connect(view_, "show-option-menu", pageSignal(&Signals::optionMenu), self);
    g_signal_connect(view_, "permission-request", pageSignal(&Signals::permission), self);
    g_signal_connect(view_, "query-permission-state", pageSignal(&Signals::permissionState), self);
    g_signal_connect(view_, "authenticate", pageSignal(&Signals::authenticate), self);
    g_signal_connect(view_, "show-notification", pageSignal(&Signals::notification), self);
    g_signal_connect(view_, "script-dialog", pageSignal(&Signals::scriptDialog), self);
    g_signal_connect(view_, "enter-fullscreen", pageSignal(&Signals::refused), self);
    g_signal_connect(view_, "query-tooltip", pageSignal(&Signals::tooltip), self);
    g_signal_connect(view_, "button-press-event", pageSignal(&Signals::buttonPress), self);
    g_signal_connect(context_, "download-started", pageSignal(&Signals::downloadStarted), self);
    g_signal_connect(window_, "key-press-event", pageSignal(&Signals::keyPress), self);
    g_signal_connect(window_, "destroy", pageSignal(&Signals::windowDestroyed), self);
    // The page's window becomes a child of the game's window before it is ever shown.
    gtk_widget_realize(window_);
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    XReparentWindow(gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow)), gdk_x11_window_get_xid(gdkWindow),
                    engine_.settings().gameWindow, 0, 0);
}

WebKitPage::~WebKitPage()
{
    WebKitEngine::Call call(engine_);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(context_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    // The page's process ends now, whatever its page is running (a view that
    // went with its window has closed its page already).
    if (!windowGone_) {
        webkit_web_view_terminate_web_process(view_);
        gtk_widget_destroy(window_);
    }
    g_object_unref(view_);
    g_object_unref(window_);
    g_object_unref(context_);
}

void WebKitPage::load(const std::string& address)
{
    if (windowGone_)
        return;
    WebKitEngine::Call call(engine_);
    webkit_web_view_load_uri(view_, address.c_str());
}

void WebKitPage::place(const HostWebEngine::Rect& frame, const HostWebEngine::Rect& uncovered, float zoom)
{
    const bool same = placed_ && frame_.x == frame.x && frame_.y == frame.y && frame_.width == frame.width &&
                      frame_.height == frame.height && uncovered_.x == uncovered.x && uncovered_.y == uncovered.y &&
                      uncovered_.width == uncovered.width && uncovered_.height == uncovered.height && zoom_ == zoom;
    if (same)
        return;
    frame_ = frame;
    uncovered_ = uncovered;
    zoom_ = zoom;
    placed_ = true;
    WebKitEngine::Call call(engine_);
    applyPlace();
}

void WebKitPage::setShown(bool shown)
{
    if (shown == shown_ || windowGone_)
        return;
    shown_ = shown;
    WebKitEngine::Call call(engine_);
    if (shown) {
        gtk_widget_show(window_);
        // Mapping takes the window where GTK last put it: place it again.
        applyPlace();
    } else {
        // A hidden page's window leaves the keyboard to the game's window.
        gtk_widget_hide(window_);
    }
}

void WebKitPage::applyPlace()
{
    if (!placed_ || windowGone_)
        return;
    const int factor = std::max(1, gtk_widget_get_scale_factor(window_));
    gtk_window_move(GTK_WINDOW(window_), frame_.x / factor, frame_.y / factor);
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, frame_.width / factor), std::max(1, frame_.height / factor));
    webkit_web_view_set_zoom_level(view_, static_cast<double>(zoom_) / factor);
    // The page's window leaves the uncovered part, its picture and its
    // pointer, to the game's window.
    cairo_rectangle_int_t all = {0, 0, frame_.width / factor, frame_.height / factor};
    cairo_rectangle_int_t hole = {(uncovered_.x - frame_.x) / factor, (uncovered_.y - frame_.y) / factor,
                                  (uncovered_.width + factor - 1) / factor, (uncovered_.height + factor - 1) / factor};
    cairo_region_t* shape = cairo_region_create_rectangle(&all);
    cairo_region_subtract_rectangle(shape, &hole);
    gtk_widget_shape_combine_region(window_, shape);
    gtk_widget_input_shape_combine_region(window_, shape);
    cairo_region_destroy(shape);
}

// Within the engine's pump (a click's signal).
void WebKitPage::takeKeyboard(unsigned int time)
{
    if (windowGone_ || !gtk_widget_get_mapped(window_))
        return;
    // The page's window is a child of the game's, which keeps its focus for
    // the window manager: the keys typed go to the page until it is hidden,
    // and then back to the game's window.
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    XSetInputFocus(gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow)), gdk_x11_window_get_xid(gdkWindow),
                   RevertToParent, time);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

