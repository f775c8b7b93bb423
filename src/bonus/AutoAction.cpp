/*
 * Offers a timed mana bonus on a product after a purchase. onPurchase() picks the target product,
 * startAction() builds a bonus pack as JSON, registers it with the commodity manager and saves the
 * list, and update() withdraws it when its time is over. The running actions are written to an XML
 * file and read back at construction, where their packs are registered again. The free functions
 * at the end list the store's products and give the time left of the nearest bonus or sale.
 */
#include "bonus/AutoAction.h"

#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"
#include "shop/InAppProduct.h"
#include "utils/ofUtils.h"

#include <cstdlib>

#include <tinyxml.h>

namespace {

constexpr const char* kAutoSuffix = "_auto";
constexpr const char* kUpdateInappWidget = "e_update_inapp_widget";
// Read every frame: kept as texts.
const std::string kTimeoutKey = "auto_action_timeout";
const std::string kSaleEndKey = "social_net_action_ends_at_time";

CommodityManager* actionRegistry()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getCommodityManager() : nullptr;
}

InAppManager* actionInAppManager()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getInAppManager() : nullptr;
}

bool actionsEnabled()
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getBool("auto_action_enable");
}

std::string actionStatePath()
{
    ScreenServices* services = ScreenServices::instance();
    // Without the screen services the bare file name serves as the path.
    return services != nullptr ? services->getDocumentsPath(AutoAction::kStateFile) : AutoAction::kStateFile;
}

} // namespace

// ------------------------------------------------------------------ one action

bool AutoAction::ActionData::isActive(int64_t now, int64_t timeout) const
{
    // Compared as unsigned numbers, as the file's readers always have.
    const uint64_t start = static_cast<uint64_t>(startTime);
    const uint64_t at = static_cast<uint64_t>(now);
    // Both ends count: with a start of 1000 and a timeout of 7200 the action runs from 1000 to
    // 8200 and is over at 8201. A clock set back before the start also makes it inactive.
    return start <= at && at <= start + static_cast<uint64_t>(timeout);
}

bool AutoAction::ActionData::activate(int64_t now)
{
    // An empty bonus means buildAutoBonus() found nothing to offer; the action is then refused
    // with its start time untouched.
    if (bonus.empty())
        return false;
    startTime = now;
    if (CommodityManager* packs = actionRegistry())
        packs->addBonusPackFromJson(bonus);
    return true;
}

void AutoAction::ActionData::removeAutoPack() const
{
    // The same name that buildAutoBonus() writes into the pack: the product id with the suffix, so
    // "mana_small" gives "mana_small_auto".
    if (CommodityManager* packs = actionRegistry())
        packs->removeBonusPack(id + kAutoSuffix);
}

// ------------------------------------------------------------------ the actions

AutoAction::AutoAction()
{
    Config* config = ScreenServices::config();
    std::string info = config != nullptr ? config->getString("auto_action_info") : std::string();
    // A missing setting becomes an empty object, which findTarget() reads as "choose from the
    // store's products".
    actionInfo_ = std::make_unique<Json>(info.empty() ? std::string("{}") : info);
    load();
    // The callbacks capture this object, so the registration must not outlive it; the destructor
    // drops it first.
    writes_ = WriteRegistry::add("timed actions",
                                 {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

AutoAction::~AutoAction()
{
    writes_.reset();
    save();
}

int64_t AutoAction::getTimeout() const
{
    Config* config = ScreenServices::config();
    // The fallback without a configuration. The value is added to start times, so it is in the
    // same unit as the current time.
    return config != nullptr ? config->getInt(kTimeoutKey) : 7200;
}

void AutoAction::load()
{
    // With the actions switched off the saved ones are not read, and their packs are not
    // registered.
    if (!actionsEnabled())
        return;
    Device* device = Device::instance();
    std::string text;
    if (device != nullptr && device->readFile(actionStatePath(), text))
        readState(text);
}

void AutoAction::readState(const std::string& text)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, kStateFile)) {
        ofLog(OF_LOG_WARNING, "timed actions: %s does not parse; no action is kept", kStateFile.c_str());
        return;
    }
    // Time and timeout are read once, so all the entries are judged at the same moment.
    const int64_t now = ScreenServices::currentTime();
    const int64_t timeout = getTimeout();
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Action"); element != nullptr;
         element = element->NextSiblingElement("Action")) {
        auto action = std::make_unique<ActionData>();
        action->id = xmlAttrString(element, "id", "");
        action->infoId = xmlAttrString(element, "infoID", "");
        action->startTime = std::strtoll(xmlText(element->FirstChildElement("StartTime"), "0").c_str(), nullptr, 10);
        action->bonus = xmlExactText(element->FirstChildElement("Bonus"), "");
        // Done before the expiry test, so the pack of an expired action goes as well, and a
        // running one is registered afresh below.
        action->removeAutoPack();
        // An expired entry is left out of the list and so disappears from the file with the next
        // save.
        if (!action->isActive(now, timeout))
            continue;
        if (CommodityManager* packs = actionRegistry(); packs != nullptr && !action->bonus.empty())
            packs->addBonusPackFromJson(action->bonus);
        actions_.push_back(std::move(action));
    }
}

