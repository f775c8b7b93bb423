/*
 * Builds a slot's items from the manager's entries, orders them by a weighted draw and hands them
 * out in rotation. start and refresh both clear, build and shuffle in that order: buildItems only
 * appends, and shuffleItems notes which id ends the cycle. takeNext moves the item it returns to
 * the back and draws again when that id comes up. A refresh destroys the items, so a returned
 * pointer must not be used after one.
 */
#include "ads/PromoSlotOperator.h"

#include "ads/PromoEntry.h"
#include "ads/PromoEntryContent.h"
#include "ads/PromoFile.h"
#include "ads/PromoManager.h"
#include "ads/PromoOrder.h"
#include "core/BalanceAmount.h"

#include <algorithm>
#include <utility>

namespace {

std::string withoutSpaces(std::string text)
{
    // remove only shifts the kept characters forward; erase then cuts off the leftover tail. Tabs
    // and other white space stay.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

int kindOfType(const std::string& type)
{
    if (type == "episodes_all")
        return 1;
    if (type == "episodes_episodes")
        return 2;
    if (type == "episodes_quests")
        return 3;
    if (type == "episodes_puzzles")
        return 4;
    return 0;
}

} // namespace

PromoSlotOperator::PromoSlotOperator(Names names) : names_(std::move(names)) {}

void PromoSlotOperator::start()
{
    PromoManager& manager = PromoManager::instance();
    manager.registerOperator(this);
    clearItems();
    // Built here because a list applied before the registration did not reach this slot.
    buildItems();
    shuffleItems();
}

void PromoSlotOperator::refresh()
{
    clearItems();
    buildItems();
    shuffleItems();
}

void PromoSlotOperator::buildItems()
{
    PromoManager& manager = PromoManager::instance();
    for (const std::string& type : names_.types) {
        for (const PromoEntry* entry : manager.getEntries(type)) {
            auto item = std::make_unique<PromoSlotItem>();
            item->entry = entry;
            item->kind = kindOfType(entry->getType());
            const PromoEntryContent content = PromoEntryContent::read(*entry);
            item->verticalPriority = content.verticalPriority;
            item->horizontalPriority = content.horizontalPriority;
            for (const PromoEntryContent::Part& part : content.parts) {
                if (part.type == "file" && !names_.image.empty() && part.name == names_.image) {
                    // The picture is found by its full address. Without a match image is null and
                    // shopIcon empty, so the item is never ready and takeNext passes over it.
                    item->image = manager.findFile(*entry, part.fileKey);
                    item->shopIcon = item->image != nullptr ? item->image->getLocalPath() : std::string();
                }
                else if (part.type == "url" && part.name == "promo_link") {
                    item->link = part.url;
                    item->platform = part.target.platform;
                    item->store = part.target.store;
                    item->gameType = part.target.gameType;
                    item->gameId = part.target.gameId;
                }
                else if (part.type == "text" && !names_.header.empty() && part.name == names_.header) {
                    item->header = part.text;
                    if (names_.installParams)
                        item->gameName = item->header;
                }
                else if (part.type == "text" && !names_.body.empty() && part.name == names_.body) {
                    item->body = part.text;
                }
                else if (part.type == "param" && names_.installParams) {
                    if (part.name == "config_game_name")
                        item->configName = part.valueText;
                    else if (part.name == "game_platform_id")
                        item->gamePlatformId = part.valueText;
                    else if (part.name == "game_mana_reward") {
                        // The reward reaches the balance: one that is not a
                        // credit pays nothing.
                        item->hasManaReward = part.valueCredit != 0;
                        // A valueCredit of 0 stands for no credit, so a reward of 0 is logged as
                        // refused too.
                        item->gameManaReward = static_cast<int>(part.valueCredit);
                        if (!item->hasManaReward)
                            BalanceAmount::logRefusal("promotions", "the game_mana_reward of an install offer", false);
                    }
                }
            }
            if (names_.installParams) {
                item->platform = withoutSpaces(item->platform);
                item->store = withoutSpaces(item->store);
                item->gameType = withoutSpaces(item->gameType);
                item->gameId = withoutSpaces(item->gameId);
                item->configName = withoutSpaces(item->configName);
            }
            items_.push_back(std::move(item));
        }
    }
}

void PromoSlotOperator::shuffleItems()
{
    PromoOrder::sortAndShuffle(items_);
    // The id at the back marks the end of the cycle. Install slots leave lastId_ at 0, so their
    // items with other ids rotate without a new draw.
    if (!items_.empty() && !names_.installParams)
        lastId_ = items_.back()->entryId();
}

PromoSlotItem* PromoSlotOperator::takeNext(const std::function<bool(const PromoSlotItem&)>& filter)
{
    // Read before the search: a download finishing during it counts as later.
    const uint64_t downloads = PromoManager::instance().getDownloadCount();
    // Filtered searches neither use nor set this memory, since a miss there may be due to the
    // filter alone. A miss stored at count 3 no longer matches once the count is 4.
    if (!filter && noneReady_ && noneReadyAt_ == downloads)
        return nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        PromoSlotItem& candidate = *items_[i];
        if ((filter && !filter(candidate)) || !candidate.isReady())
            continue;
        std::unique_ptr<PromoSlotItem> taken = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        items_.push_back(std::move(taken));
        PromoSlotItem* item = items_.back().get();
        // With the order 5, 7, 9 and all ready, lastId_ is 9: taking 5 gives 7, 9, 5, and the
        // third call takes 9 and draws anew. The draw swaps the owning pointers, not the items, so
        // item stays valid.
        if (item->entryId() == lastId_)
            shuffleItems();
        return item;
    }
    if (!filter) {
        noneReady_ = true;
        noneReadyAt_ = downloads;
    }
    return nullptr;
}
