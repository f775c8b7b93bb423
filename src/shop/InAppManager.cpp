/*
 * Carries a store purchase from the player's tap to saved goods. A successful answer is recorded
 * as bought and written to disk; later updates deliver the goods, save again and ask the store to
 * consume the purchase. Goods live in the configuration and statuses in the purchases file, so the
 * configuration is written first, and the store gets its confirmation after the delivered status
 * is on disk. The product list, the pending taps and the purchases have a lock each, and atomic
 * flags tell the update whether work is waiting. The device's answers enter through static
 * functions that reach the manager which ran `init` last.
 */
#include "shop/InAppManager.h"

#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/JMutexLock.h"
#include "core/Md5.h"
#include "core/SchedulerTime.h"
#include "core/StringUtils.h"
#include "model/ModelFiles.h"
#include "resources/Localization.h"
#include "screens/ScreenServices.h"
#include "shop/InAppHandlerBonusPack.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>

namespace {

constexpr const char* kInappAlreadyOwned = "already_owned";
constexpr const char* kFortumo = "fortumo";
constexpr const char* kDeferredBox = "SHOP_INAPP_DEFERRED";
constexpr float kProductsRetrySeconds = 10.0f;

// The configuration value that names the purchases whose goods it holds: a
// digest of each purchase's key, separated by spaces. It changes together
// with the goods, so one write of the configuration holds both or neither,
// whatever "purchases.xml" says after a kill between the two files or after a
// cloud restore replaced it (the configuration is not part of the cloud save).
// Like "purchases.xml", it keeps every purchase.
constexpr const char* kDeliveredKey = "purchases_delivered";

// The digest contains no spaces whatever the key holds, which lets the marks be stored as words.
// Marks already saved match only while the key is built the same way; a changed key would make old
// purchases look undelivered.
std::string deliveredMark(const std::string& purchaseKey)
{
    return md5Hex(purchaseKey);
}

// An empty or missing value gives an empty set; repeated marks and extra spaces fall away.
std::set<std::string> deliveredMarks(const Config& config)
{
    std::set<std::string> marks;
    std::istringstream words(config.getString(kDeliveredKey));
    for (std::string word; words >> word;)
        marks.insert(word);
    return marks;
}

void setDeliveredMarks(Config& config, const std::set<std::string>& marks)
{
    std::string text;
    for (const std::string& mark : marks)
        text += (text.empty() ? "" : " ") + mark;
    config.setString(kDeliveredKey, text);
}

// The manager the device's callbacks reach: the one that ran `init` last.
std::atomic<InAppManager*> gCallbackManager{nullptr};

// The process-wide cheapest mana product id.
std::mutex gCheapestLock;
// A fallback id: `requestProducts` puts it back, and a successful product answer replaces it, by
// an empty string when no item qualifies.
std::string gCheapestManaProduct = "mana200";

Config* inAppConfig()
{
    return ScreenServices::config();
}

bool inAppFlag(const char* key)
{
    Config* config = inAppConfig();
    return config != nullptr && config->getBool(key);
}

void showWait(bool shown)
{
    if (ScreenServices* services = ScreenServices::instance()) {
        if (shown)
            services->showWaitScreen();
        else
            services->hideWaitScreen();
    }
}

void showBox(const std::string& text)
{
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(nullptr, 0, text, "DISMISS", std::string());
}

// {"id": ..., "ticket": ...} or {"id": ...}.
std::string purchaseJson(const std::string& id, const std::string* ticket, const std::string* error = nullptr)
{
    Json json("{}");
    json.add("id", JSON_STRING).setString(id);
    if (ticket != nullptr)
        json.add("ticket", JSON_STRING).setString(*ticket);
    if (error != nullptr)
        json.add("error", JSON_STRING).setString(*error);
    return json.toString(std::string());
}

// The event carries the address of a local object, so the JSON is valid only until this function
// returns.
void sendPurchaseEvent(const std::string& name, const std::string& text)
{
    Json json(text);
    sendNamedEvent(name, EventValue(), EventValue(&json));
}

// Plain settings such as "inapp_pressed" share the start of the product keys. The test for an
// object with a non-empty "id" keeps them out of the handlers and the product list.
bool isProductJson(Json& json, std::string& id)
{
    JsonNode root = json.root();
    if (root.isNull() || !root.isObject())
        return false;
    id = json.get("id").asString();
    return !id.empty();
}

} // namespace

