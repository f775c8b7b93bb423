// The falling piece: the queue of the next elements and how each is chosen,
// the difficulty, spawning and the end of a game, the fall in half-cell steps
// and the landing, the aim, the hint wiggle, dragging, dropping and swapping.
#include "minigames/ZuzavErur.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/StringUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/JellyEffector.h"
#include "graphics/graphic/RenderedImage.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/ShakeEffector.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/RenderedTetrisElementAim.h"
#include "minigames/ZuzavErurLogic.h"
#include "minigames/setAimShown.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fmt/format.h>

namespace {

// onTouchUp takes a touch as a tap only below this distance from its start and within kTapTime;
// kDropDistance is the vertical jump between two successive move events that makes onTouchMoved
// drop the piece.
constexpr float kTapDistance = 15.0f;
constexpr float kTapTime = 0.3f;
constexpr float kDropDistance = 52.0f;

} // namespace

void ZuzavErur::cellAt(const ofPoint& point, int32_t& row, int32_t& column) const
{
    // At least 1, so a pitch of zero cannot cause a division by zero. With pitch 60, cell width 50
    // and origin 0, x = 100 gives (100 - 25) / 60 + 0.5 = 1.75, so column 1.
    const float px = static_cast<float>(std::max(pitchX(), 1));
    const float py = static_cast<float>(std::max(pitchY(), 1));
    // The cell whose centre is nearest.
    column = static_cast<int32_t>(
        std::floor((point.x - originX_ - static_cast<float>(cellWidth_) / 2.0f) / px + 0.5f));
    row = static_cast<int32_t>(std::floor((point.y - originY_ - static_cast<float>(cellHeight_) / 2.0f) / py + 0.5f));
    // Points outside the board map to its nearest edge cell. On an empty grid the result is 0, 0,
    // which is no real cell.
    column = std::clamp(column, 0, std::max(grid_.width - 1, 0));
    row = std::clamp(row, 0, std::max(grid_.height - 1, 0));
}

void ZuzavErur::computeDifficulty()
{
    const ZuzavErurLevel* level = getCurrentLevel();
    if (level == nullptr)
        return;
    // The counts must be refreshed before the next call reads them; without a level both they and
    // difficulty_ keep their former values.
    ZuzavErurLogic::freeFromTop(grid_, freeCounts_);
    difficulty_ = ZuzavErurLogic::difficulty(playTime_, foundCount_, level->target, activity_[0].second, freeCounts_,
                                             grid_.width, grid_.height, level->cap);
}

// Adds at most one name per call, so a queue short by several names needs several calls.
void ZuzavErur::refillQueue()
{
    if (static_cast<int>(queue_.size()) >= queueLength_)
        return;
    std::vector<std::string> excluded = queue_;
    if (piece_ != nullptr)
        excluded.push_back(piece_->getElementName());
    std::vector<std::string> candidates;
    for (const std::string& name : openList_) {
        if (!kidsSafe_ || isUsableName(name))
            candidates.push_back(name);
    }
    // Names already waiting or falling are taken out, one list entry for each. If that leaves
    // nothing, chooseNextElement draws from elements_ instead.
    for (const std::string& name : excluded) {
        auto it = std::find(candidates.begin(), candidates.end(), name);
        if (it != candidates.end())
            candidates.erase(it);
    }
    const std::string next = chooseNextElement(candidates);
    if (next.empty())
        return;
    queue_.push_back(next);
    sendSlotEvents();
}

