// Feeds the package data readers: the input is cut at zero bytes into a game
// file, an episode file, an elements file and a reactions file (read both as XML
// and as CSV), served by an in-memory device; then every reader runs and its
// results are walked.
#include "../tests/support/NullDevice.cpp"

#include "core/XmlUtils.h"
#include "model/LogicElementList.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "model/LogicReactionList.h"
#include "model/conditions/ConditionClasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

// Serves the pieces of one input by file name; everything else is the episode.
class FuzzModelDevice : public NullDevice {
public:
    // The four pieces are replaced for each input, while the device holding them lives on.
    std::string game, episode, elements, reactions;

    // Only "game.xml" is matched whole; the other names match anywhere in the path, so
    // "reactions.txt" gets the reactions text. "elements" is tested first and wins if a path holds
    // both. As no path is reported missing, file names that come from the input are answered too.
    bool readResource(const std::string& path, std::string& out) override
    {
        if (path == "game.xml")
            out = game;
        else if (path.find("elements") != std::string::npos)
            out = elements;
        else if (path.find("reactions") != std::string::npos)
            out = reactions;
        else
            out = episode;
        return true;
    }
};

// The device is never deleted, since it stays installed between runs. The condition classes are
// registered in the same step, so that this happens once per process.
FuzzModelDevice* fuzzModelDevice()
{
    static FuzzModelDevice* device = [] {
        auto* made = new FuzzModelDevice;
        Device::setInstance(made);
        registerConditionClasses();
        return made;
    }();
    return device;
}

void walkEpisode(LogicEpisode& episode)
{
    size_t total = 0;
    for (const auto& entry : episode.getElementList().getMap())
        total += entry.first.size() + entry.second.getGroup().size();
    for (const LogicReactionInfo& reaction : episode.getReactionList().getReactionSet()) {
        // A reaction that survives loading needs at least two sources and some result.
        if (reaction.getSources().size() < 2 || reaction.getResults().isEmpty())
            std::abort();
        total += reaction.toString().size();
    }
    for (const std::string& start : episode.getStartElements())
        if (episode.getElementList().findElement(start) == nullptr)
            std::abort();
    // An empty save name is allowed, but any other must be a plain file name.
    if (!episode.getSaveName().empty() && !LogicEpisode::isPlainFileName(episode.getSaveName()))
        std::abort();
    findActiveCondition(episode.getConditions());
    TiXmlElement actions("Actions");
    // The order matters: the states are written to the node, the conditions are reset, and the
    // same node is then read back, so loading meets what saving wrote.
    saveConditionStates(episode.getConditions(), &actions);
    resetConditions(episode.getConditions(), false);
    loadConditionStates(episode.getConditions(), &actions);
    (void)total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzModelDevice* device = fuzzModelDevice();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces(4);
    size_t start = 0;
    // The first three zero bytes cut and the last piece keeps any later ones. For "g\0e" the
    // second piece ends at 3, start becomes 4, past the size of 3, and the loop stops with two
    // pieces left empty.
    for (size_t i = 0; i < pieces.size() && start <= input.size(); ++i) {
        size_t end = i + 1 < pieces.size() ? input.find('\0', start) : std::string::npos;
        if (end == std::string::npos)
            end = input.size();
        pieces[i] = input.substr(start, end - start);
        start = end + 1;
    }
    // The pieces must be in place before the first load below, or the readers would get the
    // previous input's text.
    device->game = pieces[0];
    device->episode = pieces[1];
    device->elements = pieces[2];
    device->reactions = pieces[3];

    LogicElementList elements;
    elements.load("elements.xml");
    for (const auto& entry : elements.getMap())
        if (entry.first.empty() || elements.getGroups().count(entry.second.getGroup()) == 0)
            std::abort();

    // The same reactions text is read in both formats, each into a fresh list.
    for (bool csv : {false, true}) {
        LogicReactionList reactions;
        reactions.setCsv(csv);
        reactions.load("reactions.txt");
        for (const LogicReactionInfo& reaction : reactions.getReactionSet())
            reactions.getReactionSet().find(reaction.getSources());
    }

    LogicEpisode episode("fuzz");
    episode.load("episode.xml");
    walkEpisode(episode);

    LogicGame game;
    game.load("game.xml");
    for (const std::string& name : game.getPackageNames()) {
        std::vector<std::string> chain = game.getChain(name, true);
        // A longer chain would have to repeat a name or hold one from outside the list, so
        // packages that lead back to each other are caught here.
        if (chain.size() > game.getPackageNames().size())
            std::abort();
        game.getChain(name, false);
        game.getPrevious(name);
        // A listed name may have no episode, and is then not walked.
        if (LogicEpisode* package = game.getEpisode(name))
            walkEpisode(*package);
    }
    return 0;
}
