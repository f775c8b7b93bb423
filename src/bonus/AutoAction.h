#pragma once

#include "core/JTime.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InAppManager;
class InAppProduct;
class Json;

// Timed actions: a purchase gives another store product an extra "<id>_auto"
// mana pack for "auto_action_timeout" seconds. The running actions live in
// "auto_action.xml" (documents folder; a failed write is tried again by the
// update after a pause) and end on the frame clock.
//
// Built on the set-up thread (it reads the configuration and the file);
// everything else runs on the main thread.
class AutoAction {
public:
    static inline const std::string kStateFile = "auto_action.xml";

    // One running action.
    class ActionData {
    public:
        virtual ~ActionData() = default;

        // Active while startTime <= now <= startTime + timeout.
        bool isActive(int64_t now, int64_t timeout) const;
        // Registers the pack and starts the action at `now`; false without a pack.
        bool activate(int64_t now);
        // Takes "<id>_auto" out of the registry.
        void removeAutoPack() const;

        int64_t startTime = 0;   // frame seconds since 1970
        std::string id;          // the store product id that has the action
        std::string infoId;      // that product's configuration key; "" when unknown
        std::string bonus;       // the one-line JSON of the "_auto" pack; "" for none
    };

    AutoAction();
    virtual ~AutoAction();
    AutoAction(const AutoAction&) = delete;
    AutoAction& operator=(const AutoAction&) = delete;

    // Ends the actions whose time is over (their packs go, the file is saved
    // and the in-app widgets are told).
    void update(JTime frameTime);
    // Writes the file again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false) const;

    // A pending purchase of the store product id got the store's answer.
    void onPurchase(const std::string& storeId);
    // The first action of the store product id; null for none.
    const ActionData* findAction(const std::string& storeId) const;
    // Seconds an action lasts ("auto_action_timeout").
    int64_t getTimeout() const;

    const std::vector<std::unique_ptr<ActionData>>& getActions() const { return actions_; }
    // Purchases heard in this run.
    int getPurchaseCount() const { return purchases_; }

    // Adds the still active actions of a state file's text (their packs
    // registered); the ended ones are dropped.
    void readState(const std::string& text);

    // The store product id that a purchase of `storeId` gives an action; "" for none.
    std::string findTarget(const std::string& storeId) const;

private:
    void load();
    void save() const;
    std::string pickNextProduct(const std::string& storeId) const;
    int classifyProduct(const InAppProduct& product) const;
    void startAction(const std::string& storeId);
    void buildAutoBonus(ActionData& action) const;

    std::vector<std::unique_ptr<ActionData>> actions_;
    std::unique_ptr<Json> actionInfo_;
    int purchases_ = 0;
    mutable WriteRetry saveRetry_{"timed actions"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};

// The manager's products in its order (the order of its store items).
std::vector<InAppProduct> listInAppProducts(const InAppManager& manager);

// Seconds left of the earliest in-app bonus still running on the frame clock
// (a product's "bonusEndTime" or a timed action); without one, of the sale
// end "social_net_action_ends_at_time" when that is still ahead; else 0.
int64_t getInappBonusTimeLeft();
