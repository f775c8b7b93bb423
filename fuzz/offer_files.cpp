// The readers of the sales' files: the offer presets, "auto_offers.xml",
// "auto_action.xml" and the fortune wheel's prize table. Any text reads
// without harm; the offers' records written back read the same.
#include "FuzzMapDevice.h"

#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "bonus/MessageBoxFortune.h"
#include "core/Device.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Serves the documents files from the same map.
class OfferFilesDevice : public FuzzMapDevice {
public:
    // Forwarding to readResource makes both kinds of read look in the one map, where writeFile
    // stores its data.
    bool readFile(const std::string& path, std::string& out) override { return readResource(path, out); }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        files[path] = data;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // The lambda runs only for the first input; later inputs reuse the device already handed to
    // Device.
    static OfferFilesDevice* device = [] {
        auto* made = new OfferFilesDevice;
        Device::setInstance(made);
        return made;
    }();
    // Drops what saveState wrote for the previous input, so each input starts from its own text
    // alone.
    device->files.clear();
    device->files[AutoOffers::kPresetsFile] = text;
    device->files[AutoOffers::kStateFile] = text;
    device->files[AutoAction::kStateFile] = text;

    AutoOffers* offers = AutoOffers::instance();
    // The offers object is shared between inputs, so it is emptied before loading and again after
    // the checks.
    offers->resetForTests();
    offers->loadPresets();
    offers->loadState();
    // A copy, because the second loadState changes the offers it is compared with.
    const std::map<std::string, AutoOfferTime> read = offers->getOffers();
    offers->saveState();
    offers->loadState();
    if (offers->getOffers().size() != read.size())
        std::abort();
    // With equal sizes, finding each old key among the new ones proves both key sets are the same;
    // start and end times must match too.
    for (const auto& [key, time] : read) {
        auto found = offers->getOffers().find(key);
        if (found == offers->getOffers().end() || found->second.timeStart != time.timeStart ||
            found->second.timeEnd != time.timeEnd)
            std::abort();
    }
    offers->getOfferTimeLeft();
    offers->resetForTests();

    {
        AutoAction actions;
        actions.readState(text);
        // Each action read must be found by its own id; with duplicate ids, any match is enough.
        for (const auto& action : actions.getActions())
            if (actions.findAction(action->id) == nullptr)
                std::abort();
    }

    MessageBoxFortune wheel;
    wheel.parseTable(text);
    return 0;
}
