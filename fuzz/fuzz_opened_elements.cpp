// Feeds the two files of the discovered-element registry to its reader: the
// input up to its first NUL byte is "opened_elements_save.xml", the rest
// "quest_opened_elements_save.xml", served by an in-memory device. Every entry
// read must be named by its key, and what is written must read back as the
// same lists.
#include "../tests/support/NullDevice.cpp"
#include "../tests/support/MemoryDevice.h"

#include "application/Application.h"
#include "core/XmlUtils.h"
#include "model/LogicEpisode.h"
#include "model/OpenedElementsManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <tinyxml.h>

namespace {

struct FuzzRegistryWorld {
    MemoryDevice* device = new MemoryDevice;
    Application application;
    LogicEpisode episode{"fuzz"};
    Game game;

    FuzzRegistryWorld()
    {
        Device::setInstance(device);
        application.setDocumentsRoot("/docs");
        Application::setInstance(&application);
        game.init(&episode);
        game.setUnlocked(true);
    }
};

FuzzRegistryWorld& fuzzRegistryWorld()
{
    static FuzzRegistryWorld* world = new FuzzRegistryWorld;
    return *world;
}

void fuzzCheckList(const OpenedElementsManager::ElementList& list)
{
    for (const auto& [name, element] : list)
        if (name.empty() || element == nullptr || element->getName() != name)
            std::abort();
}

// Both lists in their written form.
std::string fuzzRegistryState(OpenedElementsManager& registry)
{
    TiXmlElement root("State");
    registry.save(&root);
    for (const auto& [quest, list] : registry.getQuestLists()) {
        TiXmlElement* entry = xmlAppendElement(&root, "Quest");
        entry->SetAttribute("name", quest.c_str());
        for (const auto& [name, element] : list)
            element->save(xmlAppendElement(entry, "Element"));
    }
    return xmlPrint(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRegistryWorld& world = fuzzRegistryWorld();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    world.device->files.clear();
    world.device->files[world.application.getDocumentsPath(OpenedElementsManager::kMainFile)] = input.substr(0, cut);
    if (cut != std::string::npos)
        world.device->files[world.application.getDocumentsPath(OpenedElementsManager::kQuestFile)] =
            input.substr(cut + 1);

    OpenedElementsManager registry;
    registry.loadFiles();
    registry.refresh();
    fuzzCheckList(registry.getMainList());
    for (const auto& [quest, list] : registry.getQuestLists())
        fuzzCheckList(list);
    for (const auto& [name, element] : registry.getElements())
        if (registry.getMainList().count(name) == 0)
            std::abort();

    // One addition makes it write both files, which read back as the same lists.
    Game::ElementInfo marker(LogicElementInfo("\x7f marker", "Basic", false, false, "", "", false));
    if (!registry.add(&world.game, &marker))
        return 0;
    registry.saveFiles();
    OpenedElementsManager again;
    again.loadFiles();
    if (fuzzRegistryState(again) != fuzzRegistryState(registry))
        std::abort();
    return 0;
}
