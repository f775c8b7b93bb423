#pragma once

#include "core/EventListener.h"
#include "core/StringStringProperty.h"
#include "model/UnlockOffers.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <optional>
#include <string>

class Commodity;
class Game;
class Json;

// Sells locked packages for mana. Owned by the game flow (created by the
// factory name "UnlockGameWidget"); it draws nothing. It answers
// "quest_unlock" (JSON {"game": NAME}, a tap on a locked package) with an
// offer at the package's price, and "promote_game" (the package name as text)
// with an advertisement at most once per play session. The package's episode
// parameter "unlock_params" (JSON) says in which editions it is sold and gives
// the box texts. A player short of mana may go to the bank; when the bank
// reports "event_bank_finished" the unlock is tried once more, without a box.
//
// Boxes (tag: box): 0 kids-safe notice and not-sold box; 1 offer; 2 bank
// question; 3 no mana and no store; 4 advertisement. Main thread only.
class UnlockGameWidget : public UnlockOffers, public EventListener, public DialogDelegate, public StringStringProperty {
public:
    static constexpr uint64_t kInfoTag = 0;
    static constexpr uint64_t kOfferTag = 1;
    static constexpr uint64_t kBankTag = 2;
    static constexpr uint64_t kNoStoreTag = 3;
    static constexpr uint64_t kPromoTag = 4;
    static constexpr const char* kDefaultPromoDialog = "message_box/message_box_quests_advert.xml";

    UnlockGameWidget();
    ~UnlockGameWidget() override;

    bool onEvent(const Event& event) override;
    void init() override {}
    // The package's price (`getUnlockPrice`) while its "unlock_params" sell it
    // in this edition; none for a package not sold here or not known.
    std::optional<uint64_t> offeredPrice(const std::string& gameName) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // The package's "unlock_params" text; empty for a name without a package.
    virtual std::string getUnlockParams(const std::string& gameName);
    virtual bool isGameUnlocked(const std::string& gameName);
    virtual std::string getGameType(const std::string& gameName);
    // Unlocks quietly and announces "e_game_unlocked_for_mana".
    virtual void unlockGame(const std::string& gameName);
    virtual bool isBlockedByKidsSafe(Json& params);
    // The offer box of the package the parameters name, at its offered price;
    // nothing for a package that is unlocked or not sold here.
    virtual void showUnlockOffer(Json& params);

    bool isSoldInEdition(Json& params);
    uint64_t getUnlockPrice(const std::string& gameName);
    // Pays and unlocks the offered package; false, changing nothing, when the
    // balance does not cover the price. A package that is already unlocked
    // costs nothing and is not announced again.
    bool tryUnlock();
    void onQuestUnlock(Json* document);
    void onPromoteGame(const std::string& gameName);

    const std::string& getOfferedGame() const { return gameName_; }
    uint64_t getOfferedPrice() const { return price_; }
    bool isPlayAfterUnlock() const { return playAfterUnlock_; }
    bool isPromoPending() const { return promoPending_; }

private:
    Commodity* mana() const;
    Game* findGame(const std::string& gameName) const;

    bool promoPending_ = false;
    std::string gameName_;
    uint64_t price_ = 0;
    bool playAfterUnlock_ = false;
    std::string defaultBankMessage_ = "ENOUGH_MANA";
    std::string defaultBuyMessage_ = "UNLOCK_PUZZLE_BY_MANA";
    std::string bankMessage_;
};
