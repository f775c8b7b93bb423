// Direct-match progress: the level table, a new game, opening results, the
// score, the Void rule, applying reactions, the level-up box and the saved
// record in the package's "userData".
#include "minigames/directmatch/LayoutMatchDirect.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/KeyValueRecord.h"
#include "core/PathUtils.h"
#include "minigames/directmatch/DoubleReactionResultAction.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/SingleReactionResultAction.h"
#include "minigames/directmatch/TripleReactionResultAction.h"
#include "model/Game.h"
#include "model/ReactionSource.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace zo_directmatch {

namespace {

const char* const kUserData = "userData";
const char* const kVersion = "1.0";
const char* const kVoid = "Void";
const char* const kLevelUpBox = "/message_box/msg_box_orin.xml";
const char* const kStartElements[4] = {"Fire", "Water", "Earth", "Air"};

} // namespace

// Without a game the count is 0, but the table still has five entries, so the index is held to
// 0..4 and stays usable after a rebuild.
void LayoutMatchDirect::buildLevels()
{
    const int count = game_ != nullptr ? static_cast<int>(game_->getAvailableElements().size()) : 0;
    levels_ = rules::buildLevelTable(count, [](const char* key) { return ScreenServices::text(key); });
    levelIndex_ = rules::clampLevel(levelIndex_, static_cast<int>(levels_.size()) - 1);
}

// Also clears up after a loadState that returned false: by then the score, the level, the done
// flags, the tutorial and opened_ may hold values from the rejected record.
void LayoutMatchDirect::newGame()
{
    levelIndex_ = 0;
    score_ = 0;
    for (rules::LevelEntry& level : levels_)
        level.done = false;
    tutorial_.reset(getRoot());
    pool_.clear();
    opened_.clear();
    for (const char* name : kStartElements)
        opened_.push_back(name);
    // Every ordered pair of the start elements opens its results as a match
    // does (the counter hears each), but their results pair no further.
    for (const char* a : kStartElements) {
        for (const char* b : kStartElements) {
            // Sixteen lookups, each element with itself included. Fire with Water and Water with
            // Fire may name the same result; openResults drops the repeat.
            if (const PairReaction* reaction = findReaction(a, b))
                openResults(*reaction, false);
        }
    }
    // Needed when no pair reacts, because then no openResults call has set the flags of the four
    // start elements.
    refreshOpenedFlags();
}

// opened_ is the authority and the entry flags are derived from it, so this must follow each
// change to the list. Clearing all flags first also closes entries whose names have left it.
void LayoutMatchDirect::refreshOpenedFlags()
{
    for (auto& [name, entry] : elements_)
        entry.opened = false;
    for (const std::string& name : opened_) {
        auto it = elements_.find(name);
        // An opened name without an entry gets one with null info, which isAdult reports as not
        // adult.
        if (it == elements_.end())
            it = elements_.emplace(name, MatchElement{name, nullptr, false}).first;
        it->second.opened = true;
    }
    pool_.addNames(opened_, [this](const std::string& a, const std::string& b) { return findReaction(a, b); });
}

// Returns how many results were new. The flags are refreshed and the counter event is sent even
// when that is 0, so each call sends exactly one such event.
int LayoutMatchDirect::openResults(const PairReaction& reaction, bool requestTutorial)
{
    int added = 0;
    for (const std::string* result : {&reaction.result1, &reaction.result2, &reaction.result3}) {
        if (result->empty())
            continue;
        const MatchElement* entry = findElement(*result);
        if (entry != nullptr && entry->opened)
            continue;
        // The flags are refreshed only after the loop, so a result named twice by one reaction
        // gets past the flag test above. This search stops it: results A, A and an empty one add
        // 1, not 2.
        if (std::find(opened_.begin(), opened_.end(), *result) != opened_.end())
            continue;
        opened_.push_back(*result);
        ++added;
    }
    if (added > 0 && requestTutorial)
        tutorial_.requestStep("new_element");
    refreshOpenedFlags();
    sendOpenElementEvent(true);
    return added;
}

