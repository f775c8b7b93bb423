// Feeds a saved mini-game record to its game: the first byte chooses the game
// (odd: the direct-match game, even: the falling-element one),
// the rest is the package's "userData" text. The game loads it on its first
// update, plays a few frames and is left again (which saves).
#include "../tests/support/NullDevice.cpp"
#include "../tests/support/MemoryDevice.h"

#include "application/Application.h"
#include "core/JTime.h"
#include "minigames/Zarovuda.h"
#include "minigames/ZuzavErur.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kGameFile = R"(<Game>
	<Package name="main_game_1" file="episodes/main_game_1.xml" canopened="1"/>
	<Package name="zuzaverur" file="episodes/zuzaverur.xml" canopened="1"/>
	<Package name="zarovuda" file="episodes/zarovuda.xml" canopened="1"/>
</Game>)";

// The first %s takes the game type and the second the name in front of "_save.xml"; episode()
// fills them in that order.
const char* const kEpisode = R"(<Episode>
	<GameType>%s</GameType>
	<Elements>../elements.xml</Elements>
	<Reactions>../reactions.xml</Reactions>
	<Save>%s_save.xml</Save>
	<Start><Element>Air</Element><Element>Earth</Element><Element>Fire</Element><Element>Water</Element></Start>
</Episode>)";

// Every reactant and result in kReactions is listed here, while Void takes part in no reaction and
// Wine alone carries the adult mark.
const char* const kElements = R"(<Elements>
	<Element group="Basic">Air</Element>
	<Element group="Basic">Earth</Element>
	<Element group="Basic">Fire</Element>
	<Element group="Basic">Water</Element>
	<Element group="Basic">Steam</Element>
	<Element group="Basic">Sea</Element>
	<Element group="Basic">Lava</Element>
	<Element group="Basic">Ash</Element>
	<Element group="Basic" adult="yes">Wine</Element>
	<Element group="Basic">Void</Element>
</Elements>)";

// The four reactions cover different shapes: two different elements, an element with itself (Water
// and Water), a pair with two results (Lava and Ash), and one whose result is the adult element.
const char* const kReactions = R"(<Reactions>
	<Reaction e0="Fire" e1="Water" r0="Steam"/>
	<Reaction e0="Water" e1="Water" r0="Sea"/>
	<Reaction e0="Earth" e1="Fire" r0="Lava" r1="Ash"/>
	<Reaction e0="Air" e1="Earth" r0="Wine"/>
</Reactions>)";

std::string episode(const char* type, const char* name)
{
    std::string text = kEpisode;
    // Each find returns the first %s still left, so the second call reaches the save name only
    // because the first has already replaced its own. With "zuzaverur" twice, the text holds the
    // type zuzaverur and the save file zuzaverur_save.xml. A type that itself contained %s would
    // break this.
    text.replace(text.find("%s"), 2, type);
    text.replace(text.find("%s"), 2, name);
    return text;
}

struct FuzzMiniGameWorld {
    MemoryDevice* device = new MemoryDevice;
    Application application;

    FuzzMiniGameWorld()
    {
        // These keys sit under the data root "/bundle" set below, and the episodes'
        // "../elements.xml" leads from the episodes folder to "/bundle/data/elements.xml". Moving
        // one means changing the others.
        device->files["/bundle/data/zemble_orin.xml"] = kGameFile;
        device->files["/bundle/data/episodes/main_game_1.xml"] = episode("main", "main_game_1");
        device->files["/bundle/data/episodes/zuzaverur.xml"] = episode("zuzaverur", "zuzaverur");
        device->files["/bundle/data/episodes/zarovuda.xml"] = episode("zarovuda", "zarovuda");
        device->files["/bundle/data/elements.xml"] = kElements;
        device->files["/bundle/data/reactions.xml"] = kReactions;
        Device::setInstance(device);
        application.setDataRoot("/bundle");
        application.setDocumentsRoot("/docs");
        application.createConfig();
        Application::setInstance(&application);
        // The seed is the same for every run, so that a failing input can be replayed.
        HostOptions options;
        options.seedGiven = true;
        options.seed = 1;
        HostLoop::instance().setOptions(options);
        // Loading comes last because it needs the files, the device, the roots and the application
        // instance set above.
        application.getGameFlow()->load();
    }
};

FuzzMiniGameWorld& fuzzMiniGameWorld()
{
    // Built on the first call and never deleted, so the application and its packages carry over
    // from one input to the next.
    static FuzzMiniGameWorld* world = new FuzzMiniGameWorld;
    return *world;
}

void playFallingElements(const std::string& record)
{
    ZuzavErur game;
    game.willAppear();
    // The record goes in after willAppear but before the first update, which is when the game
    // reads it. If the package isn't found, the game still plays, without the record.
    if (Game* package = fuzzMiniGameWorld().application.getGameFlow()->getGame("zuzaverur"))
        package->StringStringProperty::set("userData", record);
    // Eight steps of 0.25 make two seconds of game time before the touch.
    for (int frame = 0; frame < 8; ++frame)
        game.update(JTime::fromSeconds(0.25));
    game.onTouchDown(150, 100);
    game.onTouchMoved(150, 160);
    game.onTouchUp(150, 160);
    game.update(JTime::fromSeconds(0.25));
    game.willDisappear();
    game.didDisappear();
}

void playDirectMatch(const std::string& record)
{
    Zarovuda game;
    game.willAppear();
    if (Game* package = fuzzMiniGameWorld().application.getGameFlow()->getGame("zarovuda"))
        package->StringStringProperty::set("userData", record);
    for (int frame = 0; frame < 8; ++frame)
        game.update(JTime::fromSeconds(0.25));
    // A drag straight down by 40 units, from y 80 to 120, followed by one more second of play in
    // four steps.
    game.fieldTouchDown(60, 80);
    game.fieldTouchMoved(60, 120);
    game.fieldTouchUp(60, 120);
    for (int frame = 0; frame < 4; ++frame)
        game.update(JTime::fromSeconds(0.25));
    game.willDisappear();
    game.didDisappear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Called for its effect: the play functions construct their game before they first ask for the
    // world, so the application must already exist here.
    fuzzMiniGameWorld();
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 2) {
    case 1:
        playDirectMatch(record);
        break;
    default:
        playFallingElements(record);
        break;
    }
    return 0;
}
