// The direct-match field: the element and reaction tables and the pair map,
// the element pool, possible moves, falling and refilling, and the check
// that runs when the field comes to rest.
#include "minigames/directmatch/LayoutMatchDirect.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/RenderedText.h"
#include "minigames/directmatch/FallEffector.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/ShuffleClearFieldAction.h"
#include "minigames/directmatch/ShuffleLevelCompleteFieldAction.h"
#include "model/Game.h"
#include "model/LogicElementInfo.h"
#include "model/LogicReactionInfo.h"
#include "screens/ScreenServices.h"
#include "tutorial/PairReaction.h"
#include "ui/Transform.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

namespace zo_directmatch {

// Fills the three tables in order of dependence: the elements first, then the reactions, then the
// pair map, which is checked against the elements and points into the reactions. With no game all
// three stay empty.
void LayoutMatchDirect::buildTables()
{
    elements_.clear();
    reactions_.clear();
    pairs_.clear();
    if (game_ == nullptr)
        return;
    int skipped = 0;
    for (const auto& [name, info] : game_->getAvailableElements()) {
        if (!rules::isRecordSafeName(name)) {
            ++skipped;
            continue;
        }
        elements_[name] = MatchElement{name, info, false};
    }
    for (const LogicReactionInfo& reaction : game_->getAvailableReactions()) {
        if (isPairReaction(reaction))
            reactions_.push_back(makePairReaction(reaction));
    }
    // This needs reactions_ to be complete, because pairs_ keeps the addresses of its items and a
    // later push_back could move them. A reaction that names an element missing from the table is
    // left out of the map; an empty name is an unused slot and does not count as missing.
    for (const PairReaction& record : reactions_) {
        bool known = true;
        for (const std::string* name :
             {&record.source1, &record.source2, &record.result1, &record.result2, &record.result3}) {
            if (!name->empty() && elements_.count(*name) == 0)
                known = false;
        }
        if (!known)
            continue;
        // Stored under both orders, so a swipe from either tile finds the reaction. If two records
        // share a pair, the later one replaces the earlier.
        pairs_[record.source1][record.source2] = &record;
        pairs_[record.source2][record.source1] = &record;
    }
    if (skipped > 0)
        ofLog(OF_LOG_WARNING, "Zarovuda: %d elements left out: their names hold \",\", \";\" or \"=\"", skipped);
}

bool LayoutMatchDirect::kidsSafe() const
{
    const Config* config = ScreenServices::config();
    return config != nullptr && config->getBool(cfgkey::options_kids_safe);
}

const PairReaction* LayoutMatchDirect::findReaction(const std::string& a, const std::string& b) const
{
    auto row = pairs_.find(a);
    if (row == pairs_.end())
        return nullptr;
    auto entry = row->second.find(b);
    if (entry == row->second.end() || entry->second == nullptr)
        return nullptr;
    const PairReaction* record = entry->second;
    // Tested on each lookup and not while the tables are built, so a change of the option takes
    // effect without a rebuild. A single adult result blocks the whole reaction, even if its other
    // results are allowed.
    if (kidsSafe()) {
        for (const std::string* result : {&record->result1, &record->result2, &record->result3}) {
            if (result->empty())
                continue;
            auto element = elements_.find(*result);
            if (element != elements_.end() && element->second.isAdult())
                return nullptr;
        }
    }
    return record;
}

const PairReaction* LayoutMatchDirect::findReaction(const RenderedMatch2Element* a,
                                                    const RenderedMatch2Element* b) const
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    return findReaction(a->getElementName(), b->getElementName());
}

MatchElement* LayoutMatchDirect::findElement(const std::string& name)
{
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : &it->second;
}

std::vector<LayoutMatchDirect::Move> LayoutMatchDirect::findPossibleMoves()
{
    // Copies the cells but not the tiles, so both grids point to the same ones. Tiles still in
    // falling_ are absent here and take no part in any move.
    scratch_.columns = resting_.columns;
    return rules::findMoves(
        scratch_.width(), scratch_.height(),
        [this](int c, int r) -> const std::string* {
            const RenderedMatch2Element* tile = scratch_.get(c, r);
            return tile != nullptr ? &tile->getElementName() : nullptr;
        },
        [this](const std::string& a, const std::string& b) { return findReaction(a, b) != nullptr; });
}