// Both events carry the new total, not the points gained; adding 0 sends neither.
void LayoutMatchDirect::addScore(int points)
{
    score_ += points;
    if (points == 0)
        return;
    sendScoreEvent(true);
    // Doubled braces are fmt's escape for single ones: a score of 300 gives
    // {"name":"500212","score":300}.
    sendJEvent("event_gamecenter_report_score", EventValue(static_cast<Widget*>(this)),
               fmt::format("{{\"name\":\"500212\",\"score\":{}}}", score_));
}

// The last level repeats: with five entries index 4 stays 4. The table must not be empty, or the
// index would become -1; showLevelUpBox returns before calling this in that case.
void LayoutMatchDirect::levelUp()
{
    levelIndex_ = std::min(levelIndex_ + 1, static_cast<int>(levels_.size()) - 1);
    sendOpenElementEvent(true);
}

void LayoutMatchDirect::grantVoid()
{
    auto it = elements_.find(kVoid);
    if (it == elements_.end())
        it = elements_.emplace(kVoid, MatchElement{kVoid, nullptr, false}).first;
    // Opens once, at 100 opened elements: with 99 nothing happens, with 100 the list grows to 101
    // and the flag stops later calls.
    if (it->second.opened || opened_.size() < 100)
        return;
    opened_.push_back(kVoid);
    refreshOpenedFlags();
    sendOpenElementEvent(true);
}

// Tells the game first, then opens the results and scores them, and last queues the field action
// that fits the number of results. A pair without a reaction changes nothing.
void LayoutMatchDirect::applyReaction(RenderedMatch2Element* a, RenderedMatch2Element* b, Cell target, Cell source)
{
    const PairReaction* reaction = findReaction(a, b);
    if (reaction == nullptr)
        return;
    if (game_ != nullptr)
        game_->react(makeReactionSource(*reaction));
    const int added = openResults(*reaction, true);
    if (added > 0) {
        ScreenServices::playSound("new_element");
        // Only results that were new count: two of them give 200 points, and a known reaction
        // gives none here.
        addScore(rules::newElementPoints(added));
    } else {
        ScreenServices::playSound("old_element");
    }
    // The results are read as filled from the front: an empty first one means no field action, an
    // empty second one means the single action, whatever the third holds.
    if (reaction->result1.empty())
        return;
    if (reaction->result2.empty())
        queueFieldAction(new SingleReactionResultAction(this, target, reaction->result1));
    else if (reaction->result3.empty())
        queueFieldAction(new DoubleReactionResultAction(this, source, target, reaction->result1, reaction->result2));
    else
        queueFieldAction(new TripleReactionResultAction(this, source, target, reaction->result1, reaction->result2,
                                                        reaction->result3));
}

// The finished level is marked and its text read before levelUp moves the index, and the save
// comes last so that the record holds the new level. From index 1, entry 1 is done and 2 is saved;
// loadState then marks 0 and 1 as done.
void LayoutMatchDirect::showLevelUpBox()
{
    if (levels_.empty())
        return;
    rules::LevelEntry& level = levels_[static_cast<size_t>(levelIndex_)];
    level.done = true;
    const std::string message = ScreenServices::text("LVL_UP") + "\n\n" + level.text;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBoxOfType(containedDataName(kLevelUpBox), this, kLevelUpBoxTag, message,
                                       ScreenServices::text("CONTINUE"), std::string());
    // Halts the field part of update until dialogDidClose sets the mode back to playing.
    mode_ = kModeLevelUp;
    levelUp();
    saveState();
}

