/*
 * Keeps a count of attempts that runs out, refills by time and can be bought, and shows it in two
 * child widgets. The count and the start of its period are loaded from the artifact manager's
 * properties at each appearance; every later change sets both fields, redraws through `refresh`
 * and writes them back with `saveAttempts`. `update` drives the timed refill. A purchase runs from
 * the "buy" command through a message box, whose tag tells `dialogDidClose` whether to buy or to
 * open the bank.
 */
#include "modes/ArtifactSubmit.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "model/GameClock.h"
#include "modes/ArtifactMng.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/SpendCommodity.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace artifact_submit_detail {

bool isLimitedGameType()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return false;
    int type = device->getGameType();
    return type == Device::GAME_TYPE_F2P || type == Device::GAME_TYPE_SPRENT || type == Device::GAME_TYPE_FREESPRENT;
}

// A whole decimal number (optional sign) of 64 bits; false for anything else.
bool parseInt64(const std::string& text, int64_t& out)
{
    if (text.empty())
        return false;
    // `strtoll` reports overflow through errno and does not clear it on success, so an ERANGE left
    // by an earlier call would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // "12x" fails because parsing stops at the "x", and "abc" because no digit is consumed. `out`
    // is written only on success.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    out = static_cast<int64_t>(value);
    return true;
}

void sendPane(ArtifactSubmit* sender, const char* pane)
{
    const std::vector<std::string> list{pane};
    sendNamedEvent("bar_pane", EventValue(static_cast<Widget*>(sender)), EventValue(list));
}

void openBank()
{
    CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, std::string()));
}

} // namespace artifact_submit_detail

ArtifactSubmit::ArtifactSubmit() : limited_(artifact_submit_detail::isLimitedGameType())
{
    Config* config = ScreenServices::config();
    // A price that is no price by the amount rule sells no attempts (the rule
    // keeps it within 32 bits).
    uint64_t price = 0;
    // `priced_` guards both the box and the purchase, because a `price_` of 0 does not tell
    // whether a price was read.
    priced_ = ConfigAmounts::readPrice(config, cfgkey::price_attempts, price);
    price_ = static_cast<int32_t>(price);
    lastResetTime_ = GameClock::currentTime();
}

ArtifactSubmit::~ArtifactSubmit()
{
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    endLiveness();
}

void ArtifactSubmit::willAppear()
{
    Widget::willAppear();
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    // A full set and a period starting now are put in place first, because `loadAttempts` returns
    // without touching them when there is no manager.
    attempts_ = kAttemptsPerSet;
    lastResetTime_ = GameClock::currentTime();
    loadAttempts();
    refresh();
}

void ArtifactSubmit::didDisappear()
{
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    Widget::didDisappear();
}

void ArtifactSubmit::loadAttempts()
{
    ArtifactMng* manager = ArtifactMng::instance();
    if (manager == nullptr)
        return;
    // The file may come from a cloud save: a time that is no number starts
    // the period now, a count outside 0..100 is brought into it.
    int64_t now = GameClock::currentTime();
    // Starting from `now` also covers a missing key: the period then begins at this moment.
    int64_t stored = now;
    if (manager->has(kLastTimeKey) && !artifact_submit_detail::parseInt64(manager->getString(kLastTimeKey), stored))
        stored = now;
    lastResetTime_ = stored;
    int64_t attempts = kAttemptsPerSet;
    if (manager->has(kAttemptsKey) && !artifact_submit_detail::parseInt64(manager->getString(kAttemptsKey), attempts))
        attempts = kAttemptsPerSet;
    // A stored "250" becomes 100 and "-3" becomes 0. The clamp runs on 64 bits, before the
    // narrowing cast, so a huge number cannot wrap into the range.
    attempts_ = static_cast<int32_t>(std::clamp<int64_t>(attempts, 0, kAttemptsPerSet));
}

void ArtifactSubmit::saveAttempts()
{
    ArtifactMng* manager = ArtifactMng::instance();
    if (manager == nullptr)
        return;
    // Both properties are set before the save, so that the file gets a count and a period that
    // belong together.
    manager->set(kLastTimeKey, std::to_string(lastResetTime_));
    manager->set(kAttemptsKey, std::to_string(attempts_));
    manager->save();
}

void ArtifactSubmit::useAttempt()
{
    if (!limited_ || attempts_ < 1)
        return;
    // `lastResetTime_` stays as it is: the day runs from the last refill, not from the last miss.
    // Going from 1 to 0 makes `refresh` swap the "attempts" child for "timer".
    --attempts_;
    saveAttempts();
    refresh();
}

void ArtifactSubmit::update(JTime elapsed)
{
    Widget::update(elapsed);
    checkReset();
}

