// Store purchases through the store service. Every store answer is handled on
// the main thread: the caller's product list is replaced under its lock, then
// the product map under the store lock, so `buy` on the main thread and a
// products request started on another thread never race.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/JMutex.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostAlert.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostGameNetwork.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostNotifications.h"
#include "platform/host/HostServices.h"
#include "platform/host/HostStore.h"
#include "platform/host/HostTestStore.h"
#include "platform/host/HostUserDefaults.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/PlistDocument.h"
#include "platform/ios/GameCenterManager.h"
#include "platform/ios/iOSDevice.h"
#include "resources/Localization.h"
#include "utils/ofUtils.h"

// Held by a shared_ptr so that queued work and service callbacks can keep a weak_ptr and do
// nothing once it is gone. `lock` and `purchaseLock` are never held together: each method leaves
// one before it takes the other.
struct iOSDevice::StoreSide {
    std::unique_ptr<HostStoreService> service;  // main thread only

    // Guards everything below up to the purchase lock.
    std::mutex lock;
    // 2 while a request is under way, 0 after an answer with products, 1 before any request and
    // after an empty or failed one.
    int productsState = 1;
    // Replaced whole by each answer; `buy` refuses a key that is not in it.
    std::map<std::string, std::string> products;  // product key -> store id of the last answer
    // The three waiting fields are set together by `requestProducts` and taken together by
    // `finishProductsRequest`. The list and its lock stay the caller's and must live until the
    // answer.
    std::vector<InAppItem>* waitingItems = nullptr;
    JMutex* waitingLock = nullptr;
    std::function<void()> waitingCompletion;
    // Set by the first products request, so recorded payments are resumed once per run.
    bool resumed = false;
    // Store answers wait here until the run's first products request: the
    // purchase manager installs its callback before it asks, so nothing the
    // store answers at start-up reaches nobody.
    bool answering = false;
    // Emptied by the request that sets `answering`; from then on payments go straight to
    // `handlePayment`.
    std::vector<HostStoreService::Payment> held;
    // Purchased payments handed to the game and not yet confirmed by it.
    struct Unfinished {
        // Key and receipt are what the game hands back in `confirmPurchase`; the payment id is
        // what the service needs to finish it.
        std::string key;
        std::string receipt;
        std::string payment;
    };
    std::vector<Unfinished> unfinished;

    // The waiting restore request (main thread).
    bool restoring = false;
    // The caller's list, filled by `deliverPurchase` while `restoring` is set. These three fields
    // are changed under `purchaseLock`, because a delivery looks at them together with `pending`.
    std::vector<InAppPurchase>* restoreList = nullptr;
    JMutex* restoreLock = nullptr;
    std::function<void(bool)> restoreCompletion;

    // Guards the pending purchases.
    std::mutex purchaseLock;
    // A multimap, since the same key can be bought again before the first answer; each answer then
    // takes one entry.
    std::multimap<std::string, PurchaseCallback> pending;

    // Read once at construction, then only read.
    std::map<std::string, std::string> corrections;
    // A copy of the service's own answer, so other threads can ask without touching the service.
    bool usable = false;
};

namespace {

void storeStat(const char* name, const std::string& data)
{
    sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue(data.c_str()));
}

void storeStat(const char* name)
{
    sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue());
}

// Runs `work` on the main thread: now when called there, else at its next drain.
void storeOnMain(std::function<void()> work)
{
    // On the main thread the work runs inside this call, so the caller must not hold a lock the
    // work takes: std::mutex cannot be locked twice by one thread.
    if (MainThreadQueue::instance().isMainThread())
        work();
    else
        MainThreadQueue::instance().post(std::move(work));
}

