#include "core/IReload.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Registration order is kept as a rising sequence number, so a walk can find
// the entry after the last one it called whatever joined or left meanwhile.
struct ReloadEntry {
    uint64_t sequence;
    IReload* object;
};

struct ReloadRegistry {
    std::vector<ReloadEntry> entries;
    uint64_t nextSequence = 1;
};

// Never destroyed, so objects that outlive static destruction can still leave it.
ReloadRegistry& reloadRegistry()
{
    static ReloadRegistry* registry = new ReloadRegistry();
    return *registry;
}

} // namespace

IReload::IReload()
{
    ReloadRegistry& registry = reloadRegistry();
    registry.entries.push_back({registry.nextSequence++, this});
}

IReload::~IReload()
{
    std::vector<ReloadEntry>& entries = reloadRegistry().entries;
    auto found = std::find_if(entries.begin(), entries.end(), [this](const ReloadEntry& e) { return e.object == this; });
    if (found != entries.end())
        entries.erase(found);
}

void IReload::reloadAll()
{
    ReloadRegistry& registry = reloadRegistry();
    uint64_t lastCalled = 0;
    for (;;) {
        // The entries stay sorted by sequence: appends only, removals keep order.
        auto next = std::upper_bound(registry.entries.begin(), registry.entries.end(), lastCalled,
                                     [](uint64_t sequence, const ReloadEntry& e) { return sequence < e.sequence; });
        if (next == registry.entries.end())
            break;
        lastCalled = next->sequence;
        next->object->reload();
    }
}