void AutoAction::save() const
{
    // The file is rebuilt whole from actions_, so an action removed from the list is also gone
    // from the file.
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "Actions");
    for (const auto& action : actions_) {
        TiXmlElement* element = xmlAppendElement(root, "Action");
        element->SetAttribute("id", action->id);
        element->SetAttribute("infoID", action->infoId);
        xmlAppendText(xmlAppendElement(element, "StartTime"), std::to_string(action->startTime));
        xmlAppendExactText(xmlAppendElement(element, "Bonus"), action->bonus);
    }
    // No path without a documents folder: the services said so.
    const std::string path = actionStatePath();
    Device* device = Device::instance();
    // The result of the write is recorded, so that saveIfUnsaved() can try again after a failure.
    if (!path.empty() && device != nullptr)
        saveRetry_.record(path, device->writeFile(path, xmlPrint(document)));
}

void AutoAction::saveIfUnsaved(bool ending) const
{
    if (saveRetry_.writeAgain(ending))
        save();
}

void AutoAction::update(JTime)
{
    // Called without an action having changed: this is where a failed write gets its next chance.
    saveIfUnsaved();
    const int64_t now = ScreenServices::currentTime();
    const int64_t timeout = getTimeout();
    bool removed = false;
    for (auto it = actions_.begin(); it != actions_.end();) {
        if ((*it)->isActive(now, timeout)) {
            ++it;
            continue;
        }
        // An action without a bonus has no pack of its own to withdraw.
        if (!(*it)->bonus.empty())
            (*it)->removeAutoPack();
        // erase() gives the element after the removed one, so the loop must not advance the
        // iterator again.
        it = actions_.erase(it);
        removed = true;
    }
    // One save and one event cover all the actions that ended in this frame; without a removal the
    // file is not rewritten here.
    if (removed) {
        save();
        sendNamedEvent(kUpdateInappWidget, EventValue(this));
    }
}

void AutoAction::onPurchase(const std::string& storeId)
{
    // Counted before the switch is looked at, so purchases are counted with the actions off too.
    ++purchases_;
    if (!actionsEnabled())
        return;
    std::string target = findTarget(storeId);
    if (!target.empty())
        startAction(target);
}

// The pointer refers to an action owned by actions_ and is valid until that action is erased.
const AutoAction::ActionData* AutoAction::findAction(const std::string& storeId) const
{
    for (const auto& action : actions_)
        if (action->id == storeId)
            return action.get();
    return nullptr;
}

std::string AutoAction::findTarget(const std::string& storeId) const
{
    // A filled table decides alone: a product missing from it gets no offer, and the search
    // through the store's products is used only when the table is empty.
    if (actionInfo_->isEmpty())
        return pickNextProduct(storeId);
    JsonNode member = actionInfo_->get(storeId);
    return member.isNull() ? std::string() : member.asString();
}

std::string AutoAction::pickNextProduct(const std::string& storeId) const
{
    InAppManager* manager = actionInAppManager();
    if (storeId.empty() || manager == nullptr)
        return std::string();
    std::vector<InAppProduct> products = listInAppProducts(*manager);
    // A product counts only when the manager finds its store item and that item has a price text.
    auto priced = [manager](const InAppProduct& product) {
        auto item = manager->findProductId(product.getStoreId());
        return item.has_value() && !item->price.empty();
    };
    // The size stands for "not found": if the search below sets no start, the last loop does not
    // run and the answer is empty.
    size_t start = products.size();
    if (storeId.find("StarterKit") != std::string::npos) {
        // After a starter kit the search begins at the first priced product, that product
        // included.
        for (size_t i = 0; i < products.size() && start == products.size(); ++i)
            if (priced(products[i]))
                start = i;
    } else {
        for (size_t i = 0; i < products.size(); ++i)
            if (products[i].getStoreId() == storeId) {
                // The search begins behind the product just bought. With the products A, B, C and
                // a purchase of B, only C is looked at.
                start = i + 1;
                break;
            }
    }
    for (size_t i = start; i < products.size(); ++i) {
        if (!priced(products[i]))
            continue;
        // Kind 1 ends the whole search without an offer, kind 2 is taken, and kind 0 is passed
        // over. A product that already has a bonus therefore blocks the ones behind it.
        int kind = classifyProduct(products[i]);
        if (kind == 1)
            return std::string();
        if (kind == 2)
            return products[i].getStoreId();
    }
    return std::string();
}