void ArtifactSubmit::checkReset()
{
    int64_t now = GameClock::currentTime();
    // With a last reset at 1000, the refill comes at the first update at or after 87400. The new
    // period starts at that update's time, so several days away still give one set of 100.
    if (now - lastResetTime_ >= kResetSeconds) {
        attempts_ = kAttemptsPerSet;
        lastResetTime_ = now;
        refresh();
        saveAttempts();
        sendNamedEvent(kEventArtifactAttemptChange, EventValue(static_cast<Widget*>(this)));
    } else if (isOut()) {
        updateTimerText();
    }
}

// Exactly one of the two children is shown, and only that one gets its text renewed.
void ArtifactSubmit::refresh()
{
    bool out = isOut();
    if (Widget* attempts = findChild("attempts", true))
        attempts->setVisible(!out);
    if (Widget* timer = findChild("timer", true))
        timer->setVisible(out);
    if (out)
        updateTimerText();
    else
        updateAttemptsText();
}

void ArtifactSubmit::setValueText(const char* child, const std::string& text, std::string& shown)
{
    // `shown` is changed only after a label took the text, so a label that was missing is tried
    // again at the next call.
    if (text == shown)
        return;
    Widget* holder = findChild(child, true);
    auto* label = holder != nullptr ? holder->findChildAs<Label>("value", true) : nullptr;
    if (label == nullptr)
        return;
    label->setText(false, text);
    shown = text;
}

void ArtifactSubmit::updateAttemptsText()
{
    setValueText("attempts", std::to_string(getAttempts()) + "/" + std::to_string(kAttemptsPerSet), attemptsShown_);
}

void ArtifactSubmit::updateTimerText()
{
    // With a last reset at 1000 and the clock at 1600, 1000 + 86400 - 1600 leaves 85800 seconds.
    int64_t left = lastResetTime_ + kResetSeconds - GameClock::currentTime();
    // The text changes at most once a second.
    if (left == timerSeconds_ && !timerShown_.empty())
        return;
    // The label is looked up here as well as in `setValueText` because the time is formatted with
    // its text colour. `timerSeconds_` is stored only once the label exists, so a missing label
    // does not make later calls skip.
    Widget* timer = findChild("timer", true);
    auto* label = timer != nullptr ? timer->findChildAs<Label>("value", true) : nullptr;
    if (label == nullptr)
        return;
    timerSeconds_ = left;
    setValueText("timer", formatTimeSpan(static_cast<long>(left), label->getTextColor(), 0), timerShown_);
}

bool ArtifactSubmit::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/)
{
    if (cmd != "buy")
        return false;
    showBuyBox();
    return true;
}

void ArtifactSubmit::showBuyBox()
{
    artifact_submit_detail::sendPane(this, "mana");
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    if (!priced_)
        return;
    Commodity* mana = services->getCommodity("mana");
    // A missing mana commodity counts as a balance of 0, which leads to the bank offer for any
    // price above 0.
    uint64_t amount = mana != nullptr ? mana->getAmount() : 0;
    if (amount < static_cast<uint64_t>(static_cast<uint32_t>(price_))) {
        // Tag 2 marks the offer to open the bank and tag 1 the purchase; `dialogDidClose` relies
        // on these numbers.
        services->showMessageBox(this, 2, ScreenServices::text("ART_MSG_NO_MANA"), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        return;
    }
    if (JMessageBox* box =
            services->showMessageBox(this, 1, "ART_BUY_ATTEMPTS_MSG", "MESSAGEBOX_YES", "MESSAGEBOX_NO"))
        box->setPrice(std::to_string(price_));
}

void ArtifactSubmit::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    // The pane goes back on every close, whatever the answer, to undo the switch made in
    // `showBuyBox`. Only a message box with result 1 goes further.
    artifact_submit_detail::sendPane(this, "back");
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != 1)
        return;
    if (tag == 1)
        buyAttempts();
    else if (tag == 2)
        artifact_submit_detail::openBank();
}

void ArtifactSubmit::buyAttempts()
{
    if (!priced_)
        return;
    // The balance is checked again: it may have fallen since the box opened.
    if (!spendCommodity(ScreenServices::commodity("mana"), static_cast<uint32_t>(price_))) {
        artifact_submit_detail::openBank();
        return;
    }
    // The mana is spent before anything is granted, and a failed spend leaves the count alone. The
    // count is set, not added to: buying with 40 left gives 100, not 140, and a new day starts at
    // the purchase.
    attempts_ = kAttemptsPerSet;
    lastResetTime_ = GameClock::currentTime();
    refresh();
    saveAttempts();
    sendNamedEvent(kEventArtifactAttemptChange, EventValue(static_cast<Widget*>(this)));
}

bool ArtifactSubmit::onEvent(const Event& /*event*/)
{
    return false;
}

void ArtifactSubmit::describe(std::string& out) const
{
    Widget::describe(out);
    out += " attempts=" + std::to_string(getAttempts()) + " limited=" + (limited_ ? "1" : "0") +
           " out=" + (isOut() ? "1" : "0");
}
