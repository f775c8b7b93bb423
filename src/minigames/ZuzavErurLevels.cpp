// Levels, scoring and the end of a game: how play starts, the level-up with
// its board clearing and box, the end box with its leaderboard report, the
// "+N" popups and the HUD events.
#include "minigames/ZuzavErur.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/TextFormat.h"
#include "graphics/FontManager.h"
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/MoveEffector.h"
#include "graphics/graphic/RotateEffector.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/SinExpand.h"
#include "graphics/graphic/StupidText.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/RenderedTetrisElementAim.h"
#include "minigames/ZuzavErurLogic.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

const char* const kLevelUpBox = "/message_box/msg_box_orin.xml";
const char* const kEndBox = "/message_box/message_box_minigame_end.xml";

} // namespace

// The element table has to be filled first, as its size is what the levels are built from.
void ZuzavErur::buildLevels()
{
    // The package's available elements as the table holds them: names the
    // record cannot hold are left out of play, so they are not asked for.
    const int32_t count = static_cast<int32_t>(elements_.size());
    levels_ = ZuzavErurLogic::buildLevels(count, ScreenServices::text("MT_LVL_02_INFO"),
                                          ScreenServices::text("MT_LVL_03_INFO"));
}

// Brings the found elements and the score into place for the mode first, because the target, the
// queue and the first piece are chosen afterwards. The events and the difficulty come last, when
// the new state is complete.
void ZuzavErur::startGame(int mode)
{
    score_ = 0;
    pending_ = 0;
    // The scores are zeroed before load(), so a restored score is not wiped; a record that cannot
    // be loaded turns into a new game.
    if (mode == StartSaved && !load())
        mode = StartNew;
    if (mode == StartRestart) {
        playTime_ = 0.0f;
        // A restart returns to the snapshot taken by newGame() or the last levelUp(): elements
        // found since then are unmarked, and the count is rebuilt from the snapshot, skipping
        // names no longer in the table.
        for (auto& entry : elements_)
            entry.second.found = false;
        foundCount_ = 0;
        for (const std::string& name : openAtLevelStart_) {
            if (ElementEntry* entry = findElement(name)) {
                if (!entry->found) {
                    entry->found = true;
                    ++foundCount_;
                }
            }
        }
        openList_ = openAtLevelStart_;
        score_ = scoreAtLevelStart_;
    }
    if (mode == StartNew)
        newGame();
    chooseTarget();
    state_ = State::Playing;
    // The widest distance between two columns: 5 on a grid 6 cells wide.
    hintRadiusEasy_ = grid_.width - 1;
    hintRadiusHard_ = 2;
    partners_.clear();
    queue_.clear();
    for (int i = 0; i < queueLength_; ++i)
        refillQueue();
    const ZuzavErurLevel* level = getCurrentLevel();
    // A level-up box still on record for a target already reached is dropped together with its
    // pending count and HUD.
    if (level != nullptr && ZuzavErurLogic::reached(*level, foundCount_) && dialogState_ == DialogState::LevelUp) {
        dialogState_ = DialogState::None;
        pendingBoxes_ = 0;
        removeLevelCompleteHud();
    }
    spawnPiece();
    sendScoreEvent(false);
    if (!levels_.empty())
        sendOpenElementEvent(false);
    for (auto& entry : activity_)
        entry.second = {0.0f, 0.0f};
    activityTimer_ = 0.0f;
    computeDifficulty();
}

void ZuzavErur::newGame()
{
    buildLevels();
    tutorial_.clearDone();
    if (isPaused())
        changePause(false);
    playTime_ = 0.0f;
    foundCount_ = 0;
    swapElement_.clear();
    // All marks must be off before the start elements are added, or the found check below would
    // leave them out of foundCount_.
    for (auto& entry : elements_)
        entry.second.found = false;
    grid_.resize(gridWidth_, gridHeight_);
    openList_.clear();
    GameFlow* flow = ScreenServices::gameFlow();
    // Without the flow or the episode the game starts with nothing found and an empty open list.
    const LogicEpisode* first = flow != nullptr ? flow->getLogicGame().getEpisode("main_game_1") : nullptr;
    if (first != nullptr) {
        for (const std::string& name : first->getStartElements()) {
            ElementEntry* entry = findElement(name);
            if (entry == nullptr)
                continue;
            openList_.push_back(entry->name());
            // Keeps a name that occurs twice among the start elements from being counted twice.
            if (!entry->found) {
                entry->found = true;
                ++foundCount_;
            }
        }
    }
    // The snapshot that a restart goes back to until the first level-up replaces it.
    openAtLevelStart_.clear();
    for (const auto& [name, entry] : elements_) {
        if (entry.found)
            openAtLevelStart_.push_back(name);
    }
    scoreAtLevelStart_ = 0;
}

