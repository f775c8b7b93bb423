// The direct-match screen: start, the frame update and draw, touches, keys,
// HUD words, hints, the HUD events, the level-up box and the dump line.
#include "minigames/directmatch/LayoutMatchDirect.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "graphics/FontManager.h"
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/Graphic.h"
#include "graphics/graphic/RenderedText.h"
#include "graphics/graphic/WrappedText.h"
#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/ShakeEffector.h"
#include "minigames/directmatch/SuccessfullMatchAction.h"
#include "minigames/directmatch/TileAnimations.h"
#include "minigames/directmatch/UnsuccessfullMatchAction.h"
#include "model/Game.h"
#include "screens/ScreenServices.h"
#include "ui/WidgetServices.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zo_directmatch {

namespace {

// Null when the widget services or their font manager do not exist.
ScalingFont* findFont(const char* name)
{
    WidgetServices* services = WidgetServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    return fonts != nullptr ? fonts->getFont(name) : nullptr;
}

void removeLevelCompleteGraphics(graphic::GraphicsContainer& overlay)
{
    // Collected first and removed afterwards, so the container does not change while it is being
    // searched.
    std::vector<graphic::Graphic*> found;
    overlay.findByProperty(found, 1, "lvlComplete");
    for (graphic::Graphic* graphic : found)
        overlay.remove(graphic, true);
}

} // namespace

LayoutMatchDirect::LayoutMatchDirect() = default;

LayoutMatchDirect::~LayoutMatchDirect()
{
    releaseField();
}

// Brings the screen back to its state before a start. It runs from the destructor and at the top
// of startGame, so it must also work when nothing has been created yet.
void LayoutMatchDirect::releaseField()
{
    discardActions();
    deleteGridTiles(resting_);
    deleteGridTiles(falling_);
    // The scratch grid only ever copies the resting one.
    scratch_.reset(0, 0);
    delete noReactionsText_;
    // Nulled because draw and update test this pointer and a second release would otherwise delete
    // it again.
    noReactionsText_ = nullptr;
    delete helpText_;
    helpText_ = nullptr;
    selected_ = Cell{};
    // Nothing is left to save until the next start.
    started_ = false;
}

// The grid keeps its size; only the tiles go. A tile may sit in just one of resting_ and falling_,
// since both are passed through here and a shared one would be deleted twice.
void LayoutMatchDirect::deleteGridTiles(Grid& grid)
{
    for (auto& column : grid.columns) {
        for (GridElementHolder& cell : column) {
            delete cell.sprite;
            cell.sprite = nullptr;
        }
    }
}

// Unlike sweepActions this never calls finish, so an interrupted action applies no result and
// queues no follow-up.
void LayoutMatchDirect::discardActions()
{
    // Taken out first: deleting only releases, but keep the lists consistent
    // for anything an action's release might look at.
    std::list<FieldAction*> field;
    std::list<FieldAction*> shuffles;
    field.swap(fieldActions_);
    shuffles.swap(shuffleActions_);
    for (FieldAction* action : field)
        delete action;
    for (FieldAction* action : shuffles)
        delete action;
}

// The order matters: old tiles and actions go first, the grids get their size before loadState
// places tiles in them, and the tables and levels are built before saved names and the saved level
// are checked against them.
void LayoutMatchDirect::startGame()
{
    releaseField();
    started_ = true;
    const ScreenScaler& scaler = ScreenScaler::instance();
    noReactionsText_ = new graphic::RenderedText(findFont("medium"), ScreenServices::text("BEJ_NO_REACTIONS"));
    noReactionsText_->setPosition(ofPoint(static_cast<float>(scaler.getDesignWidth()) / 2.0f,
                                          static_cast<float>(scaler.getDesignHeight()) / 2.0f));
    helpText_ = new graphic::WrappedText(findFont("author"), ScreenServices::text("BEJ_HELP_MSG"));
    helpText_->setBoxSize(360.0f, 400.0f);
    helpText_->setCorner(ofPoint(-20.0f, 60.0f));
    helpText_->setLineHeight(12.0f);
    helpText_->setScale(1.0f);
    helpText_->setColor(ofColor(48.0f, 38.0f, 25.0f, 255.0f));

    resting_.reset(gridWidth_, gridHeight_);
    falling_.reset(gridWidth_, gridHeight_);
    scratch_.reset(gridWidth_, gridHeight_);
    chain_ = 0;
    hintCountdown_ = 5.0f;
    autosaveCountdown_ = 60.0f;
    pool_.clear();
    buildTables();
    buildLevels();
    if (!loadState())
        newGame();
    mode_ = kModePlaying;
    random_.seed(MiniGameRandom::gameSeed());
    refillField();
    checkDeadEnd();
    // Sent without animation, so the HUD gets its starting numbers as they are.
    sendOpenElementEvent(false);
    sendScoreEvent(false);
    removeLevelCompleteGraphics(overlay_);
}

