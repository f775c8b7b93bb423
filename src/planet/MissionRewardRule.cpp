/*
 * Computes a mission's bonus pack from its reaction number and registers it as JSON with the goods
 * manager. packFor() has no side effects; makeRewardPack() checks the number, registers the pack
 * and returns its name.
 */
#include "planet/MissionRewardRule.h"

#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"

MissionRewardRule::Pack MissionRewardRule::packFor(const std::string& target, int64_t reactionNumber)
{
    // Integer division: reaction 12 is step 2 and gives 10 + 2 * 2 = 14 mana. Reaction 30 is step
    // 5 and gives 20 mana plus the extra hints.
    const int64_t step = reactionNumber / reactionsPerStep;
    // 0 % 5 is 0, so without the first test the reactions 1 to 5 would count as extra.
    const bool extra = step != 0 && step % extraEvery == 0;
    Pack pack;
    pack.name = std::string(extra ? "p_extra_bonus_" : "p_bonus_") + target + "_" + std::to_string(reactionNumber);
    Json json("{}");
    JsonNode root = json.root();
    root.add("name", JSON_STRING).setString(pack.name);
    JsonNode items = root.add("items", JSON_ARRAY);
    JsonNode mana = items.add("", JSON_OBJECT);
    mana.add("name", JSON_STRING).setString("mana");
    mana.add("amount", JSON_INT).setInt(static_cast<int>(baseMana + manaPerStep * step));
    if (extra) {
        JsonNode hint = items.add("", JSON_OBJECT);
        hint.add("name", JSON_STRING).setString("hint1");
        hint.add("amount", JSON_INT).setInt(2);
    }
    pack.json = json.toString("");
    return pack;
}

std::string MissionRewardRule::makeRewardPack(const std::string& target, int64_t reactionNumber)
{
    if (reactionNumber <= 0)
        return std::string();
    Pack pack = packFor(target, reactionNumber);
    ScreenServices* services = ScreenServices::instance();
    CommodityManager* goods = services != nullptr ? services->getCommodityManager() : nullptr;
    // The name is returned even if there is no goods manager to register the pack with.
    if (goods != nullptr)
        goods->addBonusPackFromJson(pack.json);
    return pack.name;
}
