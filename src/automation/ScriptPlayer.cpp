#include "automation/ScriptPlayer.h"

#include "application/Application.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "platform/host/HostLoop.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::mutex gScriptCommandsLock;

std::map<std::string, ScriptPlayer::Handler>& scriptCommands()
{
    static std::map<std::string, ScriptPlayer::Handler> commands;
    return commands;
}

} // namespace

void ScriptPlayer::registerCommand(const std::string& word, Handler handler)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    scriptCommands()[word] = std::move(handler);
}

void ScriptPlayer::unregisterCommand(const std::string& word)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    scriptCommands().erase(word);
}

ScriptPlayer::Outcome ScriptPlayer::step(std::string& error)
{
    if (waiting_ > 0) {
        --waiting_;
        return Outcome::Continue;
    }
    const auto& commands = script_.commands();
    while (next_ < commands.size()) {
        const ScriptCommand& command = commands[next_++];
        if (command.word == "wait") {
            waiting_ = std::strtol(command.args[0].c_str(), nullptr, 10);
            if (waiting_ > 0) {
                --waiting_;
                return Outcome::Continue;
            }
            continue;
        }
        std::string message;
        bool quit = false;
        if (!run(command, message, quit)) {
            error = script_.where(command, message);
            return Outcome::Failed;
        }
        if (quit)
            return Outcome::Quit;
    }
    return Outcome::Quit;
}

bool ScriptPlayer::run(const ScriptCommand& c, std::string& message, bool& quit)
{
    const std::string& w = c.word;
    auto number = [](const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); };
    if (w == "tap") {
        host_.scriptTouch(HostLoop::TouchPhase::Down, number(c.args[0]), number(c.args[1]));
        host_.scriptTouch(HostLoop::TouchPhase::Up, number(c.args[0]), number(c.args[1]));
    } else if (w == "down") {
        host_.scriptTouch(HostLoop::TouchPhase::Down, number(c.args[0]), number(c.args[1]));
    } else if (w == "move") {
        host_.scriptTouch(HostLoop::TouchPhase::Move, number(c.args[0]), number(c.args[1]));
    } else if (w == "up") {
        host_.scriptTouch(HostLoop::TouchPhase::Up, number(c.args[0]), number(c.args[1]));
    } else if (w == "hover") {
        // The pointer without a button, in design units.
        if (Application* application = Application::instance())
            application->touchHover(ofPoint(number(c.args[0]), number(c.args[1])));
    } else if (w == "key") {
        host_.backKey();
    } else if (w == "cmd") {
        std::string handler = c.args[0] == "-" ? std::string() : c.args[0];
        std::vector<std::string> params(c.args.begin() + 2, c.args.end());
        CommandDispatcher::instance().dispatch(Command(c.args[1], params, handler));
    } else if (w == "event") {
        if (c.rest.empty()) {
            sendNamedEvent(c.args[0]);
        } else {
            Json check(c.rest);
            if (check.errorDescription() != nullptr) {
                message = std::string("bad JSON: ") + check.errorDescription();
                return false;
            }
            sendJEvent(c.args[0], EventValue(), c.rest);
        }
    } else if (w == "focus") {
        if (c.args[0] == "lost")
            host_.resignActive();
        else
            host_.becomeActive();
    } else if (w == "screenshot") {
        host_.requestScreenshot(c.args[0]);
    } else if (w == "quit") {
        quit = true;
    } else {
        Handler handler;
        {
            std::lock_guard<std::mutex> guard(gScriptCommandsLock);
            auto found = scriptCommands().find(w);
            if (found != scriptCommands().end())
                handler = found->second;
        }
        if (!handler) {
            message = w + " is not available yet";
            return false;
        }
        return handler(c, message);
    }
    return true;
}