// Gives 1 for a product that already has an action or a bonus, 2 for one that can take the offer
// and 0 for the rest. The order matters: an id such as "unlimited_mana" is ruled out before the
// test for "mana" could accept it.
int AutoAction::classifyProduct(const InAppProduct& product) const
{
    const std::string& id = product.getStoreId();
    if (findAction(id) != nullptr || product.getBonus() != nullptr)
        return 1;
    if (id.find("unlimited") != std::string::npos || id.find("starterKit") != std::string::npos)
        return 0;
    return id.find("mana") != std::string::npos ? 2 : 0;
}

void AutoAction::startAction(const std::string& storeId)
{
    if (storeId.empty())
        return;
    auto action = std::make_unique<ActionData>();
    action->id = storeId;
    if (InAppManager* manager = actionInAppManager())
        if (const InAppProduct* product = manager->getProductById(storeId))
            action->infoId = product->getKey();
    // Needs both ids set: infoId stays empty when the product is unknown, and then no bonus is
    // built and activate() refuses the action.
    buildAutoBonus(*action);
    if (!action->activate(ScreenServices::currentTime()))
        return;
    // Only an activated action enters the list. It is saved before the event goes out, so
    // listeners find the list and the registered pack already up to date.
    actions_.push_back(std::move(action));
    save();
    sendNamedEvent(kUpdateInappWidget, EventValue(this));
}

// On an early return the bonus stays empty, which activate() takes as nothing to start. That
// happens without ids, without a commodity manager, or when the product has no pack with items.
void AutoAction::buildAutoBonus(ActionData& action) const
{
    if (action.id.empty() || action.infoId.empty())
        return;
    CommodityManager* packs = actionRegistry();
    CommodityManager::PackPtr pack = packs != nullptr ? packs->getBonusPack(action.id) : nullptr;
    if (pack == nullptr || pack->items.empty())
        return;
    Config* config = ScreenServices::config();
    const float percent = config != nullptr ? static_cast<float>(config->getInt("auto_action_bonus_percent")) : 20.0f;
    // A share of the pack's first item only. At 20 percent an amount of 250 gives 50; an amount of
    // 33 gives 6.6, which the cast below cuts to 6.
    const float extra = percent * (static_cast<float>(pack->items.front().amount) / 100.0f);
    Json json("{}");
    json.add("name", JSON_STRING).setString(action.id + kAutoSuffix);
    JsonNode items = json.add("items", JSON_ARRAY);
    JsonNode item = items.add("", JSON_OBJECT);
    item.add("name", JSON_STRING).setString("mana");
    item.add("amount", JSON_INT).setInt(static_cast<int>(extra));
    action.bonus = json.toString("");
}

// ------------------------------------------------------------------ process-wide answers

std::vector<InAppProduct> listInAppProducts(const InAppManager& manager)
{
    // In the order of the store's items, which pickNextProduct() relies on for "the next product".
    // Items without a matching product are left out, and the products are copies.
    std::vector<InAppProduct> products;
    for (const Device::InAppItem& item : manager.getStoreItems())
        if (const InAppProduct* product = manager.findProductByStoreId(item.id))
            products.push_back(*product);
    return products;
}

int64_t getInappBonusTimeLeft()
{
    const int64_t now = ScreenServices::currentTime();
    // Zero means that no running bonus has been found yet.
    uint64_t earliest = 0;
    if (InAppManager* manager = actionInAppManager()) {
        for (const InAppProduct& product : listInAppProducts(*manager)) {
            int64_t end = 0;
            product.getBonus(&end);
            // Only bonuses still running count: an end in the past would
            // hide a later one and read as a running sale.
            if (end > now && (earliest == 0 || static_cast<uint64_t>(end) < earliest))
                earliest = static_cast<uint64_t>(end);
        }
    }
    // A running product bonus takes precedence over the configured sale, even when the sale ends
    // sooner. At time 1000, with ends at 900, 1300 and 1500, the answer is 300.
    if (earliest != 0)
        return static_cast<int64_t>(earliest) - now;
    Config* config = ScreenServices::config();
    const int64_t saleEnd = config != nullptr ? config->getInt(kSaleEndKey) : 0;
    // A sale that is missing or already over gives 0, so the result is not negative.
    return saleEnd != 0 && saleEnd > now ? saleEnd - now : 0;
}
