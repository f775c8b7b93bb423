// The saved record of the falling-element game: one key/value text in the
// package's "userData" property, written with the package's save file.
#include "minigames/ZuzavErur.h"

#include "core/KeyValueRecord.h"
#include "graphics/graphic/Effector.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/RenderedTetrisElementAim.h"
#include "minigames/ZuzavErurLogic.h"
#include "model/Game.h"

#include <cstdlib>

namespace {

// Joins the items of each list in the record. A name that held this character would come back as
// two items, which is why buildTables turns such names away before they can reach the board.
constexpr char kSeparator = '`';
const char* const kUserData = "userData";

} // namespace

// Two keys are tried because a record may carry its version under either one. save writes only
// "version", so "formatVersion" matters just for records that did not come from this save.
bool ZuzavErur::checkVersion(const KeyValueRecord& record)
{
    if (record.getString("version") == kRecordVersion)
        return true;
    return record.getString("formatVersion") == kRecordVersion;
}

void ZuzavErur::save()
{
    if (game_ == nullptr)
        return;
    KeyValueRecord record;
    record.setString("version", kRecordVersion);
    const ZuzavErurLevel* level = getCurrentLevel();
    // The level is stored by name, not by index. load looks the name up again and works out from
    // its place in levels_ which levels are completed.
    record.setString("level", level != nullptr ? level->name : std::string());
    // With no levels at all the value is "0", whatever allCompleted would say about an empty list.
    record.setString("survivalMode", !levels_.empty() && ZuzavErurLogic::allCompleted(levels_) ? "1" : "0");
    record.setInt("score", score_);
    record.setInt("gridWidth", grid_.width);
    record.setInt("gridHeight", grid_.height);
    record.setFloat("playedTime", playTime_);
    std::vector<std::string> contents;
    std::vector<std::string> flags;
    // Cells go out row by row, and an empty cell still adds an empty item, so that an item's place
    // in the list gives its cell. In a grid 6 wide, item 14 is row 2, column 2.
    for (const auto& row : grid_.rows) {
        for (const GridElement& cell : row) {
            contents.push_back(cell.sprite != nullptr ? cell.sprite->getElementName() : std::string());
            flags.push_back(cell.sprite != nullptr ? std::to_string(cell.sprite->flags) : std::string());
        }
    }
    record.setList("contents", contents, kSeparator);
    record.setList("flags", flags, kSeparator);
    const std::string tutorial = tutorial_.doneStepNames(std::string(1, kSeparator));
    if (!tutorial.empty())
        record.setString("tutorial", tutorial);
    record.setList("openAtLevelStart", openAtLevelStart_, kSeparator);
    record.setInt("scoresAtLevelStart", scoreAtLevelStart_);
    std::vector<std::string> found;
    for (const auto& [name, entry] : elements_) {
        if (entry.found)
            found.push_back(name);
    }
    record.setList("foundElts", found, kSeparator);
    record.setString("swapElement", swapElement_);
    std::string text;
    record.toString(text);
    // The property has to be set before saveToFile, since the record travels inside the game's own
    // file.
    game_->StringStringProperty::set(kUserData, text);
    game_->saveToFile();
}

