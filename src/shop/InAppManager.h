#pragma once

#include "core/Device.h"
#include "core/IUpdatable.h"
#include "core/JMutex.h"
#include "core/TimerListener.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "shop/InAppProduct.h"
#include "shop/PurchaseRecord.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class InAppHandler;

// Store purchases of goods: the products of the "inapp…" configuration keys,
// their store items and prices, payments, the saved purchase store
// ("purchases.xml") and the delivery of each purchase, once, through the
// handler of its product.
//
// `init` runs on the set-up thread; everything else on the main thread. Each
// list has its own lock, never held while the device or a handler is called.
class InAppManager : public IUpdatable, public TimerListener {
public:
    // A pending purchase older than this no longer holds the product.
    static constexpr int64_t kPendingSeconds = 120;

    InAppManager();
    ~InAppManager() override;
    InAppManager(const InAppManager&) = delete;
    InAppManager& operator=(const InAppManager&) = delete;

    void setPurchasesPath(const std::string& path) { purchasesPath_ = path; }
    const std::string& getPurchasesPath() const { return purchasesPath_; }
    // Handlers, saved purchases, the device's callbacks, then the products request.
    void init();

    // Starts the purchase of a store product; false when none was started.
    bool buy(const std::string& storeId);
    void restorePurchases();

    void update(JTime frameTime) override;
    void onTimer(const JTime& elapsed) override;

    // The product of a key (its "_x2" variant while an offer doubles it); null
    // for an empty key or none.
    const InAppProduct* getProduct(const std::string& key) const;
    std::string offerKey(const std::string& key) const;
    const InAppProduct* findProductByStoreId(const std::string& storeId) const;
    const InAppProduct* getProductById(const std::string& storeId) const;
    // The store item of a store product id; none for an empty id or none.
    std::optional<Device::InAppItem> findProductId(const std::string& storeId) const;
    std::vector<Device::InAppItem> getStoreItems() const;
    // 2 while the products lock is taken, else the device's products state
    // (0 items received, 1 none, failed or idle, 2 running).
    int getProductsRequestState() const;
    bool isConsumable(const std::string& storeId) const;
    // The switch of the sale notifications: off on this platform. Tests turn
    // it on with `setActionBoxAllowed`; the program never does.
    bool allowsActionBox() const { return actionBoxAllowed_; }
    void setActionBoxAllowed(bool allowed) { actionBoxAllowed_ = allowed; }

    void loadPurchases();
    // Writes unsaved configuration first (the goods of a delivered purchase),
    // then "purchases.xml". While the configuration cannot be written, the file
    // only gains new purchases (as bought); the rest keep the status they were
    // saved with, and later frames try again. False unless both were written.
    bool savePurchases();
    // Saves again when the last save did not write both: after the pause that
    // follows a failed write, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);

    // The device's callbacks (main thread); they reach the manager that ran
    // `init` last.
    static void onPurchaseResult(const std::string& storeId, const std::string& receipt, bool success,
                                 const std::string& error);
    static void onPurchaseConsumed(const std::string& storeId, const std::string& receipt, bool success,
                                   const std::string& error);

    // Copies for tests and the dump.
    PurchaseMap getPurchases() const;
    std::vector<std::string> getPending() const;
    bool isDirty() const { return dirty_.load(); }
    // The dump's "inapp" section.
    std::string dumpSection() const;

private:
    struct PendingMark {
        std::string id;
        int64_t since = 0;
        uint64_t serial = 0;
    };

    void createHandlers();
    void requestProducts();
    void onProductsReceived();
    void onRestoreFinished(bool success);
    void purchaseAnswered(const std::string& storeId, const std::string& receipt, bool success,
                          const std::string& error);
    void purchaseConsumed(const std::string& storeId, const std::string& receipt, bool success,
                          const std::string& error);
    void recordPurchase(const std::string& storeId, const std::string& receipt);
    void reportPurchaseError(const std::string& storeId, const std::string& error);
    void showErrorBox(const std::string& error);
    bool removePending(const std::string& storeId);
    void dropStalePending(int64_t now);
    void markConsumed(const std::string& storeId, const std::string& receipt);
    bool runStatusStep(const std::string& key, const PurchaseRecord& record);
    bool deliverSaved(const std::string& key, const PurchaseRecord& record);
    bool consumeSaved(const std::string& key, const PurchaseRecord& record);
    void setStatus(const std::string& key, PurchaseStatus status);
    // Tells the device of every purchase waiting for it whose file status is
    // delivered or later: the store may finish its payment.
    void confirmSaved();
    InAppHandler* handlerFor(const std::string& storeId) const;

    std::atomic<bool> dirty_{false};
    std::string purchasesPath_;

    mutable JMutex productsLock_;
    std::vector<Device::InAppItem> storeItems_;
    std::vector<InAppProduct> products_;

    JMutex restoreLock_;
    std::vector<Device::InAppPurchase> restored_;

    mutable JMutex pendingLock_;
    std::vector<PendingMark> pending_;
    std::atomic<size_t> pendingCount_{0};
    uint64_t nextSerial_ = 1;

    mutable JMutex purchasesLock_;
    PurchaseMap purchases_;

    // The status each purchase has in the file, and whether the file lags
    // behind memory because the configuration could not be written.
    std::map<std::string, PurchaseStatus> savedStatus_;
    std::atomic<bool> unsaved_{false};
    // The text of the last write that worked (under the purchases lock): an
    // unchanged file is not written again while the configuration fails.
    std::string writtenText_;
    // While the file cannot be written, the next attempt waits for a pause
    // (the configuration keeps a pause of its own).
    WriteRetry retry_{"in-app"};
    // Keys of purchases the device is told of once they are saved delivered
    // (under the purchases lock).
    std::set<std::string> confirmLater_;

    std::map<std::string, std::unique_ptr<InAppHandler>> handlers_;
    // 1: a products retry is to be scheduled; 2: its timer runs.
    std::atomic<int> retryMode_{0};
    bool saveFailureLogged_ = false;
    bool actionBoxAllowed_ = false;
    std::shared_ptr<bool> alive_;
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};

// Whether the starter kit offer is open.
bool isStarterKitOfferAvailable();
// The store id of the smallest mana pack the store listed with a price
// ("mana200" until then).
std::string getCheapestManaProduct();
