/*
 * Keeps the process-wide hooks and y direction, and reads files through the file hook or, when
 * none is set, from disk. The size and emptiness checks apply to both ways.
 */
#include "Spine/runtime/Runtime.h"

#include "utils/ofUtils.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace skel {

namespace {

// A static local is built on first use, so it is ready even during static initialisation
// elsewhere.
Hooks& hookStore()
{
    static Hooks store;
    return store;
}

std::atomic<bool> gYDown{false};

} // namespace

void setHooks(Hooks hooks)
{
    hookStore() = std::move(hooks);
}

const Hooks& hooks()
{
    return hookStore();
}

bool readFile(const std::string& path, std::string& out)
{
    out.clear();
    bool read = false;
    if (hooks().readFile) {
        read = hooks().readFile(path, out);
    } else {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            out = buffer.str();
            read = true;
        }
    }
    if (read && out.size() > kMaxFileBytes) {
        ofLog(OF_LOG_WARNING, "skeleton: %s is larger than 8 MiB; refused", path.c_str());
        out.clear();
        return false;
    }
    // An empty file counts as a failed read.
    return read && !out.empty();
}

void setYDown(bool yDown)
{
    gYDown = yDown;
}

bool isYDown()
{
    return gYDown;
}

} // namespace skel
