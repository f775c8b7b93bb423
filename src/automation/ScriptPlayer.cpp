/*
 * Runs a parsed script against the host loop, one step at a time. step() takes commands in order
 * and gives each to waitUntil() or run(), or handles a plain `wait` itself; run() knows the
 * built-in words and looks up the others among the registered handlers. Handlers and conditions
 * sit in two process-wide maps under one lock, so they can be registered before a player exists. A
 * failing command ends the step with its file and line in front of the message.
 */
#include "automation/ScriptPlayer.h"
#include "platform/host/HostClock.h"

#include "application/Application.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "minigames/Zarovuda.h"
#include "platform/host/HostLoop.h"
#include "platform/host/MainThreadQueue.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Guards both maps below. It is not recursive, so it must not be held while a handler or condition
// runs: one that registers a word would block forever.
std::mutex gScriptCommandsLock;

// Created on first use, so registering works even during static initialisation. Callers hold
// gScriptCommandsLock while they use the returned map.
std::map<std::string, ScriptPlayer::Handler>& scriptCommands()
{
    static std::map<std::string, ScriptPlayer::Handler> commands;
    return commands;
}

std::map<std::string, ScriptPlayer::Condition>& scriptConditions()
{
    static std::map<std::string, ScriptPlayer::Condition> conditions;
    return conditions;
}

// How often `wait until` looks at its condition.
constexpr auto kWaitPollInterval = std::chrono::milliseconds(2);

} // namespace

namespace script_player_detail {

// The first direct-match game on the current screen, the screen itself included.
Zarovuda* findZarovuda(Widget* widget)
{
    if (widget == nullptr)
        return nullptr;
    if (auto* game = dynamic_cast<Zarovuda*>(widget))
        return game;
    // Depth first: a child's whole subtree is searched before its next sibling.
    for (Widget* child : widget->getChildren())
        if (Zarovuda* game = findZarovuda(child))
            return game;
    return nullptr;
}

// Null without an application as well as when the current screen holds no such game; swipe-move
// reports both with the same message.
Zarovuda* currentZarovuda()
{
    Application* application = Application::instance();
    return application != nullptr ? findZarovuda(application->getCurrentLayout()) : nullptr;
}

} // namespace script_player_detail

void ScriptPlayer::registerCommand(const std::string& word, Handler handler)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    // Registering a word again replaces its earlier handler.
    scriptCommands()[word] = std::move(handler);
}

void ScriptPlayer::unregisterCommand(const std::string& word)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    scriptCommands().erase(word);
}

void ScriptPlayer::registerCondition(const std::string& word, Condition condition)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    scriptConditions()[word] = std::move(condition);
}

void ScriptPlayer::unregisterCondition(const std::string& word)
{
    std::lock_guard<std::mutex> guard(gScriptCommandsLock);
    scriptConditions().erase(word);
}

