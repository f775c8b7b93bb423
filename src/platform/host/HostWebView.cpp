#include "platform/host/HostWebView.h"

#include "platform/host/HostEnvironment.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/HostModule.h"
#include "platform/host/HostTools.h"
#include "platform/host/HostWindow.h"
#include "platform/host/HostXWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The threads of the web engine's libraries keep what they allocate for the
// life of the process as well: Pango's font loading thread (fontconfig's
// caches) and the accessibility bridge's bus connection (libdbus); and once
// the game's window is destroyed from outside with a page up, the engine's X
// connection keeps the last error the server sent it (an xcb reply nobody
// frees before the game ends). Only those three libraries are named. (The
// leak checker reads this from the program itself, never from a module.)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libxcb.so\n";
}
#endif

namespace {

// The module that holds the web engine.
const char* const kWebModule = "zemble-orin-web";
// The setting that runs the engine without its process sandbox.
const char* const kSandboxSetting = "ZEMBLE_ORIN_WEB_SANDBOX";
// How long the engine's processes may take to go once they are killed.
constexpr auto kProcessEndWait = std::chrono::seconds(2);
// What one pump may run at most, so that a busy engine never holds a frame.
constexpr int kPumpLimit = 200;

enum class Engine { Untried, Running, Unavailable };

struct EngineState {
    Engine state = Engine::Untried;
    std::string reason;
    bool sandbox = true;
    HostWebEngine* engine = nullptr;
    std::vector<HostWebView*> views;
    // The engine's temporary folder: the same name all run (the engine's
    // libraries keep the names they were given), there while a view is.
    std::string folder;
    bool folderThere = false;
};

EngineState& engine()
{
    // Never destroyed: views may outlive the other statics at exit.
    static EngineState& state = *new EngineState;
    return state;
}

// Whether WebKit's sandbox (bubblewrap) can make the namespaces it needs here.
bool webSandboxRuns()
{
    return HostTools::check("bwrap", {"--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc", "--unshare-all",
                                      "--die-with-parent", "--", "/bin/true"}) == 0;
}

// The folders the engine writes into, under its temporary folder.
const char* const kEngineFolders[] = {"cache", "config", "data", "state", "runtime", "tmp"};

// Makes the engine's folder (again, under the same name), owner-only; false
// where it cannot be made, or something not ours stands in its place.
bool makeEngineFolder(EngineState& e)
{
    if (e.folderThere)
        return true;
    if (e.folder.empty()) {
        const char* tmp = HostEnvironment::gameValue("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zemble-orin-web-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        e.folder = pattern;
    } else if (::mkdir(e.folder.c_str(), 0700) != 0) {
        struct stat seen;
        if (::lstat(e.folder.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != ::geteuid() ||
            (seen.st_mode & 077) != 0)
            return false;
    }
    for (const char* name : kEngineFolders)
        ::mkdir((e.folder + "/" + name).c_str(), 0700);
    e.folderThere = true;
    return true;
}

// Removes the engine's folder; one that is gone already (removed from
// outside) counts as removed.
void removeEngineFolder(EngineState& e)
{
    if (!e.folderThere)
        return;
    e.folderThere = false;
    std::string error;
    if (HostFiles::removeTree(e.folder, &error))
        return;
    struct stat seen;
    if (error.empty() && ::lstat(e.folder.c_str(), &seen) != 0) {
        if (errno == ENOENT)
            return;
        error = std::strerror(errno);
    }
    HostLog::write("web panel: the web engine's temporary folder cannot be removed (%s)", error.c_str());
}

// What the engine and the processes it starts are given, so that they write
// into its folder only: the desktop's folders for caches, settings, data,
// state, runtime files and temporary files, settings kept in memory only, and
// the media library's registry. The sound server and the session bus found
// through the game's runtime folder are named directly.
HostEnvironment::Variables engineVariables(const std::string& folder)
{
    HostEnvironment::Variables variables = {
        {"XDG_CACHE_HOME", folder + "/cache"},
        {"XDG_CONFIG_HOME", folder + "/config"},
        {"XDG_DATA_HOME", folder + "/data"},
        {"XDG_STATE_HOME", folder + "/state"},
        {"XDG_RUNTIME_DIR", folder + "/runtime"},
        {"TMPDIR", folder + "/tmp"},
        {"GSETTINGS_BACKEND", "memory"},
        {"GST_REGISTRY", folder + "/cache/gstreamer-1.0/registry.bin"},
    };
    const char* runtime = HostEnvironment::gameValue("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/') {
        const std::string was = runtime;
        if (HostEnvironment::gameValue("PULSE_SERVER") == nullptr && HostFiles::exists(was + "/pulse/native"))
            variables.emplace_back("PULSE_SERVER", "unix:" + was + "/pulse/native");
        if (HostEnvironment::gameValue("PIPEWIRE_RUNTIME_DIR") == nullptr)
            variables.emplace_back("PIPEWIRE_RUNTIME_DIR", was);
        if (HostEnvironment::gameValue("DBUS_SESSION_BUS_ADDRESS") == nullptr && HostFiles::exists(was + "/bus"))
            variables.emplace_back("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + was + "/bus");
    }
    return variables;
}

// After each call into the engine: the engine may make a GL context of its
// own current on the game's thread (its compositing), so the game's is made
// current again (through none: SDL skips a context it takes for current
// already).
void restoreGameContext()
{
    HostWindow* window = HostWindow::mainWindow();
    if (window == nullptr || window->mainContext() == nullptr)
        return;
    SDL_GL_MakeCurrent(window->sdlWindow(), nullptr);
    window->makeCurrent(window->mainContext());
}

std::string startEngineIn(EngineState& e, unsigned long gameWindow)
{
    std::string why;
    HostModule* module = HostModule::open(kWebModule, why);
    if (module == nullptr)
        return "the web engine cannot be loaded: " + why;
    auto entry = module->entryAs<HostWebEngine::Entry>(HostWebEngine::kEntry);
    if (entry == nullptr)
        return "the web engine's module has no entry point";
    if (!makeEngineFolder(e))
        return "the web engine has no temporary folder";
    // Before the engine's libraries start: they keep the folders they find first.
    HostEnvironment::setForLibraries(engineVariables(e.folder));
    HostWebEngine::Start start;
    start.gameWindow = gameWindow;
    start.sandbox = e.sandbox;
    start.log = [](const std::string& line) { HostLog::line(line); };
    start.afterCall = &restoreGameContext;
    e.engine = entry(start, why);
    if (e.engine == nullptr) {
        removeEngineFolder(e);
        return why;
    }
    return std::string();
}

bool startEngine(std::string& reason)
{
    EngineState& e = engine();
    if (e.state == Engine::Untried) {
        e.state = Engine::Unavailable;
        const char* setting = std::getenv(kSandboxSetting);
        e.sandbox = setting == nullptr || std::string(setting) != "off";
        HostWindow* window = HostWindow::mainWindow();
        unsigned long gameWindow = 0;
        if (HostWindow::videoDriver() != "x11") {
            e.reason = "no X11 display for the web engine (video driver " +
                       (HostWindow::videoDriver().empty() ? std::string("none") : HostWindow::videoDriver()) + ")";
        } else if (window == nullptr || (gameWindow = HostXWindow::windowForOthers(window->sdlWindow())) == 0) {
            e.reason = "the game's window is not an X11 window";
        } else if (e.sandbox && !webSandboxRuns()) {
            e.reason = "the web engine's process sandbox cannot start here";
        } else {
            e.reason = startEngineIn(e, gameWindow);
            if (e.reason.empty()) {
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

// A process as its /proc/PID/stat tells it.
struct ProcessStat {
    std::string name;
    char state = 0;
    long parent = 0;

    // Ended, and waiting to be collected.
    bool ended() const { return state == 'Z' || state == 'X'; }
};

// Reads "PID (NAME) STATE PARENT ..." (the name may hold spaces and
// brackets); false where the process is not there (any more).
bool readProcessStat(const std::string& pid, ProcessStat& process)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 4 >= text.size())
        return false;
    process.name = text.substr(open + 1, close - open - 1);
    process.state = text[close + 2];
    process.parent = std::atol(text.c_str() + close + 4);
    return true;
}

// Whether the process has gone, or ended and waits to be collected.
bool processEnded(int pid)
{
    ProcessStat process;
    return !readProcessStat(std::to_string(pid), process) || process.ended();
}

// Ends the engine's processes at once, whatever their pages run, and waits
// until they have gone, so that nothing writes into the engine's folder any
// more. Their parents collect them (the engine those it started).
void endEngineProcesses()
{
    const std::vector<int> running = HostWebView::helperProcesses(static_cast<int>(::getpid()));
    for (int pid : running)
        ::kill(pid, SIGKILL);
    const auto end = std::chrono::steady_clock::now() + kProcessEndWait;
    for (int pid : running) {
        while (!processEnded(pid) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

std::unique_ptr<HostWebView> HostWebView::create(Listener& listener, std::string& reason)
{
    if (!startEngine(reason))
        return nullptr;
    EngineState& e = engine();
    if (!makeEngineFolder(e)) {
        reason = "the web engine has no temporary folder";
        return nullptr;
    }
    std::unique_ptr<HostWebView> made(new HostWebView(listener));
    made->enginePage_ = e.engine->openPage(*made);
    e.views.push_back(made.get());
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
    if (!enginePage_)
        return;
    enginePage_.reset();
    shown_ = false;
    EngineState& e = engine();
    const bool lastPage = std::none_of(e.views.begin(), e.views.end(),
                                       [](const HostWebView* view) { return view->enginePage_ != nullptr; });
    if (lastPage) {
        endEngineProcesses();
        removeEngineFolder(e);
    }
}

void HostWebView::load(const std::string& address)
{
    if (enginePage_)
        enginePage_->load(address);
}

void HostWebView::place(const Rect& frame, const Rect& uncovered, float zoom)
{
    if (enginePage_)
        enginePage_->place(frame, uncovered, zoom);
}

void HostWebView::setShown(bool shown)
{
    if (!enginePage_ || shown == shown_)
        return;
    shown_ = shown;
    enginePage_->setShown(shown);
}

void HostWebView::runScript(const std::string& script)
{
    // As a "javascript:" address of the page: the page's process runs it, and
    // the game's process starts no script engine of its own (whose
    // sanitizer-built templates the engine's library would share). The script
    // ends in "void 0", so that no value of it replaces the page.
    load("javascript:" + HostMail::percentEncode(script + "void 0;"));
}

void HostWebView::pumpEvents()
{
    // A frame with nothing for the engine to do leaves the game's GL context
    // alone (an engine call makes it current again afterwards).
    EngineState& e = engine();
    if (e.state == Engine::Running && e.engine->pending())
        e.engine->pump(kPumpLimit);
}

void HostWebView::shutdown()
{
    EngineState& e = engine();
    if (e.state != Engine::Running)
        return;
    // The last page's close ends the engine's processes and removes its folder
    // (with no page open, that was done when the last one closed).
    for (HostWebView* view : e.views)
        view->close();
}

void HostWebView::pageLoaded()
{
    listener_.webViewLoaded();
}

void HostWebView::pageFailed(const std::string& engineDomain, int code)
{
    const LoadError mapped = loadError(engineDomain, code);
    listener_.webViewFailed(mapped.domain, mapped.code);
}

void HostWebView::pageEnded()
{
    listener_.webViewEnded();
}

void HostWebView::pageEscape()
{
    listener_.webViewEscape();
}

bool HostWebView::pageMayGo(const std::string& address)
{
    if (keepsNavigation(address))
        return true;
    HostLog::write("web panel: a link to a \"%s\" address is not followed", webLowerScheme(address).c_str());
    return false;
}

std::vector<int> HostWebView::helperProcesses(int parent)
{
    // Every process with its parent and whether it is one of the engine's.
    std::map<long, std::vector<long>> children;
    std::vector<long> engineChildren;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return {};
    while (dirent* entry = ::readdir(proc)) {
        const long pid = std::atol(entry->d_name);
        if (pid <= 0)
            continue;
        ProcessStat process;
        if (!readProcessStat(entry->d_name, process) || process.ended())
            continue;
        children[process.parent].push_back(pid);
        const std::string& name = process.name;
        if (process.parent == parent &&
            (name.rfind("WebKit", 0) == 0 || name == "bwrap" || name == "xdg-dbus-proxy"))
            engineChildren.push_back(pid);
    }
    ::closedir(proc);
    std::vector<int> found;
    std::vector<long> next = engineChildren;
    while (!next.empty()) {
        const long pid = next.back();
        next.pop_back();
        found.push_back(static_cast<int>(pid));
        auto below = children.find(pid);
        if (below != children.end())
            next.insert(next.end(), below->second.begin(), below->second.end());
    }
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