std::string ZuzavErur::chooseNextElement(const std::vector<std::string>& candidates)
{
    if (candidates.empty()) {
        if (elements_.empty()) {
            ofLog(OF_LOG_WARNING, "ZuzavErur: the package has no element to play with");
            return std::string();
        }
        auto it = elements_.begin();
        std::advance(it, random_.below(static_cast<int32_t>(elements_.size())));
        return it->first;
    }
    std::vector<std::string> landing = ZuzavErurLogic::landingSideElements(grid_);
    if (kidsSafe_) {
        landing.erase(std::remove_if(landing.begin(), landing.end(),
                                     [this](const std::string& name) { return !isUsableName(name); }),
                      landing.end());
    }
    // The key is how many of the bordering names the candidate has a pair with. std::map keeps the
    // keys ascending, so the first group reacts least and the last one most.
    std::map<int, std::vector<std::string>> groups;
    for (const std::string& candidate : candidates) {
        int score = 0;
        for (const std::string& element : landing)
            score += pairs_.find(candidate, element) != nullptr ? 1 : 0;
        groups[score].push_back(candidate);
    }
    // Maps 0..1 to -1..1. groupIndex turns low difficulty into a high index, so easy play favours
    // candidates that react with much of the board, and r blurs the choice: with three groups it
    // shifts the value by at most 0.66.
    const float r = random_.unit() * 2.0f - 1.0f;
    const int32_t index = ZuzavErurLogic::groupIndex(difficulty_, r, static_cast<int32_t>(groups.size()));
    auto group = groups.begin();
    std::advance(group, index);
    const std::vector<std::string>& names = group->second;
    return names[static_cast<size_t>(random_.below(static_cast<int32_t>(names.size())))];
}

void ZuzavErur::sendSlotEvents()
{
    int slot = 0;
    // Slots are numbered from the back of the queue, so with three names the next piece sits in
    // slot 2 and the newest in slot 0.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it, ++slot) {
        sendJEvent(fmt::format("e_mt_slot_{}", slot), EventValue(this),
                   "{\"element\":{\"name\":" + jsonQuoted(*it) +
                       ",\"frame\":\"transparency\",\"size\":{\"slotSize\":true}}}");
    }
}

bool ZuzavErur::spawnPiece()
{
    if (piece_ != nullptr)
        return true;
    if (grid_.width <= 0 || grid_.height <= 0)
        return false;
    const int32_t column =
        ZuzavErurLogic::spawnColumn(ZuzavErurLogic::freeFromTop(grid_), grid_.height, grid_.width, random_);
    // The entry cell is taken, so the game ends here: the state changes and the board is cleared,
    // with no new piece.
    if (grid_.at(0, column).sprite != nullptr) {
        state_ = State::GameOverClearing;
        clearBoardFalling(0.5f);
        return false;
    }
    if (queue_.empty())
        refillQueue();
    if (queue_.empty())
        return false;
    RenderedTetrisElement* sprite = makeSprite(queue_.front());
    // The name has been used by makeSprite, and removing it first makes the room without which
    // refillQueue would return at once.
    queue_.erase(queue_.begin());
    refillQueue();
    if (sprite == nullptr)
        return false;
    sprite->setPosition(cellCentre(0, column));
    // The sprite starts small and invisible; the two effectors grow it to full size and fade it in
    // over the same 0.6.
    sprite->setScale(0.2f);
    sprite->setAlpha(0);
    sprite->addEffector(new graphic::ScaleEffector(0.0f, 0.6f, false, 0.2f, 1.0f, 0, 2));
    sprite->addEffector(new graphic::AlphaEffector(0.0f, 0.6f, false, 0.0f, 255.0f));
    // Kept for hintStep, which wiggles only sprites whose names are in this list.
    partners_.clear();
    for (const std::string& partner : pairs_.partners(sprite->getElementName())) {
        if (!kidsSafe_ || isUsableName(partner))
            partners_.push_back(partner);
    }
    // Comes after the effectors are added, since setCurrentPiece looks at them to choose the aim's
    // scale.
    setCurrentPiece(sprite);
    return true;
}

// Restarts the fall clock and replaces the aim. A null sprite just leaves the game without piece
// and aim.
void ZuzavErur::setCurrentPiece(RenderedTetrisElement* sprite)
{
    subStep_ = 0;
    fallInterval_ = ZuzavErurLogic::fallInterval(difficulty_);
    fallTimer_ = 0.0f;
    piece_ = sprite;
    delete aim_;
    aim_ = nullptr;
    if (sprite == nullptr)
        return;
    aim_ = new RenderedTetrisElementAim(sprite->getEntry());
    aim_->setAlpha(50);
    aim_->shown = true;
    aim_->setPosition(sprite->getPosition());
    aim_->setRotation(sprite->getRotation());
    // A new piece is still growing in: the aim takes the size it grows to.
    aim_->setScaleX(sprite->getEffectors().empty() ? sprite->getScaleX() : 1.0f);
    aim_->setScaleY(sprite->getEffectors().empty() ? sprite->getScaleY() : 1.0f);
    updateAim();
}

