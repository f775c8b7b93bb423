// Feeds one input to the planet's three readers: up to the first NUL byte the
// planet file ("/planet/planet.xml" of the resolution folder), up to the
// second the planet save, the rest the mission save, all served from memory.
// Every element must carry a lower-case id; what the saves write must read
// back to the same text.
#include "FuzzMapDevice.h"

#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class FuzzPlanetDevice : public FuzzMapDevice {
public:
    bool readFile(const std::string& path, std::string& out) override { return readResource(path, out); }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        files[path] = data;
        return true;
    }
};

// Folders in memory, an image cache so that the planet file is looked for.
class FuzzPlanetServices : public ScreenServices {
public:
    std::string getDocumentsPath(const std::string& relative) const override { return "/docs/" + relative; }
    std::string getResolutionPath(const std::string& relative, int /*resolutionClass*/) const override
    {
        return "/res" + relative;
    }
    ImageManager* getImageManager() const override { return &images_; }
    int64_t getCurrentTime() const override { return 1767225600; }

private:
    mutable ImageManager images_;
};

struct FuzzPlanetWorld {
    FuzzPlanetDevice* device = new FuzzPlanetDevice;
    FuzzPlanetServices services;
    FuzzPlanetWorld()
    {
        Device::setInstance(device);
        ScreenServices::setInstance(&services);
    }
};

FuzzPlanetWorld& fuzzPlanetWorld()
{
    static FuzzPlanetWorld* world = new FuzzPlanetWorld;
    return *world;
}

std::string fuzzPart(const std::string& input, size_t& from)
{
    const size_t end = input.find('\0', from);
    std::string part = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
    from = end == std::string::npos ? input.size() : end + 1;
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzPlanetWorld& world = fuzzPlanetWorld();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    const std::string planetFile = fuzzPart(input, from);
    const std::string planetSave = fuzzPart(input, from);
    const std::string missionSave = input.substr(from);

    // Without a game flow no layer names an element: the reader's ids come
    // from every name the file holds.
    std::set<std::string> names;
    std::vector<std::string> everything;
    PlanetLogic::planetElementIds(planetFile, {}, everything);
    for (size_t start = planetFile.find("name=\""); start != std::string::npos;
         start = planetFile.find("name=\"", start + 1)) {
        const size_t end = planetFile.find('"', start + 6);
        if (end == std::string::npos)
            break;
        std::string name = planetFile.substr(start + 6, end - start - 6);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    std::vector<std::string> ids;
    PlanetLogic::planetElementIds(planetFile, names, ids);
    world.device->files["/res/planet/planet.xml"] = planetFile;
    world.device->files["/docs/planet_save.xml"] = planetSave;
    world.device->files["/docs/mission_save.xml"] = missionSave;

    PlanetLogic& planet = PlanetLogic::instance();
    planet.addElements(ids, {"Air", "Fire"}, 1767225600);
    planet.load();
    for (const auto& [id, element] : planet.getElements()) {
        for (char c : id)
            if (std::isupper(static_cast<unsigned char>(c)))
                std::abort();
        if (id.empty() || element == nullptr || element->getId() != id)
            std::abort();
    }
    const std::string planetText = planet.saveText();
    planet.loadText(planetText, "round trip");
    if (planet.saveText() != planetText)
        std::abort();

    PlanetMissionMng& missions = PlanetMissionMng::instance();
    for (const auto& mission : missions.getMissions())
        if (mission->getReactionNumber() < 0 || mission->getReactionNumber() > INT32_MAX)
            std::abort();
    const std::string missionText = missions.saveText();
    missions.clear();
    missions.loadText(missionText, "round trip");
    if (missions.saveText() != missionText)
        std::abort();

    PlanetLogic::destroy();
    PlanetMissionMng::destroy();
    return 0;
}
