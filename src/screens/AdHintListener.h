#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "screens/HintDialogDelegate.h"

#include <cstdint>
#include <map>
#include <string>

// The held rules of one hint key ("hint1" ...): all 0 for a new key.
struct AdHintState {
    bool enabled = false;
    int32_t max_quantity = 0;
    uint32_t quantity = 0;
    int32_t resp_rate = 0;
    int64_t last_use_time = 0;
};

// Decides whether a hint may be earned by watching an ad, and grants the hint
// of a watched ad. Its rules are read from "ad_hints_config" at every check and
// use: the text overrides exactly the fields it names, the rest are held in
// memory for the life of the process and never written back. One process-wide
// object, created on first use; main thread only.
class AdHintListener : public EventListener {
public:
    static constexpr const char* kEventReturn = "event_ad_hint_return";
    static constexpr const char* kEventInAppBuy = "event_inapp_buy";
    static constexpr const char* kEventArtifactUseHint = "event_artifact_use_hint";

    static AdHintListener& instance();

    // The screen that carries out hints earned by ads; null for none.
    void setDelegate(HintDialogDelegate* delegate) { delegate_.reset(delegate); }
    HintDialogDelegate* getDelegate() const { return delegate_.get(); }

    // Whether an ad hint of the key may be offered now; recharges the held
    // quantity first.
    bool isAdHintAvailable(const std::string& key);
    // One ad hint of the key was used now.
    void markUsed(const std::string& key);
    bool onEvent(const Event& event) override;

    // The held state of a key; null when none is held.
    const AdHintState* findState(const std::string& key) const;
    // Forgets every held state and the delegate (tests).
    void clear();

private:
    AdHintListener();
    void loadConfig();

    WeakRef<HintDialogDelegate> delegate_;
    std::map<std::string, AdHintState> states_;
};