// Returns the given row itself when the cell below is blocked or the row is the last; the starting
// cell is not tested.
int32_t ZuzavErur::landingRowBelow(int32_t row, int32_t column) const
{
    int32_t landing = row;
    for (int32_t r = row + 1; r < grid_.height && grid_.at(r, column).isFree(); ++r)
        landing = r;
    return landing;
}

void ZuzavErur::updateAim()
{
    if (piece_ == nullptr || aim_ == nullptr)
        return;
    int32_t row = 0;
    int32_t column = 0;
    cellAt(piece_->getPosition(), row, column);
    const int32_t landing = landingRowBelow(row, column);
    const ofPoint centre = cellCentre(landing, column);
    aim_->setPosition(centre);
    // The aim shows only when the landing centre is at least one cell height below the piece, so
    // it does not overlap a piece about to land.
    setAimShown(aim_, centre.y - piece_->getPosition().y >= static_cast<float>(cellHeight_));
}

void ZuzavErur::bounce(RenderedTetrisElement* sprite, bool squash)
{
    // Running effectors are brought to their end before the position is read for the new one.
    sprite->completeEffectors();
    sprite->addEffector(new graphic::JellyEffector(0.0f, 0.4f, false, sprite->getPosition(), squash ? 1 : 0, 10, 3, 2));
}

// Needs a piece: piece_ is used without a test. The timer is turned into a sub-step number, the
// piece moves by the sub-steps gained since the last call, and it lands once it reaches the centre
// of a supported cell.
void ZuzavErur::fallStep(float dt)
{
    piece_->updateEffectors(dt);
    if (aim_ != nullptr)
        aim_->updateEffectors(dt);
    int32_t row = 0;
    int32_t column = 0;
    cellAt(piece_->getPosition(), row, column);
    fallTimer_ += dt;
    // With an interval of 2.0 and two sub-steps, k is 1 from 1.0 on and 2 at 2.0. The limit below
    // keeps a long frame from moving the piece more than one cell.
    int k = static_cast<int>(std::floor(fallTimer_ / (fallInterval_ / static_cast<float>(subSteps_))));
    k = std::min(k, subSteps_);
    // k has to be worked out before this reset. A new difficulty changes the speed only here or
    // with a new piece, not in the middle of a cell.
    if (fallTimer_ >= fallInterval_) {
        fallTimer_ = 0.0f;
        fallInterval_ = ZuzavErurLogic::fallInterval(difficulty_);
    }
    if (k == subStep_)
        return;
    const float movedY =
        piece_->getPosition().y + static_cast<float>((pitchY() / subSteps_) * (k - subStep_));
    // A full cell wraps to 0, matching the timer that was just reset.
    subStep_ = k == subSteps_ ? 0 : k;

    auto supported = [this](int32_t r, int32_t c) {
        return r >= grid_.height - 1 || grid_.at(r + 1, c).sprite != nullptr;
    };
    int32_t movedRow = 0;
    int32_t movedColumn = 0;
    cellAt(ofPoint(piece_->getPosition().x, movedY), movedRow, movedColumn);
    // Between two cells the piece may be held up in the row it is leaving or in the one it enters,
    // so the old row is tried first.
    int32_t landingRow = -1;
    if (supported(row, column))
        landingRow = row;
    else if (supported(movedRow, column))
        landingRow = movedRow;
    // Support alone is not enough: with the landing centre at y = 300 and movedY = 280 the piece
    // still moves on and lands in a later step.
    if (landingRow < 0 || cellCentre(landingRow, column).y > movedY) {
        piece_->setPosition(ofPoint(piece_->getPosition().x, movedY));
        updateAim();
        return;
    }

    // Landing.
    if (aim_ != nullptr) {
        dying_.push_back(aim_);
        aim_ = nullptr;
    }
    piece_->setPosition(ofPoint(piece_->getPosition().x, cellCentre(landingRow, column).y));
    RenderedTetrisElement* below =
        grid_.contains(landingRow + 1, column) ? grid_.at(landingRow + 1, column).sprite : nullptr;
    // The sprite below joins the bounce only when it is idle, so its running effectors are not cut
    // short.
    if (below != nullptr && below->effectorsFinished()) {
        bounce(piece_, false);
        bounce(below, true);
    } else {
        bounce(piece_, true);
    }
    // The cell takes over the piece. piece_ must be cleared before the next piece, because
    // spawnPiece does nothing while one is set.
    GridElement& cell = grid_.at(landingRow, column);
    delete cell.sprite;
    cell.sprite = piece_;
    piece_ = nullptr;
    // Ends the current drag, so a finger still on the screen cannot steer the next piece until it
    // touches down again.
    dragging_ = false;
    resolveReactions(landingRow, column);
    const ZuzavErurLevel* level = getCurrentLevel();
    // The reactions may have changed the state or the found count. Once a level's target is
    // reached no piece is spawned here, unless all levels are already completed.
    if (state_ == State::Playing &&
        (level == nullptr || !ZuzavErurLogic::reached(*level, foundCount_) || ZuzavErurLogic::allCompleted(levels_)))
        spawnPiece();
    ScreenServices::playSound("element_click");
}

