#pragma once

#include "core/EventListener.h"
#include "core/Device.h"
#include "shop/ActionOffer.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

class Json;
class JsonNode;
class JMessageBox;
struct BonusPackItem;

// Offers one sale action at a time on the main game screens: an in-app bonus
// (a product whose configuration entry carries a "bonus" pack and a future
// "bonusEndTime") in the bank action box, or a mana discount from
// "price_shop_discounts" in the shop action box. An action table in
// "last_action_table" makes the actions take turns (the smallest "showIn"
// first) and keeps at most one offer per "time_action_delay" seconds, unless
// "e_show_action" forces one. Everything hangs on the in-app manager's switch,
// which is off on this platform: then nothing is built, shown or written.
//
// The two boxes belong to the notification. Each queued box keeps a copy of
// the offer it was queued with (its tag is a serial number), so a later choice
// never changes what an open box shows or buys; a box deleted with the
// notification counts as dismissed for the dialog manager. Main thread only.
class ActionNotification : public Widget, public DialogDelegate, public EventListener {
public:
    static constexpr const char* kWidgetName = "ActionNotification";
    static constexpr const char* kBankBoxFile = "message_box/message_box_action_bank.xml";
    static constexpr const char* kShopBoxFile = "message_box/message_box_action_shop.xml";
    static constexpr const char* kInappFile = "data/inapp.xml";

    ActionNotification();
    ~ActionNotification() override;

    // Adds a notification to the layout unless one of that name is in it.
    static void ensure(Widget* layout);

    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    void tryShow();
    void rebuildActionTable();
    bool isDelayOver() const;
    bool chooseAction();
    void saveActionTable();
    void fillBankBox(JMessageBox* box, const ActionOffer& offer);
    void fillShopBox(JMessageBox* box, const ActionOffer& offer);
    void buyDiscount(const ActionOffer& offer);
    void buyInApp(const ActionOffer& offer);

    Json* getActionTable() const { return actionTable_.get(); }
    const ActionOffer& getOffer() const { return offer_; }
    JMessageBox* getBankBox() const { return bankBox_.get(); }
    JMessageBox* getShopBox() const { return shopBox_.get(); }
    bool isForced() const { return forced_; }
    // The offer a queued box was queued with; null for an unknown tag.
    const ActionOffer* findQueuedOffer(uint64_t tag) const;

private:
    void fillBankSlot(Widget* slot, const BonusPackItem& item);
    bool queueBox(JMessageBox* box);

    std::unique_ptr<Json> actionTable_;
    std::unique_ptr<JMessageBox> bankBox_;
    std::unique_ptr<JMessageBox> shopBox_;
    ActionOffer offer_;
    TiXmlDocument inappXml_;
    bool forced_ = false;
    uint64_t nextTag_ = 1;
    std::map<uint64_t, ActionOffer> queued_;
};

// Copies the source node (with its key, type and every member or element)
// into the destination; nothing for a null source.
void copyJsonNode(const JsonNode& destination, const JsonNode& source);
// Puts a new picture "img" (the image of the path) into the widget, replacing
// an older one; nothing for a null widget or an empty path.
void setIconImage(Widget* widget, const std::string& path);
// The first item with the id; null for an empty id or none.
const Device::InAppItem* findStoreItem(const std::vector<Device::InAppItem>& items, const std::string& id);
// The mana a pack of the offered product would cost at the reference
// product's rate: (reference id's number ÷ reference pack's first amount) ×
// offered pack's first amount; 0 when an item or pack is missing or the
// reference pack's first amount is 0.
uint64_t oldPriceAmount(const Device::InAppItem* reference, const Device::InAppItem* offered);
