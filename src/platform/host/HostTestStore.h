#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostStoreService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The local test store, used when no store service is configured: no money
// changes hands. Products come from the bundle's "store/test_store.xml"; each
// payment opens a window that says so plainly, or closes by itself with the
// outcome that "host/test_store.txt" (documents) presets. Every answered
// payment is kept in "host/test_store.xml" (owner-only, written atomically
// before its answer leaves), so a purchase answered before the game was killed
// is answered again in the next run, and restore finds the non-consumables
// bought. A payment whose approval cannot be written is answered as failed
// (nothing bought); any other ledger that cannot be written is kept in memory
// (one log line) and written again after a pause, or when the game ends.
// Main thread only; answers leave from `update`.
class HostTestStore : public HostStoreService {
public:
    struct Item {
        std::string key;       // the product key; the store id is the prefix + key
        std::string id;        // an exact store id instead ("" for none)
        std::string title;
        std::string titleKey;  // the text key of the title in the player's language ("" for none)
        bool consumable = true;
        std::string price;     // the unmarked price
        std::map<std::string, std::string> regionPrices;  // by upper-case region
    };
    // What happens to a payment of a product: "ask" (the window waits for the
    // player), "approve", "cancel", "fail" (with `text`) or "defer".
    struct Outcome {
        std::string kind = "ask";
        std::string text;
    };
    struct Outcomes {
        std::map<std::string, Outcome> byKey;  // by product key or store id
        Outcome every;                         // "*"
        bool hasEvery = false;
        bool productsOk = true;
        bool restoreOk = true;
        bool paymentsOn = true;
    };
    struct LedgerEntry {
        std::string payment;
        std::string receipt;
        std::string product;   // the store id
        std::string state;     // "deferred", "purchased" or "finished"
        int64_t time = 0;
    };

    static constexpr size_t kFileLimit = 1 << 20;
    static constexpr uint64_t kOutcomesPollMicros = 1000000;

    // `prefix` gives the device's product-id prefix (asked when the catalogue
    // is first needed).
    HostTestStore(const std::string& documentsFolder, const std::string& cataloguePath,
                  std::function<std::string()> prefix);
    ~HostTestStore() override;
    HostTestStore(const HostTestStore&) = delete;
    HostTestStore& operator=(const HostTestStore&) = delete;

    bool usable() const override { return true; }
    void requestProducts(const std::vector<std::string>& ids, ProductsHandler handler) override;
    void setPaymentHandler(std::function<void(const Payment&)> handler) override
    {
        paymentHandler_ = std::move(handler);
    }
    std::string startPayment(const std::string& product) override;
    void finish(const std::string& payment) override;
    void resumeRecorded() override;
    void restore(RestoreHandler handler) override;
    void update(uint64_t nowMicros) override;

    const std::vector<LedgerEntry>& ledger() const { return ledger_; }

    // Readers of the store's files (outside input); false for a text that
    // cannot be read as a whole.
    static bool parseCatalogue(const std::string& xml, std::vector<Item>& out);
    static bool parseOutcomes(const std::string& text, Outcomes& out);
    static bool parseLedger(const std::string& xml, std::vector<LedgerEntry>& out);
    static std::string serializeLedger(const std::vector<LedgerEntry>& entries);

private:
    struct Open {
        std::string product;
        std::string key;
    };

    void loadCatalogue();
    void loadLedger();
    // Writes the ledger; false when it could not be written.
    bool saveLedger();
    void readOutcomes();
    const Item* findItem(const std::string& storeId);
    std::string storeIdOf(const Item& item) const;
    std::string priceOf(const Item& item) const;
    Outcome outcomeFor(const std::string& key, const std::string& storeId) const;
    void windowClosed(const std::string& payment, int choice);
    void applyOutcome(const std::string& payment, const std::string& product, const Outcome& outcome,
                      const std::string& receipt);
    void answerDeferred();
    void queueAnswer(const Payment& payment);
    LedgerEntry* ledgerEntry(const std::string& payment);
    // Drops the payment's entry; false when there was none.
    bool eraseLedgerEntry(const std::string& payment);

    std::string documentsFolder_;
    std::string cataloguePath_;
    std::string ledgerPath_;
    std::string outcomesPath_;
    std::function<std::string()> prefix_;
    bool catalogueLoaded_ = false;
    std::string idPrefix_;
    std::vector<Item> catalogue_;
    std::vector<LedgerEntry> ledger_;
    Outcomes outcomes_;
    std::string outcomesProblem_;
    uint64_t nextOutcomesRead_ = 0;
    bool resumed_ = false;
    std::map<std::string, Open> open_;  // payments whose window is up, by id
    std::vector<std::function<void()>> answers_;
    std::function<void(const Payment&)> paymentHandler_;
    std::shared_ptr<bool> alive_;
    WriteRetry ledgerRetry_{"test store", HostLog::line};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
