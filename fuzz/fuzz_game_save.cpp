// Feeds a package save file to the package state: the input is the text of the
// save of a small fixed package, served by an in-memory device. The state read
// from it must stay within the package, and writing it and reading it back must
// give the same state.
#include "../tests/support/NullDevice.cpp"
#include "FuzzEpisodeWorld.h"

#include "application/Application.h"
#include "model/Game.h"
#include "model/LogicEpisode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

const char* const kEpisode = R"(<Episode version="2">
	<Elements>elements.xml</Elements>
	<Reactions>reactions.xml</Reactions>
	<Save>save.xml</Save>
	<Start><Element>Fire</Element><Element>Water</Element></Start>
	<Reset><Element>Air</Element></Reset>
	<Actions>
		<Condition class="initial" id="intro" cmd="show_teaser" param="intro"/>
	</Actions>
</Episode>)";

const char* const kElements = R"(<Elements>
	<Element group="Basic">Fire</Element>
	<Element group="Basic">Water</Element>
	<Element group="Basic">Air</Element>
	<Element group="Vapour">Steam</Element>
	<Element group="Vapour" remember="yes">Cloud</Element>
	<Element group="Drinks" adult="yes">Beer</Element>
</Elements>)";

const char* const kReactions = R"(<Reactions>
	<Reaction e0="Fire" e1="Water" r0="Steam"/>
	<Reaction e0="Air" e1="Steam" r0="Cloud"/>
	<Reaction e0="Steam" e1="Water" r0="Beer" r1="Cloud"/>
</Reactions>)";

FuzzEpisodeWorld& fuzzGameWorld()
{
    static FuzzEpisodeWorld* world = new FuzzEpisodeWorld(
        "fuzz", {{"episode.xml", kEpisode}, {"elements.xml", kElements}, {"reactions.xml", kReactions}});
    return *world;
}

std::string fuzzGameState(Game& game)
{
    std::ostringstream out;
    for (const auto& [name, element] : game.getOpenedElements())
        out << name << ' ' << element->getCount() << ' ' << element->getInitial() << ' ' << element->getGhostTime()
            << '\n';
    writeFuzzReactionsAndProperties(out, game);
    // The remembered element is left out: an empty saved name is written as no
    // name, and opening a remembered element then names it again.
    out << game.isCompleted() << game.isUnlocked() << game.canBeOpened();
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEpisodeWorld& world = fuzzGameWorld();
    const std::string save = world.application.getDocumentsPath("save.xml");
    world.device->files[save] = std::string(reinterpret_cast<const char*>(data), size);

    Game game;
    game.init(&world.episode);
    game.setKidsSafe(size % 2 == 1);
    game.load(Game::LOAD_OPEN);

    for (const auto& [name, element] : game.getOpenedElements())
        if (game.findElement(name) != element)
            std::abort();
    for (const auto& [stamp, name] : game.getGhostList())
        if (stamp < 1 || game.getOpenedElements().count(name) == 0)
            std::abort();
    const LogicReactionList::ReactionSet& known = world.episode.getReactionList().getReactionSet();
    for (const Game::ReactionInfo& reaction : game.getMadeReactions())
        if (known.find(reaction.getSources()) == known.end())
            std::abort();
    game.getHintReaction();
    game.getProgress(false, false);

    // The file written by the open load reads back as the same state.
    const std::string state = fuzzGameState(game);
    Game again;
    again.init(&world.episode);
    again.setKidsSafe(game.isKidsSafe());
    again.load(Game::LOAD_OPEN);
    if (fuzzGameState(again) != state)
        std::abort();
    return 0;
}