bool LayoutMatchDirect::scriptedSwipe(float reach, ofPoint& from, ofPoint& to)
{
    if (!started_ || mode_ != kModePlaying || getPauseCount() > 0 || !isIdle())
        return false;
    const std::vector<Move> moves = findPossibleMoves();
    if (moves.empty())
        return false;
    auto isNew = [this](const std::string& name) {
        return !name.empty() && std::find(opened_.begin(), opened_.end(), name) == opened_.end();
    };
    // The fallback when no move would open something new; the loop replaces it with the first one
    // that does.
    const Move* chosen = &moves.front();
    for (const Move& move : moves) {
        const RenderedMatch2Element* a = resting_.get(move.x1, move.y1);
        const RenderedMatch2Element* b = resting_.get(move.x2, move.y2);
        const PairReaction* reaction = findReaction(a, b);
        if (reaction != nullptr && (isNew(reaction->result1) || isNew(reaction->result2) || isNew(reaction->result3))) {
            chosen = &move;
            break;
        }
    }
    const ofPoint first = cellCentre(chosen->x1, chosen->y1);
    const ofPoint second = cellCentre(chosen->x2, chosen->y2);
    const float dx = second.x - first.x;
    const float dy = second.y - first.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The step is taken in field coordinates, before the world transform. With the default layout,
    // a swipe from column 0 to column 1 in row 0 starts at (30, 61), and a reach of 10 ends it at
    // (40, 61).
    const ofPoint towards = length > 0.0f ? ofPoint(first.x + dx / length * reach, first.y + dy / length * reach) : first;
    const Transform world = getWorldMatrix();
    from = world.applyToPoint(first);
    to = world.applyToPoint(towards);
    return true;
}

ofPoint LayoutMatchDirect::cellCentre(int column, int row) const
{
    // With the default layout, column 2 and row 1 give x = 4 + 104 + 26 = 134 and y = 35 + 52 + 26
    // = 113.
    return ofPoint(static_cast<float>(originX_ + column * cellWidth_ + cellWidth_ / 2),
                   static_cast<float>(originY_ + row * cellHeight_ + cellHeight_ / 2));
}

bool LayoutMatchDirect::isCellFree(int column, int row) const
{
    // A falling tile is stored at its target cell, so that cell counts as taken before the tile
    // arrives. Cells outside the grid are not free, which gives findLandingRow its floor.
    return resting_.contains(column, row) && resting_.get(column, row) == nullptr &&
           falling_.get(column, row) == nullptr;
}

int LayoutMatchDirect::findLandingRow(int column, int row) const
{
    // The given row itself is not tested, so a tile with no free cell below it gets its own row
    // back.
    while (isCellFree(column, row + 1))
        ++row;
    return row;
}

bool LayoutMatchDirect::isAnythingFalling() const
{
    for (const auto& column : falling_.columns) {
        for (const GridElementHolder& cell : column) {
            if (cell.sprite != nullptr)
                return true;
        }
    }
    return false;
}

RenderedMatch2Element* LayoutMatchDirect::makeTile(const std::string& name)
{
    return new RenderedMatch2Element(findElement(name));
}

RenderedMatch2Element* LayoutMatchDirect::takeTile(int column, int row)
{
    RenderedMatch2Element* tile = resting_.get(column, row);
    if (tile == nullptr)
        return nullptr;
    // From here on the grid no longer refers to the tile, and whoever called must keep the
    // pointer.
    resting_.set(column, row, nullptr);
    tile->setPosition(cellCentre(column, row));
    tile->clearEffectors();
    // The selection must not stay on a cell that has just been emptied.
    if (selected_ == Cell{column, row})
        selected_ = Cell{};
    return tile;
}

void LayoutMatchDirect::takeTiles(const std::vector<Cell>& cells, std::vector<RenderedMatch2Element*>& out)
{
    for (const Cell& cell : cells) {
        if (RenderedMatch2Element* tile = takeTile(cell.x, cell.y))
            out.push_back(tile);
    }
}

void LayoutMatchDirect::refillField()
{
    // Running actions hold tiles outside the grids, so their cells look free; filling them now
    // would take the places the actions may still need.
    if (!fieldActions_.empty() || !shuffleActions_.empty())
        return;
    // Tiles already on the field sink first, so that new ones are drawn just for the cells left
    // over.
    settleField();
    fillEmptyCells();
}