// Callbacks handed to the device hold a weak pointer to this flag next to `this`; they do nothing
// once the flag is false or gone.
InAppManager::InAppManager() : alive_(std::make_shared<bool>(true)) {}

InAppManager::~InAppManager()
{
    // Dropped first, because the registered functions call back into this object.
    writes_.reset();
    *alive_ = false;
    // The pointer is cleared only if it still names this manager; one that ran `init` later stays
    // reachable. The local copy is needed because a failed exchange overwrites its expected value.
    InAppManager* self = this;
    gCallbackManager.compare_exchange_strong(self, nullptr);
    if (ScreenServices* services = ScreenServices::instance())
        if (SchedulerTime* scheduler = services->getScheduler())
            scheduler->cancel(this);
    // A products request still waiting must not fill the list of a manager
    // that is gone: an empty request replaces it.
    if (Device* device = Device::instance())
        device->requestProducts(nullptr, nullptr, {});
}

// The order matters: `loadPurchases` replaces the whole map, so it runs before an answer can reach
// this manager and record something in it. The manager is stored before the device gets the
// callbacks, so an answer given at once finds it.
void InAppManager::init()
{
    createHandlers();
    loadPurchases();
    writes_ = WriteRegistry::add("in-app purchases", {[this](bool ending) { saveIfUnsaved(ending); },
                                                      [this] {
                                                          {
                                                              // Without the remembered text `savePurchases` cannot
                                                              // take the file for unchanged and really writes it.
                                                              // The lock ends before that call, which takes it
                                                              // again itself.
                                                              JMutexLock guard(purchasesLock_);
                                                              writtenText_.clear();
                                                          }
                                                          savePurchases();
                                                      }});
    gCallbackManager.store(this);
    if (Device* device = Device::instance()) {
        device->setPurchaseCallback(&InAppManager::onPurchaseResult);
        device->setFreePurchaseCallback(&InAppManager::onPurchaseConsumed);
    }
    requestProducts();
}

void InAppManager::createHandlers()
{
    handlers_.clear();
    Config* config = inAppConfig();
    if (config == nullptr)
        return;
    std::vector<std::string> keys;
    config->getKeys(keys, "inapp", true);
    // The sorted order settles duplicates: if "inapp1" and "inapp2" name the same store id, the
    // handler of "inapp2" replaces the earlier one.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        Json json(config->getString(key));
        std::string id;
        if (isProductJson(json, id))
            handlers_[id] = std::make_unique<InAppHandlerBonusPack>(key);
    }
}

// Both lists are emptied even when payments are impossible, so a product pointer obtained earlier
// from a lookup does not outlive this call.
void InAppManager::requestProducts()
{
    Config* config = inAppConfig();
    std::vector<std::string> keys;
    if (config != nullptr)
        config->getKeys(keys, "inapp", true);
    std::sort(keys.begin(), keys.end());
    {
        JMutexLock guard(productsLock_);
        storeItems_.clear();
        products_.clear();
    }
    Device* device = Device::instance();
    if (device != nullptr && device->canMakePayments()) {
        {
            JMutexLock guard(productsLock_);
            for (const std::string& key : keys) {
                Json json(config->getString(key));
                std::string id;
                if (!isProductJson(json, id))
                    continue;
                // The price starts empty; `onProductsReceived` passes over items that still have
                // none.
                storeItems_.push_back(Device::InAppItem{id, std::string(), std::string()});
                products_.emplace_back(json.get("what").asString(), key, id);
            }
        }
        std::weak_ptr<bool> alive = alive_;
        // The device gets the addresses of the list and of its lock, so both must stay in place
        // while the request is open.
        device->requestProducts(&storeItems_, &productsLock_, [this, alive] {
            auto living = alive.lock();
            if (living && *living)
                onProductsReceived();
        });
    }
    std::lock_guard<std::mutex> guard(gCheapestLock);
    gCheapestManaProduct = "mana200";
}

