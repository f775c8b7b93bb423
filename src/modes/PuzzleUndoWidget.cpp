/*
 * Runs the undo button: it takes back a move in the bound game, spends an undo good where the game
 * type counts them, and sells more for mana. willAppear registers the handler and binds the
 * current game; handleCommand then leads either to doUndo and the undo screen or to offerPurchase.
 * The purchase is finished in dialogDidClose, which tells the two questions apart by their tags.
 * refresh brings the buttons back in line with the game and the good after a change made here.
 */
#include "modes/PuzzleUndoWidget.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "modes/PuzzleGame.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/SpendCommodity.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

namespace puzzle_undo_detail {

const std::string kChangePane = "e_sb_change_pane";
const std::vector<std::string> kManaPane{"mana"};
const std::vector<std::string> kMainPane{"main"};

void setCount(Widget* button, int64_t count)
{
    if (button == nullptr)
        return;
    if (auto* label = button->findChildAs<Label>("count", true)) {
        label->setText(false, std::to_string(count));
        label->setVisible(true);
    }
}

} // namespace puzzle_undo_detail

PuzzleUndoWidget::PuzzleUndoWidget() : Widget("PuzzleUndoWidget") {}

PuzzleUndoWidget::~PuzzleUndoWidget()
{
    // Covers a widget destroyed without didDisappear, which would otherwise leave the dispatcher
    // with a dangling pointer.
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
}

void PuzzleUndoWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // Without a price key or a config the price stays 1; an amount that readPrice rejects makes it
    // 0, which offerPurchase takes as not for sale.
    price_ = 1;
    const std::string priceKey = xmlAttrString(element, "price", std::string());
    if (!priceKey.empty()) {
        ScreenServices* services = ScreenServices::instance();
        Config* config = services != nullptr ? services->getConfig() : nullptr;
        // A price that is no price by the amount rule sells no undo (the
        // rule keeps it within an int).
        uint64_t price = 0;
        if (config != nullptr)
            price_ = ConfigAmounts::readPrice(config, priceKey, price) ? static_cast<int>(price) : 0;
    }
    qty_ = xmlAttrInt(element, "qty", 10);
    msgBuy_ = xmlAttrString(element, "msg_buy", std::string());
    msgNoMana_ = xmlAttrString(element, "msg_no_mana", std::string());
}

void PuzzleUndoWidget::willAppear()
{
    Widget::willAppear();
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    // For a game of another type, or none, the cast gives null and refresh shows the disabled
    // twin.
    bind(dynamic_cast<PuzzleGame*>(ScreenServices::currentGame()), this);
}

void PuzzleUndoWidget::didDisappear()
{
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    Widget::didDisappear();
}

void PuzzleUndoWidget::bind(PuzzleGame* game, PuzzleUndoWidget* panel)
{
    game_ = game;
    ScreenServices* services = ScreenServices::instance();
    good_ = services != nullptr ? services->getCommodity(kGoodName) : nullptr;
    if (panel != nullptr)
        panel->refresh();
}

bool PuzzleUndoWidget::countsUndos()
{
    Device* device = Device::instance();
    const int type = device != nullptr ? device->getGameType() : 0;
    return type == Device::GAME_TYPE_F2P || type == Device::GAME_TYPE_SPRENT || type == Device::GAME_TYPE_FREESPRENT;
}

int64_t PuzzleUndoWidget::getUndoCount() const
{
    // The fixed 1 passes the count test in handleCommand and makes offerPurchase return at once,
    // so nothing is sold where undos are not counted.
    if (!countsUndos())
        return 1;
    return good_ != nullptr ? static_cast<int64_t>(good_->getAmount()) : 0;
}

void PuzzleUndoWidget::refresh()
{
    // Which twin is visible depends on the game's undo history and not on the count, so "undo"
    // stays visible at a count of 0 and then leads to the offer.
    const bool canUndo = game_ != nullptr && game_->hasUndo();
    const int64_t count = getUndoCount();
    Widget* undo = findChild("undo", true);
    Widget* disabled = findChild("undo_d", true);
    if (undo != nullptr)
        undo->setVisible(canUndo);
    if (disabled != nullptr)
        disabled->setVisible(!canUndo);
    puzzle_undo_detail::setCount(undo, count);
    puzzle_undo_detail::setCount(disabled, count);
}

