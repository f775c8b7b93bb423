// Feeds a save file to a puzzle: the input is the text of the save of a small
// fixed puzzle (A 2 and B 2 at the start; A + B = C, C + C = T the target,
// A + C = D; all three searched), served by an in-memory device. After the
// load only elements of the puzzle are held and an element not held has no
// units, at most 100 reactions can be undone, the progress stays within its
// total and a hint is a searched reaction; the file written reads back as the
// same state; every undo keeps all of that and takes one entry off the stack.
#include "../tests/support/NullDevice.cpp"
#include "FuzzEpisodeWorld.h"

#include "application/Application.h"
#include "core/MessageQueue.h"
#include "modes/PuzzleGame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const kPuzzleEpisode = R"(<Episode>
	<GameType>puzzle</GameType>
	<Elements>elements.xml</Elements>
	<Reactions>reactions.xml</Reactions>
	<Save>puz_save.xml</Save>
	<Start><Element count="2">A</Element><Element count="2">B</Element></Start>
	<Parameters>
		<Param name="targetElement">T</Param>
		<Param name="filteredReactions">filtered.csv</Param>
		<Param name="minimumReactions">3</Param>
	</Parameters>
</Episode>)";

const char* const kPuzzleElements = R"(<Elements>
	<Element group="g1">A</Element>
	<Element group="g1">B</Element>
	<Element group="g2">C</Element>
	<Element group="g3">T</Element>
	<Element group="g4">D</Element>
</Elements>)";

const char* const kPuzzleReactions = R"(<Reactions>
	<Reaction e0="A" e1="B" r0="C"/>
	<Reaction e0="C" e1="C" r0="T"/>
	<Reaction e0="A" e1="C" r0="D"/>
</Reactions>)";

FuzzEpisodeWorld& fuzzPuzzleWorld()
{
    static FuzzEpisodeWorld* world = new FuzzEpisodeWorld(
        "puz", {{"episode.xml", kPuzzleEpisode},
                {"elements.xml", kPuzzleElements},
                {"reactions.xml", kPuzzleReactions},
                {"filtered.csv", "A,B,C\nC,C,T\nA,C,D\n"}});
    return *world;
}

std::string fuzzPuzzleState(PuzzleGame& game)
{
    std::ostringstream out;
    for (const auto& [name, element] : game.getOpenedElements())
        out << name << ' ' << element->getCount() << '\n';
    writeFuzzReactionsAndProperties(out, game);
    const Game::Progress progress = game.getProgress(false, false);
    out << progress.first << '/' << progress.second << ' ' << game.getHintReaction().toString() << ' '
        << game.isCompleted();
    return out.str();
}

void checkPuzzle(PuzzleGame& game)
{
    for (const auto& [name, element] : game.getOpenedElements())
        if (game.findElement(name) != element)
            std::abort();
    for (const auto& [name, element] : game.getAllElements())
        if (game.getOpenedElements().count(name) == 0 && element->getCount() != 0)
            std::abort();
    if (game.getLastReactions().size() > 100)
        std::abort();
    const Game::Progress progress = game.getProgress(false, false);
    if (progress.second != 3 || progress.first > progress.second)
        std::abort();
    static const std::set<std::string> searched = {"A,B", "C,C", "A,C"};
    const std::string hint = game.getHintReaction().getSources().toString();
    if (!hint.empty() && searched.count(hint) == 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEpisodeWorld& world = fuzzPuzzleWorld();
    const std::string save = world.application.getDocumentsPath("puz_save.xml");
    world.device->files[save] = std::string(reinterpret_cast<const char*>(data), size);

    PuzzleGame game;
    game.init(&world.episode);
    game.load(Game::LOAD_OPEN);
    checkPuzzle(game);

    // The file written by the load reads back as the same state.
    const std::string state = fuzzPuzzleState(game);
    PuzzleGame again;
    again.init(&world.episode);
    again.load(Game::LOAD_OPEN);
    if (fuzzPuzzleState(again) != state)
        std::abort();

    while (game.hasUndo()) {
        const size_t before = game.getLastReactions().size();
        game.undo();
        world.application.getMessageQueue().clearMessages("REACTION_ELEMENTS");
        if (game.getLastReactions().size() + 1 != before)
            std::abort();
        checkPuzzle(game);
    }
    return 0;
}