// The completed flag keeps a level from being celebrated twice. One call can complete several
// levels if the count has passed more than one target.
void ZuzavErur::levelCheck()
{
    for (ZuzavErurLevel& level : levels_) {
        if (!level.completed && ZuzavErurLogic::reached(level, foundCount_))
            levelUp(level);
    }
}

void ZuzavErur::levelUp(ZuzavErurLevel& level)
{
    // Set before save() and before the next level is looked up, so both see this level as done.
    level.completed = true;
    state_ = State::LevelUpClearing;
    playTime_ = 0.0f;
    // Found elements and score at this moment become the state that startGame(StartRestart)
    // restores.
    openAtLevelStart_.clear();
    for (const auto& [name, entry] : elements_) {
        if (entry.found)
            openAtLevelStart_.push_back(name);
    }
    scoreAtLevelStart_ = score_;
    // Saved before the clearing below takes the sprites off the grid.
    save();
    // Four times pi is two full turns in radians.
    clearBoardSpinning(0.5f, 0.0f, 4.0f * 3.14159265f);
    const ZuzavErurLevel* next = getCurrentLevel();
    // After the last level there is no next one, and the text is the title alone.
    const std::string text = ScreenServices::text("LVL_UP") + "\n\n" + (next != nullptr ? next->info : std::string());
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBoxOfType(containedDataName(kLevelUpBox), this, kLevelUpBoxTag, text,
                                       ScreenServices::text("CONTINUE"), std::string());
    ++pendingBoxes_;
    dialogState_ = DialogState::LevelUp;
}

void ZuzavErur::showEndBox()
{
    const std::string text = formatText(ScreenServices::text("MT_YOUR_SCORE"), score_);
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBoxOfType(containedDataName(kEndBox), this, kEndBoxTag, text,
                                       ScreenServices::text("CONTINUE"), std::string());
    sendJEvent("event_gamecenter_report_score", EventValue(this),
               fmt::format("{{\"name\":\"500202\",\"score\":{}}}", score_));
    ++pendingBoxes_;
    dialogState_ = DialogState::End;
}

// Sorts dying_ three ways: invisible graphics are deleted, sprites no longer in the grid move to
// fading_, and the rest stay. Each pointer ends up in one place, so the lists do not both own a
// graphic.
void ZuzavErur::purgeDyingList()
{
    std::vector<graphic::Graphic*> keep;
    for (graphic::Graphic* graphic : dying_) {
        // The cast drops the fraction, so an alpha of 0.6 already counts as invisible.
        const int alpha = static_cast<int>(graphic->getColor().a);
        auto* sprite = dynamic_cast<RenderedTetrisElement*>(graphic);
        if (alpha == 0) {
            delete graphic;
        } else if (sprite != nullptr && !grid_.containsSprite(sprite)) {
            // Earlier effectors are removed so that they do not work against the half-second fade,
            // which starts from the current alpha.
            sprite->clearEffectors();
            sprite->addEffector(new graphic::AlphaEffector(0.0f, 0.5f, false, sprite->getColor().a, 0.0f));
            fading_.push_back(sprite);
        } else {
            keep.push_back(graphic);
        }
    }
    dying_.swap(keep);
}

// Hands the piece, the aim and the grid's sprites over to dying_ and nulls the old pointers, so
// that neither the piece code nor the grid touches them while they animate out.
void ZuzavErur::gatherBoardIntoDying()
{
    purgeDyingList();
    if (piece_ != nullptr) {
        dying_.push_back(piece_);
        piece_ = nullptr;
    }
    if (aim_ != nullptr) {
        dying_.push_back(aim_);
        aim_ = nullptr;
    }
    // The dragged piece has just left play, so the drag ends with it.
    dragging_ = false;
    for (auto& row : grid_.rows) {
        for (GridElement& cell : row) {
            if (cell.sprite != nullptr) {
                dying_.push_back(cell.sprite);
                cell.sprite = nullptr;
            }
        }
    }
}