bool ZuzavErur::load()
{
    // Returning false here changes nothing. The later false, for a wrong version or grid size,
    // comes after the levels are rebuilt and the sprites released, so the caller must then set up
    // a fresh board.
    if (game_ == nullptr || !game_->StringStringProperty::has(kUserData))
        return false;
    buildLevels();
    releaseSprites();

    const KeyValueRecord record(game_->StringStringProperty::get(kUserData));
    // The grid size must match because contents and flags are flat lists: with another width, each
    // index would point to a different cell.
    if (!checkVersion(record) || record.getInt("gridWidth") != gridWidth_ ||
        record.getInt("gridHeight") != gridHeight_)
        return false;

    if (record.getString("survivalMode") == "1") {
        for (ZuzavErurLevel& level : levels_)
            level.completed = true;
    } else {
        const std::string name = record.getString("level");
        // Starts one past the last level. A match at index 2 marks levels 0 and 1 completed; with
        // no match index stays at the size and all of them are marked.
        size_t index = levels_.size();
        for (size_t i = 0; i < levels_.size(); ++i) {
            if (record.has("level") && levels_[i].name == name) {
                index = i;
                break;
            }
        }
        for (size_t i = 0; i < levels_.size(); ++i)
            levels_[i].completed = i < index;
    }

    grid_.resize(gridWidth_, gridHeight_);
    playTime_ = record.getFloat("playedTime");
    score_ = record.getInt("score");

    openList_.clear();
    // The count and the found flags are reset together because the loop over foundElts raises both
    // again.
    foundCount_ = 0;
    for (auto& entry : elements_)
        entry.second.found = false;
    if (record.has("openAtLevelStart")) {
        openAtLevelStart_.clear();
        record.getList(openAtLevelStart_, "openAtLevelStart", std::string(1, kSeparator));
        openAtLevelStart_.erase(std::remove(openAtLevelStart_.begin(), openAtLevelStart_.end(), std::string()),
                                openAtLevelStart_.end());
    }
    scoreAtLevelStart_ = static_cast<int32_t>(record.getFloat("scoresAtLevelStart"));

    std::vector<std::string> foundNames;
    record.getList(foundNames, "foundElts", std::string(1, kSeparator));
    // Holds the saved names that still exist in elements_. The board loop draws replacements from
    // it.
    std::vector<std::string> kept;
    for (const std::string& name : foundNames) {
        ElementEntry* entry = findElement(name);
        if (entry == nullptr)
            continue;
        kept.push_back(name);
        entry->found = true;
        ++foundCount_;
        // openList_ is not part of the record. It is rebuilt from the found names that have a
        // partner, and the search keeps a name from entering twice.
        if (pairs_.hasPartner(name) && std::find(openList_.begin(), openList_.end(), name) == openList_.end())
            openList_.push_back(name);
    }

    grid_.clear();
    const size_t cells = static_cast<size_t>(grid_.width * grid_.height);
    std::vector<std::string> contents;
    record.getList(contents, "contents", std::string(1, kSeparator));
    // The second bound keeps a list longer than the board from reaching past the last cell.
    for (size_t k = 0; k < contents.size() && k < cells; ++k) {
        if (contents[k].empty())
            continue;
        ElementEntry* entry = findElement(contents[k]);
        // A saved element that no longer exists is replaced by a random found one, so the board
        // keeps its shape. If nothing was kept, the cell stays empty.
        if (entry == nullptr && !kept.empty())
            entry = findElement(kept[static_cast<size_t>(random_.below(static_cast<int32_t>(kept.size())))]);
        if (entry == nullptr)
            continue;
        const int32_t row = static_cast<int32_t>(k) / grid_.width;
        const int32_t column = static_cast<int32_t>(k) % grid_.width;
        RenderedTetrisElement* sprite = makeSprite(entry);
        sprite->setPosition(cellCentre(row, column));
        GridElement& cell = grid_.at(row, column);
        delete cell.sprite;
        cell.sprite = sprite;
    }
    std::vector<std::string> flags;
    record.getList(flags, "flags", std::string(1, kSeparator));
    for (size_t k = 0; k < flags.size() && k < cells; ++k) {
        if (flags[k].empty())
            continue;
        GridElement& cell = grid_.at(static_cast<int32_t>(k) / grid_.width, static_cast<int32_t>(k) % grid_.width);
        // Of the saved flags only kReplaced is brought back, and only for a cell that received a
        // sprite above.
        if ((std::atoi(flags[k].c_str()) & RenderedTetrisElement::kReplaced) == 0 || cell.sprite == nullptr)
            continue;
        cell.sprite->setAlpha(127);
        cell.sprite->setReplaced(true);
        // The wait starts over at zero, so a restored result rests for the full kResultWait in
        // updateGrid before it may react.
        cell.sprite->timers["replaced"] = 0.0f;
        cell.sprite->addEffector(new graphic::Effector(0.0f, 0.5f, false));
    }

    tutorial_.clearDone();
    if (isPaused())
        changePause(false);
    std::vector<std::string> done;
    record.getList(done, "tutorial", std::string(1, kSeparator));
    for (const std::string& name : done) {
        // Empty names and names of steps that are not in the tutorial are passed over.
        if (ZuzavErurTut::Step* step = name.empty() ? nullptr : tutorial_.findStep(name))
            step->done = true;
    }
    swapElement_ = record.getString("swapElement");
    return true;
}
