#pragma once

// The planet tests' world: the screens environment over the planet fixture
// data (a main chain of three packages and a quest), a planet file in the
// resolution folder, the goods "mana" and "hint1", and a settable clock. The
// planet's singletons are freed with the world.
#include "../screens/ScreensTestSupport.h"

#include "application/Application.h"
#include "core/Config.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "shop/CommodityManager.h"

#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <string>

namespace planettest {

inline constexpr int64_t kNow = 1767225600;

// Layers of the fixture planet: a globe without a name, element layers, a
// decoration and one for an element of the third package.
inline const char* const kPlanetFile = R"(<Layer path="layers/globe"/>
<Layer name="air" path="layers/air"/>
<Layer name="earth" path="layers/earth"/>
<Layer name="fire" path="layers/fire"/>
<Layer name="water" path="layers/water"/>
<Layer name="steam" path="layers/steam"/>
<Layer name="lava" path="layers/lava"/>
<Layer name="stone" path="layers/stone"/>
<Layer name="metal" path="layers/metal"/>
<Layer name="rust" path="layers/rust"/>
<Layer name="crystal" path="layers/crystal"/>
<Layer name="Cloud" path="layers/cloud"/>
<Layer name="Dust" path="layers/dust"/>
<Layer name="fire" path="layers/fire_again"/>
<Layer name="ice" path="layers/ice"/>
<Layer name="unknown" path="layers/unknown"/>
)";

class PlanetWorld {
public:
    explicit PlanetWorld(const std::string& planetFile = kPlanetFile)
    {
        env.dir().write("resolution/r/planet/planet.xml", planetFile);
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/planet/data", "main_game_1");
        env.application().setCurrentTime(kNow);
        env.dir().write("goods/commodities.xml",
                        "<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/></Commodities>");
        env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
    }
    ~PlanetWorld()
    {
        PlanetLogic::destroy();
        PlanetMissionMng::destroy();
    }

    Application& app() { return env.application(); }
    Config& config() { return *app().getConfig(); }
    GameFlow& flow() { return *app().getGameFlow(); }
    Game& game(const std::string& name) { return *flow().getGame(name); }
    CommodityManager& goods() { return *app().getCommodityManager(); }
    std::string documentsFile(const std::string& name) const { return env.dir().file("documents/" + name); }
    std::string readDocument(const std::string& name) const { return TempDir::read(documentsFile(name)); }
    void writeDocument(const std::string& name, const std::string& text) { env.dir().write("documents/" + name, text); }
    // Opens elements of a package as if made there.
    void open(const std::string& package, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            game(package).openElement(name, 0, false);
    }

    ScreensEnvironment env;
};

} // namespace planettest
