#pragma once

#include "automation/Script.h"

#include <functional>
#include <string>

class HostLoop;

// Plays a script, one step at a time: the commands due at a step run at its
// start until a `wait N` lets N steps pass. The end of the script quits. Owners
// register the commands of their subsystems ("react", "dump") and the
// conditions of `wait until` ("tools").
//
// `wait until CONDITION [SECONDS]` waits within the step, no step passing,
// until work done outside the frame loop (a desktop tool) has finished: it
// polls the condition on real time, running what other threads hand to the
// main thread meanwhile, for at most SECONDS (default 60); when the bound runs
// out the run fails with what the condition saw last.
class ScriptPlayer {
public:
    enum class Outcome { Continue, Quit, Failed };
    // Answers false with a message to stop the run.
    using Handler = std::function<bool(const ScriptCommand& command, std::string& error)>;
    // Answers true once the condition holds; otherwise describes in `seen`
    // what it is still waiting for.
    using Condition = std::function<bool(std::string& seen)>;

    static constexpr int kDefaultWaitSeconds = 60;

    static void registerCommand(const std::string& word, Handler handler);
    static void unregisterCommand(const std::string& word);
    static void registerCondition(const std::string& word, Condition condition);
    static void unregisterCondition(const std::string& word);

    ScriptPlayer(const Script& script, HostLoop& host) : script_(script), host_(host) {}

    // Runs this step's commands; on Failed, `error` holds "FILE:LINE: message".
    Outcome step(std::string& error);

private:
    bool run(const ScriptCommand& command, std::string& message, bool& quit);
    bool waitUntil(const ScriptCommand& command, std::string& message);

    const Script& script_;
    HostLoop& host_;
    size_t next_ = 0;
    long waiting_ = 0;
};