// Swipes, taps and the hint countdown wait for this, so none of them acts on tiles that an action
// or a fall is still moving.
bool LayoutMatchDirect::isIdle() const
{
    return fieldActions_.empty() && shuffleActions_.empty() && !isAnythingFalling();
}

// The widget, the game and the overlay advance even while paused or in another mode; the field,
// its actions and both countdowns stop at the return below.
void LayoutMatchDirect::update(JTime elapsed)
{
    const float dt = static_cast<float>(elapsed.seconds());
    Widget::update(elapsed);
    if (game_ != nullptr)
        game_->update(elapsed);
    overlay_.update(dt);
    if (getPauseCount() > 0 || mode_ != kModePlaying || !started_)
        return;

    // During this tutorial step the same move is hinted again each time the first tile's effectors
    // have run out and the field is at rest.
    if (tutorial_.isActive() && tutorial_.currentStep() == "startup") {
        RenderedMatch2Element* first = resting_.get(hintMove_.x1, hintMove_.y1);
        if (first != nullptr && first->effectorsFinished() && isIdle())
            showHint(hintMove_);
    }
    autosaveCountdown_ -= dt;
    // Counts only unpaused play, as the return above skips it, so a save falls due after 60 such
    // seconds.
    if (autosaveCountdown_ <= 0.0f) {
        saveState();
        autosaveCountdown_ = 60.0f;
    }
    checkField();

    bool removed = false;
    sweepActions(fieldActions_, removed);
    sweepActions(shuffleActions_, removed);
    // Tested after both sweeps: a finish that queued a follow-up leaves the field list filled, so
    // the refill waits until the last action of the series has gone.
    if (removed && fieldActions_.empty() && shuffleActions_.empty()) {
        hintCountdown_ = hintDelay_;
        refillField();
    }

    // While the tutorial slows the field, a frame of 0.02 s counts as 0.003 s for tiles, actions
    // and the hint countdown; effectors_ below still gets the full time.
    const float frame = tutorial_.slowsField() ? dt * 0.15f : dt;
    if (isIdle()) {
        // showHint sets a new countdown. When there is no possible move it stays at or below 0,
        // and the search runs again on the next idle frame.
        if (hintCountdown_ <= 0.0f) {
            hintCountdown_ = 0.0f;
            showRandomHint();
        }
        hintCountdown_ -= frame;
    }
    updateTiles(frame);
    for (FieldAction* action : fieldActions_)
        action->update(frame);
    for (FieldAction* action : shuffleActions_)
        action->update(frame);
    if (!shuffleActions_.empty() && noReactionsText_ != nullptr)
        noReactionsText_->update(frame);
    effectors_.update(elapsed);
}

// Finishes and deletes the actions that are done, and sets removed if there was one; it never
// clears the flag, so one flag can gather both lists.
void LayoutMatchDirect::sweepActions(std::list<FieldAction*>& list, bool& removed)
{
    // Actions queued by a finish are appended to the field list and met later
    // in this same pass.
    for (auto it = list.begin(); it != list.end();) {
        FieldAction* action = *it;
        if (!action->isFinished()) {
            ++it;
            continue;
        }
        // Taken out before finish, which may append to this list; std::list keeps the iterator
        // valid through that. If the action was the last entry, the iterator is already at the end
        // and appended actions wait for the next update.
        it = list.erase(it);
        removed = true;
        action->finish();
        delete action;
    }
}