void ZuzavErur::clearBoardFalling(float unit)
{
    gatherBoardIntoDying();
    // The fall distance is the design width, added to each graphic's own y.
    const float drop = static_cast<float>(ScreenScaler::instance().getDesignWidth());
    float delay = 0.0f;
    // Backwards through the list, so the grid cells gathered last leave first and the aim and the
    // piece follow them.
    for (auto it = dying_.rbegin(); it != dying_.rend(); ++it) {
        graphic::Graphic* graphic = *it;
        const float start = delay + 0.4f * random_.unit();
        // Random parts aside, a unit of 0.5 lets the third graphic start at 0.06 and end at 1.06,
        // as each one before it adds 0.03 to the delay.
        const float end = 2.0f * unit + delay + 0.5f * random_.unit();
        delay += 0.06f * unit;
        // Running animations are completed before removal, so the position, scale and alpha read
        // below are their final values and not a state halfway through.
        graphic->completeEffectors();
        graphic->clearEffectors();
        const ofPoint from = graphic->getPosition();
        graphic->addEffector(new graphic::MoveEffector(start, end, false, from, ofPoint(from.x, from.y + drop)));
        graphic->addEffector(new graphic::ScaleEffector(start, end, false, graphic->getScaleX(), 0.0f, 0, 2));
        graphic->addEffector(
            new graphic::AlphaEffector((start + end) / 2.0f, end, false, graphic->getColor().a, 0.0f));
    }
}

void ZuzavErur::clearBoardSpinning(float unit, float from, float to)
{
    gatherBoardIntoDying();
    // Only after the sprites have moved to dying_, which keeps them for the animation.
    grid_.clear();
    float delay = 0.0f;
    for (auto it = dying_.rbegin(); it != dying_.rend(); ++it) {
        graphic::Graphic* graphic = *it;
        const float start = delay + 0.4f * random_.unit();
        const float end = 2.0f * unit + delay + 0.5f * random_.unit();
        // Unlike in clearBoardFalling(), the stagger does not scale with the unit: the third
        // graphic's delay is 0.12 whatever the unit is.
        delay += 0.06f;
        graphic->completeEffectors();
        graphic->clearEffectors();
        graphic->addEffector(
            new graphic::RotateEffector(start, end, false, from, to, 0, new graphic::modifiers::SinExpand()));
        graphic->addEffector(new graphic::ScaleEffector(start, end, false, graphic->getScaleX(), 0.0f, 0, 2));
        // Fading starts halfway, so the graphic spins and shrinks at its full alpha first.
        graphic->addEffector(
            new graphic::AlphaEffector((start + end) / 2.0f, end, false, graphic->getColor().a, 0.0f));
    }
}

// Shows the points collected in pending_ over the middle of the given cells. With no cells the
// points stay pending for a later call.
void ZuzavErur::showScorePopup(const std::vector<std::pair<int32_t, int32_t>>& cells)
{
    if (cells.empty() || pending_ <= 0)
        return;
    int32_t minRow = cells[0].first;
    int32_t maxRow = minRow;
    int32_t minColumn = cells[0].second;
    int32_t maxColumn = minColumn;
    for (const auto& [row, column] : cells) {
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
        minColumn = std::min(minColumn, column);
        maxColumn = std::max(maxColumn, column);
    }
    // Integer division settles on a whole cell: rows 2 to 5 give row 3, columns 1 to 2 give column
    // 1.
    const ofPoint centre = cellCentre((minRow + maxRow) / 2, (minColumn + maxColumn) / 2);
    ServiceHooks* hooks = ServiceHooks::instance();
    FontManager* fonts = hooks != nullptr ? hooks->getFontManager() : nullptr;
    auto* popup = new graphic::StupidText(fonts != nullptr ? fonts->getFont("font") : nullptr,
                                          fmt::format("+{}", pending_));
    // Reset once the text holds the number, so the next popup shows new points only.
    pending_ = 0;
    popup->setPosition(centre);
    // Starts invisible, fades in over the first half second and out over the last, while it rises
    // 80 units in 3 seconds.
    popup->setAlpha(0);
    popup->addEffector(
        new graphic::MoveEffector(0.0f, 3.0f, false, centre, ofPoint(centre.x, centre.y - 80.0f)));
    popup->addEffector(new graphic::AlphaEffector(0.0f, 0.5f, false, 0.0f, 255.0f));
    popup->addEffector(new graphic::AlphaEffector(2.5f, 3.0f, false, 255.0f, 0.0f));
    // From here on dying_ owns the popup.
    dying_.push_back(popup);
    sendScoreEvent(true);
}

void ZuzavErur::sendScoreEvent(bool animate)
{
    // A score of 120 without animation is sent as {"value":[120],"playAni":false}.
    sendJEvent("e_mt_changed_score", EventValue(this),
               fmt::format("{{\"value\":[{}],\"playAni\":{}}}", score_, animate ? "true" : "false"));
}

void ZuzavErur::sendOpenElementEvent(bool animate)
{
    const ZuzavErurLevel* level = getCurrentLevel();
    // The two values are the found count and the current level's target, which is sent as 0 when
    // there is no current level.
    sendJEvent("e_mt_open_element", EventValue(this),
               fmt::format("{{\"value\":[{},{}],\"playAni\":{}}}", foundCount_, level != nullptr ? level->target : 0,
                           animate ? "true" : "false"));
}