std::string storeLowered(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every no-break space (C2 A0) as a plain space.
std::string storePlainSpaces(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check comes before the second byte is read, so a lone C2 at the end is copied
        // as it is. The bytes "5", C2, A0, "x" become "5 x".
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Must run before the other store methods: apart from `serviceStep`, those that use `store_` do so
// without a null check.
void iOSDevice::setUpStore()
{
    store_ = std::make_shared<StoreSide>();
    std::string text;
    // Without a readable list the corrections stay empty and every product id passes through
    // unchanged.
    if (readResource(ofGetDataPathRoot() + "InAppCorrectionList.plist", text)) {
        PlistDocument document;
        if (document.parse(text, "InAppCorrectionList.plist"))
            for (const auto& [fullId, value] : document.root().entries())
                store_->corrections[fullId] = value.asText();
    }
    // ZEMBLE_ORIN_STORE=off: no store; a store service's address: that
    // service (none when the address is refused); else the local test store.
    const char* mode = std::getenv("ZEMBLE_ORIN_STORE");
    // "off" is tested first and wins even when an address is set too; an empty address counts as
    // none.
    const char* address = std::getenv("ZEMBLE_ORIN_STORE_URL");
    if (mode != nullptr && std::string(mode) == "off") {
        HostLog::line("store: switched off (ZEMBLE_ORIN_STORE=off); payments are not possible");
        store_->service = std::make_unique<HostStore>(documentsFolder_, std::string());
    } else if (address != nullptr && *address != '\0') {
        store_->service = std::make_unique<HostStore>(documentsFolder_, HostStore::serviceUrlFromSettings());
    } else {
        HostLog::line("store: no store service configured; the local test store answers (no money is charged)");
        store_->service = std::make_unique<HostTestStore>(documentsFolder_,
                                                          ofGetDataPathRoot() + "store/test_store.xml",
                                                          [this] { return getProductIdPrefix(); });
    }
    store_->usable = store_->service->usable();
    // The handler keeps a weak_ptr: the service belongs to StoreSide, so a shared_ptr stored in
    // its handler would keep both alive for good.
    std::weak_ptr<StoreSide> weak = store_;
    store_->service->setPaymentHandler([this, weak](const HostStoreService::Payment& payment) {
        auto side = weak.lock();
        if (!side)
            return;
        {
            // The guard ends before `handlePayment`, which takes the same lock for a purchased
            // payment.
            std::lock_guard<std::mutex> guard(side->lock);
            if (!side->answering) {
                side->held.push_back(payment);
                return;
            }
        }
        handlePayment(payment);
    });
}

// Main thread. A purchased payment is recorded and delivered, a deferred one only releases its
// buyer, and any other state, known or not, is reported as a failure.
void iOSDevice::handlePayment(const HostStoreService::Payment& payment)
{
    StoreSide& side = *store_;
    std::string key = storeIdToProductKey(payment.product);
    if (payment.state == "purchased") {
        {
            std::lock_guard<std::mutex> guard(side.lock);
            // The same payment answered again in this run (a resumed one): the
            // game has it already.
            for (const StoreSide::Unfinished& open : side.unfinished)
                if (open.payment == payment.payment)
                    return;
            // Recorded before delivery, and the lock released, so that the game may call
            // `confirmPurchase` from inside its callback and find the entry.
            side.unfinished.push_back(StoreSide::Unfinished{key, payment.receipt, payment.payment});
        }
        // Finished when the game confirms the purchase, not here: a purchase
        // finished before its goods are saved would be lost to a kill.
        deliverPurchase(key, payment.receipt);
        return;
    }
    if (payment.state == "deferred") {
        // The payment waits for someone's approval (a parent's, say). Its
        // buyer stops waiting and hears why; the payment stays open with the
        // store, whose answer comes later (in this run or a later one) and
        // goes to the general purchase callback. Nothing is finished here.
        bool waiting = false;
        {
            // Only a waiting buyer is told. Without this check `failPurchase` would fall back to
            // the general callback and report a failure nobody is waiting for.
            std::lock_guard<std::mutex> guard(side.purchaseLock);
            waiting = side.pending.count(key) != 0;
        }
        if (waiting)
            failPurchase(key, kInAppPending);
        return;
    }
    std::string error;
    std::string statText;
    if (payment.state == "cancelled") {
        error = statText = kInAppUserCancelled;
    } else {
        // The game gets the store's bare text; only the statistic carries the "store error: "
        // prefix.
        error = payment.error;
        statText = "store error: " + payment.error;
    }
    // For product "abc" and error "timeout" the data reads "abc_store error: timeout".
    if (!payment.product.empty())
        storeStat("IOS_STAT_INAPP_STORE_FAIL", payment.product + "_" + statText);
    failPurchase(key, error);
    // A payment the service never answered stays recorded and is asked for again.
    if (payment.state != "unanswered")
        side.service->finish(payment.payment);
}

// Callable from any thread. Key and receipt must both match a recorded payment; an unknown pair,
// or one confirmed before, does nothing. Every matching record is removed and its payment
// finished.
void iOSDevice::confirmPurchase(const std::string& productId, const std::string& receipt)
{
    std::vector<std::string> payments;
    {
        std::lock_guard<std::mutex> guard(store_->lock);
        auto& unfinished = store_->unfinished;
        for (auto it = unfinished.begin(); it != unfinished.end();) {
            if (it->key == productId && it->receipt == receipt) {
                payments.push_back(it->payment);
                // erase returns the next entry, so the iterator advances only in the other branch.
                it = unfinished.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (payments.empty())
        return;
    // The ids were collected under the lock, but finishing has to wait for the main thread, the
    // only one that may touch the service.
    std::weak_ptr<StoreSide> weak = store_;
    storeOnMain([weak, payments] {
        if (auto living = weak.lock())
            for (const std::string& payment : payments)
                living->service->finish(payment);
    });
}

// The store runs on the monotonic clock, which clock changes do not move. Reminders use wall time
// because they were scheduled with it.
void iOSDevice::serviceStep()
{
    if (store_ != nullptr)
        store_->service->update(HostClock::monotonicMicros());
    if (notifications_ != nullptr)
        notifications_->update(HostClock::wallSeconds());
}

// With short id "AB", variant "X", type "Main" and platform "IOS_DEV" the result is
// "abx_main_ios_".
std::string iOSDevice::getProductIdPrefix()
{
    const BundleInfo& bundle = *BundleInfo::main();
    std::string type = bundle.getString("VTGameTypeForStore");
    if (type.empty())
        type = gameTypeName(getBaseGameType());
    std::string platform = bundle.getString("VTPlatform");
    // The 4 is the length of "_DEV". The match is in capitals, so it has to happen before the text
    // is lowered; only the first occurrence goes.
    size_t dev = platform.find("_DEV");
    if (dev != std::string::npos)
        platform.erase(dev, 4);
    return storeLowered(bundle.getString("VTGameShortID") + bundle.getString("VTGameShortVariant") + "_" + type + "_" +
                        platform + "_");
}

// Turns a full id into the id the store knows. An entry with an empty value counts as no
// correction.
std::string iOSDevice::getCorrectedProductId(const std::string& fullId)
{
    auto found = store_->corrections.find(fullId);
    return found != store_->corrections.end() && !found->second.empty() ? found->second : fullId;
}

// The reverse of `getCorrectedProductId`, by a search through the values. If two full ids share
// one store id, the first in alphabetical order wins.
std::string iOSDevice::getOriginalProductId(const std::string& storeId)
{
    for (const auto& [fullId, value] : store_->corrections)
        if (value == storeId && !fullId.empty())
            return fullId;
    return storeId;
}

std::string iOSDevice::storeIdToProductKey(const std::string& storeId)
{
    std::string fullId = getOriginalProductId(storeId);
    std::string prefix = getProductIdPrefix();
    // rfind from position 0 tests the start only. With prefix "abx_main_ios_",
    // "abx_main_ios_coins" gives "coins"; an id without the prefix is kept whole.
    return fullId.rfind(prefix, 0) == 0 ? fullId.substr(prefix.size()) : fullId;
}

// Needs no lock: the flag is not changed after `setUpStore`.
bool iOSDevice::canMakePayments()
{
    return store_->usable;
}

// Asks the store about the items already in the list, which the answer then replaces. A new
// request takes the place of one still waiting, whose list and completion are dropped.
void iOSDevice::requestProducts(std::vector<InAppItem>* items, JMutex* lock, std::function<void()> completion)
{
    StoreSide& side = *store_;
    std::vector<std::string> storeIds;
    if (items != nullptr) {
        // The caller's lock is held only while the ids are read and is released before the store
        // lock is taken.
        if (lock != nullptr)
            lock->lock();
        for (const InAppItem& item : *items)
            if (!item.id.empty())
                storeIds.push_back(getCorrectedProductId(getProductIdPrefix() + item.id));
        if (lock != nullptr)
            lock->unlock();
    }
    // Sorted first because std::unique drops only neighbouring duplicates: b, a, b becomes a, b.
    std::sort(storeIds.begin(), storeIds.end());
    storeIds.erase(std::unique(storeIds.begin(), storeIds.end()), storeIds.end());
    {
        std::lock_guard<std::mutex> guard(side.lock);
        side.productsState = 1;
        side.waitingItems = nullptr;
        side.waitingLock = nullptr;
        side.waitingCompletion = nullptr;
        // `completion` is moved away only here, when neither early return below is taken; those
        // two still call it themselves.
        if (!storeIds.empty() && side.usable) {
            side.productsState = 2;
            side.waitingItems = items;
            side.waitingLock = lock;
            side.waitingCompletion = std::move(completion);
        }
    }
    // Nothing to ask for: the completion runs at once on the calling thread, and the list and
    // known products stay as they are.
    if (storeIds.empty()) {
        if (completion)
            completion();
        return;
    }
    if (!side.usable) {
        // No store service: the request fails at once.
        finishProductsRequest({}, {});
        // The waiting fields were left empty, so the call above only cleared the product map and
        // did not run this completion.
        if (completion)
            completion();
        return;
    }
    std::weak_ptr<StoreSide> weak = store_;
    storeOnMain([this, weak, storeIds] {
        auto living = weak.lock();
        if (!living)
            return;
        bool resume = false;
        std::vector<HostStoreService::Payment> held;
        {
            std::lock_guard<std::mutex> guard(living->lock);
            // Read before it is set, so only the first request sees false.
            resume = !living->resumed;
            living->resumed = true;
            living->answering = true;
            held.swap(living->held);
        }
        // A run's first request asks again about payments left open by an earlier run.
        if (resume)
            living->service->resumeRecorded();
        // The success flag is ignored; what counts is the list, and an empty one leaves the state
        // at 1.
        living->service->requestProducts(storeIds, [this, weak](bool,
                                                                const std::vector<HostStoreService::Product>& answer) {
            if (!weak.lock())
                return;
            std::vector<InAppItem> list;
            std::map<std::string, std::string> map;
            for (const HostStoreService::Product& product : answer) {
                std::string key = storeIdToProductKey(product.id);
                list.push_back(InAppItem{key, storePlainSpaces(product.price), product.title});
                // The store's own id is kept beside the short key, because `buy` has to start the
                // payment with it.
                map[key] = product.id;
            }
            finishProductsRequest(std::move(list), std::move(map));
        });
        // What the store answered before anyone asked (a deferred payment
        // decided while the game was away) reaches the game now.
        for (const HostStoreService::Payment& payment : held)
            handlePayment(payment);
    });
}

// Takes the waiting request, fills the caller's list, then replaces the product map and state. The
// completion comes last with no lock held here, so it can read the new state or start another
// request.
void iOSDevice::finishProductsRequest(std::vector<InAppItem> items, std::map<std::string, std::string> products)
{
    StoreSide& side = *store_;
    std::vector<InAppItem>* waitingItems = nullptr;
    JMutex* waitingLock = nullptr;
    std::function<void()> completion;
    {
        std::lock_guard<std::mutex> guard(side.lock);
        waitingItems = side.waitingItems;
        waitingLock = side.waitingLock;
        completion = std::move(side.waitingCompletion);
        side.waitingItems = nullptr;
        side.waitingLock = nullptr;
        // Cleared by hand, since a moved-from std::function has no specified content.
        side.waitingCompletion = nullptr;
    }
    if (waitingItems != nullptr) {
        if (waitingLock != nullptr)
            waitingLock->lock();
        *waitingItems = items;
        if (waitingLock != nullptr)
            waitingLock->unlock();
    }
    {
        std::lock_guard<std::mutex> guard(side.lock);
        side.products = std::move(products);
        // The list was copied to the caller, not moved, so its emptiness can still be tested here.
        side.productsState = items.empty() ? 1 : 0;
    }
    if (completion)
        completion();
}

int iOSDevice::getProductsState()
{
    std::lock_guard<std::mutex> guard(store_->lock);
    return store_->productsState;
}

// Returns false only when the last answer held no such product, and then the callback is not
// called. After true, the outcome, including a failure to start, comes through a callback.
bool iOSDevice::buy(const std::string& key, PurchaseCallback callback)
{
    StoreSide& side = *store_;
    std::string storeId;
    {
        std::lock_guard<std::mutex> guard(side.lock);
        auto found = side.products.find(key);
        if (found == side.products.end() || found->second.empty())
            return false;
        storeId = found->second;
    }
    {
        std::lock_guard<std::mutex> guard(side.purchaseLock);
        // Registered before the payment starts: on the main thread the work below runs inside this
        // call, so a failure can reach the callback before `buy` returns.
        side.pending.emplace(key, callback);
    }
    storeStat("IOS_STAT_INAPP_START", key);
    std::weak_ptr<StoreSide> weak = store_;
    storeOnMain([this, weak, key, storeId] {
        auto living = weak.lock();
        if (!living)
            return;
        // An empty result means no payment exists, so nothing else would release the pending
        // buyer.
        if (living->service->startPayment(storeId).empty()) {
            HostLog::line("store: the payment could not be started");
            failPurchase(key, "store error: the payment could not be started");
        }
    });
    return true;
}

// A pending buyer comes first. With none, a running restore gets the item in its list, and the
// general callback is called as well.
void iOSDevice::deliverPurchase(const std::string& key, const std::string& receipt)
{
    StoreSide& side = *store_;
    PurchaseCallback callback = nullptr;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(side.purchaseLock);
        auto entry = side.pending.find(key);
        if (entry != side.pending.end()) {
            found = true;
            callback = entry->second;
            // Erased by iterator to remove one buyer; erasing by key would drop every purchase
            // waiting on it.
            side.pending.erase(entry);
        } else if (side.restoring && side.restoreList != nullptr) {
            // The restore lock is taken inside `purchaseLock`. Code holding the restore lock must
            // therefore not call `buy`, which needs `purchaseLock`, or the two can deadlock.
            if (side.restoreLock != nullptr)
                side.restoreLock->lock();
            side.restoreList->push_back(InAppPurchase{key, receipt});
            if (side.restoreLock != nullptr)
                side.restoreLock->unlock();
        }
    }
    if (!found || callback == nullptr)
        callback = purchaseCallback_;
    // Called with `purchaseLock` released, so the callback may buy again.
    if (callback != nullptr)
        callback(key, receipt, true, std::string());
}

// Like `deliverPurchase` but without the restore list: one pending entry is taken, and a missing
// or null callback falls back to the general one. The receipt is empty.
void iOSDevice::failPurchase(const std::string& key, const std::string& error)
{
    StoreSide& side = *store_;
    PurchaseCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> guard(side.purchaseLock);
        auto entry = side.pending.find(key);
        if (entry != side.pending.end()) {
            callback = entry->second;
            side.pending.erase(entry);
        }
    }
    if (callback == nullptr)
        callback = purchaseCallback_;
    if (callback != nullptr)
        callback(key, std::string(), false, error);
}

// The list and its lock must stay valid until the completion runs. Items are added one by one by
// `deliverPurchase`, so a purchase a buyer is waiting for goes to that buyer and not to the list.
void iOSDevice::restorePurchases(std::vector<InAppPurchase>* purchases, JMutex* lock,
                                 std::function<void(bool)> completion)
{
    std::weak_ptr<StoreSide> weak = store_;
    storeOnMain([this, weak, purchases, lock, completion] {
        auto side = weak.lock();
        if (!side)
            return;
        {
            // Set before the service is asked, so the list is in place for the first delivery.
            std::lock_guard<std::mutex> guard(side->purchaseLock);
            side->restoring = true;
            side->restoreList = purchases;
            side->restoreLock = lock;
        }
        side->restoreCompletion = completion;
        storeStat("IOS_STAT_INAPP_RESTORE_START");
        side->service->restore([this, weak](bool ok, const std::vector<HostStoreService::Restored>& restored,
                                            const std::string& error) {
            auto living = weak.lock();
            if (!living)
                return;
            if (ok) {
                for (const HostStoreService::Restored& item : restored) {
                    storeStat("IOS_STAT_INAPP_RESTORE_SUCCESS", item.product);
                    // Delivered directly, without a record in `unfinished`, so confirming a
                    // restored item finds nothing to finish.
                    deliverPurchase(storeIdToProductKey(item.product), item.receipt);
                }
                storeStat("IOS_STAT_INAPP_RESTORE_FINISH");
            } else {
                storeStat("IOS_STAT_INAPP_RESTORE_FAIL", "store error: " + error);
                Localization* localization = Localization::instance();
                HostAlert::show(localization != nullptr ? localization->getString("Error") : std::string("Error"),
                                error, "OK");
            }
            // Taken out first, so a completion that starts another restore does not have its new
            // one cleared here.
            std::function<void(bool)> done = std::move(living->restoreCompletion);
            living->restoreCompletion = nullptr;
            {
                // The pointers are dropped before the completion runs; after that the caller may
                // free the list, and later purchases must not be written to it.
                std::lock_guard<std::mutex> guard(living->purchaseLock);
                living->restoring = false;
                living->restoreList = nullptr;
                living->restoreLock = nullptr;
            }
            if (done)
                done(ok);
        });
    });
}

bool iOSDevice::hasSystemBank()
{
    return false;
}

void iOSDevice::showSystemBank() {}

bool iOSDevice::hasInAppSupport()
{
    return true;
}

bool iOSDevice::hasNonConsumableInApps()
{
    return true;
}

// Reports success at once on the calling thread. The store is not involved and nothing is recorded
// as unfinished; without a callback of its own the purchase goes to the general one for free
// purchases.
void iOSDevice::completeFreePurchase(const std::string& productId, const std::string& receipt,
                                     PurchaseCallback callback)
{
    if (callback == nullptr)
        callback = freePurchaseCallback_;
    if (callback != nullptr)
        callback(productId, receipt, true, std::string());
}

void iOSDevice::trackPurchase(const std::string&, const std::string&, int) {}