// Takes ownership. An action that is already finished is completed and deleted before this
// returns, so a caller must not use the pointer afterwards.
void LayoutMatchDirect::queueFieldAction(FieldAction* action)
{
    if (action == nullptr)
        return;
    if (action->isFinished()) {
        action->finish();
        delete action;
        return;
    }
    fieldActions_.push_back(action);
}

void LayoutMatchDirect::updateTiles(float dt)
{
    for (int c = 0; c < resting_.width(); ++c) {
        for (int r = 0; r < resting_.height(); ++r) {
            if (RenderedMatch2Element* tile = resting_.get(c, r))
                tile->update(dt);
            if (RenderedMatch2Element* tile = falling_.get(c, r))
                tile->update(dt);
        }
    }
}

void LayoutMatchDirect::drawTiles()
{
    for (int c = 0; c < resting_.width(); ++c) {
        for (int r = 0; r < resting_.height(); ++r) {
            if (RenderedMatch2Element* tile = resting_.get(c, r))
                tile->draw();
            if (RenderedMatch2Element* tile = falling_.get(c, r))
                tile->draw();
        }
    }
}

// Tiles and actions appear only in playing mode, the help text only in help mode. The overlay is
// drawn last in each mode and so lies on top.
void LayoutMatchDirect::draw()
{
    Widget::draw();
    if (mode_ == kModePlaying) {
        drawTiles();
        for (FieldAction* action : fieldActions_)
            action->draw();
        for (FieldAction* action : shuffleActions_)
            action->draw();
        if (!shuffleActions_.empty() && noReactionsText_ != nullptr)
            noReactionsText_->draw();
    } else if (mode_ == kModeHelp && helpText_ != nullptr) {
        helpText_->draw();
    }
    for (graphic::Graphic* graphic : overlay_.graphics())
        graphic->draw();
}

void LayoutMatchDirect::showHint(const Move& move)
{
    ScreenServices::playSound("hint");
    RenderedMatch2Element* a = resting_.get(move.x1, move.y1);
    RenderedMatch2Element* b = resting_.get(move.x2, move.y2);
    // Both tiles go back to their cell centres first, so that a hint repeated during an earlier
    // animation starts from rest.
    resetTile(a, cellCentre(move.x1, move.y1));
    resetTile(b, cellCentre(move.x2, move.y2));
    animateHint(a, b);
    // One second more than the usual delay before the next automatic hint.
    hintCountdown_ = hintDelay_ + 1.0f;
}

void LayoutMatchDirect::showRandomHint()
{
    const std::vector<Move> moves = findPossibleMoves();
    // Must come before the draw below, since an empty list has no valid index.
    if (moves.empty())
        return;
    showHint(moves[static_cast<size_t>(random_.below(static_cast<int32_t>(moves.size())))]);
}

// Swipes and second taps both end here. The reaction is only looked up, not applied; the queued
// action carries the attempt on. An old selection is dropped even when the move is then refused.
void LayoutMatchDirect::tryMatch(Cell first, Cell second)
{
    if (selected_.x >= 0 || selected_.y >= 0) {
        resetTile(resting_.get(selected_.x, selected_.y), cellCentre(selected_.x, selected_.y));
        selected_ = Cell{};
    }
    // A swipe outwards from an edge arrives with a second cell outside the grid, for example
    // column -1, and ends here.
    if (!resting_.contains(first.x, first.y) || !resting_.contains(second.x, second.y) || first == second)
        return;
    RenderedMatch2Element* a = resting_.get(first.x, first.y);
    RenderedMatch2Element* b = resting_.get(second.x, second.y);
    if (a == nullptr || b == nullptr)
        return;
    // Stops hint and shake animations across the whole field, so no tile stays off its cell centre
    // when the match begins.
    for (int c = 0; c < resting_.width(); ++c) {
        for (int r = 0; r < resting_.height(); ++r) {
            RenderedMatch2Element* tile = resting_.get(c, r);
            if (tile != nullptr && !tile->effectorsFinished()) {
                tile->clearEffectors();
                tile->setPosition(cellCentre(c, r));
            }
        }
    }
    resetTile(a, cellCentre(first.x, first.y));
    resetTile(b, cellCentre(second.x, second.y));
    // Any attempt on two tiles completes this step; "nomatch" needs a pair that reacts.
    tutorial_.completeStep("startup");
    if (findReaction(a, b) != nullptr) {
        tutorial_.completeStep("nomatch");
        queueFieldAction(new SuccessfullMatchAction(this, first, second));
    } else {
        queueFieldAction(new UnsuccessfullMatchAction(this, first, second));
    }
}

