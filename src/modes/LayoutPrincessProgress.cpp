/*
 * On each appearance gathers the cross pairs by number, sets them all back to their first picture
 * and then switches a leading run whose length follows the progress.
 */
#include "modes/LayoutPrincessProgress.h"

#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"

#include <algorithm>

LayoutPrincessProgress::LayoutPrincessProgress() = default;

LayoutPrincessProgress::~LayoutPrincessProgress() = default;

void LayoutPrincessProgress::willAppear()
{
    Layout::willAppear();
    crosses_.clear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    for (unsigned i = 0;; ++i) {
        Widget* before = findChild(EventProgress::numberedName("cross_", i, "_1"), true);
        Widget* after = findChild(EventProgress::numberedName("cross_", i, "_2"), true);
        // The first number lacking either half ends the row, so the names must run from 00 without
        // gaps.
        if (before == nullptr || after == nullptr)
            break;
        before->setVisible(true);
        after->setVisible(false);
        // Borrowed pointers: the widgets stay with the screen.
        crosses_.emplace_back(before, after);
    }
    const Game::Progress progress = game->getProgress(false, false);
    // With 5 pairs, 3 of 8 gives 4 * 3 / 8 + 1 = 2 switched, and 8 of 8 gives 4 + 1 = 5.
    if (!crosses_.empty()) {
        // The first pair is crossed from the start; the last once done.
        const uint64_t count =
            std::min<uint64_t>(EventProgress::scaledIndex(crosses_.size(), progress.first, progress.second) + 1,
                               crosses_.size());
        for (uint64_t i = 0; i < count; ++i) {
            crosses_[i].first->setVisible(false);
            crosses_[i].second->setVisible(true);
        }
    }
    EventProgress::showCompletion(*this, game->isCompleted());
}

void LayoutPrincessProgress::didDisappear()
{
    Layout::didDisappear();
}
