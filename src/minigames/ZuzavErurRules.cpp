// What happens on the board: the element and pair tables, reactions of a
// landed element with its neighbours, blasts, conversions, settling and
// falling of board sprites, found elements and the bonus target.
#include "minigames/ZuzavErur.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/Effector.h"
#include "graphics/graphic/MoveEffector.h"
#include "graphics/graphic/PressAgainstWallEffector.h"
#include "graphics/graphic/RenderedImage.h"
#include "graphics/graphic/RotateEffector.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/ShakeEffector.h"
#include "graphics/graphic/SinExpand.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/ZuzavErurLogic.h"
#include "model/Game.h"
#include "model/LogicElementInfo.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Cell = std::pair<int32_t, int32_t>;

// Opacity of a reaction result while it waits for its own turn to react, about half of 255.
// updateGrid fades it to full once it stays on the board.
constexpr float kReplacedAlpha = 127.0f;
// The replaced timer must pass this value before updateGrid lets a result react. It equals the end
// time of the last effector given to a new result, so the fade-in is over by then.
constexpr float kResultWait = 1.5f;
const char* const kReplacedTimer = "replaced";

// Where a reactor lies as seen from the landing cell: above 4, below 3,
// right 2, left 1.
int directionCode(const Cell& from, const Cell& to)
{
    if (to.second == from.second && to.first == from.first - 1)
        return 4;
    if (to.second == from.second && to.first == from.first + 1)
        return 3;
    if (to.first == from.first && to.second == from.second + 1)
        return 2;
    if (to.first == from.first && to.second == from.second - 1)
        return 1;
    // Reached for the same cell, a diagonal one or one further away.
    return 0;
}