void LayoutMatchDirect::selectCell(Cell cell)
{
    if (resting_.get(cell.x, cell.y) == nullptr)
        return;
    const bool hasSelection = selected_.x >= 0 || selected_.y >= 0;
    // Only a direct neighbour completes a pair: from (2,3) a tap on (2,4) gives 1 and tries the
    // match, while (3,4) gives 2 and becomes the new selection. The same cell gives 0 and is
    // selected again.
    if (hasSelection && std::abs(selected_.x - cell.x) + std::abs(selected_.y - cell.y) == 1) {
        tryMatch(selected_, cell);
        return;
    }
    if (hasSelection)
        resetTile(resting_.get(selected_.x, selected_.y), cellCentre(selected_.x, selected_.y));
    selected_ = cell;
    RenderedMatch2Element* tile = resting_.get(cell.x, cell.y);
    const float swing = std::numbers::pi_v<float> / 16.0f;
    tile->addEffector(new ShakeEffector(0.0f, 1.0f, true, -swing, swing, 8));
}

bool LayoutMatchDirect::fieldTouchDown(int x, int y)
{
    // Remembers that the touch began on the field; fieldTouchUp uses it to tell a field tap from a
    // HUD press, then clears it.
    touchInside_ = true;
    if (mode_ == kModeLog)
        return false;
    touchDown_ = ofPoint(static_cast<float>(x), static_cast<float>(y));
    return getPauseCount() <= 0;
}

// A swipe takes effect as soon as it passes the threshold, with the finger still down. The action
// it queues makes isIdle false, which blocks further swipes while it runs.
bool LayoutMatchDirect::fieldTouchMoved(int x, int y)
{
    if (mode_ != kModePlaying || getPauseCount() > 0 || !touchInside_ || !isIdle())
        return false;
    const int downX = static_cast<int>(touchDown_.x);
    const int downY = static_cast<int>(touchDown_.y);
    // Checked before dividing because integer division rounds toward zero: -5 / 40 is 0 and would
    // pass for the first column.
    if (downX - originX_ < 0 || downY - originY_ < 0)
        return false;
    const Cell start{(downX - originX_) / cellWidth_, (downY - originY_) / cellHeight_};
    if (!resting_.contains(start.x, start.y))
        return false;
    const int dx = x - downX;
    const int dy = y - downY;
    // One axis must exceed the threshold: with 10, a move of 10 is still a tap and 11 is a swipe.
    if (std::abs(dx) <= swipeThreshold_ && std::abs(dy) <= swipeThreshold_)
        return false;
    Cell target = start;
    // The longer axis decides and a tie goes to the vertical one: 20 right and 20 up picks the
    // cell above.
    if (std::abs(dy) >= std::abs(dx))
        target.y += dy <= 0 ? -1 : 1;
    else
        target.x += dx <= 0 ? -1 : 1;
    tryMatch(start, target);
    return true;
}