void InAppManager::onProductsReceived()
{
    if (getProductsRequestState() != 0) {
        // Scheduled by the next update, on the main thread.
        int idle = 0;
        // The retry mode is 0 for none, 1 for wanted and 2 for a timer already set. Changing only
        // 0 to 1 leaves a running timer alone, so repeated failures do not pile up timers.
        retryMode_.compare_exchange_strong(idle, 1);
        return;
    }
    std::string cheapest;
    {
        JMutexLock guard(productsLock_);
        for (const Device::InAppItem& item : storeItems_) {
            // Of the priced items, "mana200" passes this filter, while "mana_unlimited" is dropped
            // for its underscore.
            if (item.price.empty() || item.id.find("mana") == std::string::npos ||
                item.id.find("mana_") != std::string::npos)
                continue;
            // Shorter ids win, and equal lengths compare as text, which orders the numbers in
            // them: "mana200" comes before "mana1000", although plain text order says the
            // opposite. The prices themselves are not compared.
            if (cheapest.empty() || item.id.size() < cheapest.size() ||
                (item.id.size() == cheapest.size() && item.id < cheapest))
                cheapest = item.id;
        }
    }
    std::lock_guard<std::mutex> guard(gCheapestLock);
    gCheapestManaProduct = cheapest;
}

void InAppManager::onTimer(const JTime&)
{
    // The mode returns to 0 before the new request, so a failure of that request can ask for
    // another retry.
    if (retryMode_.exchange(0) == 2)
        requestProducts();
}

// ------------------------------------------------------------------ lookups

const InAppProduct* InAppManager::getProduct(const std::string& key) const
{
    if (key.empty())
        return nullptr;
    // The offer is asked for before the lock is taken, so the call into `AutoOffers` does not run
    // with the product list locked.
    std::string offered = offerKey(key);
    JMutexLock guard(productsLock_);
    // The doubled product is tried first: for "inapp5" under a type 2 offer this pass looks for
    // "inapp5_x2", and the next pass falls back to "inapp5" if the list lacks it.
    for (const InAppProduct& product : products_)
        if (product.getKey() == offered)
            return &product;
    for (const InAppProduct& product : products_)
        if (product.getKey() == key)
            return &product;
    return nullptr;
}

std::string InAppManager::offerKey(const std::string& key) const
{
    if (inAppFlag("inapp_mulx2_bonuses_enabled") && AutoOffers::instance()->getInappOfferType(key) == 2)
        return key + "_x2";
    return key;
}

const InAppProduct* InAppManager::findProductByStoreId(const std::string& storeId) const
{
    if (storeId.empty())
        return nullptr;
    JMutexLock guard(productsLock_);
    for (const InAppProduct& product : products_)
        if (product.getStoreId() == storeId)
            return &product;
    return nullptr;
}

// The way back through the key lets a running offer step in, so the product returned can have a
// store id other than the one asked for. `buy` then orders that product.
const InAppProduct* InAppManager::getProductById(const std::string& storeId) const
{
    const InAppProduct* found = findProductByStoreId(storeId);
    return found != nullptr ? getProduct(found->getKey()) : nullptr;
}

// Returns a copy, so the caller keeps no pointer into a list that the device may fill meanwhile.
std::optional<Device::InAppItem> InAppManager::findProductId(const std::string& storeId) const
{
    if (storeId.empty())
        return std::nullopt;
    JMutexLock guard(productsLock_);
    for (const Device::InAppItem& item : storeItems_)
        if (item.id == storeId)
            return item;
    return std::nullopt;
}

std::vector<Device::InAppItem> InAppManager::getStoreItems() const
{
    JMutexLock guard(productsLock_);
    return storeItems_;
}

int InAppManager::getProductsRequestState() const
{
    // A list that is locked at this moment is reported as state 2 instead of being waited for.
    // `onProductsReceived` treats each value but 0 as a failed request and plans a retry.
    if (!productsLock_.tryLock())
        return 2;
    productsLock_.unlock();
    Device* device = Device::instance();
    return device != nullptr ? device->getProductsState() : 1;
}

InAppHandler* InAppManager::handlerFor(const std::string& storeId) const
{
    auto found = handlers_.find(storeId);
    // Ids with an amount, such as "fortumo_250", have no entry of their own as a rule and share
    // the handler registered under "fortumo". An exact match still goes first.
    if (found == handlers_.end() && storeId.rfind(kFortumo, 0) == 0)
        found = handlers_.find(kFortumo);
    return found != handlers_.end() ? found->second.get() : nullptr;
}

bool InAppManager::isConsumable(const std::string& storeId) const
{
    auto found = handlers_.find(storeId);
    return found != handlers_.end() && found->second->isConsumable();
}

// ------------------------------------------------------------------ buying

