#pragma once

#include "core/EventValue.h"
#include "types/ofRectangle.h"

#include <string>
#include <vector>

class DialogDelegate;
class LogicReactionInfo;

// One attempt to combine two elements on a game screen, shared by the portrait
// and the landscape screens: the repetition rule, the result lookup, the
// feedback of a failed pair (event, sound, the miss voice and the pair message),
// the light, element and free-slot checks, and on success the reaction itself
// with the "REACTION_ELEMENTS" document for the reaction screen, the
// achievement check and the switch to "Reaction". The screens lend what
// differs between them through `Hooks`. Synchronous; main thread only.
class ReactionAttempt {
public:
    // What the calling screen does at the points where the screens differ.
    class Hooks {
    public:
        // Just before the result lookup runs (skipped with it).
        virtual void beforeLookup() {}
        // The screen's own feedback of a failed pair (a shake, a wobble), before
        // the failure is announced.
        virtual void showFailure() {}
        // After the message about missing light was asked for.
        virtual void lightShort() {}
        // The number of opened groups, compared around the reaction.
        virtual int countGroups() const;
        // After a reaction that opened a new group raised the group-change flag.
        virtual void groupOpened() {}
        // Hears the closing of the pair message box; null for nobody.
        virtual DialogDelegate* pairMessageDelegate() { return nullptr; }

    protected:
        ~Hooks() = default;
    };

    // An element of the attempt: its name and its picture's place on the screen.
    struct Element {
        std::string name;
        ofRectangle rect;
    };

    enum class Outcome { NoGame, Failed, NoLight, NoElements, NoFreeSlot, Reacted };

    // `sender` sends the events that carry one (the failure, the achievement check).
    ReactionAttempt(Hooks& hooks, EventValue sender) : hooks_(hooks), sender_(sender) {}

    // The attempt with `first` (the target) and `second` (the dragged element).
    Outcome run(const Element& first, const Element& second);

    // The text of "event_element_reaction_failed": {"aspect":"portrait",
    // "element1":A,"element2":B} as one JSON line, names escaped.
    static std::string failureText(const std::string& a, const std::string& b);

    // The game flow's hint reaction into `reaction`; without sources or results
    // the player is told that no hint is possible and the answer is false.
    static bool takeHintReaction(LogicReactionInfo& reaction);

private:
    void failed(const std::string& a, const std::string& b);

    Hooks& hooks_;
    EventValue sender_;
};

