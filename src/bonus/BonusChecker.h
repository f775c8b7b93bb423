#pragma once

#include "bonus/CustomBonusEntry.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BonusHandler;
class BonusPack;
class JMessageBox;
class Layout;
class MessageBoxDailyBonus;
class MessageBoxFacebookGreeting;
class OfferBoxKeeper;
class ShopBonusMessageBox;
struct ShareInfo;

// The one process-wide granter of rewards earned outside the game's own flow:
// it checks the custom shop bonuses ("shop_bonus_N" in state "check") through
// the social manager or their bonus handlers, rewards social connections and
// invites the player to connect, keeps the daily bonus counters and shows the
// daily box, and grants packs with a reward box (`giveBonus`).
//
// Created on the set-up thread before the first screen; afterwards every
// event, answer and dialog callback reaches it on the main thread.
class BonusChecker : public EventListener, public DialogDelegate {
public:
    // The process-wide checker; null before one was made and after it is gone.
    static BonusChecker* instance();

    // Becomes the instance when none is set.
    BonusChecker();
    // Deletes its boxes and handlers; clears the instance.
    ~BonusChecker() override;
    BonusChecker(const BonusChecker&) = delete;
    BonusChecker& operator=(const BonusChecker&) = delete;

    // Reloads the custom bonuses and subscribes to the checker's events.
    void startListening();
    // Grants the purchased pack (with the bonus pack's goods merged in) or the
    // bonus pack alone with a reward box whose message is the text key's
    // text. The packs are copied; null packs give a box with the text only.
    // The caller's delegate (held weakly) hears the box's callbacks.
    void giveBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                   DialogDelegate* delegate);
    // Takes a box made for one showing (chest, chest prize, light box) and
    // deletes it in the frame after it has disappeared; returns it.
    JMessageBox* keepBox(std::unique_ptr<JMessageBox> box);
    size_t getKeptBoxCount() const;

    // Writes the state keys of a custom bonus: 0 not started (last use 0),
    // 1 "check", 2 "completed" (with the frame time as last use when asked).
    void setBonusState(const std::string& key, int state, bool setLastUse);

    // Never consumes an event.
    bool onEvent(const Event& event) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // Answers of the social manager and of the bonus handlers.
    void onSocialCheckResult(const ShareInfo& info, int status);
    void onHandlerCheckResult(const std::string& key, int result, const std::string& text, BonusHandler* handler);

    // Queues the daily box when a pack is due and no daily box of this checker
    // is queued or shown.
    void showDailyBonusIfDue();
    // Whether this checker's daily box is queued or on screen.
    bool isDailyBonusBoxOpen() const { return dailyBonusBoxOpen_; }
    // Moves the daily counters on after a grant and saves the configuration.
    void onDailyBonusReceived();

    static bool isFacebookConnectBonusAvailable();
    static bool isGooglePlusConnectBonusAvailable();
    // The invitations shown in this process are forgotten (a fresh start).
    static void resetInvitationsShown();

    // What the checker holds, for tests and the dump.
    const std::map<std::string, CustomBonusEntry>& getCustomBonuses() const { return customBonuses_; }
    size_t getRewardBoxCount() const { return rewardBoxes_.size(); }
    MessageBoxDailyBonus* getDailyBonusBox() const { return dailyBonusBox_.get(); }
    MessageBoxFacebookGreeting* getFacebookInvitation() const { return facebookInvitation_.get(); }
    MessageBoxFacebookGreeting* getGooglePlusInvitation() const { return googlePlusInvitation_.get(); }

private:
    struct RewardBox {
        std::unique_ptr<ShopBonusMessageBox> box;
        WeakRef<DialogDelegate> delegate;
        bool closed = false;
    };

    bool reloadCustomBonuses();
    void addCustomBonus(const std::string& key, const std::string& value);
    // Whether a social request was posted.
    bool checkCustomBonus(const std::string& key, CustomBonusEntry& entry);
    void onCheckPassed(const std::string& key, BonusHandler* handler);
    void onCheckFailed(const std::string& key);
    void stopIfEmpty();
    void walkCustomBonuses(const std::string* forcedClass);
    void showInvitations(const Layout& layout);
    void showFacebookInvitation(int32_t progress);
    void showGooglePlusInvitation(int32_t progress);
    void onConnectionSuccess(const std::string& network);
    void fillRewardBox(ShopBonusMessageBox& box, const BonusPack* purchased, const BonusPack* bonus,
                       const std::string& textKey);
    void deleteHandler(BonusHandler* handler);

    uint64_t lastAddTime_ = 0;
    std::map<std::string, CustomBonusEntry> customBonuses_;
    std::vector<std::string> removals_;
    std::map<ShopBonusMessageBox*, RewardBox> rewardBoxes_;
    std::unique_ptr<MessageBoxDailyBonus> dailyBonusBox_;
    // The daily box is queued or on screen.
    bool dailyBonusBoxOpen_ = false;
    std::unique_ptr<MessageBoxFacebookGreeting> facebookInvitation_;
    std::unique_ptr<MessageBoxFacebookGreeting> googlePlusInvitation_;
    std::unique_ptr<OfferBoxKeeper> oneShowingBoxes_;
    // The handlers whose check has not answered yet.
    std::map<BonusHandler*, std::unique_ptr<BonusHandler>> handlers_;
    // The handler whose `check` runs now: an answer inside it is deleted after it.
    BonusHandler* checking_ = nullptr;
    bool checkingAnswered_ = false;
};