bool InAppManager::buy(const std::string& id)
{
    // Each early way out below hides the wait screen again. After a successful start it stays
    // until the store answers or the mark grows stale.
    showWait(true);
    const InAppProduct* product = getProductById(id);
    // An id that is not in the product list goes to the store unchanged.
    std::string storeId = product != nullptr ? product->getStoreId() : id;
    // When `AutoOffers` takes the request over, the tap ends here as a success, with no pending
    // mark and no call to the store.
    if (product != nullptr && AutoOffers::instance()->onBuyRequest(product->getKey())) {
        showWait(false);
        return true;
    }
    int64_t now = ScreenServices::currentTime();
    // Old marks go before the search for a running purchase, so a product whose answer is overdue
    // can be bought again with this very tap.
    dropStalePending(now);
    bool marked = !inAppFlag("disable_inapp_request");
    uint64_t serial = 0;
    {
        JMutexLock guard(pendingLock_);
        for (const PendingMark& mark : pending_) {
            if (mark.id == storeId) {
                // The running purchase's answer hides its own wait screen;
                // this tap's goes now.
                showWait(false);
                return false;
            }
        }
        if (marked) {
            // The serial tells this tap's mark from a later one for the same product, so the
            // clean-up after a failed start cannot remove somebody else's mark.
            serial = nextSerial_++;
            pending_.push_back(PendingMark{storeId, now, serial});
            pendingCount_.store(pending_.size());
        }
    }
    // A clock before zero is stored as 0, since the value is unsigned.
    if (Config* config = inAppConfig())
        config->setUInt("inapp_pressed", static_cast<uint64_t>(std::max<int64_t>(now, 0)));
    Device* device = Device::instance();
    // No lock is held here: an answer that arrives during the call takes `pendingLock_` in
    // `removePending`.
    bool ok = device != nullptr && device->buy(storeId, &InAppManager::onPurchaseResult);
    if (!ok) {
        if (marked) {
            JMutexLock guard(pendingLock_);
            auto found = std::find_if(pending_.begin(), pending_.end(),
                                      [serial](const PendingMark& mark) { return mark.serial == serial; });
            if (found != pending_.end())
                pending_.erase(found);
            pendingCount_.store(pending_.size());
        }
        showBox("SHOP_INAPP_ERROR");
        showWait(false);
        return false;
    }
    // True means that the request was accepted; whether the purchase succeeds is told later
    // through `onPurchaseResult`.
    return true;
}

