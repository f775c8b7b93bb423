#include "platform/host/MovieReader.h"

#include "platform/host/HostModule.h"

#include <system_error>
#include <thread>

namespace {

// Opens the module on a thread of its own that ends as soon as it has: what
// the libraries it links set up while they load for the thread that loads
// them (their thread-local data) goes with that thread, never with a movie's
// worker, which may still be inside a read when the program ends.
const HostModule* openModule(std::string& why)
{
    if (HostModule::isOpen(MovieReader::kModule))
        return HostModule::open(MovieReader::kModule, why);
    const HostModule* module = nullptr;
    try {
        std::thread([&module, &why] { module = HostModule::open(MovieReader::kModule, why); }).join();
    } catch (const std::system_error&) {
        module = HostModule::open(MovieReader::kModule, why);
    }
    return module;
}

} // namespace

std::unique_ptr<MovieReader> MovieReader::create(std::string& reason)
{
    std::string why;
    const HostModule* module = openModule(why);
    const Entry entry = module != nullptr ? module->entryAs<Entry>(kEntry) : nullptr;
    MovieReader* reader = entry != nullptr ? entry(kInterfaceVersion) : nullptr;
    if (reader == nullptr) {
        if (module != nullptr)
            why = entry == nullptr ? std::string("it has no entry point ") + kEntry
                                   : "it is of another version or out of memory";
        reason = "the movie decoder cannot be loaded (" + why + ")";
        return nullptr;
    }
    return std::unique_ptr<MovieReader>(reader);
}