void ZuzavErur::hintStep(float dt)
{
    hintTimer_ += dt;
    if (hintTimer_ < hintInterval_)
        return;
    hintTimer_ = 0.0f;
    const int32_t easy = grid_.width - 1;
    // The search radius shrinks as play gets harder: in a grid 8 wide it is 7 at difficulty 0, 4
    // at 0.5 and 2 at 1.
    int32_t radius = static_cast<int32_t>(static_cast<float>(easy) + difficulty_ * static_cast<float>(2 - easy));
    radius = std::clamp(radius, 2, std::max(easy, 2));
    int32_t row = 0;
    int32_t column = 0;
    cellAt(piece_->getPosition(), row, column);
    std::vector<char> visited(static_cast<size_t>(grid_.width * grid_.height), 0);
    std::vector<std::pair<int32_t, int32_t>> candidates;
    std::deque<std::pair<int32_t, int32_t>> queue;
    visited[static_cast<size_t>(row * grid_.width + column)] = 1;
    queue.emplace_back(row, column);
    // The search spreads from the piece through cells without a sprite, inside a square of that
    // radius. Sprites it meets become candidates but are not passed through.
    while (!queue.empty()) {
        auto [r, c] = queue.front();
        queue.pop_front();
        for (const auto& step : ZuzavErurLogic::kNeighbourSteps) {
            const int32_t nr = r + step[0];
            const int32_t nc = c + step[1];
            if (!grid_.contains(nr, nc) || std::abs(nr - row) > radius || std::abs(nc - column) > radius)
                continue;
            const size_t index = static_cast<size_t>(nr * grid_.width + nc);
            if (visited[index])
                continue;
            visited[index] = 1;
            if (grid_.at(nr, nc).sprite != nullptr)
                candidates.emplace_back(nr, nc);
            else
                queue.emplace_back(nr, nc);
        }
    }
    std::vector<RenderedTetrisElement*> kept;
    for (const auto& [r, c] : candidates) {
        RenderedTetrisElement* sprite = grid_.at(r, c).sprite;
        if (sprite->isBusy())
            continue;
        bool reachable = false;
        for (const auto& step : ZuzavErurLogic::kNeighbourSteps) {
            const int32_t nr = r + step[0];
            const int32_t nc = c + step[1];
            // The sprite needs a free neighbour cell with floor or a taken cell under it, so that
            // the piece could come to rest there.
            if (grid_.contains(nr, nc) && grid_.at(nr, nc).isFree() &&
                (nr == grid_.height - 1 || !grid_.at(nr + 1, nc).isFree()))
                reachable = true;
        }
        if (!reachable || std::find(partners_.begin(), partners_.end(), sprite->getElementName()) == partners_.end())
            continue;
        kept.push_back(sprite);
    }
    if (kept.empty())
        return;
    // One animated sprite among those kept cancels the whole hint. The timer is already back at 0,
    // so the next try comes a full interval later.
    for (RenderedTetrisElement* sprite : kept) {
        if (!sprite->effectorsFinished())
            return;
    }
    RenderedTetrisElement* chosen = kept[static_cast<size_t>(random_.below(static_cast<int32_t>(kept.size())))];
    chosen->addEffector(new graphic::ShakeEffector(0.0f, 0.4f, false, 0.0349f, -0.0349f, 0, 3));
    chosen->addEffector(new graphic::ShakeEffector(0.7f, 1.1f, false, 0.0349f, -0.0349f, 0, 3));
}

