// Feeds the artifact files to the artifact model: an input whose first byte
// is even is the state file over a small fixed set of artifacts, an odd one
// the definitions file (the rest of the input) read with a fixed state. Every
// artifact found must be the one asked for, and a saved state must read back
// and save to the same bytes.
#include "../tests/support/NullDevice.cpp"
#include "../tests/support/MemoryDevice.h"

#include "application/Application.h"
#include "modes/ArtifactMng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kDefinitions = R"(<Artifacts>
	<Artifact id="a"><Name>A</Name><Elements> Fire , ,Fire,Water </Elements><SortIndex>2</SortIndex>
		<Share><Twitter><Desc>D</Desc><Pic>%s</Pic></Twitter></Share></Artifact>
	<Artifact id="b"/>
	<Artifact id="artifact_promo"><SortIndex>9</SortIndex></Artifact>
</Artifacts>)";

const char* const kState = R"(<Artifacts><Artifact id="a"><Opened>1</Opened></Artifact>
<Properties><Property key="submitAttempts">5</Property></Properties></Artifacts>)";

struct FuzzArtifactWorld {
    MemoryDevice* device = new MemoryDevice;
    Application application;

    FuzzArtifactWorld()
    {
        Device::setInstance(device);
        application.setDataRoot("/bundle");
        application.setDocumentsRoot("/docs");
        Application::setInstance(&application);
    }
};

FuzzArtifactWorld& fuzzArtifactWorld()
{
    static FuzzArtifactWorld* world = new FuzzArtifactWorld;
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzArtifactWorld& world = fuzzArtifactWorld();
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool definitions = (data[0] & 1) != 0;
    const std::string definitionsPath = world.application.getDataPath(ArtifactMng::kDefinitionsFile);
    const std::string statePath = world.application.getDocumentsPath(ArtifactMng::kStateFile);
    world.device->files.clear();
    world.device->files[definitionsPath] = definitions ? input : kDefinitions;
    world.device->files[statePath] = definitions ? kState : input;

    std::string saved;
    {
        ArtifactMng manager;
        if (ArtifactMng::instance() != &manager)
            std::abort();
        for (const std::string& id : manager.getArtifactIds()) {
            Artifact* artifact = manager.findArtifact(id);
            if (artifact == nullptr || artifact->getId() != id)
                std::abort();
            artifact->matchesElements(artifact->getElements());
            if (artifact->isPromo() && artifact->open())
                std::abort();
        }
        manager.updateAvailability();
        manager.save();
        saved = world.device->files[statePath];
    }
    if (ArtifactMng::instance() != nullptr)
        std::abort();
    ArtifactMng again;
    again.save();
    if (world.device->files[statePath] != saved)
        std::abort();
    return 0;
}
