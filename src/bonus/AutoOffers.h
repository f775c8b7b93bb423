#pragma once

#include "bonus/AutoOfferPreset.h"
#include "bonus/AutoOfferTime.h"
#include "core/EventListener.h"
#include "core/TimerListener.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class OfferBoxKeeper;

// Sales that start by themselves. Presets ("data/auto_offers_presets.xml")
// say how long each offer lasts, whether it may start again, which in-app
// product it concerns and what it gives; game events, a five-second timer
// and purchase requests start them; the records live in "auto_offers.xml"
// (documents folder; a failed write is tried again by the timer after a
// pause). Two modes, read from the configuration at every entry:
// doubling ("auto_offers_enabled": doubled products, shop discounts, the X2
// box) and supersale ("auto_offers_minPrior_enabled" while the starter kit is
// not offered: a purchase request becomes a cheaper offer with its box).
//
// `init` runs on the set-up thread before the timer ticks or any event
// arrives; everything else runs on the main thread. Times are wall-clock.
class AutoOffers : public EventListener, public TimerListener {
public:
    static inline const std::string kPresetsFile = "data/auto_offers_presets.xml";
    static inline const std::string kStateFile = "auto_offers.xml";
    static inline const std::string kX2BoxLayout = "message_box/message_box_inapp_bonus2.xml";
    static inline const std::string kSupersaleBoxLayout = "message_box/message_box_supersale.xml";
    static inline const std::string kLowManaOffer = "auto_offer_lt_100_mp";

    // Created on first use, never destroyed.
    static AutoOffers* instance();

    ~AutoOffers() override;
    AutoOffers(const AutoOffers&) = delete;
    AutoOffers& operator=(const AutoOffers&) = delete;

    // Modes, presets, records, the timer and the subscriptions.
    void init();

    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;
    // One pass of the timer with the main game's count of opened elements.
    void tick(int32_t opened);

    // The in-app manager's purchase request of a product key: true when an
    // offer started instead and the purchase must not go ahead.
    bool onBuyRequest(const std::string& key);

    bool startOffer(const std::string& key, bool showBox);
    void startLowManaOffer(const std::string& key);
    bool startSupersale(const std::string& key);
    void showOfferBox(const std::string& key);
    // In doubling mode while the low-mana offer runs: shows its box again; whether it did.
    bool showLowManaOfferIfActive();

    // A copy; a period of 0 for an id without preset.
    AutoOfferPreset getPreset(const std::string& id) const;
    bool isRunning(const AutoOfferTime& time) const;
    // The end of the record of the key; 0 without a mode or record.
    int64_t getOfferEndTime(const std::string& key) const;
    // 2 while a running offer doubles the product of the key, else -1.
    int getInappOfferType(const std::string& key) const;
    std::string getX2ProductKey(const std::string& key) const;
    std::string getX2PackName(const std::string& name) const;
    // The deepest running discount of the good, in percent (0 or negative).
    int getShopDiscount(const std::string& good) const;
    // Seconds until the earliest running sale ends; 0 for none.
    int64_t getOfferTimeLeft() const;
    // A sale runs: an offer or an in-app bonus.
    static bool doWeHaveOffers();

    bool isDoublingMode() const { return doublingMode_; }
    bool isSupersaleMode() const { return supersaleMode_; }
    const std::map<std::string, AutoOfferTime>& getOffers() const { return offers_; }

    void refreshModes();
    void loadPresets();
    void loadState();
    void saveState() const;
    // Writes the records again when their last write failed and the pause
    // after that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false) const;

    // Tests: the low-mana answer is forced true while set.
    void setLowManaOfferShownForTests(bool shown) { lowManaForced_ = shown; }
    // Tests: back to the state of a fresh process (timer and subscriptions dropped).
    void resetForTests();

private:
    AutoOffers();

    // The preset itself; null for an id without one.
    const AutoOfferPreset* findPreset(const std::string& id) const;
    bool startsAgain(const std::string& key, const AutoOfferPreset& preset, int64_t now) const;
    void shopPass();
    static int64_t now();

    bool doublingMode_ = false;
    bool supersaleMode_ = false;
    bool shopPassIdle_ = false;
    std::map<std::string, AutoOfferTime> offers_;
    std::map<std::string, AutoOfferPreset> presets_;
    std::unique_ptr<OfferBoxKeeper> boxes_;
    bool lowManaForced_ = false;
    mutable WriteRetry saveRetry_{"offers"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
