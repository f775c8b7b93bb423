/*
 * Runs a tutorial step as a small state machine: check clears the popup and calls the subclass's
 * step, but only while the settled flag is down. An event, a load or a reset lowers the flag, and
 * a step raises it when it has nothing more to do until the next event. The state number, not the
 * flag, is what is saved and what decides completion.
 */
#include "tutorial/TutorialCondition.h"

#include "core/Trace.h"
#include "model/Game.h"
#include "screens/ScreenServices.h"
#include "ui/LayoutManager.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

#include <string>

#include <tinyxml.h>

TutorialCondition::TutorialCondition() = default;

TutorialCondition::~TutorialCondition() = default;

unsigned TutorialCondition::parseUnsigned(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    unsigned long long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        // The sum is kept in 64 bits so that the limit test below sees an overflow before the
        // cast: 4294967295 is accepted, 4294967296 gives 0.
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > 0xffffffffULL)
            return 0;
    }
    return static_cast<unsigned>(value);
}

void TutorialCondition::saveState(TiXmlElement* element)
{
    element->SetAttribute("state", std::to_string(static_cast<unsigned>(state_)));
}

void TutorialCondition::loadState(const TiXmlElement* element)
{
    const char* text = element != nullptr ? element->Attribute("state") : nullptr;
    if (text == nullptr)
        return;
    // Assigned directly and not through setState, so a restored state leaves no line in the trace.
    state_ = static_cast<int>(parseUnsigned(text));
    settled_ = false;
}

void TutorialCondition::reset()
{
    setState(0);
    settled_ = false;
}

void TutorialCondition::setCompleted()
{
    setState(kDone);
    settled_ = true;
}

bool TutorialCondition::isCompleted()
{
    return state_ == kDone;
}

bool TutorialCondition::check()
{
    if (settled_)
        return state_ == kDone;
    // Arrows do not carry over from one evaluation to the next: step must show again whatever
    // should stay on the screen.
    popup_.clear();
    step();
    return state_ == kDone;
}

bool TutorialCondition::onEvent(const Event& /*event*/)
{
    settled_ = false;
    return false;
}

void TutorialCondition::setState(int state)
{
    if (state == state_)
        return;
    state_ = state;
    Trace::write("tutorial", "step " + getId() + " " + std::to_string(state));
}

Widget* TutorialCondition::currentScreen()
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr ? services->getCurrentScreen() : nullptr;
}

bool TutorialCondition::isLandscape()
{
    WidgetServices* services = WidgetServices::instance();
    LayoutManager* layouts = services != nullptr ? services->getLayoutManager() : nullptr;
    return layouts != nullptr && layouts->isLandscape();
}

Game* TutorialCondition::currentGame()
{
    return ScreenServices::currentGame();
}

void TutorialCondition::saveGame()
{
    if (Game* game = currentGame())
        game->saveToFile();
}
