/*
 * Shows either a position on a row of markers or one of three endings, chosen from the progress
 * pair on each appearance. The row and the three endings must all exist, or the screen is left as
 * it was, "objectives" included. The marker list is filled only for an unfinished package.
 */
#include "modes/LayoutSurvivorProgress.h"

#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"

#include <algorithm>

LayoutSurvivorProgress::LayoutSurvivorProgress() = default;

LayoutSurvivorProgress::~LayoutSurvivorProgress() = default;

void LayoutSurvivorProgress::willAppear()
{
    Layout::willAppear();
    markers_.clear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    const Game::Progress progress = game->getProgress(false, false);
    Widget* row = findChild("progress", false);
    Widget* success = findChild("complete_success", false);
    Widget* killed = findChild("complete_killed", false);
    Widget* torture = findChild("complete_torture", false);
    if (row == nullptr || success == nullptr || killed == nullptr || torture == nullptr)
        return;
    // 0 of 0 is equal too and counts as finished.
    const bool finished = progress.first == progress.second;
    row->setVisible(!finished);
    if (finished) {
        const std::string& remembered = game->getRememberedElement();
        // Any remembered name other than these two selects the success ending.
        const int ending = remembered == "Death" ? 1 : remembered == "Torture" ? 2 : 0;
        success->setVisible(ending == 0);
        killed->setVisible(ending == 1);
        torture->setVisible(ending == 2);
    } else {
        // An ending shown by an earlier appearance has to go.
        success->setVisible(false);
        killed->setVisible(false);
        torture->setVisible(false);
        for (unsigned i = 0;; ++i) {
            Widget* marker = row->findChild(EventProgress::numberedName("pos_", i), true);
            // The first missing number ends the row.
            if (marker == nullptr)
                break;
            marker->setVisible(false);
            markers_.push_back(marker);
        }
        if (!markers_.empty()) {
            // With 5 markers, 3 of 8 gives 4 * 3 / 8 = 1, so "pos_01" shows.
            const uint64_t index = EventProgress::scaledIndex(markers_.size(), progress.first, progress.second);
            markers_[std::min<uint64_t>(index, markers_.size() - 1)]->setVisible(true);
        }
    }
    EventProgress::setShown(findChild("objectives", true), !game->isCompleted());
}

void LayoutSurvivorProgress::didDisappear()
{
    Layout::didDisappear();
}
