#pragma once

#include "automation/Script.h"

#include <functional>
#include <string>

class HostLoop;

// Plays a script, one step at a time: the commands due at a step run at its
// start until a `wait N` lets N steps pass. The end of the script quits. Owners
// register the commands of their subsystems ("react", "dump").
class ScriptPlayer {
public:
    enum class Outcome { Continue, Quit, Failed };
    // Answers false with a message to stop the run.
    using Handler = std::function<bool(const ScriptCommand& command, std::string& error)>;

    static void registerCommand(const std::string& word, Handler handler);
    static void unregisterCommand(const std::string& word);

    ScriptPlayer(const Script& script, HostLoop& host) : script_(script), host_(host) {}

    // Runs this step's commands; on Failed, `error` holds "FILE:LINE: message".
    Outcome step(std::string& error);

private:
    bool run(const ScriptCommand& command, std::string& message, bool& quit);

    const Script& script_;
    HostLoop& host_;
    size_t next_ = 0;
    long waiting_ = 0;
};