// Slides along the piece's own row towards the target column, then down towards the target row,
// stopping at the first cell that is not free. From row 2, column 1 to row 4, column 3 with row 2,
// column 3 taken, it stops in column 2 and goes down there. Returns true when the piece stays in
// its cell or there is none.
bool ZuzavErur::movePieceTo(const ofPoint& point)
{
    if (piece_ == nullptr)
        return true;
    int32_t rowA = 0;
    int32_t columnA = 0;
    int32_t rowB = 0;
    int32_t columnB = 0;
    cellAt(piece_->getPosition(), rowA, columnA);
    cellAt(point, rowB, columnB);
    int32_t column = columnA;
    const int32_t direction = columnB > columnA ? 1 : -1;
    // columnB was clamped by cellAt, so the steps stay inside the grid; with equal columns the
    // loop does not run and the direction has no effect.
    while (column != columnB && grid_.at(rowA, column + direction).isFree())
        column += direction;
    int32_t row = rowA;
    while (row < rowB && grid_.at(row + 1, column).isFree())
        ++row;
    ofPoint position = piece_->getPosition();
    position.x = cellCentre(row, column).x;
    // The height changes only for a target in a lower row. Otherwise the piece keeps its place
    // between two cells, and it is never lifted.
    if (rowB > rowA)
        position.y = cellCentre(row, column).y;
    piece_->setPosition(position);
    // With nothing free below, the timer is filled so that the next fallStep takes a full step and
    // can land the piece without waiting.
    if (!grid_.contains(row + 1, column) || !grid_.at(row + 1, column).isFree())
        fallTimer_ = fallInterval_;
    if (row == rowA && column == columnA)
        return true;
    updateAim();
    return false;
}

void ZuzavErur::dropPiece(int y)
{
    int32_t row = 0;
    int32_t column = 0;
    cellAt(piece_->getPosition(), row, column);
    const int32_t landing = landingRowBelow(row, column);
    // The trace reaches from the top of the piece to the bottom of the landing cell, so it must be
    // built before movePieceTo changes the position.
    if (fallTraceImage_ != nullptr) {
        auto* trace = new graphic::RenderedImage(fallTraceImage_);
        const float top = piece_->getPosition().y - static_cast<float>(piece_->getHeight()) / 2.0f;
        const float bottom = cellCentre(landing, column).y + static_cast<float>(cellHeight_) / 2.0f;
        trace->setPosition(ofPoint(piece_->getPosition().x, (top + bottom) / 2.0f));
        const float imageWidth = fallTraceImage_->getWidth();
        const float imageHeight = fallTraceImage_->getHeight();
        // The image size divides the scale, so an empty image keeps its default scale.
        if (imageWidth > 0.0f && imageHeight > 0.0f) {
            trace->setScaleX(static_cast<float>(piece_->getWidth()) / imageWidth);
            trace->setScaleY((bottom - top) / imageHeight);
        }
        trace->setAlpha(0);
        trace->addEffector(new graphic::AlphaEffector(0.0f, 0.07f, false, 0.0f, 255.0f));
        trace->addEffector(new graphic::AlphaEffector(0.07f, 0.34f, false, 255.0f, 0.0f));
        fading_.push_back(trace);
    }
    fallTimer_ = fallInterval_;
    // The piece goes straight to where the aim was; updateAim and the landing code both accept a
    // null aim.
    delete aim_;
    aim_ = nullptr;
    // The piece keeps its own x. Adding the design height puts the target far below the touch,
    // cellAt limits it to the grid, and movePieceTo stops at the first obstacle.
    const bool stayed =
        movePieceTo(ofPoint(piece_->getPosition().x,
                            static_cast<float>(y) + static_cast<float>(ScreenScaler::instance().getDesignHeight())));
    // The drop counts as activity even when the piece could not move; only the sound depends on
    // that.
    activity_[0].first += 1.0f;
    if (!stayed)
        ScreenServices::playSound("move");
}

