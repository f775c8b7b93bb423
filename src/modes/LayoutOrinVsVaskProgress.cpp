/*
 * Turns the package's progress into the angle of a gauge arrow as the screen appears and, for
 * partial progress, adds a sine rotation that update moves on with the elapsed time.
 */
#include "modes/LayoutOrinVsVaskProgress.h"

#include "animation/EffectorImageRotateSin.h"
#include "core/Angle.h"
#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

LayoutOrinVsVaskProgress::LayoutOrinVsVaskProgress() = default;

LayoutOrinVsVaskProgress::~LayoutOrinVsVaskProgress() = default;

void LayoutOrinVsVaskProgress::willAppear()
{
    Layout::willAppear();
    // Cleared before the early return, so effectors of an earlier appearance neither pile up nor
    // go on without a game.
    wobbles_.clear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    const Game::Progress progress = game->getProgress(false, false);
    if (auto* arrow = findChildAs<JImage>("arrow", true)) {
        // A total of 0 counts as no progress.
        const float share = progress.second == 0
                                ? 0.0f
                                : static_cast<float>(progress.first) * 0.7853982f / static_cast<float>(progress.second);
        // The span is π/4 and the offset half of it: 5 of 10 gives 0.3926991 − 0.3926991 = 0, the
        // middle of the gauge.
        arrow->setRotation(Angle::fromRadians(share - 0.3926991f));
        if (progress.first != 0 && progress.first != progress.second && progress.second != 0)
            wobbles_.add(new EffectorImageRotateSin(arrow, arrow->getPivot(), 3.0f, 0.7f), true);
    }
    EventProgress::showCompletion(*this, game->isCompleted());
}

void LayoutOrinVsVaskProgress::didDisappear()
{
    Layout::didDisappear();
}

void LayoutOrinVsVaskProgress::update(JTime elapsed)
{
    Layout::update(elapsed);
    wobbles_.update(elapsed);
}
