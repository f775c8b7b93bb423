#include "ads/PromoSlotOperator.h"

#include "ads/PromoEntry.h"
#include "ads/PromoFile.h"
#include "ads/PromoManager.h"
#include "ads/PromoOrder.h"
#include "core/Json.h"

#include <algorithm>
#include <utility>

namespace {

std::string withoutSpaces(std::string text)
{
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
            Json json(entry->getText());
            item->verticalPriority = json.get("vertical_priority").asInt();
            item->horizontalPriority = json.get("horizontal_priority").asInt();
            JsonNode content = json.get("content");
            if (content.isArray()) {
                for (JsonNode part = content.firstChild(); !part.isNull(); part.next()) {
                    const std::string kind = part.get("type").asString();
                    const std::string name = part.get("name").asString();
                    if (kind == "file" && !names_.image.empty() && name == names_.image) {
                        item->image = manager.findFile(
                            *entry, part.get("path").asString() + part.get("filename").asString());
                        item->shopIcon = item->image != nullptr ? item->image->getLocalPath() : std::string();
                    }
                    else if (kind == "url" && name == "promo_link") {
                        item->link = part.get("url").asString();
                        item->platform = part.get("platform").asString();
                        item->store = part.get("store").asString();
                        item->gameType = part.get("game_type").asString();
                        item->gameId = part.get("game_id").asString();
                    }
                    else if (kind == "text" && !names_.header.empty() && name == names_.header) {
                        item->header = part.get("text").asString();
                        if (names_.installParams)
                            item->gameName = item->header;
                    }
                    else if (kind == "text" && !names_.body.empty() && name == names_.body) {
                        item->body = part.get("text").asString();
                    }
                    else if (kind == "param" && names_.installParams) {
                        JsonNode value = part.get("value");
                        if (name == "config_game_name")
                            item->configName = value.asString();
                        else if (name == "game_platform_id")
                            item->gamePlatformId = value.asString();
                        else if (name == "game_mana_reward") {
                            item->hasManaReward = true;
                            item->gameManaReward = std::max(1, value.asInt());
                        }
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
    if (!items_.empty() && !names_.installParams)
        lastId_ = items_.back()->entryId();
}

PromoSlotItem* PromoSlotOperator::takeNext(const std::function<bool(const PromoSlotItem&)>& filter)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        PromoSlotItem& candidate = *items_[i];
        if ((filter && !filter(candidate)) || !candidate.isReady())
            continue;
        std::unique_ptr<PromoSlotItem> taken = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        items_.push_back(std::move(taken));
        PromoSlotItem* item = items_.back().get();
        if (item->entryId() == lastId_)
            shuffleItems();
        return item;
    }
    return nullptr;
}