bool PuzzleUndoWidget::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    if (cmd == "undo") {
        // Pressing with nothing to undo also lands here, but offerPurchase returns at once while
        // undos are left, so no question appears until the count has run out.
        if (game_ == nullptr || !game_->hasUndo() || getUndoCount() <= 0) {
            offerPurchase();
        } else if (doUndo()) {
            if (ScreenServices* services = ScreenServices::instance())
                services->changeLayout("UndoLayout", std::string());
        }
        return true;
    }
    if (cmd == "noting_undo") {
        ScreenServices::playSound("no");
        if (ScreenServices* services = ScreenServices::instance())
            services->showMessageBox(nullptr, 0, "PUZ_NOTING_UNDO", "CONTINUE", std::string());
        return false;
    }
    return false;
}

bool PuzzleUndoWidget::doUndo()
{
    if (game_ == nullptr || !game_->hasUndo())
        return false;
    // The move is taken back before the good is spent. consumeUndo returns early where undos are
    // not counted, so the refresh below is still needed there.
    game_->undo();
    consumeUndo();
    sendNamedEvent(kEventPuzzleUndoUse, EventValue(this));
    ScreenServices::playSound("hint");
    refresh();
    return true;
}

void PuzzleUndoWidget::consumeUndo()
{
    if (getUndoCount() <= 0 || !countsUndos() || good_ == nullptr)
        return;
    good_->consume(1);
    refresh();
    sendNamedEvent(kEventHintUse, EventValue(this), EventValue(good_));
}

void PuzzleUndoWidget::offerPurchase()
{
    if (getUndoCount() > 0)
        return;
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    if (price_ <= 0)
        return;
    // Widened before multiplying so that a large price cannot overflow an int: price 5 and
    // quantity 10 cost 50 mana.
    const int64_t cost = static_cast<int64_t>(price_) * qty_;
    // Short of mana, the player gets a different question, and a yes leads to the bank; the tag
    // tells dialogDidClose which one was answered.
    if (services->getCommodityAmount("mana") < cost) {
        services->showMessageBox(this, kNoManaTag, msgNoMana_, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    } else {
        // The question is a format from data: it gets the quantity through the safe formatter.
        const std::string text = formatText(ScreenServices::text(msgBuy_), qty_);
        if (JMessageBox* box = services->showMessageBox(this, kBuyTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO"))
            box->setPrice(std::to_string(cost));
    }
    sendNamedEvent(puzzle_undo_detail::kChangePane, EventValue(this), EventValue(puzzle_undo_detail::kManaPane));
}

void PuzzleUndoWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    // Runs whatever the answer was, so the pane that offerPurchase switched to mana returns to
    // main even on a refusal.
    sendNamedEvent(puzzle_undo_detail::kChangePane, EventValue(this), EventValue(puzzle_undo_detail::kMainPane));
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    ScreenServices* services = ScreenServices::instance();
    // Negative values are set to 0 first, as the conversion to unsigned would turn -1 into a huge
    // cost.
    const uint64_t cost = static_cast<uint64_t>(price_ > 0 ? price_ : 0) * static_cast<uint64_t>(qty_ > 0 ? qty_ : 0);
    if (tag == kBuyTag && price_ > 0) {
        // The balance may have changed while the question was shown.
        Commodity* mana = services != nullptr ? services->getCommodity("mana") : nullptr;
        // The mana goes first and the undos are added after that succeeds; a failed spend opens
        // the bank and adds nothing.
        if (!spendCommodity(mana, cost)) {
            CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, ""));
            return;
        }
        if (good_ != nullptr && qty_ > 0)
            good_->add(static_cast<uint64_t>(qty_), false);
        refresh();
    } else if (tag == kNoManaTag) {
        CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, ""));
    }
}

void PuzzleUndoWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += " count=" + std::to_string(getUndoCount()) + " undo=" + (game_ != nullptr && game_->hasUndo() ? "1" : "0");
}