void LayoutMatchDirect::settleField()
{
    for (int c = 0; c < gridWidth_; ++c) {
        bool moved = false;
        // Goes from the bottom up, so that a tile lifted out frees the way for the one above. With
        // tiles in rows 3 and 4 above empty rows 5 and 6, the lower one is sent to row 6 and then
        // the upper one to row 5.
        for (int r = gridHeight_ - 1; r >= 0; --r) {
            RenderedMatch2Element* tile = resting_.get(c, r);
            if (tile == nullptr || !isCellFree(c, r + 1))
                continue;
            resting_.set(c, r, nullptr);
            tile->clearEffectors();
            tile->setPosition(cellCentre(c, r));
            falling_.set(c, findLandingRow(c, r), tile);
            if (selected_ == Cell{c, r})
                selected_ = Cell{};
            moved = true;
        }
        // The moved tiles have lost their effectors and would hang in place; dropColumn gives them
        // a fall.
        if (moved)
            dropColumn(c);
    }
}

float LayoutMatchDirect::remainingDelay(int column, int row) const
{
    const RenderedMatch2Element* tile = falling_.get(column, row);
    // The value -1 marks a cell without a falling tile, as distinct from 0 for a tile whose wait
    // is over.
    if (tile == nullptr)
        return -1.0f;
    for (const graphic::Effector* effector : tile->getEffectors()) {
        if (const auto* fall = dynamic_cast<const FallEffector*>(effector)) {
            // A fall with start 0.5 and time 0.2 still waits 0.3.
            const float remaining = fall->start - fall->time;
            return remaining > 0.0f ? remaining : 0.0f;
        }
    }
    return 0.0f;
}

void LayoutMatchDirect::dropColumn(int column)
{
    const auto delayAt = [this](int c, int r) { return remainingDelay(c, r); };
    for (int r = gridHeight_ - 1; r >= 0; --r) {
        RenderedMatch2Element* tile = falling_.get(column, r);
        if (tile == nullptr)
            continue;
        // Cleared before the tile is stored again: when the target is the same row, the opposite
        // order would erase it.
        falling_.set(column, r, nullptr);
        const int target = findLandingRow(column, r);
        falling_.set(column, target, tile);
        FallEffector* running = nullptr;
        for (graphic::Effector* effector : tile->getEffectors()) {
            if (auto* fall = dynamic_cast<FallEffector*>(effector))
                running = fall;
        }
        // A tile without an active fall starts a new one from where it is now. An active fall just
        // gets a new target, which keeps its speed and its remaining wait.
        if (running == nullptr || running->isFinished()) {
            const float delay = rules::startDelay(gridWidth_, gridHeight_, column, target, delayAt);
            startFall(tile, tile->getPosition(), column, target, delay);
        } else {
            running->targetColumn = column;
            running->targetRow = target;
        }
    }
}

void LayoutMatchDirect::fillEmptyCells()
{
    // Until the grid has its full width there is nothing to fill.
    if (resting_.width() != gridWidth_)
        return;
    const auto delayAt = [this](int c, int r) { return remainingDelay(c, r); };
    bool leftEmpty = false;
    // Works from the bottom row up, so that the tile below is already in falling_ when spawnTile
    // looks for it and stacks the new one on top.
    for (int r = gridHeight_ - 1; r >= 0; --r) {
        for (int c = 0; c < gridWidth_; ++c) {
            if (!isCellFree(c, r))
                continue;
            std::string name = pool_.draw(random_);
            // This also covers an empty pool, where draw returns an empty name.
            if (findElement(name) == nullptr)
                name = "Fire";
            MatchElement* entry = findElement(name);
            if (entry == nullptr) {
                leftEmpty = true;
                continue;
            }
            // Worked out before the tile enters falling_, so remainingDelay gives -1 for this cell
            // meanwhile.
            const float delay = rules::startDelay(gridWidth_, gridHeight_, c, r, delayAt);
            spawnTile(c, r, new RenderedMatch2Element(entry), delay);
        }
    }
    if (leftEmpty)
        ofLog(OF_LOG_WARNING, "Zarovuda: no element to draw new tiles from (and no \"Fire\"); cells stay empty");
}