void InAppManager::dropStalePending(int64_t now)
{
    // This runs with every update, and the atomic count spares the lock in the usual case of no
    // open purchase.
    if (pendingCount_.load() == 0)
        return;
    std::vector<std::string> dropped;
    {
        JMutexLock guard(pendingLock_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A mark exactly `kPendingSeconds` old is still kept. Dropping it does not refuse a
            // late answer: `purchaseAnswered` records a success with or without a mark.
            if (now - it->since > kPendingSeconds) {
                dropped.push_back(it->id);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        pendingCount_.store(pending_.size());
    }
    // Logging and the wait screen come after the lock is released; one hide answers the wait
    // screen that `buy` showed for the dropped mark.
    for (const std::string& id : dropped) {
        ofLog(OF_LOG_WARNING, "in-app: the store has not answered the purchase of %s for %lld s; it may be bought again",
              id.c_str(), static_cast<long long>(kPendingSeconds));
        showWait(false);
    }
}

bool InAppManager::removePending(const std::string& storeId)
{
    JMutexLock guard(pendingLock_);
    auto found = std::find_if(pending_.begin(), pending_.end(),
                              [&storeId](const PendingMark& mark) { return mark.id == storeId; });
    if (found == pending_.end())
        return false;
    pending_.erase(found);
    pendingCount_.store(pending_.size());
    return true;
}

void InAppManager::onPurchaseResult(const std::string& storeId, const std::string& receipt, bool success,
                                    const std::string& error)
{
    if (InAppManager* manager = gCallbackManager.load())
        manager->purchaseAnswered(storeId, receipt, success, error);
}

void InAppManager::onPurchaseConsumed(const std::string& storeId, const std::string& receipt, bool success,
                                      const std::string& error)
{
    if (InAppManager* manager = gCallbackManager.load())
        manager->purchaseConsumed(storeId, receipt, success, error);
}

void InAppManager::purchaseAnswered(const std::string& storeId, const std::string& receipt, bool success,
                                    const std::string& error)
{
    showWait(false);
    // The answer can carry an amount, as in "fortumo_250", while the mark was set under plain
    // "fortumo"; without the shortening it would stay until it grows stale.
    removePending(storeId.rfind(kFortumo, 0) == 0 ? std::string(kFortumo) : storeId);
    if (success) {
        recordPurchase(storeId, receipt);
        return;
    }
    // The store still holds an earlier purchase of this product. Nothing is recorded or granted
    // here and no box appears; a consumable product is passed on to be completed.
    if (error == kInappAlreadyOwned) {
        InAppHandler* handler = handlerFor(storeId);
        if (handler != nullptr && handler->isConsumable())
            if (Device* device = Device::instance())
                device->completeFreePurchase(storeId, std::string(), nullptr);
        return;
    }
    if (error == Device::kInAppPending) {
        // The store holds the payment for someone's approval: the player may
        // go on playing; the purchase arrives by itself once it is approved.
        showBox(kDeferredBox);
        return;
    }
    // A cancelled purchase gets no box, but listeners still receive the error event below.
    if (error != Device::kInAppUserCancelled)
        showErrorBox(error);
    reportPurchaseError(storeId, error);
}

void InAppManager::showErrorBox(const std::string& error)
{
    ScreenServices* services = ScreenServices::instance();
    Localization* localization = services != nullptr ? services->getLocalization() : nullptr;
    // The error text doubles as a localization key. It is shown only if a translation exists; an
    // empty or unknown one becomes the general message.
    bool known = localization != nullptr && !error.empty() &&
                 !localization->getString(error, Localization::kEmptyWhenMissing).empty();
    showBox(known ? error : std::string("SHOP_INAPP_ERROR"));
}

void InAppManager::reportPurchaseError(const std::string& storeId, const std::string& error)
{
    sendPurchaseEvent(kEventInappError, purchaseJson(storeId, nullptr, &error));
}

void InAppManager::recordPurchase(const std::string& storeId, const std::string& receipt)
{
    std::string text = purchaseJson(storeId, &receipt);
    // Sent for repeated answers too, unlike the "bought" event at the end, which goes out once a
    // purchase is newly recorded.
    sendPurchaseEvent(kEventInappBuy, text);
    std::string key = purchaseKey(storeId, receipt);
    {
        JMutexLock guard(purchasesLock_);
        auto found = purchases_.find(key);
        // The stored record is left untouched, so a delivered purchase does not fall back to
        // bought and pay its goods twice.
        if (found != purchases_.end() && found->second.name == storeId) {
            // Recorded before. The store keeps a payment until it hears that
            // its goods are saved, and asks again after a restart.
            confirmLater_.insert(key);
            // From here on an empty key means "recorded before".
            key.clear();
        } else if (found != purchases_.end()) {
            // The same key under another product id is taken as a new purchase and replaces the
            // old record.
            purchases_.erase(found);
        }
        if (!key.empty())
            purchases_[key] = PurchaseRecord{storeId, receipt, PurchaseStatus::Bought};
    }
    if (key.empty()) {
        // If the delivered status is already on disk the store is told now; otherwise the entry
        // waits for a later save.
        confirmSaved();
        return;
    }
    // Written while still merely bought, before the goods are given, so a game that ends now finds
    // the purchase at its next start and delivers it then.
    savePurchases();
    dirty_.store(true);
    // Timed actions hear of each purchase once, when it is first recorded.
    if (ScreenServices* services = ScreenServices::instance())
        if (AutoAction* actions = services->getAutoAction())
            actions->onPurchase(storeId);
    sendPurchaseEvent(kEventInappBought, text);
}

void InAppManager::restorePurchases()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    std::weak_ptr<bool> alive = alive_;
    device->restorePurchases(&restored_, &restoreLock_, [this, alive](bool success) {
        auto living = alive.lock();
        if (living && *living)
            onRestoreFinished(success);
    });
}

void InAppManager::onRestoreFinished(bool success)
{
    if (!success)
        return;
    bool changed = false;
    {
        // Where both locks are needed, `restoreLock_` is taken first and `purchasesLock_` inside
        // it; code that nests them the other way round could deadlock.
        JMutexLock restoreGuard(restoreLock_);
        for (const Device::InAppPurchase& pair : restored_) {
            JMutexLock guard(purchasesLock_);
            std::string key = purchaseKey(pair.id, pair.receipt);
            // A known purchase keeps its status. New ones enter as bought, and `deliverSaved`
            // still checks their marks, so goods the configuration already holds are not paid
            // again.
            if (purchases_.count(key) != 0)
                continue;
            purchases_[key] = PurchaseRecord{pair.id, pair.receipt, PurchaseStatus::Bought};
            changed = true;
        }
    }
    if (changed) {
        savePurchases();
        dirty_.store(true);
    }
}

// ------------------------------------------------------------------ the saved purchases

void InAppManager::update(JTime)
{
    if (retryMode_.load() == 1) {
        ScreenServices* services = ScreenServices::instance();
        SchedulerTime* scheduler = services != nullptr ? services->getScheduler() : nullptr;
        if (scheduler != nullptr) {
            // Set before the timer is, because `onTimer` requests the products only in mode 2.
            // Without a scheduler the mode stays 1 and the next update tries again.
            retryMode_.store(2);
            scheduler->schedule(this, 0, kProductsRetrySeconds);
        }
    }
    dropStalePending(ScreenServices::currentTime());
    saveIfUnsaved();
    if (!dirty_.load())
        return;
    // The steps work on a copy, since they lock and change the map themselves and call out to
    // handlers and the device.
    PurchaseMap purchases = getPurchases();
    bool changed = false;
    // The step stands left of the `||`, so it runs for each record even after an earlier one
    // reported a change.
    for (const auto& [key, record] : purchases)
        changed = runStatusStep(key, record) || changed;
    // After a change `dirty_` stays set and the next update goes on: one update turns bought into
    // delivered and saves, the next asks for consumption, reports no change and so ends the work.
    if (changed) {
        savePurchases();
        return;
    }
    dirty_.store(false);
}

bool InAppManager::runStatusStep(const std::string& key, const PurchaseRecord& record)
{
    switch (record.status) {
    case PurchaseStatus::Bought:
        return deliverSaved(key, record);
    case PurchaseStatus::Delivered:
        return consumeSaved(key, record);
    default:
        return false;
    }
}

bool InAppManager::deliverSaved(const std::string& key, const PurchaseRecord& record)
{
    InAppHandler* handler = handlerFor(record.name);
    // A product without a handler stays bought and is looked at again when new work sets `dirty_`
    // or after the next start.
    if (handler == nullptr)
        return false;
    Config* config = inAppConfig();
    std::set<std::string> marks;
    if (config != nullptr)
        marks = deliveredMarks(*config);
    std::string mark = deliveredMark(key);
    // The mark in the configuration decides, not the status: a record that reads bought while its
    // mark exists only has its status moved on.
    bool given = marks.count(mark) == 0;
    if (given) {
        // Goods the data cannot give yet: the purchase stays bought, unmarked
        // and unfinished with the store; the next start tries again.
        if (!handler->deliver(record.name, record.receipt))
            return false;
        // The goods and their mark change in memory together, so the next
        // write of the configuration holds both or neither.
        marks.insert(mark);
        if (config != nullptr)
            setDeliveredMarks(*config, marks);
    } else {
        // The configuration holds these goods already: the program ended
        // after writing it and before "purchases.xml" caught up, or an older
        // "purchases.xml" came back with a cloud restore.
        ofLog(OF_LOG_WARNING, "in-app: the goods of a %s purchase were saved before; not given again",
              record.name.c_str());
    }
    setStatus(key, PurchaseStatus::Delivered);
    {
        // The store hears of it once the delivered purchase is saved.
        JMutexLock guard(purchasesLock_);
        confirmLater_.insert(key);
    }
    if (given)
        sendPurchaseEvent(kEventInappGiven, purchaseJson(record.name, nullptr));
    // True makes `update` save, and that save also lets the store be told.
    return true;
}

bool InAppManager::consumeSaved(const std::string& key, const PurchaseRecord& record)
{
    auto found = handlers_.find(record.name);
    // A purchase that is not consumable rests at delivered for good. An id without an exact
    // handler counts as consumable here.
    if (found != handlers_.end() && !found->second->isConsumable())
        return false;
    // The status changes before the call, so an answer that comes during it and marks the purchase
    // consumed is not overwritten.
    setStatus(key, PurchaseStatus::Consuming);
    if (Device* device = Device::instance())
        device->completeFreePurchase(record.name, record.receipt, &InAppManager::onPurchaseConsumed);
    // No save is asked for: consuming is a passing state, and `markConsumed` writes the outcome.
    return false;
}

void InAppManager::setStatus(const std::string& key, PurchaseStatus status)
{
    JMutexLock guard(purchasesLock_);
    auto found = purchases_.find(key);
    // The steps run on a copy, so the record may have been replaced or removed meanwhile; a
    // missing key is ignored.
    if (found != purchases_.end())
        found->second.status = status;
}

void InAppManager::purchaseConsumed(const std::string& storeId, const std::string& receipt, bool success,
                                    const std::string& error)
{
    removePending(storeId);
    if (success) {
        markConsumed(storeId, receipt);
        return;
    }
    // These two outcomes stay silent. With each failure the record remains at consuming, which
    // `runStatusStep` leaves alone.
    if (error == Device::kInAppUserCancelled || error == Device::kInAppPending)
        return;
    showErrorBox(error);
}

void InAppManager::markConsumed(const std::string& storeId, const std::string& receipt)
{
    {
        // The lock covers just the status change, because `savePurchases` below takes it again.
        JMutexLock guard(purchasesLock_);
        auto found = purchases_.find(purchaseKey(storeId, receipt));
        if (found == purchases_.end()) {
            // The receipt stays out of the log.
            ofLog(OF_LOG_ERROR, "%s shouldn't be called for unexpected purchases (\"%s\", \"%s\")", "inAppConsumed",
                  storeId.c_str(), "*");
            return;
        }
        found->second.status = PurchaseStatus::Consumed;
    }
    savePurchases();
}

void InAppManager::loadPurchases()
{
    Device* device = Device::instance();
    std::string text;
    bool read = device != nullptr && !purchasesPath_.empty() && device->readFile(purchasesPath_, text);
    PurchaseMap parsed;
    bool parsedOk = read && parsePurchases(text, parsed);
    // The unreadable text is handed over for keeping before a later save can write over the file.
    if (read && !parsedOk)
        keepUnreadableFile("in-app purchases", purchasesPath_, text);
    {
        JMutexLock guard(purchasesLock_);
        purchases_ = std::move(parsed);
        savedStatus_.clear();
        writtenText_.clear();
        // `savedStatus_` mirrors what the file holds, which `savePurchases` falls back on when the
        // configuration cannot be written.
        for (const auto& [key, record] : purchases_)
            savedStatus_[key] = record.status;
    }
    // Lets the first update take up what the last run left open: bought purchases are delivered,
    // delivered ones consumed.
    if (read)
        dirty_.store(true);
}

bool InAppManager::savePurchases()
{
    bool configSaved = true;
    if (Config* config = inAppConfig()) {
        // A configuration still dirty after the attempt was not written, and the statuses written
        // below must then not run ahead of it.
        if (config->isDirty())
            config->saveIfDirty();
        configSaved = !config->isDirty();
    }
    if (!configSaved && !saveFailureLogged_)
        ofLog(OF_LOG_ERROR, "in-app: the configuration cannot be written; purchases stay as bought in %s until it "
                            "can",
              purchasesPath_.c_str());
    // Remembered so that a row of failures gives one log line; a success arms the message again.
    saveFailureLogged_ = !configSaved;
    PurchaseMap written;
    {
        JMutexLock guard(purchasesLock_);
        written = purchases_;
        if (!configSaved) {
            // Goods that did not reach the configuration must be delivered again.
            for (auto& [key, record] : written) {
                // Say the file has a purchase as bought, memory has it as delivered, and the
                // configuration write fails. The file then gets bought again, so after a restart,
                // with neither goods nor mark saved, the goods are given anew. A purchase not yet
                // in the file is written as bought.
                auto saved = savedStatus_.find(key);
                if (saved != savedStatus_.end())
                    record.status = saved->second;
                else if (record.status != PurchaseStatus::None)
                    record.status = PurchaseStatus::Bought;
            }
        }
    }
    const std::string text = serializePurchases(written);
    bool unchanged = false;
    {
        JMutexLock guard(purchasesLock_);
        // An empty remembered text means the file's content is not known, so it is written in that
        // case.
        unchanged = !writtenText_.empty() && text == writtenText_;
    }
    Device* device = Device::instance();
    const bool fileWritten =
        unchanged || (device != nullptr && !purchasesPath_.empty() && device->writeFile(purchasesPath_, text));
    retry_.record(purchasesPath_, fileWritten);
    if (!fileWritten) {
        // Leaves the work to `saveIfUnsaved`, which repeats it when the retry pause is over or the
        // game ends.
        unsaved_.store(true);
        return false;
    }
    {
        JMutexLock guard(purchasesLock_);
        writtenText_ = text;
        // A purchase being consumed counts as delivered here, because the store's answer is still
        // open; if a later configuration write fails, the file gets delivered for it.
        for (const auto& [key, record] : written)
            savedStatus_[key] = record.status == PurchaseStatus::Consuming ? PurchaseStatus::Delivered : record.status;
    }
    // With the file written but the configuration not, the state still counts as unsaved, so both
    // are tried again.
    unsaved_.store(!configSaved);
    // Must follow the update of `savedStatus_`, which decides what the store may be told.
    confirmSaved();
    return configSaved;
}

void InAppManager::saveIfUnsaved(bool ending)
{
    // While the status steps run, their own saves write the file.
    if (!unsaved_.load() || !(ending || (!dirty_.load() && retry_.due())))
        return;
    // Leaving the game: the goods are written now, whatever the pause after
    // the configuration's last failed write.
    Config* config = inAppConfig();
    if (ending && config != nullptr && config->isDirty())
        config->save();
    savePurchases();
}

void InAppManager::confirmSaved()
{
    // Collected under the lock and reported after it, so the device is not called with the
    // purchases locked.
    std::vector<PurchaseRecord> confirmed;
    {
        JMutexLock guard(purchasesLock_);
        for (auto it = confirmLater_.begin(); it != confirmLater_.end();) {
            auto saved = savedStatus_.find(*it);
            auto record = purchases_.find(*it);
            if (record == purchases_.end()) {
                it = confirmLater_.erase(it);
            } else if (saved != savedStatus_.end() && saved->second >= PurchaseStatus::Delivered) {
                // The comparison relies on the order of `PurchaseStatus`, in which delivered and
                // the later stages must come after bought. The saved status counts, not the one in
                // memory.
                confirmed.push_back(record->second);
                it = confirmLater_.erase(it);
            } else {
                // Not yet delivered on disk: the entry waits for the next successful save.
                ++it;
            }
        }
    }
    if (Device* device = Device::instance())
        for (const PurchaseRecord& record : confirmed)
            device->confirmPurchase(record.name, record.receipt);
}

// ------------------------------------------------------------------ copies

PurchaseMap InAppManager::getPurchases() const
{
    JMutexLock guard(purchasesLock_);
    return purchases_;
}

std::vector<std::string> InAppManager::getPending() const
{
    JMutexLock guard(pendingLock_);
    std::vector<std::string> ids;
    for (const PendingMark& mark : pending_)
        ids.push_back(mark.id);
    return ids;
}

// The parts are copied one after another under separate locks, so they need not show the same
// moment. A receipt appears as 0 or 1 for empty or present, not as its text.
std::string InAppManager::dumpSection() const
{
    std::vector<std::string> pending = getPending();
    std::vector<Device::InAppItem> items = getStoreItems();
    std::string out = "inapp state=" + std::to_string(getProductsRequestState()) +
                      " items=" + std::to_string(items.size()) + " pending=";
    for (size_t i = 0; i < pending.size(); ++i)
        out += (i ? "," : "") + pending[i];
    if (pending.empty())
        out += "-";
    out += "\n";
    for (const Device::InAppItem& item : items)
        out += "  item " + item.id + " price=" + dumpQuoted(item.price) + "\n";
    for (const auto& [key, record] : getPurchases())
        out += "  purchase " + record.name + " status=" + std::to_string(static_cast<int>(record.status)) +
               " receipt=" + (record.receipt.empty() ? "0" : "1") + "\n";
    return out;
}

// ------------------------------------------------------------------ process-wide answers

bool isStarterKitOfferAvailable()
{
    Config* config = inAppConfig();
    if (config == nullptr || config->getBool("disable_starter_kit_inapp"))
        return false;
    // An offer of another type than -1 on "inapp3" rules the starter kit out.
    if (AutoOffers::instance()->getInappOfferType("inapp3") != -1)
        return false;
    int64_t since = ScreenServices::currentTime() - config->getInt("notify_first_run_time");
    // The last second counts: with a first run at 1000 and a timeout of 600 the offer holds at
    // 1600 and is gone at 1601. A kit already bought ends it at once.
    return since <= config->getInt("social_net_starter_kit_timeout") &&
           !config->getBool("social_net_starter_kit_bought");
}

// Returns a copy made under the lock; it is empty when the last product answer had no priced mana
// item that qualifies.
std::string getCheapestManaProduct()
{
    std::lock_guard<std::mutex> guard(gCheapestLock);
    return gCheapestManaProduct;
}
