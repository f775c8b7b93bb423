/*
 * On each appearance checks the current game's available elements against ten decade groups and
 * sets one button per decade. Nothing is kept or refreshed in between, so an element opened later
 * counts from the next appearance.
 */
#include "modes/Layout20thProgress.h"

#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

namespace twentieth_progress_detail {

// The position here is the button number, "1900s" for "pos_00" and "1990s" for "pos_09", so
// reordering the names moves the decades.
const char* const kDecadeGroupNames[] = {"1900s", "1910s", "1920s", "1930s", "1940s",
                                         "1950s", "1960s", "1970s", "1980s", "1990s"};

} // namespace twentieth_progress_detail

Layout20thProgress::Layout20thProgress() = default;

Layout20thProgress::~Layout20thProgress() = default;

void Layout20thProgress::willAppear()
{
    Layout::willAppear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    Widget* row = findChild("progress", false);
    if (row == nullptr)
        return;
    const Game::ElementMap& available = game->getAvailableElements();
    unsigned index = 0;
    for (const char* group : twentieth_progress_detail::kDecadeGroupNames) {
        // A decade without elements counts as complete.
        bool complete = true;
        for (const auto& entry : available) {
            if (entry.second->getGroup() == group && !entry.second->isOpened())
                complete = false;
        }
        // The empty state also takes back a "complete" left from an earlier appearance.
        if (auto* button = row->findChildAs<JButton>(EventProgress::numberedName("pos_", index), true))
            button->setState(complete ? "complete" : "");
        // Advances even without a button, so later decades keep their numbers.
        ++index;
    }
    EventProgress::showCompletion(*this, game->isCompleted());
}
