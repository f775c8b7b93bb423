/*
 * Opens an SDL window for OpenGL ES and manages the contexts drawn on it. Video must be started
 * before a window opens, and the window must exist before any context is made. A context from
 * createContext belongs to its caller until setMainContext hands it over, after which the
 * destructor deletes it. The context version that last succeeded is remembered, so that a loader
 * thread's shared context asks for the same one. Two process-wide pointers let other code find a
 * window without being given it.
 */
#include "platform/host/HostWindow.h"

#include "platform/host/HostXWindow.h"

#include <GLES/gl.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL and the GL driver keep what they allocate while starting up and making
// contexts until the process ends; the leak checker is not told about it.
#define HOST_WINDOW_DRIVER_ALLOCATIONS __lsan::ScopedDisabler hostWindowDriverAllocations
#else
#define HOST_WINDOW_DRIVER_ALLOCATIONS
#endif

namespace {

// Filled by open only while it is null, so a second window does not displace the first.
std::atomic<HostWindow*> firstHostWindow{nullptr};
std::atomic<HostWindow*> mainHostWindow{nullptr};

// SDL keeps these attributes globally and reads them when a window or context is created, so this
// has to run before each creation; a later call overrides an earlier one.
void hostWindowAskFor(int major, int minor)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

HostWindow::HostWindow() = default;

HostWindow::~HostWindow()
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    // The context goes before the window it was made on.
    if (mainContext_ != nullptr)
        SDL_GL_DeleteContext(mainContext_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    HostWindow* self = this;
    firstHostWindow.compare_exchange_strong(self, nullptr);
    // A failed exchange writes the pointer it found into `self`, so it is set again before the
    // second exchange. Each pointer is cleared only if it still names this window.
    self = this;
    mainHostWindow.compare_exchange_strong(self, nullptr);
}

void HostWindow::setMainContext(SDL_GLContext context)
{
    // The previous main context is not deleted here; its holder passes it to destroyContext. A
    // null context leaves mainWindow as it was.
    mainContext_ = context;
    if (context != nullptr)
        mainHostWindow.store(this);
}

HostWindow* HostWindow::mainWindow()
{
    return mainHostWindow.load();
}

bool HostWindow::initVideo(std::string& error)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

std::string HostWindow::videoDriver()
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

HostWindow* HostWindow::current()
{
    return firstHostWindow.load();
}

bool HostWindow::open(int width, int height, bool visible, std::string& error)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    // A second call succeeds with the window already there and ignores the new size and
    // visibility.
    if (window_ != nullptr)
        return true;
    hostWindowAskFor(contextMajor_, contextMinor_);
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow("Zemble Orin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    visible_ = visible;
    // Kept for swap, which would otherwise compare the driver's name on every frame.
    offscreen_ = videoDriver() == "offscreen";
    HostXWindow::watch();
    HostWindow* expected = nullptr;
    firstHostWindow.compare_exchange_strong(expected, this);
    return true;
}

bool HostWindow::isShownOnDisplay() const
{
    const std::string driver = videoDriver();
    return window_ != nullptr && visible_ && driver != "offscreen" && driver != "dummy" && !driver.empty();
}

bool HostWindow::canSwitchFullscreen() const
{
    return isShownOnDisplay();
}

bool HostWindow::isFullscreen() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool HostWindow::toggleFullscreen()
{
    if (!canSwitchFullscreen())
        return false;
    return SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

SDL_GLContext HostWindow::createContext(int major, int minor)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    if (window_ == nullptr)
        return nullptr;
    hostWindowAskFor(major, minor);
    // The attribute persists between calls, so sharing is switched off explicitly for a context
    // that stands alone.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (context == nullptr)
        return nullptr;
    if (SDL_GL_MakeCurrent(window_, context) != 0) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Recorded only after success: if a request for 3.0 fails after 1.1 succeeded, shared contexts
    // still ask for 1.1.
    contextMajor_ = major;
    contextMinor_ = minor;
    return context;
}

void HostWindow::destroyContext(SDL_GLContext context)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    if (context == nullptr)
        return;
    // This sees only the calling thread, so a context current on another thread has to be released
    // there first.
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(window_, nullptr);
    // Forgetting the main context keeps the destructor from deleting it a second time.
    if (context == mainContext_)
        mainContext_ = nullptr;
    SDL_GL_DeleteContext(context);
}

bool HostWindow::makeCurrent(SDL_GLContext context)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    return window_ != nullptr && SDL_GL_MakeCurrent(window_, context) == 0;
}

void HostWindow::drawableSize(int& width, int& height) const
{
    // Without a window the caller gets 0 x 0 rather than its old values.
    width = 0;
    height = 0;
    if (window_ != nullptr)
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

void HostWindow::swap()
{
    if (window_ == nullptr)
        return;
    SDL_GL_SwapWindow(window_);
    // The offscreen driver's surface is a pixel buffer, whose swap does
    // nothing: the frame's commands would stay queued in the driver, with all
    // the memory they hold, until something reads pixels back. The frame is
    // finished here, as a window's swap finishes it.
    if (offscreen_)
        finish();
}

void HostWindow::finish()
{
    if (window_ != nullptr)
        glFinish();
}

HostWindow::SharedContext HostWindow::createSharedContext()
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    SharedContext shared;
    if (window_ == nullptr || mainContext_ == nullptr)
        return shared;
    // SDL shares objects with whichever context is current at creation, so the main one must be
    // current here.
    makeCurrent(mainContext_);
    hostWindowAskFor(contextMajor_, contextMinor_);
    shared.window = SDL_CreateWindow("loader", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (shared.window != nullptr) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        shared.context = SDL_GL_CreateContext(shared.window);
        // Switched off again at once, so that the next context made elsewhere does not join this
        // share group by accident.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    }
    // A window without a context is of no use: on failure both fields are null and the caller has
    // nothing to free.
    if (shared.context == nullptr && shared.window != nullptr) {
        SDL_DestroyWindow(shared.window);
        shared.window = nullptr;
    }
    // Creating a context makes it current: give the main thread its own back.
    makeCurrent(mainContext_);
    return shared;
}

bool HostWindow::makeSharedCurrent(const SharedContext& shared)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    return shared.context != nullptr && SDL_GL_MakeCurrent(shared.window, shared.context) == 0;
}

void HostWindow::releaseCurrent()
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    // A loader thread calls this before it ends, so that destroySharedContext finds the context
    // current nowhere.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void HostWindow::destroySharedContext(SharedContext& shared)
{
    HOST_WINDOW_DRIVER_ALLOCATIONS;
    if (shared.context != nullptr)
        SDL_GL_DeleteContext(shared.context);
    if (shared.window != nullptr)
        SDL_DestroyWindow(shared.window);
    // Clearing both handles makes a repeated call harmless.
    shared = SharedContext();
}