// A touch that began on the field can only be a tap on a cell; one that did not is tested against
// the HUD graphics instead, except while the level-up box is up.
bool LayoutMatchDirect::fieldTouchUp(int x, int y)
{
    const bool inside = touchInside_;
    touchInside_ = false;
    if (mode_ == kModeLog)
        return true;
    if (inside && mode_ == kModePlaying && isIdle() &&
        std::abs(static_cast<float>(x) - touchDown_.x) <= static_cast<float>(swipeThreshold_) &&
        std::abs(static_cast<float>(y) - touchDown_.y) <= static_cast<float>(swipeThreshold_)) {
        Cell cell;
        // Left of or above the field the cell keeps its default of -1, -1 instead of being rounded
        // into the first column or row.
        if (x - originX_ >= 0 && y - originY_ >= 0)
            cell = Cell{(x - originX_) / cellWidth_, (y - originY_) / cellHeight_};
        selectCell(cell);
    }
    if (!inside && mode_ != kModeLevelUp) {
        std::vector<graphic::Graphic*> hud;
        overlay_.findByProperty(hud, 4, "hud");
        // Property 2 carries the command word, and only the first graphic under the point that has
        // one is handled.
        for (graphic::Graphic* graphic : hud) {
            if (!graphic->hasProperty(2))
                continue;
            if (graphic::graphicContainsPoint(graphic, x, y)) {
                handleHudCommand(graphic->getProperty(2));
                break;
            }
        }
    }
    return true;
}

void LayoutMatchDirect::handleHudCommand(const std::string& word)
{
    // The HUD words do nothing, not even click, until the tutorial is over.
    if (tutorial_.isActive())
        return;
    ScreenServices::playSound("click");
    if (word == "back") {
        if (mode_ == kModeLog || mode_ == kModeHelp)
            mode_ = kModePlaying;
    } else if (word == "hint") {
        showRandomHint();
    } else if (word == "help") {
        mode_ = kModeHelp;
    } else if (word == "log") {
        mode_ = kModeLog;
    }
}

void LayoutMatchDirect::onKeyPressed(int key)
{
    if (key == 'z')
        startShuffle();
    else if (key == 'x')
        showRandomHint();
    else if (key == 'p')
        changePause(getPauseCount() <= 0);
}

// The way back from showLevelUpBox. Dialogs with other tags leave the mode alone.
void LayoutMatchDirect::dialogDidClose(Dialog* /*dialog*/, uint64_t tag)
{
    if (tag != kLevelUpBoxTag)
        return;
    removeLevelCompleteGraphics(overlay_);
    mode_ = kModePlaying;
}

// The value is placed inside a JSON array as it is, so a caller may pass several numbers: "34,60"
// gives {"value":[34,60],"playAni":true}.
void LayoutMatchDirect::sendValueEvent(const char* name, const std::string& value, bool animate)
{
    sendJEvent(name, EventValue(static_cast<Widget*>(this)),
               fmt::format("{{\"value\":[{}],\"playAni\":{}}}", value, animate ? "true" : "false"));
}

void LayoutMatchDirect::sendOpenElementEvent(bool animate)
{
    // levelIndex_ is a valid index only when the table has entries, hence the goal of 0 for an
    // empty one.
    const int goal = levels_.empty() ? 0 : levels_[static_cast<size_t>(levelIndex_)].goal;
    sendValueEvent("e_bj_open_element", fmt::format("{},{}", opened_.size(), goal), animate);
}

void LayoutMatchDirect::sendScoreEvent(bool animate)
{
    sendValueEvent("e_bj_changed_score", std::to_string(score_), animate);
}

int LayoutMatchDirect::countTiles(const Grid& grid) const
{
    int count = 0;
    for (const auto& column : grid.columns) {
        for (const GridElementHolder& cell : column)
            count += cell.sprite != nullptr ? 1 : 0;
    }
    return count;
}

// Appends to the caller's text without clearing it; a tutorial with no current step shows as "-".
void LayoutMatchDirect::describeGame(std::string& out) const
{
    const int goal = levels_.empty() ? 0 : levels_[static_cast<size_t>(levelIndex_)].goal;
    const std::string step = tutorial_.currentStep();
    out += fmt::format("mode={} paused={} level={} opened={}/{} score={} resting={} falling={} actions={} shuffles={} "
                       "tutorial={}",
                       mode_, getPauseCount() > 0 ? 1 : 0, levelIndex_, opened_.size(), goal, score_,
                       countTiles(resting_), countTiles(falling_), fieldActions_.size(), shuffleActions_.size(),
                       step.empty() ? std::string("-") : step);
}

} // namespace zo_directmatch
