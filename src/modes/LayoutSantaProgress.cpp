/*
 * On each appearance asks the current game about the elements in a fixed table and shows one of
 * two pictures for each row. The result is not stored, so every appearance works it out afresh.
 */
#include "modes/LayoutSantaProgress.h"

#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"

#include <initializer_list>

namespace santa_progress_detail {

struct Objective {
    const char* prefix;
    // The list does not own its array; the array lasts because the table below is initialised in
    // place at namespace scope.
    std::initializer_list<const char*> elements;
};

// The "robot" row needs all five of its elements, the others one each.
const Objective kObjectives[] = {
    {"zombie", {"Brains present"}},
    {"dragon", {"Gold present"}},
    {"drakula", {"Sunglasses present"}},
    {"cthulhu", {"Sacrifice present"}},
    {"emperor", {"Death star present"}},
    {"robot", {"Rum present", "Absinthe present", "Beer present", "Tequila present", "Vodka present"}},
    {"gulvaster", {"Philosophers stone present"}},
    {"ombrecal", {"Crystall ball present"}},
    {"pravinet", {"Guitar present"}},
    {"hero", {"Joker present"}},
};

} // namespace santa_progress_detail

LayoutSantaProgress::LayoutSantaProgress() = default;

LayoutSantaProgress::~LayoutSantaProgress() = default;

void LayoutSantaProgress::willAppear()
{
    Layout::willAppear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    for (const santa_progress_detail::Objective& objective : santa_progress_detail::kObjectives) {
        // Stays false after the first element that is not ready, and the later ones are then not
        // asked for.
        bool done = true;
        for (const char* element : objective.elements)
            done = done && game->isElementReady(element);
        const std::string prefix = objective.prefix;
        EventProgress::setShown(findChild(prefix + "_01", true), !done);
        EventProgress::setShown(findChild(prefix + "_02", true), done);
    }
    // Kids-safe mode hides the widget "robot" whether or not its objective is done.
    EventProgress::setShown(findChild("robot", true), !game->isKidsSafe());
    EventProgress::showCompletion(*this, game->isCompleted());
}

void LayoutSantaProgress::didDisappear()
{
    Layout::didDisappear();
}