std::string LayoutMatchDirect::recordText() const
{
    KeyValueRecord record;
    record.setString("version", kVersion);
    record.setInt("score", score_);
    record.setInt("level", levelIndex_);
    record.setString("openedElements", rules::joinList(opened_));
    std::vector<std::string> cells;
    // Columns outside, rows inside: loadState reads the cells back in this same order, so the two
    // must change together.
    for (int c = 0; c < resting_.width(); ++c) {
        for (int r = 0; r < resting_.height(); ++r) {
            // A tile still in falling_ is saved under its cell there, ahead of one in resting_. An
            // empty cell adds an empty item, which keeps the item count at width times height.
            const RenderedMatch2Element* tile = falling_.get(c, r);
            if (tile == nullptr)
                tile = resting_.get(c, r);
            cells.push_back(tile != nullptr ? tile->getElementName() : std::string());
        }
    }
    record.setString("fieldContents", rules::joinList(cells));
    for (const auto& [name, step] : tutorial_.steps())
        record.setInt("tutorial_" + name, step.done ? 1 : 0);
    std::string text;
    record.toString(text);
    return text;
}

void LayoutMatchDirect::saveState()
{
    // releaseField clears started_, so a later save cannot replace a good record with a field of
    // emptied cells.
    if (game_ == nullptr || !started_)
        return;
    game_->StringStringProperty::set(kUserData, recordText());
    game_->saveToFile();
}

// False tells startGame to call newGame. The level table and elements_ must be ready before this,
// since the saved level and names are checked against them.
bool LayoutMatchDirect::loadState()
{
    if (game_ == nullptr || !game_->StringStringProperty::has(kUserData))
        return false;
    const KeyValueRecord record(game_->StringStringProperty::get(kUserData));
    if (!record.has("version") || record.getString("version") != kVersion)
        return false;
    tutorial_.reset(getRoot());
    score_ = record.getInt("score");
    const int saved = record.getInt("level");
    levelIndex_ = rules::clampLevel(saved, static_cast<int>(levels_.size()) - 1);
    if (levelIndex_ != saved)
        ofLog(OF_LOG_WARNING, "Zarovuda: saved level %d is outside the table; level %d is played", saved, levelIndex_);
    // The done flags are not in the record but follow from the level: index 2 marks 0 and 1 as
    // done.
    for (size_t i = 0; i < levels_.size(); ++i)
        levels_[i].done = static_cast<int>(i) < levelIndex_;

    record.getList(opened_, "openedElements", ",");
    const bool safe = kidsSafe();
    // Drops names the element table does not know and, in kids-safe mode, adult ones; the field
    // check below relies on this filtered list.
    std::erase_if(opened_, [&](const std::string& name) {
        auto it = elements_.find(name);
        return it == elements_.end() || (safe && it->second.isAdult());
    });

    std::vector<std::string> field;
    record.getList(field, "fieldContents", ",");
    // Checked before the first tile is created, so a refused record leaves no tiles behind for
    // newGame.
    if (static_cast<int>(field.size()) != gridWidth_ * gridHeight_)
        return false;
    for (std::string& item : field) {
        // A cell whose name is not in the opened list, such as an empty one or a name just
        // filtered out, gets a random opened element instead. With an empty list the names stay as
        // saved.
        if (!opened_.empty() && std::find(opened_.begin(), opened_.end(), item) == opened_.end())
            item = opened_[static_cast<size_t>(random_.below(static_cast<int32_t>(opened_.size())))];
    }
    size_t index = 0;
    for (int c = 0; c < gridWidth_; ++c) {
        for (int r = 0; r < gridHeight_; ++r) {
            const std::string& name = field[index++];
            MatchElement* entry = findElement(name);
            // Still needed when opened_ is empty, as no name was replaced then; such a cell is
            // left without a tile.
            if (name.empty() || entry == nullptr || (safe && entry->isAdult()))
                continue;
            // The grid owns the tile from here on; deleteGridTiles frees it.
            auto* tile = new RenderedMatch2Element(entry);
            tile->setPosition(cellCentre(c, r));
            resting_.set(c, r, tile);
        }
    }
    for (const char* name : Tutorial::kStepNames) {
        if (Tutorial::Step* step = tutorial_.findStep(name))
            step->done = record.getInt(std::string("tutorial_") + name) != 0;
    }
    refreshOpenedFlags();
    return true;
}

} // namespace zo_directmatch
