/*
 * Opens shared libraries from the executable's folder and remembers each outcome by name. `open`
 * looks in the registry first and goes to the loader only for a new name; later calls get the
 * stored module or the stored reason. One mutex guards the registry and is held while a library
 * loads, so other callers wait for the result, and a library's static initialisers must not call
 * `open` or `isOpen`.
 */
#include "platform/host/HostModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// Once `open` returns, exactly one of the two is filled: the module on success, the reason on
// failure.
struct Opened {
    std::unique_ptr<HostModule> module;
    std::string reason;
};

// The modules of this run and their lock. Never destroyed: a thread that is
// never waited for (a movie's worker) may open a module while the program
// ends and its static objects go.
std::mutex& registryMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::map<std::string, Opened>& registry()
{
    static auto* modules = new std::map<std::string, Opened>;
    return *modules;
}

// Dots and slashes are refused, so a name such as "../x" cannot lead the path out of the program's
// folder.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

std::string HostModule::folder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no terminating zero, so the string is built from the returned length.
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

HostModule* HostModule::open(const std::string& name, std::string& reason)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto found = registry().find(name);
    if (found != registry().end()) {
        reason = found->second.reason;
        return found->second.module.get();
    }
    // The entry is made before any check, so that refused names and failed loads are remembered
    // too.
    Opened& opened = registry()[name];
    const std::string where = folder();
    if (!isPlainName(name)) {
        opened.reason = "its name is not a module's name";
    } else if (where.empty()) {
        opened.reason = "the program's folder is not known";
    } else {
        // The module's own symbols stay its own (RTLD_LOCAL): only its entry
        // points are reached, through `entry`.
        const std::string path = where + "/" + name + ".so";
        // Clears an older error, so that the text read below belongs to this dlopen. RTLD_NOW
        // makes unresolved functions fail here and not at a later call.
        dlerror();
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            opened.module.reset(new HostModule(handle));
        } else if (access(path.c_str(), F_OK) != 0) {
            opened.reason = "there is no " + name + ".so beside the program";
        } else {
            const char* error = dlerror();
            opened.reason = std::string("it cannot be loaded (") + (error != nullptr ? error : "unknown error") + ")";
        }
    }
    reason = opened.reason;
    return opened.module.get();
}

bool HostModule::isOpen(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto found = registry().find(name);
    // A name whose opening failed has an entry too, but with a null module.
    return found != registry().end() && found->second.module != nullptr;
}

void* HostModule::entry(const char* symbol) const
{
    return symbol != nullptr ? dlsym(handle_, symbol) : nullptr;
}