// Swaps left with right and above with below. For a reactor above, code 4, the old sprite is
// pressed with 4 and the copy of the landed one with 3, so the two part in opposite directions.
int oppositeSide(int code)
{
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void ZuzavErur::buildTables()
{
    // Both tables are emptied before the game is checked, so without a game they end up empty
    // instead of keeping the entries of an earlier one.
    elements_.clear();
    pairs_.clear();
    if (game_ == nullptr)
        return;
    const Config* config = ScreenServices::config();
    kidsSafe_ = config != nullptr && config->getBool(cfgkey::options_kids_safe);
    int skipped = 0;
    for (const auto& [name, info] : game_->getAvailableElements()) {
        // Element names are written into the key/value record and its lists, where these
        // characters would break the text apart.
        if (!ZuzavErurLogic::isRecordSafe(name)) {
            ++skipped;
            continue;
        }
        // Each element starts as not found. load sets the flag afterwards through findElement, so
        // this table must be filled before a record is read.
        elements_[name] = ElementEntry{info, false};
    }
    for (const LogicReactionInfo& reaction : game_->getAvailableReactions()) {
        if (!isPairReaction(reaction))
            continue;
        const PairReaction pair = makePairReaction(reaction);
        bool safe = true;
        // One unsafe name among the five drops the whole pair, since a reaction with a missing
        // source or result could not be played out.
        for (const std::string* name : {&pair.source1, &pair.source2, &pair.result1, &pair.result2, &pair.result3})
            safe = safe && ZuzavErurLogic::isRecordSafe(*name);
        if (!safe) {
            ++skipped;
            continue;
        }
        pairs_.add(pair);
    }
    if (skipped > 0)
        ofLog(OF_LOG_WARNING, "ZuzavErur: %d elements and reactions left out: their names hold \";\", \"=\" or \"`\"",
              skipped);
}

// An unknown name counts as unusable, the same as an adult element.
bool ZuzavErur::isUsableName(const std::string& name) const
{
    auto it = elements_.find(name);
    return it != elements_.end() && !it->second.isAdult();
}

bool ZuzavErur::usableForKidsSafe(const PairReaction& pair) const
{
    if (!kidsSafe_)
        return true;
    // An empty result slot is no obstacle, but a named result that is adult or not in elements_
    // rules out the whole pair.
    for (const std::string* result : {&pair.result1, &pair.result2, &pair.result3}) {
        if (!result->empty() && !isUsableName(*result))
            return false;
    }
    return true;
}

// Tells whether a sprite may take part in a reaction. It must be neither busy nor falling, and the
// sprite under it must not be falling either, because that one is about to leave a gap into which
// this one could drop.
bool ZuzavErur::isSettled(int32_t row, int32_t column) const
{
    const RenderedTetrisElement* sprite = grid_.at(row, column).sprite;
    if (sprite == nullptr || sprite->busyTime > 0.0f || sprite->isFalling())
        return false;
    // The bottom row has no cell below, so only the sprite's own state counts there.
    if (grid_.contains(row + 1, column)) {
        const RenderedTetrisElement* below = grid_.at(row + 1, column).sprite;
        if (below != nullptr && below->isFalling())
            return false;
    }
    return true;
}

RenderedTetrisElement* ZuzavErur::makeSprite(const std::string& name)
{
    return makeSprite(findElement(name));
}

RenderedTetrisElement* ZuzavErur::makeSprite(ElementEntry* entry)
{
    // An unknown name arrives here as a null entry and gives a null sprite, so callers working
    // from a name test the result. A sprite that is returned belongs to the caller, who puts it in
    // a cell or in dying_.
    if (entry == nullptr)
        return nullptr;
    auto* sprite = new RenderedTetrisElement(entry);
    // A name has one line of room under its tile, as wide as a cell's step
    // less a gap to the next name.
    sprite->setNameWidth(static_cast<float>(pitchX() - kNameGap));
    return sprite;
}

graphic::Graphic* ZuzavErur::makeSmoke()
{
    // Without smoke images the effects simply play without smoke; both callers test for null.
    if (smokeImages_.empty())
        return nullptr;
    auto* smoke = new graphic::RenderedImage(
        smokeImages_[static_cast<size_t>(random_.below(static_cast<int32_t>(smokeImages_.size())))]);
    smoke->setColor(ofColor(255.0f, 255.0f, 255.0f, 255.0f));
    return smoke;
}

// score_ and pending_ rise by the same amount here, as they do at the other places in this code
// that award points.
void ZuzavErur::addKind(int kind)
{
    const int32_t points = ZuzavErurLogic::kindPoints(kind);
    score_ += points;
    pending_ += points;
}

// Passes the level of a replaced sprite on to its result by adding the two levels together.
void ZuzavErur::addLevelPoints(RenderedTetrisElement* old, RenderedTetrisElement* result)
{
    result->setLevel(result->getLevel(1) + old->getLevel(1));
    // Only an old sprite that carries the level property earns points: level 3 gives 30, and a
    // negative level counts as 0.
    if (old->hasProperty(RenderedTetrisElement::kLevelProperty)) {
        const int32_t points = 10 * std::max(old->getLevel(0), 0);
        score_ += points;
        pending_ += points;
    }
}

// Lets the sprite in this cell react with its settled neighbours, then spreads the conversion
// through connected cells of the same element. Returns 1 after a blast, 2 when cells beyond the
// direct reactors were caught up, and otherwise 0. Zero therefore covers both no reaction and
// direct reactions alone, so a caller must check whether its sprite is still in the cell.
int ZuzavErur::resolveReactions(int32_t row, int32_t column)
{
    GridElement& landing = grid_.at(row, column);
    RenderedTetrisElement* landed = landing.sprite;
    if (landed == nullptr || !isSettled(row, column))
        return 0;
    const std::string landedName = landed->getElementName();
    const Cell here(row, column);
    landing.clearProperties();

    // touching collects every settled neighbour, reactors only those that form a usable pair with
    // the landed element. Comparing the two sizes later decides on a blast and on whether other
    // neighbours remain to be looked at.
    std::vector<Cell> touching;
    std::vector<Cell> reactors;
    std::vector<std::string> shown;
    for (const auto& step : ZuzavErurLogic::kNeighbourSteps) {
        const Cell n(row + step[0], column + step[1]);
        if (!grid_.contains(n.first, n.second) || grid_.at(n.first, n.second).sprite == nullptr ||
            !isSettled(n.first, n.second))
            continue;
        touching.push_back(n);
        const PairReaction* pair =
            pairs_.find(landedName, grid_.at(n.first, n.second).sprite->getElementName());
        if (pair == nullptr || !usableForKidsSafe(*pair))
            continue;
        // Taken by value because result1 is still needed after applyReaction has updated the game
        // and the found elements.
        const PairReaction reaction = *pair;
        applyReaction(reaction);
        GridElement& cell = grid_.at(n.first, n.second);
        cell.clearProperties();
        // Marks the cell as handled by the direct loop, so the chain loop would not convert it a
        // second time. Only result1 is placed on the board.
        cell.setProperty(GridElement::kDirectReaction, std::string());
        cell.setProperty(GridElement::kConversionTarget, reaction.result1);
        shown.push_back(reaction.result1);
        reactors.push_back(n);
    }
    if (reactors.empty())
        return 0;

    // A waiting result that now reacts itself gives up its waiting state.
    landed->setReplaced(false);
    if (reactors.size() == 1)
        addKind(0);
    else if (reactors.size() == 2)
        addKind(1);
    // A blast needs at least two reactors and no settled neighbour that stayed out. Two reactors
    // with nothing else touching thus score kind 1 and kind 2, while two reactors beside a third,
    // inert neighbour score kind 1 only.
    if (reactors.size() >= 2 && reactors.size() == touching.size()) {
        const bool blasted = blastRows(row, column, reactors);
        addKind(2);
        showScorePopup(reactors);
        // The blast has moved the landed sprite and the reactors from their cells to dying_, so
        // nothing is left for the conversion steps below.
        if (blasted)
            return 1;
    }

    // Any of the direct results may hit the bonus target. A new target is chosen at once, so the
    // same hit is not paid twice.
    if (!target_.getName().empty() && std::find(shown.begin(), shown.end(), target_.getName()) != shown.end()) {
        chooseTarget();
        score_ += 300;
        pending_ += 300;
    }

    std::vector<Cell> chain;
    std::vector<Cell> wave = reactors;
    // Neighbours holding the same element as the landed one join the wave although they did not
    // react themselves. If the sizes are equal, each touching cell is already a reactor and there
    // is nothing to search.
    if (touching.size() > reactors.size()) {
        const std::string firstTarget = grid_.at(reactors[0].first, reactors[0].second).getProperty(0);
        for (const Cell& n : touching) {
            if (std::find(reactors.begin(), reactors.end(), n) != reactors.end())
                continue;
            GridElement& cell = grid_.at(n.first, n.second);
            if (cell.sprite->getElementName() != landedName)
                continue;
            cell.clearProperties();
            cell.setProperty(GridElement::kConversionTarget, firstTarget);
            cell.setProperty(GridElement::kSameElement, std::string());
            wave.push_back(n);
            chain.push_back(n);
        }
    }

    // One entry for each cell, at row times width plus column. The landing cell and the starting
    // wave are marked first, so the spread cannot turn back into them.
    std::vector<char> visited(static_cast<size_t>(grid_.width * grid_.height), 0);
    auto mark = [&](const Cell& c) { visited[static_cast<size_t>(c.first * grid_.width + c.second)] = 1; };
    auto seen = [&](const Cell& c) { return visited[static_cast<size_t>(c.first * grid_.width + c.second)] != 0; };
    mark(here);
    for (const Cell& c : wave)
        mark(c);
    // Spreads ring by ring to settled neighbours of the same element, handing on the conversion
    // target. With a reactor at (5,2) and the same element at (5,3) and (5,4), the first round
    // adds (5,3) and the second (5,4). This must run before any sprite is swapped, since it
    // compares the old element names.
    while (!wave.empty()) {
        std::vector<Cell> next;
        for (const Cell& r : wave) {
            GridElement& from = grid_.at(r.first, r.second);
            if (from.sprite == nullptr)
                continue;
            for (const auto& step : ZuzavErurLogic::kNeighbourSteps) {
                const Cell m(r.first + step[0], r.second + step[1]);
                if (!grid_.contains(m.first, m.second) || seen(m))
                    continue;
                GridElement& cell = grid_.at(m.first, m.second);
                if (cell.sprite == nullptr || !isSettled(m.first, m.second) ||
                    cell.sprite->getElementName() != from.sprite->getElementName())
                    continue;
                if (from.hasProperty(GridElement::kConversionTarget)) {
                    const std::string target = from.getProperty(GridElement::kConversionTarget);
                    // Marks from an earlier reaction are wiped first; a leftover kDirectReaction
                    // would make the chain loop skip this cell.
                    cell.clearProperties();
                    cell.setProperty(GridElement::kConversionTarget, target);
                }
                mark(m);
                chain.push_back(m);
                next.push_back(m);
            }
        }
        wave.swap(next);
    }

    int lastCode = 0;
    bool first = true;
    // Swaps the direct reactors for their results. There is only one landed sprite, so it plays
    // against the first reactor and later ones get a transparent copy of it.
    for (const Cell& d : reactors) {
        GridElement& cell = grid_.at(d.first, d.second);
        RenderedTetrisElement* old = cell.sprite;
        RenderedTetrisElement* result = makeSprite(cell.getProperty(GridElement::kConversionTarget));
        // If no result can be made, the old sprite stays in its cell. first is still true then, so
        // the landed sprite goes to the next reactor that works.
        if (old == nullptr || result == nullptr) {
            delete result;
            continue;
        }
        result->setReplaced(true);
        result->timers[kReplacedTimer] = 0.0f;
        cell.sprite = result;
        // The old sprite leaves the grid but still has to play its exit, so it moves to dying_
        // instead of being deleted.
        dying_.push_back(old);
        // The last direction set here is reused for every chain cell, as those need not lie next
        // to the landing cell.
        lastCode = directionCode(here, d);
        if (first) {
            first = false;
            landing.sprite = nullptr;
            dying_.push_back(landed);
            playReaction(landed, old, result);
            result->busyTime += 1.2f;
            // Holds the emptied landing cell for 1.2, the time at which the smoke of playReaction
            // ends. The maximum keeps a longer lock that is already running.
            landing.lockTime = std::max(landing.lockTime, 1.2f);
        } else {
            const ofPoint centre = cellCentre(d.first, d.second);
            result->setAlpha(0);
            result->setPosition(centre);
            if (RenderedTetrisElement* copy = makeSprite(landedName)) {
                copy->setAlpha(0);
                copy->setPosition(centre);
                dying_.push_back(copy);
                playConversion(copy, old, result, lastCode, 1.0f);
            }
        }
        addLevelPoints(old, result);
    }

    // One popup covers the direct reactors and the chain together.
    std::vector<Cell> popupCells = reactors;
    popupCells.insert(popupCells.end(), chain.begin(), chain.end());
    showScorePopup(popupCells);

    // Converts the cells reached by the spread. Each result starts out transparent and waits as
    // replaced, so it can begin a reaction of its own from updateGrid later on.
    for (const Cell& c : chain) {
        GridElement& cell = grid_.at(c.first, c.second);
        RenderedTetrisElement* old = cell.sprite;
        if (old == nullptr || !cell.hasProperty(GridElement::kConversionTarget) ||
            cell.hasProperty(GridElement::kDirectReaction))
            continue;
        RenderedTetrisElement* result = makeSprite(cell.getProperty(GridElement::kConversionTarget));
        if (result == nullptr)
            continue;
        old->completeEffectors();
        dying_.push_back(old);
        const ofPoint centre = cellCentre(c.first, c.second);
        result->setReplaced(true);
        result->timers[kReplacedTimer] = 0.0f;
        result->setAlpha(0);
        result->setPosition(centre);
        cell.sprite = result;
        if (RenderedTetrisElement* copy = makeSprite(landedName)) {
            copy->setAlpha(0);
            copy->setPosition(centre);
            dying_.push_back(copy);
            playConversion(copy, old, result, lastCode, 1.0f);
        }
        // playConversion ends the result's own effects at 1.0; this one keeps an effector on it
        // until 1.5, as playReaction does for the first result.
        result->addEffector(new graphic::Effector(1.0f, 1.5f, false));
        addLevelPoints(old, result);
    }
    return chain.empty() ? 0 : 2;
}

// Plays the landed sprite running into its partner: both move and are squeezed until 0.5, then
// fade out by 1.0 while the result fades in at the partner's place.
void ZuzavErur::playReaction(RenderedTetrisElement* landed, RenderedTetrisElement* reacting,
                             RenderedTetrisElement* result)
{
    // Running effects are brought to their end first, so that the positions read next are final
    // ones.
    landed->completeEffectors();
    reacting->completeEffectors();
    const ofPoint from = landed->getPosition();
    const ofPoint to = reacting->getPosition();
    result->setPosition(to);
    result->setAlpha(0);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Two sprites at the same point have no direction; the zero vector avoids a division by zero
    // and leaves them in place.
    const ofPoint unit = distance > 0.0f ? ofPoint(dx / distance, dy / distance) : ofPoint(0.0f, 0.0f);
    // Distance from the partner's centre at which each sprite ends. With a cell 64 wide it is 12:
    // moving right towards x = 164, the landed sprite stops at 152 and the partner is pushed to
    // 176.
    const float m = static_cast<float>(cellWidth_) * 0.25f - 4.0f;
    // A difference in x below half a unit counts as a vertical approach and selects axis 1 for the
    // squeeze; otherwise it is axis 0.
    const int axis = std::fabs(dx) < 0.5f ? 1 : 0;
    landed->addEffector(
        new graphic::MoveEffector(0.0f, 0.5f, false, from, ofPoint(to.x - unit.x * m, to.y - unit.y * m)));
    reacting->addEffector(
        new graphic::MoveEffector(0.0f, 0.5f, false, to, ofPoint(to.x + unit.x * m, to.y + unit.y * m)));
    for (RenderedTetrisElement* sprite : {landed, reacting}) {
        sprite->addEffector(new graphic::ScaleEffector(0.0f, 0.5f, false, 1.0f, 0.5f, 0, axis));
        sprite->addEffector(new graphic::AlphaEffector(0.5f, 1.0f, false, 255.0f, 0.0f));
    }
    if (graphic::Graphic* smoke = makeSmoke()) {
        // The smoke starts transparent, grows from 0.25 to 1.0 to hide the change, and is gone by
        // 1.2.
        smoke->setPosition(result->getPosition());
        smoke->setAlpha(0);
        smoke->addEffector(new graphic::AlphaEffector(0.25f, 1.0f, false, 0.0f, 255.0f));
        smoke->addEffector(new graphic::ScaleEffector(0.25f, 1.0f, false, 0.4f, 1.0f, 0, 2));
        smoke->addEffector(new graphic::RotateEffector(0.25f, 1.0f, false, 0.0f, std::numbers::pi_v<float>));
        smoke->addEffector(new graphic::AlphaEffector(1.0f, 1.2f, false, 255.0f, 0.0f));
        smoke->addEffector(new graphic::ScaleEffector(1.0f, 1.2f, false, 1.0f, 0.0f, 0, 2));
        dying_.push_back(smoke);
    }
    result->addEffector(new graphic::AlphaEffector(0.5f, 1.0f, false, 0.0f, kReplacedAlpha));
    // Adds nothing to the fade, but keeps an effector on the result until 1.5.
    result->addEffector(new graphic::Effector(1.0f, 1.5f, false));
}

// Plays a conversion inside one cell: the old sprite and the copy are pressed to opposite sides
// and fade in the second half, while the result grows in at the centre. The caller must have set
// the result's position and put old and copy in dying_.
void ZuzavErur::playConversion(RenderedTetrisElement* copy, RenderedTetrisElement* old, RenderedTetrisElement* result,
                               int code, float duration)
{
    const float half = duration / 2.0f;
    old->completeEffectors();
    old->addEffector(new graphic::PressAgainstWallEffector(0.0f, duration, false, old->getPosition(), code, 0,
                                                           nullptr, 1.0f, 0.75f, 0.5f));
    copy->addEffector(new graphic::PressAgainstWallEffector(0.0f, duration, false, result->getPosition(),
                                                            oppositeSide(code), 1, nullptr, 1.0f, 0.75f, 0.5f));
    for (RenderedTetrisElement* sprite : {old, copy}) {
        // Going from 255 to 255 holds both at full opacity during the first half. The copy needs
        // it, since the callers create it transparent.
        sprite->addEffector(new graphic::AlphaEffector(0.0f, half, false, 255.0f, 255.0f));
        sprite->addEffector(new graphic::AlphaEffector(half, duration, false, 255.0f, 0.0f));
    }
    if (graphic::Graphic* smoke = makeSmoke()) {
        // Two separate random values give the smoke a slightly different turn each time, first
        // while it grows and then while it shrinks.
        const float r1 = random_.unit();
        const float r2 = random_.unit();
        const float pi = std::numbers::pi_v<float>;
        smoke->setPosition(result->getPosition());
        smoke->setAlpha(0);
        smoke->addEffector(new graphic::AlphaEffector(duration / 4.0f, duration, false, 0.0f, 178.0f));
        smoke->addEffector(new graphic::ScaleEffector(duration / 4.0f, duration, false, 0.4f, 1.0f, 0, 2));
        smoke->addEffector(new graphic::RotateEffector(duration / 4.0f, duration, false, 0.0f, r1 * pi * 0.1f));
        smoke->addEffector(new graphic::AlphaEffector(duration, 1.2f * duration, false, 178.0f, 0.0f));
        smoke->addEffector(new graphic::ScaleEffector(duration, 1.2f * duration, false, 1.0f, 0.0f, 0, 2));
        smoke->addEffector(new graphic::RotateEffector(duration, 1.2f * duration, false, 0.0f, r2 * pi * 0.1f));
        dying_.push_back(smoke);
    }
    result->addEffector(new graphic::AlphaEffector(half, duration, false, 0.0f, kReplacedAlpha));
    result->addEffector(new graphic::ScaleEffector(half, duration, false, 0.0f, 1.0f, 0, 2));
}

// Clears the landing row and each row that holds a reactor. Returns whether any sprite was
// removed, which tells resolveReactions to stop.
bool ZuzavErur::blastRows(int32_t row, int32_t column, const std::vector<std::pair<int32_t, int32_t>>& reactors)
{
    // Each blast row with the cell its sprites fly away from.
    std::vector<Cell> rows;
    for (const Cell& r : reactors) {
        bool known = false;
        for (const Cell& existing : rows)
            known = known || existing.first == r.first;
        // In the landing row the sprites part around the landing cell, in other rows around the
        // reactor. Landing at (5,3) with reactors (5,2) and (6,3) gives the entries (5,3) and
        // (6,3).
        if (!known)
            rows.push_back(r.first == row ? Cell(row, column) : r);
    }
    // Reactors directly above and below leave the landing row out of the list, yet it is blasted
    // too: landing at (5,3) with reactors (4,3) and (6,3) clears three rows.
    bool hasOwnRow = false;
    for (const Cell& existing : rows)
        hasOwnRow = hasOwnRow || existing.first == row;
    if (!hasOwnRow)
        rows.emplace_back(row, column);

    for (const Cell& r : reactors) {
        if (RenderedTetrisElement* sprite = grid_.at(r.first, r.second).sprite) {
            // The swelling lasts until 0.7, just when the first sprites may start to fly.
            sprite->completeEffectors();
            sprite->addEffector(new graphic::ScaleEffector(0.0f, 0.7f, false, 1.0f, 1.3f, 0, 2));
        }
    }
    if (RenderedTetrisElement* landed = grid_.at(row, column).sprite) {
        landed->completeEffectors();
        landed->addEffector(new graphic::ScaleEffector(0.0f, 0.7f, false, 1.0f, 1.1f, 0, 2));
    }

    // The design width plus one cell, used as a target on either side, takes a sprite fully out of
    // view.
    const float away = static_cast<float>(ScreenScaler::instance().getDesignWidth()) + static_cast<float>(cellWidth_);
    bool removed = false;
    for (const Cell& rep : rows) {
        for (int32_t j = 0; j < grid_.width; ++j) {
            GridElement& cell = grid_.at(rep.first, j);
            RenderedTetrisElement* sprite = cell.sprite;
            if (sprite == nullptr)
                continue;
            // The dividing cell itself counts as right, so its sprite flies right along with those
            // beyond it.
            const bool left = j < rep.second;
            const float r1 = random_.unit();
            const float r2 = random_.unit();
            const ofPoint from = sprite->getPosition();
            // The random parts shift start and end a little for each sprite, so a row does not
            // leave as one block.
            sprite->addEffector(new graphic::MoveEffector(0.7f + 0.2f * r1, 0.95f + 0.05f * r2, false, from,
                                                          ofPoint(left ? -away : away, from.y),
                                                          new graphic::modifiers::SinExpand()));
            sprite->addEffector(new graphic::ShakeEffector(0.7f, 1.7f, false, 0.0f, 0.0f, 4.0f, 10.0f));
            const float r3 = random_.unit();
            sprite->addEffector(
                new graphic::RotateEffector(0.7f + 0.5f * r3, 1.2f, false, 0.0f, left ? 1.58f : -1.58f));
            // The cell is empty for the grid right away, while the lock holds it for 1.2 as the
            // sprite in dying_ flies off.
            cell.sprite = nullptr;
            cell.lockTime = std::max(cell.lockTime, 1.2f);
            dying_.push_back(sprite);
            removed = true;
        }
    }
    if (!rows.empty())
        ScreenServices::playSound("match_blast");
    return removed;
}

// Carries a reaction over to the game and then to the found elements. All results are registered,
// including those that are not placed on the board.
void ZuzavErur::applyReaction(const PairReaction& pair)
{
    std::vector<std::string> results;
    appendResults(results, pair, ~0u);
    if (game_ != nullptr)
        game_->react(makeReactionSource(pair));
    registerResults(&pair, results);
    ElementEntry* voidEntry = findElement("Void");
    // Tested after the results are registered, so a reaction that brings the count to 100 unlocks
    // this element itself. There is no pair behind it, hence the null.
    if (voidEntry != nullptr && !voidEntry->found && foundCount_ >= 100)
        registerResults(nullptr, {"Void"});
}

// Returns true only the first time a known element is found. Unknown and already found names give
// false and cause no sound, count or event.
bool ZuzavErur::markFound(const std::string& name)
{
    ElementEntry* entry = findElement(name);
    if (entry == nullptr || entry->found)
        return false;
    entry->found = true;
    // Must rise exactly when a found flag is set, because applyReaction compares this count with
    // 100.
    ++foundCount_;
    ScreenServices::playSound("new_element");
    if (!levels_.empty())
        sendOpenElementEvent(true);
    return true;
}

// Marks the results as found and keeps openList_ up to date. pair may be null when an element is
// granted without a reaction; the check of the sources is then left out.
void ZuzavErur::registerResults(const PairReaction* pair, const std::vector<std::string>& results)
{
    for (const std::string& result : results) {
        const bool first = markFound(result);
        if (pair != nullptr && first) {
            for (const std::string* source : {&pair->source1, &pair->source2}) {
                // A source leaves openList_ once all its partners are found. A single partner that
                // is not found, or has no entry, keeps it there.
                bool allFound = true;
                for (const std::string& partner : pairs_.partners(*source)) {
                    const ElementEntry* entry = findElement(partner);
                    allFound = allFound && entry != nullptr && entry->found;
                }
                if (allFound) {
                    const std::string name = *source;
                    openList_.erase(std::remove(openList_.begin(), openList_.end(), name), openList_.end());
                }
            }
        }
        if (pairs_.hasPartner(result) && std::find(openList_.begin(), openList_.end(), result) == openList_.end())
            openList_.push_back(result);
    }
}

void ZuzavErur::chooseTarget()
{
    target_.chooseTarget(pairs_, kidsSafe_, random_);
}

// Begins a fall of one cell by reserving the cell below. The sprite stays in its own cell until
// updateGrid sees it arrive. started may be null; otherwise it is written on every path, so
// callers need not set it first.
void ZuzavErur::startFall(int32_t row, int32_t column, bool* started)
{
    if (started != nullptr)
        *started = false;
    GridElement& cell = grid_.at(row, column);
    RenderedTetrisElement* sprite = cell.sprite;
    if (sprite == nullptr || sprite->isFalling() || sprite->isBusy() || !grid_.contains(row + 1, column) ||
        !grid_.at(row + 1, column).isFree())
        return;
    sprite->setFalling(true);
    // A waiting result keeps its effects and goes on fading in as it falls; any other sprite has
    // them brought to an end first.
    if (!sprite->isReplaced())
        sprite->completeEffectors();
    // The reservation names the sprite, and updateGrid lets only that one take the cell.
    grid_.at(row + 1, column).reservedBy = sprite;
    if (started != nullptr)
        *started = true;
}

// First counts down the locks and starts new falls, then updates each sprite, which either rests,
// waits as a result or falls. Landing and the end of a wait both lead to resolveReactions.
void ZuzavErur::updateGrid(float dt)
{
    for (int32_t row = grid_.height - 1; row >= 0; --row) {
        for (int32_t column = 0; column < grid_.width; ++column) {
            GridElement& cell = grid_.at(row, column);
            if (cell.lockTime > 0.0f)
                cell.lockTime = std::max(0.0f, cell.lockTime - dt);
            startFall(row, column);
        }
    }
    for (int32_t row = 0; row < grid_.height; ++row) {
        for (int32_t column = 0; column < grid_.width; ++column) {
            RenderedTetrisElement* sprite = grid_.at(row, column).sprite;
            if (sprite == nullptr)
                continue;
            sprite->update(dt);
            const ofPoint centre = cellCentre(row, column);
            // Puts a resting sprite back on its centre once its effects are over. Falling sprites
            // and piece_ are left out, since they are rightly away from the centre.
            if (sprite->effectorsFinished() && !sprite->isFalling() && sprite != piece_ &&
                (sprite->getPosition().x != centre.x || sprite->getPosition().y != centre.y))
                sprite->setPosition(centre);
            if (!sprite->isFalling() && sprite->isReplaced()) {
                // The result has not waited long enough and stays as it is for this update.
                if (sprite->timers[kReplacedTimer] <= kResultWait)
                    continue;
                const int outcome = resolveReactions(row, column);
                // The reaction may have replaced or blasted this sprite. Comparing pointers is
                // enough to tell, and the steps below must not touch one that has gone to dying_.
                if (grid_.at(row, column).sprite != sprite)
                    continue;
                if (outcome == 0 && sprite->effectorsFinished()) {
                    sprite->setReplaced(false);
                    // A result that found nothing to react with stays if it has a partner in
                    // pairs_ and fades to full opacity. One without a partner could never react,
                    // so it shrinks and leaves the board.
                    if (pairs_.hasPartner(sprite->getElementName())) {
                        sprite->addEffector(
                            new graphic::AlphaEffector(0.0f, 0.15f, false, sprite->getColor().a, 255.0f));
                    } else {
                        sprite->addEffector(new graphic::ScaleEffector(0.0f, 0.3f, false, 1.0f, 0.2f, 0, 2));
                        sprite->addEffector(
                            new graphic::AlphaEffector(0.0f, 0.3f, false, sprite->getColor().a, 0.0f));
                        GridElement& cell = grid_.at(row, column);
                        cell.sprite = nullptr;
                        dying_.push_back(sprite);
                        // Slightly longer than the 0.3 of the shrinking, so the cell is held until
                        // the sprite has vanished.
                        cell.lockTime = std::max(cell.lockTime, 0.4f);
                    }
                }
            } else if (sprite->isFalling()) {
                // Only y changes in a fall. The position tried here decides which cell the sprite
                // is in before it is actually moved.
                const float y = sprite->getPosition().y + settleSpeed_ * dt;
                int32_t targetRow = 0;
                int32_t targetColumn = 0;
                cellAt(ofPoint(sprite->getPosition().x, y), targetRow, targetColumn);
                GridElement& target = grid_.at(targetRow, targetColumn);
                // The sprite has arrived when its point lies in the cell reserved for it and no
                // sprite is left there. Until then the else branch just moves it on.
                if (target.sprite == nullptr && target.reservedBy == sprite) {
                    target.reservedBy = nullptr;
                    sprite->setFalling(false);
                    target.sprite = sprite;
                    sprite->setPosition(cellCentre(targetRow, targetColumn));
                    grid_.at(row, column).sprite = nullptr;
                    bool started = false;
                    // A deep drop is made of falls of one cell each. Reactions are tried only
                    // where no further fall begins, so a sprite does not react with neighbours it
                    // merely passes.
                    startFall(targetRow, targetColumn, &started);
                    if (!started)
                        resolveReactions(targetRow, targetColumn);
                } else {
                    sprite->setPosition(ofPoint(sprite->getPosition().x, y));
                }
            }
        }
    }
}
