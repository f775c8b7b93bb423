/*
 * Keeps a process-wide table from file path to the reason for its hold. Each operation locks the
 * table for its whole call, so single calls are atomic, but a `held` followed by a `hold` is not.
 * Paths compare as plain text, so two spellings of one file are two entries.
 */
#include "core/HeldFiles.h"

#include <map>
#include <mutex>

namespace heldfiles_detail {

struct Holds {
    std::mutex lock;
    std::map<std::string, std::string> reasons; // by path
};

// Never destroyed: stores that live in statics write at exit.
Holds& holds()
{
    static Holds* all = new Holds;
    return *all;
}

} // namespace heldfiles_detail

bool HeldFiles::hold(const std::string& path, const std::string& why)
{
    heldfiles_detail::Holds& all = heldfiles_detail::holds();
    std::lock_guard<std::mutex> guard(all.lock);
    // `emplace` leaves an existing entry alone, so a second hold keeps the first reason and
    // returns false.
    return all.reasons.emplace(path, why).second;
}

bool HeldFiles::release(const std::string& path)
{
    heldfiles_detail::Holds& all = heldfiles_detail::holds();
    std::lock_guard<std::mutex> guard(all.lock);
    return all.reasons.erase(path) != 0;
}

bool HeldFiles::held(const std::string& path)
{
    heldfiles_detail::Holds& all = heldfiles_detail::holds();
    std::lock_guard<std::mutex> guard(all.lock);
    return all.reasons.count(path) != 0;
}

std::string HeldFiles::reason(const std::string& path)
{
    heldfiles_detail::Holds& all = heldfiles_detail::holds();
    std::lock_guard<std::mutex> guard(all.lock);
    auto found = all.reasons.find(path);
    // Returned as a copy, since another thread may erase the entry once the lock is gone.
    return found != all.reasons.end() ? found->second : std::string();
}

void HeldFiles::clear()
{
    heldfiles_detail::Holds& all = heldfiles_detail::holds();
    std::lock_guard<std::mutex> guard(all.lock);
    all.reasons.clear();
}