void ZuzavErur::swapPiece()
{
    if (piece_ == nullptr || queue_.empty())
        return;
    const std::string former = piece_->getElementName();
    // Looked up before anything changes, so an unknown name leaves both piece and queue as they
    // were.
    ElementEntry* front = findElement(queue_.front());
    if (front == nullptr)
        return;
    // Only the entry is exchanged: position, fall timer and sub-step carry on, so a swap gains no
    // time.
    piece_->setEntry(front);
    if (aim_ != nullptr)
        aim_->setEntry(front);
    sendJEvent("e_mt_slot_2", EventValue(this),
               "{\"element\":{\"name\":" + jsonQuoted(former) +
                   ",\"frame\":\"transparency\",\"size\":{\"slotSize\":true}}}");
    queue_.front() = former;
}

bool ZuzavErur::onTouchDown(int x, int y)
{
    // Set even while paused, so that onTouchUp knows the touch began here.
    touchInside_ = true;
    touchDownPoint_ = ofPoint(static_cast<float>(x), static_cast<float>(y));
    if (isPaused())
        return state_ == State::Playing && tutorial_.isActive();
    // A second touch during a drag does not reset the drag's time or the piece's starting point.
    if (state_ == State::Playing && piece_ != nullptr && !dragging_) {
        dragging_ = true;
        dragTime_ = 0.0f;
        lastMove_ = touchDownPoint_;
        previousMove_ = touchDownPoint_;
        const ofPoint centre = piece_->getPosition();
        pieceStart_ = ofPoint(static_cast<float>(static_cast<int>(centre.x)),
                              static_cast<float>(static_cast<int>(centre.y)));
    }
    return true;
}

bool ZuzavErur::onTouchMoved(int x, int y)
{
    if (isPaused() || piece_ == nullptr || !dragging_)
        return false;
    previousMove_ = lastMove_;
    lastMove_ = ofPoint(static_cast<float>(x), static_cast<float>(y));
    // Compares two successive events, not the whole drag, so a quick flick drops the piece while a
    // slow pull of the same length just moves it.
    if (std::fabs(lastMove_.y - previousMove_.y) >= kDropDistance) {
        dropPiece(y);
        return true;
    }
    // The piece follows the finger's offset, not its position: a touch from x = 100 to 160 takes a
    // piece that began at 200 to 260.
    movePieceTo(ofPoint(lastMove_.x - touchDownPoint_.x + pieceStart_.x, lastMove_.y - touchDownPoint_.y + pieceStart_.y));
    return false;
}

bool ZuzavErur::onTouchUp(int x, int y)
{
    const bool began = touchInside_;
    touchInside_ = false;
    // A touch that did not begin in onTouchDown and ends on a matching hud graphic stops here,
    // before it can reach the tutorial or swap the piece.
    if (!began) {
        std::vector<graphic::Graphic*> hud;
        hud_.findByProperty(hud, 4, "hud");
        for (graphic::Graphic* graphic : hud) {
            if (graphic->hasProperty(2) && graphic::graphicContainsPoint(graphic, x, y))
                return true;
        }
    }
    if (state_ == State::Playing && tutorial_.isActive()) {
        // Read before touch(), which may end the tutorial, so that the step just finished is still
        // known below.
        const std::string step = tutorial_.getCurrentStep();
        if (tutorial_.touch(x, y) && !tutorial_.isActive()) {
            changePause(false);
            // After the startup step the first piece is spawned here, once the pause has been
            // lifted.
            if (step == ZuzavErurTut::kStartup)
                spawnPiece();
        }
        return true;
    }
    if (state_ == State::Playing && !isPaused() && piece_ != nullptr && dragging_) {
        dragging_ = false;
        const float dx = static_cast<float>(x) - touchDownPoint_.x;
        const float dy = static_cast<float>(y) - touchDownPoint_.y;
        // The distance limit is exclusive: moving by 9 and 12 gives exactly 15 and no longer
        // counts as a tap.
        if (std::sqrt(dx * dx + dy * dy) < kTapDistance && dragTime_ <= kTapTime)
            swapPiece();
    }
    return true;
}
