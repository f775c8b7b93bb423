/*
 * Keeps a process-wide list of named stores and calls their writers in the order they were added.
 * add returns a Registration that owns the place in the list; resetting or destroying it takes the
 * store out. A walk goes over a copy of the list and holds only the lock of the entry it is
 * calling, so a writer may add or remove stores meanwhile. writeUnsaved calls the again writers,
 * or all of them in full once after folderRemade.
 */
#include "core/WriteRegistry.h"

#include "core/Device.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

struct WriteRegistry::Registration::Entry {
    std::string name;
    Writers writers;
    // Held while a walk calls the store and while it leaves; recursive, so
    // that a store may leave from inside its own writer.
    std::recursive_mutex calling;
    bool live = true; // under `calling`
};

namespace writeregistry_detail {

using Entry = WriteRegistry::Registration::Entry;

struct List {
    std::mutex lock;
    std::vector<std::shared_ptr<Entry>> entries;
    // Atomic, so folderRemade can set it without taking the list's lock.
    std::atomic<bool> remade{false};
};

// Never destroyed: stores that live in statics leave it at exit.
List& list()
{
    static List* registry = new List;
    return *registry;
}

std::vector<std::shared_ptr<Entry>> snapshot()
{
    // The copied shared pointers keep an entry alive for the walk even when it leaves the list
    // meanwhile.
    List& registry = list();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.entries;
}

template <typename Call>
void walk(Call call)
{
    for (const std::shared_ptr<Entry>& entry : snapshot()) {
        std::lock_guard<std::recursive_mutex> guard(entry->calling);
        // The entry may have left after the copy was taken; its store may be gone by then, so its
        // writers must not run.
        if (entry->live)
            call(entry->writers);
    }
}

} // namespace writeregistry_detail

WriteRegistry::Registration::~Registration()
{
    reset();
}

// Moving empties the other's pointer, so its destructor finds nothing to take out.
WriteRegistry::Registration::Registration(Registration&& other) noexcept : entry_(std::move(other.entry_)) {}

WriteRegistry::Registration& WriteRegistry::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // The entry held so far leaves the list first; otherwise it would stay there with no
        // Registration to remove it.
        reset();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void WriteRegistry::Registration::reset()
{
    if (entry_ == nullptr)
        return;
    {
        // Waits for a writer running on another thread, so once reset returns the store can be
        // destroyed. This lock is released before the list's lock is taken: a writer that calls
        // add takes the list's lock while its own entry is locked, and the opposite nesting could
        // deadlock.
        std::lock_guard<std::recursive_mutex> guard(entry_->calling);
        entry_->live = false;
    }
    writeregistry_detail::List& registry = writeregistry_detail::list();
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        auto& entries = registry.entries;
        entries.erase(std::remove(entries.begin(), entries.end(), entry_), entries.end());
    }
    entry_.reset();
}

WriteRegistry::Registration WriteRegistry::add(const std::string& name, Writers writers)
{
    Registration registration;
    registration.entry_ = std::make_shared<Registration::Entry>();
    // The entry is filled before it joins the list, so no walk sees it half made. Names are not
    // compared: two stores with one name get an entry each.
    registration.entry_->name = name;
    registration.entry_->writers = std::move(writers);
    writeregistry_detail::List& registry = writeregistry_detail::list();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.entries.push_back(registration.entry_);
    return registration;
}

void WriteRegistry::writeUnsaved(bool ending)
{
    // Done before the flag is read, so a folderRemade call made by then counts for this same pass.
    if (Device* device = Device::instance())
        device->checkDocumentsFolder();
    // Reading and clearing are one step, so a mark set at the same moment is not lost and a single
    // caller does the full write.
    if (writeregistry_detail::list().remade.exchange(false)) {
        writeAll();
        return;
    }
    writeregistry_detail::walk([ending](const Writers& writers) {
        // A store may leave either writer unset; it is then skipped in that kind of walk.
        if (writers.again)
            writers.again(ending);
    });
}

void WriteRegistry::writeAll()
{
    writeregistry_detail::walk([](const Writers& writers) {
        if (writers.all)
            writers.all();
    });
}

void WriteRegistry::folderRemade()
{
    writeregistry_detail::list().remade.store(true);
}

std::vector<std::string> WriteRegistry::names()
{
    std::vector<std::string> names;
    for (const auto& entry : writeregistry_detail::snapshot())
        names.push_back(entry->name);
    return names;
}
