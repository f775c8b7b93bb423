/*
 * Plays a reaction from a script through the game model and advances the game flow each frame
 * afterwards. run() finds the flow, react() makes the checks and the reaction, and traceText()
 * turns the outcome into the line that run() writes to the trace. The first line that names a
 * known package sets a flag, and from then on frame() passes the elapsed time to the flow.
 */
#include "automation/ScriptReact.h"

#include "application/Application.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLoop.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"

namespace script_react_detail {

// The at most ten elements a reaction may take, as the game screen asks.
const int kReactionLimit = 10;

// Main thread only: set by the first "react" line, read by every frame after it.
bool gAdvanceFlow = false;
// Zero means that no frame has been seen yet, so the first one counts as zero elapsed time.
uint64_t gLastFrameMicros = 0;

GameFlow* gameFlow()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

} // namespace script_react_detail

void ScriptReact::install()
{
    ScriptPlayer::registerCommand("react", &ScriptReact::run);
    HostLoop::instance().setFrameStep(&ScriptReact::frame);
}

ScriptReact::Outcome ScriptReact::react(GameFlow& flow, const std::string& package, const std::string& first,
                                        const std::string& second, std::vector<std::string>& results)
{
    // Cleared first, so the list is empty for each outcome other than Made.
    results.clear();
    Game* game = flow.getGame(package);
    if (game == nullptr)
        return Outcome::UnknownPackage;
    // Done before the checks, so the package stays current even when the reaction is then refused.
    if (flow.getCurrentGameName() != package)
        flow.setCurrentGame(package);
    if (!game->isElementReady(first) || !game->isElementReady(second))
        return Outcome::NotReady;
    const ReactionSource sources(first, second);
    // A copy: the reaction may rebuild the views the lookup answered from.
    const ReactionResult found = game->findReactionResult(sources);
    // The checks run in a fixed order and the first that fails names the outcome: with too little
    // light and too few elements the answer is NoLight. Nothing is reacted until all of them have
    // passed.
    if (found.isEmpty())
        return Outcome::None;
    if (!game->hasEnoughLight())
        return Outcome::NoLight;
    if (!game->hasEnoughElements(sources))
        return Outcome::NoElements;
    if (!game->canReact(sources, found, script_react_detail::kReactionLimit))
        return Outcome::NoSlot;
    // From here the model has changed, so no later step may turn the outcome into a refusal.
    flow.react(sources, found);
    if (IZembleGame* product = IZembleGame::getCurrent())
        product->updateArtifacts();
    results.assign(found.begin(), found.end());
    return Outcome::Made;
}

const char* ScriptReact::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::UnknownPackage:
        return "unknown_package";
    case Outcome::NotReady:
        return "not_ready";
    case Outcome::None:
        return "none";
    case Outcome::NoLight:
        return "no_light";
    case Outcome::NoElements:
        return "no_elements";
    case Outcome::NoSlot:
        return "no_slot";
    case Outcome::Made:
        return "made";
    }
    // Reached only by a value outside the enum; each listed outcome returns above.
    return "";
}

std::string ScriptReact::traceText(const std::string& package, const std::string& first, const std::string& second,
                                   Outcome outcome, const std::vector<std::string>& results)
{
    std::string text = quoteField(package) + " " + quoteField(first) + " " + quoteField(second) + " " +
                       outcomeName(outcome);
    if (outcome == Outcome::Made) {
        // The results make up one field: "Steam" and "Salt" become Steam,Salt, and the field is
        // quoted as a whole.
        std::string joined;
        for (const std::string& name : results)
            joined += (joined.empty() ? "" : ",") + name;
        text += " " + quoteField(joined);
    }
    return text;
}

bool ScriptReact::run(const ScriptCommand& command, std::string& error)
{
    GameFlow* flow = script_react_detail::gameFlow();
    if (flow == nullptr || command.args.size() != 3) {
        error = "react: the game model is not loaded";
        return false;
    }
    const std::string& package = command.args[0];
    std::vector<std::string> results;
    Outcome outcome = react(*flow, package, command.args[1], command.args[2], results);
    // Only an unknown package stops the script. The other refusals are ordinary results, written
    // to the trace for whoever reads it.
    if (outcome == Outcome::UnknownPackage) {
        error = "react: no package " + quoteField(package);
        return false;
    }
    // Set for refusals too, since react() has made the package current by then.
    script_react_detail::gAdvanceFlow = true;
    // Written once the reaction returned: its package save is on disk by now.
    Trace::write("react", traceText(package, command.args[1], command.args[2], outcome, results));
    return true;
}

void ScriptReact::frame()
{
    uint64_t now = HostClock::monotonicMicros();
    uint64_t elapsed = script_react_detail::gLastFrameMicros != 0 ? now - script_react_detail::gLastFrameMicros : 0;
    // Updated even while the flow is held back. Otherwise the first advance would cover all the
    // time since the first frame instead of one frame.
    script_react_detail::gLastFrameMicros = now;
    // Nothing before a script's reaction: until then set-up may still be
    // loading the game flow on its own thread.
    if (!script_react_detail::gAdvanceFlow)
        return;
    // Microseconds become milliseconds with their fraction kept: 16667 gives 16.667.
    if (GameFlow* flow = script_react_detail::gameFlow())
        flow->update(JTime::fromMilliseconds(static_cast<double>(elapsed) / 1000.0));
}
