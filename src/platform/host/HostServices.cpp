#include "platform/host/HostServices.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Steps {
    std::mutex lock;
    std::vector<std::pair<const void*, std::function<void()>>> list;
};

Steps& steps()
{
    static Steps instance;
    return instance;
}

} // namespace

namespace HostServices {

void add(const void* owner, std::function<void()> step)
{
    Steps& s = steps();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto& entry : s.list) {
        if (entry.first == owner) {
            entry.second = std::move(step);
            return;
        }
    }
    s.list.emplace_back(owner, std::move(step));
}

void remove(const void* owner)
{
    Steps& s = steps();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto it = s.list.begin(); it != s.list.end(); ++it) {
        if (it->first == owner) {
            s.list.erase(it);
            return;
        }
    }
}

void update()
{
    // Steps run outside the lock (a step may register or remove one); owners
    // remove theirs on the main thread, so a copy taken here stays valid.
    std::vector<std::pair<const void*, std::function<void()>>> copy;
    {
        Steps& s = steps();
        std::lock_guard<std::mutex> guard(s.lock);
        copy = s.list;
    }
    for (auto& entry : copy)
        entry.second();
}

} // namespace HostServices
