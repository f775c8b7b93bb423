// Feeds the achievements' files to the manager and the game network's id
// list: the first byte chooses the file (0 the definitions over a fixed save,
// 1 the save over fixed definitions, 2 the id list). Every achievement found
// must be the one asked for, a timer pass must leave no negative delay, and a
// written save must read back and write the same bytes.
#include "../tests/support/NullDevice.cpp"
#include "../tests/support/MemoryDevice.h"

#include "application/Application.h"
#include "core/JTime.h"
#include "social/Achievement.h"
#include "social/AchievementsMng.h"
#include "social/IOSAchievementsHandler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kDefinitions = R"(<Achievements>
	<Achievement points="10" name="A" desc="B" openfeintid="701332" image="/achievements/701332.png"/>
	<Achievement openfeintid="605992"/>
	<Achievement openfeintid="go_to_main_game_3"/>
</Achievements>)";

const char* const kSave = R"(<Achievements>
	<Achievement done="1" animationComplete="0" openfeintid="701332" dt="0"/>
	<Achievement done="0" animationComplete="0" openfeintid="605992" dt="-2147483648"/>
</Achievements>)";

struct FuzzAchievementsWorld {
    MemoryDevice* device = new MemoryDevice;
    Application application;

    FuzzAchievementsWorld()
    {
        Device::setInstance(device);
        application.setDataRoot("/bundle");
        application.setDocumentsRoot("/docs");
        Application::setInstance(&application);
    }
};

FuzzAchievementsWorld& fuzzAchievementsWorld()
{
    static FuzzAchievementsWorld* world = new FuzzAchievementsWorld;
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int kind = data[0] % 3;
    if (kind == 2) {
        IOSAchievementsHandler handler(input);
        for (const auto& [id, identifier] : handler.ids())
            if (handler.gameCenterId(id) != identifier)
                std::abort();
        return 0;
    }
    FuzzAchievementsWorld& world = fuzzAchievementsWorld();
    const std::string definitionsPath = world.application.getDataPath(AchievementsMng::kDefinitionsFile);
    const std::string savePath = world.application.getDocumentsPath(AchievementsMng::kSaveFile);
    world.device->files.clear();
    world.device->files[definitionsPath] = kind == 0 ? input : kDefinitions;
    world.device->files[savePath] = kind == 0 ? kSave : input;

    std::string saved;
    {
        AchievementsMng manager;
        for (const auto& [id, achievement] : manager.getAchievements())
            if (manager.find(id) != achievement.get() || achievement->id != id)
                std::abort();
        manager.onTimer(JTime::fromSeconds(5.0));
        for (const auto& [id, achievement] : manager.getAchievements())
            if (achievement->delay < 0)
                std::abort();
        manager.resetAll();
        saved = manager.progressText();
    }
    world.device->files[savePath] = saved;
    AchievementsMng again;
    if (again.progressText() != saved)
        std::abort();
    return 0;
}
