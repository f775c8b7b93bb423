#pragma once

#include <string>
#include <vector>

class GameFlow;
struct ScriptCommand;

// The script line "react PACKAGE ELEMENT1 ELEMENT2": a reaction through the
// game model with the calls a drop on the game screen makes (the target first),
// then the trace line "react PACKAGE ELEMENT1 ELEMENT2 OUTCOME", followed for
// "made" by the results joined by ",". Until the game screens exist, the
// desktop program also stands in for them: once a script has made a package
// current, the game flow advances once per frame.
class ScriptReact {
public:
    enum class Outcome { UnknownPackage, NotReady, None, NoLight, NoElements, NoSlot, Made };

    // Registers "react" with the script player and the frame step with the
    // host loop.
    static void install();

    // The model calls of a drop: the package becomes current when it is not,
    // then the checks of the game screen, then the reaction. `results` gets the
    // results for a made reaction.
    static Outcome react(GameFlow& flow, const std::string& package, const std::string& first,
                         const std::string& second, std::vector<std::string>& results);
    // "made", "none", "not_ready", "no_light", "no_elements", "no_slot".
    static const char* outcomeName(Outcome outcome);
    // The trace text after "react ": fields with spaces quoted.
    static std::string traceText(const std::string& package, const std::string& first, const std::string& second,
                                 Outcome outcome, const std::vector<std::string>& results);

    // The script command; false with a message for an unknown package.
    static bool run(const ScriptCommand& command, std::string& error);
    // One frame of the stand-in: GameFlow::update with the frame time, once a
    // script has made a package current.
    static void frame();
};