void LayoutMatchDirect::spawnTile(int column, int row, RenderedMatch2Element* tile, float delay)
{
    falling_.set(column, row, tile);
    // Starts half a cell above the top edge, or one cell above the tile below if that is higher.
    // With cells 52 high the first new tile starts at -26; if it is still there, the next one in
    // the column starts at -78.
    float y = -static_cast<float>(cellHeight_ / 2);
    if (const RenderedMatch2Element* below = falling_.get(column, row + 1)) {
        const float above = below->getPosition().y - static_cast<float>(cellHeight_);
        y = std::min(y, above);
    }
    startFall(tile, ofPoint(cellCentre(column, row).x, y), column, row, delay);
}

void LayoutMatchDirect::startFall(RenderedMatch2Element* tile, const ofPoint& start, int column, int row, float delay)
{
    tile->setPosition(start);
    tile->addEffector(new FallEffector(this, column, row, tile, delay));
}

void LayoutMatchDirect::playLandingClick()
{
    const double now = static_cast<double>(ofGetSystemTime()) / 1000.0;
    if (now - lastClick_ < clickInterval_)
        return;
    // Moves only when a click is played. With an interval of 0.1, landings at 5.00, 5.04 and 5.12
    // click at 5.00 and 5.12, so a group landing together is heard once.
    lastClick_ = now;
    ScreenServices::playSound("element_click");
}

bool LayoutMatchDirect::landFallenTiles()
{
    bool landed = false;
    for (int c = 0; c < falling_.width(); ++c) {
        for (int r = 0; r < falling_.height(); ++r) {
            RenderedMatch2Element* tile = falling_.get(c, r);
            if (tile == nullptr || !tile->effectorsFinished())
                continue;
            // The tile changes grids but keeps its cell, since falling_ already holds it at its
            // target. Setting the position removes any difference left by the fall.
            falling_.set(c, r, nullptr);
            resting_.set(c, r, tile);
            tile->setPosition(cellCentre(c, r));
            landed = true;
        }
    }
    return landed;
}

void LayoutMatchDirect::checkDeadEnd()
{
    // Moves are looked for among resting tiles alone, so a field with tiles still in the air could
    // seem dead when it is not.
    if (!isAnythingFalling() && findPossibleMoves().empty())
        startShuffle();
}

void LayoutMatchDirect::checkField()
{
    // Landing has to come first, because it empties the cells that isAnythingFalling then
    // inspects. The rest runs just in the update in which the last falling tile lands, not on
    // every frame at rest.
    if (!landFallenTiles() || isAnythingFalling())
        return;
    // If this sends new tiles falling, checkDeadEnd does nothing now and gets its turn when they
    // have landed.
    refillField();
    checkDeadEnd();
    const Tutorial::Step* startup = tutorial_.findStep("startup");
    if (startup != nullptr && !startup->done && isIdle()) {
        const std::vector<Move> moves = findPossibleMoves();
        if (!moves.empty()) {
            hintMove_ = moves[static_cast<size_t>(random_.below(static_cast<int32_t>(moves.size())))];
            tutorial_.requestStep("startup");
            showHint(hintMove_);
        }
    }
    // The last level has no successor, so its goal is not tested.
    if (levelIndex_ != static_cast<int>(levels_.size()) - 1 && isIdle()) {
        // Called before the comparison, so that anything it adds to opened_ counts towards the
        // goal at once.
        grantVoid();
        if (static_cast<int>(opened_.size()) >= levels_[static_cast<size_t>(levelIndex_)].goal)
            startLevelComplete();
    }
}

void LayoutMatchDirect::startShuffle()
{
    // While this action is in the list, refillField returns early and the field is not filled
    // behind it.
    shuffleActions_.push_back(new ShuffleClearFieldAction(this));
    if (noReactionsText_ != nullptr) {
        // Drops a fade left from an earlier shuffle, so that two do not work on the same text.
        noReactionsText_->clearEffectors();
        noReactionsText_->setAlpha(255);
        noReactionsText_->addEffector(new graphic::AlphaEffector(1.0f, 2.0f, false, 255.0f, 0.0f));
    }
}

void LayoutMatchDirect::startLevelComplete()
{
    shuffleActions_.push_back(new ShuffleLevelCompleteFieldAction(this));
    if (noReactionsText_ != nullptr) {
        // Removes a running fade before hiding the text; otherwise the fade could set the alpha
        // again and bring the message back during the level change.
        noReactionsText_->clearEffectors();
        noReactionsText_->setAlpha(0);
    }
}

} // namespace zo_directmatch