ScriptPlayer::Outcome ScriptPlayer::step(std::string& error)
{
    // The step that reads `wait N` counts as the first of the N. With `wait 3` that step leaves
    // waiting_ at 2, the next two steps bring it to 0 and return here, and the command after the
    // wait runs in the step after those.
    if (waiting_ > 0) {
        --waiting_;
        return Outcome::Continue;
    }
    const auto& commands = script_.commands();
    while (next_ < commands.size()) {
        // The position moves on before the command runs, so a later step goes on with the command
        // after it.
        const ScriptCommand& command = commands[next_++];
        // Tested before the plain `wait`, which would read "until" as the number 0 and go straight
        // on.
        if (command.word == "wait" && command.args[0] == "until") {
            std::string message;
            if (!waitUntil(command, message)) {
                error = script_.where(command, message);
                return Outcome::Failed;
            }
            continue;
        }
        if (command.word == "wait") {
            // A count of zero or less lets no step pass: the loop goes on with the next command in
            // the same step.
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
        // The picture is this step's frame: the lines after it wait for the
        // next step, so the frame shows what stood before them.
        if (command.word == "screenshot")
            return Outcome::Continue;
    }
    // Running out of commands ends the run just as `quit` does. Further calls come here again,
    // since next_ stays at the end.
    return Outcome::Quit;
}

bool ScriptPlayer::waitUntil(const ScriptCommand& command, std::string& message)
{
    const std::string& what = command.args[1];
    // The condition is copied under the lock and called after it is released, so it may take its
    // time or register words itself, and unregistering it meanwhile does not destroy the copy in
    // use.
    Condition condition;
    {
        std::lock_guard<std::mutex> guard(gScriptCommandsLock);
        auto found = scriptConditions().find(what);
        if (found != scriptConditions().end())
            condition = found->second;
    }
    if (!condition) {
        message = "wait until " + what + " is not available";
        return false;
    }
    const long seconds = command.args.size() > 2 ? std::strtol(command.args[2].c_str(), nullptr, 10)
                                                 : kDefaultWaitSeconds;
    // Real time: the frame clock stands still while the step waits.
    const auto start = std::chrono::steady_clock::now();
    // The deadline is fixed once, so the time spent in the drained work and in the condition
    // counts towards the limit.
    const auto deadline = start + std::chrono::seconds(seconds);
    for (;;) {
        // What the other threads handed over meanwhile (an exit report, a
        // load's completion) runs before the condition is looked at.
        MainThreadQueue::instance().drain();
        // Fresh for each look, so a timeout reports the last state and not text left from an
        // earlier poll.
        std::string seen;
        if (condition(seen))
            return true;
        // Checked after the condition, so the condition is looked at least once even with a limit
        // of 0 seconds, and one that holds at the deadline still succeeds.
        if (std::chrono::steady_clock::now() >= deadline) {
            message = "wait until " + what + ": still waiting after " + std::to_string(seconds) + " s; " + seen;
            return false;
        }
        std::this_thread::sleep_for(kWaitPollInterval);
    }
}

// The built-in words come first, so a handler registered under one of them is not reached from
// here. An unknown word or a failed command returns false with the message that step() prefixes
// with the file and line; `quit` succeeds and reports through its own flag.
bool ScriptPlayer::run(const ScriptCommand& c, std::string& message, bool& quit)
{
    const std::string& w = c.word;
    // Text that does not start with a number gives 0.
    auto number = [](const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); };
    if (w == "tap") {
        // Both phases go out in the same step, with no frame between them. A press that has to
        // last needs `down`, `wait` and `up`.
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
    } else if (w == "wheel") {
        // The scroll wheel, in design units.
        if (Application* application = Application::instance())
            application->scrollWheel(ofPoint(number(c.args[0]), number(c.args[1])));
    } else if (w == "key") {
        // The word "back" is the back key; for another argument only the first character is sent.
        if (c.args[0] == "back")
            host_.backKey();
        else
            host_.keyPressed(static_cast<unsigned char>(c.args[0][0]));
    } else if (w == "cmd") {
        // The fields are handler, command name, then parameters, with "-" for an empty handler:
        // `cmd - open a b` dispatches "open" with the parameters "a" and "b".
        std::string handler = c.args[0] == "-" ? std::string() : c.args[0];
        std::vector<std::string> params(c.args.begin() + 2, c.args.end());
        CommandDispatcher::instance().dispatch(Command(c.args[1], params, handler));
    } else if (w == "event") {
        if (c.data == ScriptCommand::Data::None) {
            sendNamedEvent(c.args[0]);
        } else if (c.data == ScriptCommand::Data::Text) {
            sendNamedEvent(c.args[0], EventValue(), EventValue(c.text));
        } else if (c.data == ScriptCommand::Data::Integer) {
            sendNamedEvent(c.args[0], EventValue(), EventValue(c.integer));
        } else {
            // Parsed only to report bad JSON against the script line; the event itself is sent
            // with the original text.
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
    } else if (w == "memory") {
        host_.memoryWarning();
    } else if (w == "screenshot") {
        // This only asks for the picture. step() returns right after this word so that later
        // commands cannot change the frame before it is taken.
        host_.requestScreenshot(c.args[0]);
    } else if (w == "swipe-move") {
        Zarovuda* game = script_player_detail::currentZarovuda();
        if (game == nullptr) {
            message = "swipe-move: no Zarovuda on the current screen";
            return false;
        }
        // A swipe from a tile 20 units towards its partner, through the host's
        // touch path; nothing while the field is busy or another mode shows.
        ofPoint from, to;
        // False leaves the points unset, so no touch is sent, yet the command still succeeds.
        if (game->scriptedSwipe(20.0f, from, to)) {
            host_.scriptTouch(HostLoop::TouchPhase::Down, from.x, from.y);
            host_.scriptTouch(HostLoop::TouchPhase::Move, to.x, to.y);
            host_.scriptTouch(HostLoop::TouchPhase::Up, to.x, to.y);
        }
    } else if (w == "clock") {
        // The wall clock only: the game reads it from the next frame on, while
        // frames, timers and animations take their ordinary step.
        HostClock::addWallOffset(std::strtoull(c.args[0].c_str() + 1, nullptr, 10));
    } else if (w == "quit") {
        quit = true;
    } else {
        // Copied under the lock and called outside it, as in waitUntil(), so the handler can
        // register or remove words, its own included.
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
