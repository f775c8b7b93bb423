/*
 * Runs a fortune wheel that grants one prize per spin. When the screen appears, the prize table is
 * read from the config, slots are drawn from it by weight and placed around the wheel. A spin
 * fixes its winner and stores it before the wheel turns, so the animation merely shows a result
 * already chosen. Landing, leaving the screen or the next appearance after an interrupted run
 * leads to the same grant, which updates the cycle counters, gives the prize and erases the stored
 * win. Spin counts, per-slot counters and jackpot stars live in the config and are copied into
 * members while the screen is up.
 */
#include "bonus/MessageBoxFortune.h"

#include "animation/AnimationController.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Angle.h"
#include "core/BalanceAmount.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "math/ofMath.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "utils/ofUtils.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>

namespace {

constexpr const char* kTableKey = "fortune_wheel_slots";
// Holds the chosen prize as JSON from the start of a spin until grantWin erases it.
constexpr const char* kPendingKey = "fortune_pending_win";
constexpr const char* kJackpot = "_JACKPOT_";
constexpr const char* kChest = "_CHEST_";
constexpr const char* kSpin = "_SPIN_";
// Treated as a special kind, so its quantity skips the credit check and its slot shows no number,
// yet grantWin looks it up as a commodity like an ordinary good.
constexpr const char* kNoRepeats = "disable_repetitions";
constexpr const char* kGrantText = "TEASER_Q2_FIN_CAPTION";
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// 1/60 s in single precision, spread over the sub-steps of a frame.
constexpr double kFrameSeconds = 0.01666666753590107;

Config* fortuneConfig()
{
    return ScreenServices::config();
}

// Without a config, number reads give 0, string reads give an empty string and writes are dropped,
// so callers need no null check of their own.
int64_t configInt(const char* key)
{
    Config* config = fortuneConfig();
    return config != nullptr ? config->getInt(key) : 0;
}

void setConfigInt(const char* key, int64_t value)
{
    if (Config* config = fortuneConfig())
        config->setInt(key, value);
}

void setConfigString(const char* key, const std::string& value)
{
    if (Config* config = fortuneConfig())
        config->setString(key, value);
}

void eraseConfig(const char* key)
{
    if (Config* config = fortuneConfig())
        config->erase(key);
}

std::string configString(const std::string& key)
{
    Config* config = fortuneConfig();
    return config != nullptr ? config->getString(key) : std::string();
}

void showWidget(Widget* parent, const char* name, bool visible)
{
    if (Widget* widget = parent->findChild(name, true))
        widget->setVisible(visible);
}

// A table field read as a whole number: `absent` when missing, `other` for
// a value that is no number.
int32_t fieldNumber(const JsonNode& field, int32_t absent, int32_t other)
{
    if (field.isNull())
        return absent;
    if (field.type() == JSON_INT)
        return field.asInt();
    // Truncates toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (field.type() == JSON_FLOAT)
        return static_cast<int32_t>(std::trunc(field.asFloat()));
    return other;
}

// Decides whether a kind skips the credit check in parseTable and grantPendingFromEarlierRun, and
// whether placeSlots leaves its label blank. A new kind that is not a plain amount of goods must
// be added here.
bool isSpecialKind(const std::string& kind)
{
    return kind == kJackpot || kind == kChest || kind == kSpin || kind == kNoRepeats;
}

void giveBonus(const BonusPack* pack)
{
    if (BonusChecker* checker = BonusChecker::instance())
        checker->giveBonus(nullptr, pack, kGrantText, nullptr);
}

// A one-line JSON object of text members, "name" first.
std::string winText(const std::string& kind, const char* member, const std::string& value)
{
    std::string text = "{\"name\" : \"" + kind + "\"";
    // A null member leaves the name alone, as for a won spin: {"name" : "_SPIN_"}.
    if (member != nullptr)
        text += std::string(" , \"") + member + "\" : \"" + value + "\"";
    return text + "}";
}

} // namespace

MessageBoxFortune::MessageBoxFortune() = default;

MessageBoxFortune::~MessageBoxFortune() = default;

void MessageBoxFortune::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    // The label's text from the layout is the pattern for the countdown. It is saved here because
    // refreshSpinButtons later overwrites the label with the filled-in text.
    if (auto* countdown = findChildAs<Label>("countdown", true)) {
        ScreenServices* services = ScreenServices::instance();
        countdownFormat_ = services != nullptr ? services->localize(countdown->getText()) : countdown->getText();
    }
}

// ------------------------------------------------------------------ appearing

void MessageBoxFortune::willAppear()
{
    Layout::willAppear();
    setButtonDelegate(this, true);
    // A spin still turning when the screen is shown again is granted now.
    if (spinning_) {
        // The flags must fall first, since grantWin returns at once while spinning_ is set. The
        // grant also has to come before slots_ is cleared below, because winner_ is an index into
        // it.
        spinning_ = false;
        landed_ = false;
        grantWin();
    }
    wheelTable_ = findChild("wheel_table", true);
    wheelArrow_ = findChild("wheel_arrow", true);
    if (wheelArrow_ != nullptr)
        wheelArrow_->setRotation(Angle::fromTurns(-0.015));
    // Without the wheel widget nothing below runs: the table is not read and a stored win stays in
    // the config for a later appearance.
    if (wheelTable_ == nullptr)
        return;
    angle_ = prevAngle_ = arrowAngle_ = arrowVelocity_ = 0.0f;
    spinning_ = landed_ = false;
    winner_ = -1;
    candidates_.clear();
    slots_.clear();
    // The remaining time is 0 or more whenever the countdown is visible, so -1 matches no real
    // value and forces the text to be written afresh.
    countdownShown_ = -1;
    // slots_ is empty here, so both spin buttons are hidden until the second call, after the slots
    // are placed.
    refreshSpinButtons();
    wheelTable_->setRotation(Angle::fromRadians(0.0));

    const std::string table = configString(kTableKey);
    const std::string lastSeen = configString(std::string(kTableKey) + "_last_save");
    spinCount_ = static_cast<uint64_t>(configInt("fortune_spin_count"));
    spinSize_ = static_cast<uint64_t>(configInt("fortune_spin_size"));
    // A changed table starts a new cycle, because the saved counters and stars belong to the old
    // one. This must happen before the stars are read below, or the old count would be shown.
    if (table != lastSeen) {
        setConfigString((std::string(kTableKey) + "_last_save").c_str(), table);
        resetCycle();
    }
    // The jackpot's amounts are the table's: none that it does not hold (or
    // that it holds refused) stays from an earlier table.
    jackpotMana_ = {};
    parseTable(table);
    // The price rows run from the highest reward down: price_1 shows the amount for three stars,
    // jackpotMana_[2], and price_3 the amount for one star, jackpotMana_[0].
    for (int stars = 3; stars >= 1; --stars) {
        Widget* price = findChild(fmt::format("price_{}", 4 - stars), true);
        if (auto* text = price != nullptr ? price->findChildAs<Label>("txt", true) : nullptr)
            text->setText(false, fmt::format("{}", jackpotMana_[stars - 1]));
    }
    stars_ = static_cast<int32_t>(configInt("fortune_jackpot_stars"));
    starsWidget_ = findChild("stars", true);
    showStars(stars_);
    // Seeds std::rand, which shuffles the positions in placeSlots and picks the number of turns in
    // startSpin.
    std::srand(static_cast<unsigned>(HostClock::wallSeconds()));
    drawSlots();
    placeSlots();
    refreshSpinButtons();
    // Comes last because the grant searches slots_ and may add to stars_, which must both be
    // loaded by now.
    grantPendingFromEarlierRun();
}

void MessageBoxFortune::didDisappear()
{
    Layout::didDisappear();
    // Leaving mid-spin grants the chosen prize at once.
    if (spinning_) {
        // Cleared before the call because grantWin refuses to run while spinning_ is set. It
        // erases the stored win, so the next appearance does not grant it again.
        spinning_ = false;
        landed_ = false;
        grantWin();
    }
}

// Turns the table's JSON into candidates_, one per accepted entry, with the entry's name as its
// kind. Along the way it picks up the jackpot amounts and the chest's pack name. The caller clears
// candidates_ and jackpotMana_ beforehand.
void MessageBoxFortune::parseTable(const std::string& text)
{
    Json json(text.empty() ? std::string("{}") : text);
    for (JsonNode entry = json.firstChild(); !entry.isNull(); entry.next()) {
        FortuneSlot slot;
        slot.kind = entry.name();
        if (entry.isObject()) {
            // A missing field counts as 0 here, while one that is present but not a number gets a
            // fallback: 1 for the quantity, 10 for either weight.
            slot.quantity = fieldNumber(entry.get("quantity"), 0, 1);
            slot.appearProb = fieldNumber(entry.get("appear_prob"), 0, 10);
            // This weight makes the jackpot all but certain to be drawn first. Against seven other
            // prizes of weight 10, the chance of missing the first draw is 70 in 100000070. A
            // jackpot without appear_prob keeps weight 0.
            if (slot.kind == kJackpot && !entry.get("appear_prob").isNull())
                slot.appearProb = 100000000;
            slot.chooseProb = fieldNumber(entry.get("choose_prob"), 0, 10);
            // Index i stands for i + 1 stars, so mana1 is what one star pays and mana3 what three
            // stars pay.
            for (int i = 0; i < 3; ++i) {
                // The jackpot's mana reaches the balance: a refused amount
                // leaves the stars' amount as it was.
                JsonNode mana = entry.get(fmt::format("mana{}", i + 1));
                uint64_t amount = 0;
                if (mana.isNull())
                    continue;
                if (BalanceAmount::readCredit(mana, amount))
                    jackpotMana_[i] = static_cast<int32_t>(amount);
                else
                    BalanceAmount::logRefusal(
                        "fortune wheel", fmt::format("the jackpot's mana{} in {}", i + 1, kTableKey).c_str(), false);
            }
            JsonNode pack = entry.get("bonus_pack");
            // An object or array cannot serve as a pack name, so a fixed name replaces it. A
            // missing field leaves chestPackName_ as it was.
            if (!pack.isNull())
                chestPackName_ = pack.isObject() || pack.isArray() ? std::string("free_bonus_smallest") : pack.asString();
        }
        // A good's quantity reaches the balance: a prize whose quantity is
        // not a credit is left off the wheel.
        if (!isSpecialKind(slot.kind)) {
            uint64_t amount = 0;
            if (!BalanceAmount::readCredit(entry.get("quantity"), amount)) {
                BalanceAmount::logRefusal(
                    "fortune wheel", fmt::format("the quantity of the prize {} in {}", slot.kind, kTableKey).c_str(),
                    false);
                continue;
            }
            slot.quantity = static_cast<int32_t>(amount);
        }
        candidates_.push_back(slot);
    }
}

// Draws slots by appear_prob without replacement, moving each pick from candidates_ to slots_. It
// stops early when the candidates run out, so a short table leaves fewer slots than positions. The
// order matters: placeSlots gives the first pick a fixed place.
void MessageBoxFortune::drawSlots()
{
    for (int round = 0; round < kPositions && !candidates_.empty(); ++round) {
        int64_t sum = 0;
        for (const FortuneSlot& candidate : candidates_)
            sum += candidate.appearProb;
        int index = -1;
        if (sum != 0) {
            const float x = static_cast<float>(sum) * ofRandomuf();
            float c = 0.0f;
            for (size_t i = 0; i < candidates_.size(); ++i) {
                const float weight = static_cast<float>(candidates_[i].appearProb);
                // Each candidate owns a stretch as long as its weight. With weights 10 and 30 the
                // sum is 40, and x = 25 misses [0, 10) but falls in [10, 40), so the second is
                // taken. A weight of 0 has an empty stretch and cannot match.
                if (c <= x && x < c + weight) {
                    index = static_cast<int>(i);
                    break;
                }
                c += weight;
            }
        }
        // Reached when the weights add up to 0, or when rounding in float puts x past the last
        // stretch. The first remaining candidate is taken, so a table without weights fills the
        // wheel in its own order.
        if (index < 0)
            index = 0;
        slots_.push_back(candidates_[static_cast<size_t>(index)]);
        candidates_.erase(candidates_.begin() + index);
    }
}

// Gives slots_[a] the wheel place positions_[a]. Other methods go through positions_ too:
// startSpin for the stopping angle and playWinAnimation for the slot's widget, so the two arrays
// must stay in step.
void MessageBoxFortune::placeSlots()
{
    if (wheelTable_ == nullptr)
        return;
    for (int i = 0; i < kPositions; ++i)
        positions_[static_cast<size_t>(i)] = i;
    // Random swaps keep positions_ a permutation, so no two slots share a place.
    for (int round = 0; round < kPositions; ++round) {
        const int i = std::rand() % kPositions;
        const int j = std::rand() % kPositions;
        std::swap(positions_[static_cast<size_t>(i)], positions_[static_cast<size_t>(j)]);
    }
    // The first slot drawn (in practice the jackpot) stands at position 1.
    for (int32_t& position : positions_)
        if (position == 1) {
            position = positions_[0];
            break;
        }
    positions_[0] = 1;
    for (size_t a = 0; a < slots_.size() && a < positions_.size(); ++a) {
        Widget* slot = wheelTable_->findChild(fmt::format("slot_{}", positions_[a]), true);
        if (slot == nullptr)
            continue;
        slot->setVisible(true);
        // A slot widget has a child named after each kind it can show. They are hidden first so
        // that a prize from an earlier appearance does not remain beside the new one.
        for (Widget* child : slot->getChildren())
            child->setVisible(false);
        Widget* prize = slot->findChild(slots_[a].kind, false);
        if (prize == nullptr)
            continue;
        prize->setVisible(true);
        prize->setRotation(Angle::fromDegrees(positions_[a] * 45.0));
        if (auto* text = prize->findChildAs<Label>("txt", true))
            text->setText(false, isSpecialKind(slots_[a].kind) ? std::string() : fmt::format("{}", slots_[a].quantity));
    }
}

// ------------------------------------------------------------------ buttons

void MessageBoxFortune::refreshSpinButtons()
{
    const int64_t now = HostClock::wallSeconds();
    const int64_t last = configInt("fortune_last_free_spin_time");
    const int64_t cooldown = configInt("fortune_free_spin_cooldown");
    // A clock set back before the last free spin counts as no time passed.
    const int64_t since = now > last ? now - last : 0;
    // Strictly less: with a cooldown of 3600 s, a free spin is still closed at 3600 s, when the
    // countdown reads 0, and opens at 3601 s.
    freeSpinReady_ = cooldown < since;
    const bool blocked = spinning_ || slots_.empty();
    if (Widget* free = findChild("spin_free", true))
        free->setVisible(freeSpinReady_ && !blocked);
    if (Widget* spin = findChild("spin", true)) {
        spin->setVisible(!freeSpinReady_ && !blocked);
        // A price that is no price by the amount rule is not shown (nor sold).
        if (auto* label = spin->findChildAs<Label>("price", true)) {
            uint64_t price = 0;
            const bool priced = ConfigAmounts::readPrice(fortuneConfig(), cfgkey::fortune_spin_price, price, true);
            label->setText(false, priced ? fmt::format("{}", price) : std::string());
        }
    }
    if (auto* countdown = findChildAs<Label>("countdown", true)) {
        countdown->setVisible(!freeSpinReady_);
        // The text changes once a second.
        if (!freeSpinReady_ && countdownShown_ != cooldown - since) {
            countdownShown_ = cooldown - since;
            countdown->setText(false, formatText(countdownFormat_, formatTimeSpan(static_cast<long>(cooldown - since),
                                                                                 countdown->getColor(), kTimeSpanFull)));
        }
    }
    showWidget(this, "spin_disabled", blocked);
}

void MessageBoxFortune::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    // This default stays for a click that starts no spin and opens no box: while the wheel turns,
    // with an unreadable price, or on a button with another name.
    std::string text = "spin_disabled";
    const std::string& name = button->getName();
    // Spins start only while the wheel stands and has slots: a bought one
    // must never be charged for nothing.
    const bool canSpin = !spinning_ && !slots_.empty();
    // The price is taken from the balance: one that is no price by the amount
    // rule (a whole number from 1 to the balance limit) sells no spin.
    uint64_t price = 0;
    const bool buying = name == "spin" && canSpin;
    if (buying && ConfigAmounts::readPrice(fortuneConfig(), cfgkey::fortune_spin_price, price)) {
        Commodity* mana = ScreenServices::commodity("mana");
        Config* config = fortuneConfig();
        const bool unlimited = config != nullptr && config->getBool("mana_unlimited_purchased");
        // Unlimited mana passes whatever the balance is, even when the mana commodity is not
        // found.
        if ((mana != nullptr && mana->getAmount() >= price) || unlimited) {
            if (mana != nullptr)
                mana->consume(price);
            startSpin();
            text = "spin_buy";
        } else {
            ScreenServices* services = ScreenServices::instance();
            Device* device = Device::instance();
            if (services != nullptr) {
                // The tag tells dialogDidClose which box was closed. The box for a device without
                // in-app support has its own tag, so closing it does not lead to the shop.
                if (device != nullptr && device->hasInAppSupport())
                    services->showMessageBox(this, kNoMoneyTag, "SHOP_NO_MANA", "MESSAGEBOX_MORE", "MESSAGEBOX_CANCEL");
                else
                    services->showMessageBox(this, kNoMoneyNoStoreTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", "");
            }
            text = "spin_no_money";
        }
    } else if (name == "spin_free" && canSpin) {
        // The cooldown runs from the click, not from the moment the wheel lands.
        setConfigInt("fortune_last_free_spin_time", HostClock::wallSeconds());
        startSpin();
        text = "spin_free";
    }
    sendSpinEvent(text);
}

void MessageBoxFortune::sendSpinEvent(const std::string& text)
{
    sendNamedEvent("event_fortune_spin", EventValue(), EventValue(text));
}

void MessageBoxFortune::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && tag == kNoMoneyTag && box->getResult() == JMessageBox::kResultLeft)
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("ShopMoney", "");
}

bool MessageBoxFortune::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    if (cmd != "back")
        return false;
    // Leaving through "back" cashes in one or two collected stars. The third star is paid by
    // grantWin as soon as it is won.
    payJackpot();
    if (ScreenServices* services = ScreenServices::instance())
        services->changeLayout("back", "crossfade");
    return true;
}

// ------------------------------------------------------------------ the spin

void MessageBoxFortune::startSpin()
{
    if (spinning_ || slots_.empty())
        return;
    arrowVelocity_ = 0.0f;
    spinning_ = true;
    landed_ = false;
    prevAngle_ = startAngle_ = angle_;
    // Gives 10 to 19 full turns.
    const int turns = 10 + std::rand() % 10;
    winner_ = chooseWinner();
    const int32_t position = positions_[static_cast<size_t>(winner_)];
    const float offset = ofRandom(-kStopSpread, kStopSpread);
    const double turnsSoFar = startAngle_ / kTwoPi;
    const double whole = std::trunc(turnsSoFar);
    const double rest = turnsSoFar - whole;
    // Rounds to the nearest whole turn in either direction: 12.7 turns become 13, 12.3 become 12.
    const double rounded = rest > 0.5 ? whole + 1 : (rest < -0.5 ? whole - 1 : whole);
    // From angle 0 with position 2, 10 turns and no offset, the target is 0.175 + 1.571 + 62.832 =
    // 64.577 radians. The duration below is then 0.1 + sqrt(64.577), about 8.14 s, so a longer way
    // takes more time but is also turned faster on average.
    targetAngle_ = static_cast<float>(offset + 0.17453292519943295 + position * 0.125 * kTwoPi + turns * kTwoPi +
                                      rounded * kTwoPi);
    elapsed_ = JTime();
    duration_ = JTime::fromSeconds(0.1 + std::sqrt(std::fabs(static_cast<double>(startAngle_ - targetAngle_))));
    // Stored before the first step of the animation, so a run that ends mid-spin still has the
    // prize for grantPendingFromEarlierRun.
    keepPendingWin();
}

void MessageBoxFortune::keepPendingWin()
{
    const FortuneSlot& prize = slots_[static_cast<size_t>(winner_)];
    Json json("{}");
    json.add("kind", JSON_STRING).setString(prize.kind);
    json.add("quantity", JSON_INT).setInt(prize.quantity);
    setConfigString(kPendingKey, json.toString(""));
}

void MessageBoxFortune::grantPendingFromEarlierRun()
{
    const std::string pending = configString(kPendingKey);
    if (pending.empty() || spinning_)
        return;
    Json json(pending);
    FortuneSlot prize;
    prize.kind = json.get("kind").asString();
    prize.quantity = json.get("quantity").asInt();
    // The kept prize is read as the table's: a good's quantity must be a credit.
    uint64_t amount = 0;
    if (!prize.kind.empty() && !isSpecialKind(prize.kind)) {
        if (BalanceAmount::readCredit(json.get("quantity"), amount)) {
            prize.quantity = static_cast<int32_t>(amount);
        } else {
            BalanceAmount::logRefusal("fortune wheel", (std::string("the quantity of the prize in ") + kPendingKey).c_str(),
                                      false);
            prize.kind.clear();
        }
    }
    // A stored win that cannot be used is erased, or it would be read and refused again on the
    // next appearance.
    if (prize.kind.empty()) {
        eraseConfig(kPendingKey);
        return;
    }
    // Counted as a slot of the wheel, the one on it when there is one.
    size_t index = 0;
    while (index < slots_.size() && (slots_[index].kind != prize.kind || slots_[index].quantity != prize.quantity))
        ++index;
    // The table may have changed since the spin, so the prize may no longer be on the wheel. It is
    // then appended just for grantWin, which works on an index, and removed afterwards because it
    // has no place in positions_.
    const bool added = index == slots_.size();
    if (added) {
        slots_.push_back(prize);
        // Loads the stored counter of the appended slot, so that grantWin counts on from it.
        syncCounters(false);
    }
    winner_ = static_cast<int32_t>(index);
    grantWin();
    if (added)
        slots_.pop_back();
}

void MessageBoxFortune::update(JTime elapsed)
{
    Layout::update(elapsed);
    refreshSpinButtons();
    if (!spinning_)
        return;
    // A frame advances the spin by a fixed 1/60 s whatever `elapsed` says. Small sub-steps keep
    // the arrow's spring motion smooth.
    const JTime step = JTime::fromSeconds(kFrameSeconds / kSubSteps);
    for (int i = 0; i < kSubSteps; ++i)
        stepSpin(step);
}

void MessageBoxFortune::stepSpin(JTime dt)
{
    // Needed inside the loop as well: a sub-step may grant the win and end the spin, and the
    // remaining ones must then do nothing.
    if (!spinning_)
        return;
    elapsed_ += dt;
    if (!landed_) {
        const float t = static_cast<float>(elapsed_.milliseconds() / duration_.milliseconds());
        // Maps time 0..1 to distance 0..1 with a fast start and a long slow end. At t = 0.5 the
        // power gives 0.779 and the result is about 0.88, so the wheel covers 88% of its way in
        // half the time.
        const float eased = (std::sin((std::pow(t, 0.36f) - 0.5f) * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
        angle_ = startAngle_ + (targetAngle_ - startAngle_) * eased;
        // Sets the exact target, free of rounding from the easing. landed_ then keeps this block
        // from running again, so the win animation starts once.
        if (elapsed_ >= duration_) {
            angle_ = targetAngle_;
            landed_ = true;
            playWinAnimation();
        }
        if (wheelTable_ != nullptr)
            wheelTable_->setRotation(Angle::fromRadians(-angle_));
    }
    // The wheel rests for one second so the win animation can be seen before the prize is given.
    if (landed_ && elapsed_ >= duration_ + JTime::fromSeconds(1.0)) {
        spinning_ = false;
        landed_ = false;
        grantWin();
    }
    if (wheelArrow_ != nullptr) {
        const double seconds = dt.seconds();
        const double p = angle_ + 0.19634954084936207;
        const double sign = p > 0 ? 1.0 : (p < 0 ? -1.0 : 0.0);
        // A spring pulls the arrow back to 0, more strongly the further it is bent.
        double force = -100.0 * arrowAngle_;
        if (std::fabs(arrowAngle_) < 0.966643893412244) {
            const double b = std::floor(std::fabs(p) / 0.7853982) * 0.7853982 * sign;
            const double q = p - b;
            // q is the distance into the current eighth of a turn. At angle 1.0, p is 1.196, b is
            // 0.785 and q is 0.411, which is over the limit, so the wheel pushes the arrow instead
            // of the spring. Once landed, the arrow is held still in this zone.
            if (std::fabs(q) > 0.3490658503988659) {
                arrowVelocity_ = landed_ ? 0.0f
                                         : static_cast<float>(std::fabs(((angle_ - prevAngle_) / seconds) * 0.4 -
                                                                        arrowVelocity_));
                if (!landed_)
                    arrowAngle_ = static_cast<float>(
                        (std::fabs(0.39269908169872414 - q) * 6 - static_cast<double>(0.2f)) *
                            static_cast<double>(0.01f) +
                        arrowAngle_ * 0.99);
                force = 0.0;
            }
        }
        arrowVelocity_ = static_cast<float>(arrowVelocity_ + force * seconds);
        arrowAngle_ = static_cast<float>(arrowAngle_ + arrowVelocity_ * seconds);
        // Damping, applied per sub-step, so changing kSubSteps also changes how quickly the arrow
        // settles.
        arrowVelocity_ = static_cast<float>(arrowVelocity_ / 1.0029602);
        wheelArrow_->setRotation(Angle::fromRadians(arrowAngle_));
    }
    // Must stay last: the next step takes the wheel's speed from the difference between the two
    // angles.
    prevAngle_ = angle_;
}

void MessageBoxFortune::playWinAnimation()
{
    if (wheelTable_ == nullptr || winner_ < 0 || winner_ >= static_cast<int32_t>(slots_.size()))
        return;
    Widget* slot = wheelTable_->findChild(fmt::format("slot_{}", positions_[static_cast<size_t>(winner_)]), true);
    if (auto* animation = slot != nullptr ? slot->findChildAs<AnimationController>("win_anim", false) : nullptr)
        animation->play(true);
}

// ------------------------------------------------------------------ winning

int32_t MessageBoxFortune::chooseWinner()
{
    int64_t sum = syncCounters(false);
    // The counters add up to the wins in this cycle. Once they reach the cycle's size, a new one
    // starts, and the second sync brings the cleared counters into slots_.
    if (static_cast<uint64_t>(sum) >= spinSize_) {
        resetCycle();
        syncCounters(false);
    }
    int64_t total = 0;
    for (const FortuneSlot& slot : slots_)
        if (slot.chooseProb - slot.counter > 0)
            total += slot.chooseProb - slot.counter;
    const float x = static_cast<float>(total != 0 ? total : 1) * ofRandomuf();
    float c = 0.0f;
    size_t index = 0;
    for (; index < slots_.size(); ++index) {
        const int32_t remaining = slots_[index].chooseProb - slots_[index].counter;
        if (remaining < 1)
            continue;
        if (c <= x && x < c + static_cast<float>(remaining))
            break;
        c += static_cast<float>(remaining);
    }
    const int32_t last = static_cast<int32_t>(slots_.size()) - 1;
    // When no slot has anything left, the loop runs off the end and the last slot wins.
    return std::max(0, std::min(static_cast<int32_t>(index), last));
}

// Saves the slots' counters to the config when `write` is set and otherwise loads them, with 0 for
// a slot that has no stored object. Returns their sum either way.
int32_t MessageBoxFortune::syncCounters(bool write)
{
    Json json(configString("fortune_save_counter"));
    int32_t sum = 0;
    for (FortuneSlot& slot : slots_) {
        const std::string key = slot.counterKey();
        if (write) {
            JsonNode member = json.add(key, JSON_OBJECT);
            member.add("counter", JSON_INT).setInt(slot.counter);
        } else {
            JsonNode member = json.get(key);
            slot.counter = !member.isNullValue() && member.isObject() ? member.get("counter").asInt() : 0;
        }
        sum += slot.counter;
    }
    if (write)
        setConfigString("fortune_save_counter", json.toString(""));
    return sum;
}

// Clears the stored counters but not those in slots_, which is why chooseWinner and grantWin call
// syncCounters(false) right after it.
void MessageBoxFortune::resetCycle()
{
    spinCount_ = 0;
    setConfigInt("fortune_spin_count", 0);
    setConfigString("fortune_save_counter", "");
    setConfigInt("fortune_jackpot_stars", 0);
}

// Does nothing during a spin or without a winner, so callers clear spinning_ first. Counting comes
// before giving, as the jackpot branch has to write its stars after a possible reset.
void MessageBoxFortune::grantWin()
{
    if (spinning_ || winner_ < 0 || winner_ >= static_cast<int32_t>(slots_.size()))
        return;
    ++spinCount_;
    setConfigInt("fortune_spin_count", static_cast<int64_t>(spinCount_));
    slots_[static_cast<size_t>(winner_)].counter += 1;
    const int32_t sum = syncCounters(true);
    // With a cycle size of 10, the tenth win ends the cycle at once. A counter sum above the
    // number of spins means the two saved values disagree, and both start over.
    if (static_cast<uint64_t>(sum) > spinCount_ || spinCount_ >= spinSize_) {
        resetCycle();
        syncCounters(false);
    }
    const FortuneSlot& prize = slots_[static_cast<size_t>(winner_)];
    std::string text;
    if (prize.kind == kJackpot) {
        ++stars_;
        showStars(stars_);
        CommandDispatcher::instance().dispatch(Command("play", {std::string()}, "blink"));
        text = winText(prize.kind, "stars", fmt::format("{}", stars_));
        if (stars_ > 2)
            payJackpot();
        // Written after resetCycle may have stored 0, so the new star survives the end of a cycle.
        // After a payout stars_ is 0 and that is what is stored.
        setConfigInt("fortune_jackpot_stars", stars_);
    } else if (prize.kind == kChest) {
        // A chest whose pack the goods do not hold grants nothing: no empty
        // reward box, one line for whoever set up the prize table.
        if (std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(chestPackName_))
            giveBonus(pack.get());
        else
            ofLog(OF_LOG_WARNING, "fortune wheel: the chest's bonus pack \"%s\" is not among the goods; nothing is granted",
                  chestPackName_.c_str());
        text = winText(prize.kind, "bonuspack", chestPackName_);
    } else if (prize.kind == kSpin) {
        // A last free spin at time 0 lies far in the past, so the next refreshSpinButtons finds
        // the cooldown over.
        setConfigInt("fortune_last_free_spin_time", 0);
        text = winText(prize.kind, nullptr, std::string());
    } else {
        if (Commodity* good = ScreenServices::commodity(prize.kind)) {
            const bool hidden = prize.kind == kNoRepeats;
            // giveBonus takes a raw pointer, so the member keeps the pack alive after this method
            // returns, until the next pack replaces it.
            grantedPack_ = std::make_shared<BonusPack>();
            grantedPack_->items.push_back(BonusPackItem{good, hidden ? 1 : prize.quantity, !hidden});
            giveBonus(grantedPack_.get());
        }
        text = winText(prize.kind, "fortune_amount", fmt::format("{}", prize.quantity));
    }
    eraseConfig(kPendingKey);
    sendNamedEvent("event_fortune_action", EventValue(), EventValue(text));
    // Makes a second call a no-op until another spin chooses a winner.
    winner_ = -1;
}

// Pays the amount for the stars collected so far and starts again from none. Outside 1 to 3 stars
// it does nothing, and the stars are cleared even when their amount is 0.
void MessageBoxFortune::payJackpot()
{
    if (stars_ < 1 || stars_ > 3)
        return;
    const int32_t amount = jackpotMana_[static_cast<size_t>(stars_ - 1)];
    Commodity* mana = ScreenServices::commodity("mana");
    if (mana != nullptr && amount > 0) {
        grantedPack_ = std::make_shared<BonusPack>();
        grantedPack_->items.push_back(BonusPackItem{mana, amount, true});
        giveBonus(grantedPack_.get());
    }
    stars_ = 0;
    showStars(0);
    setConfigInt("fortune_jackpot_stars", 0);
}

void MessageBoxFortune::showStars(int32_t count)
{
    if (starsWidget_ == nullptr)
        return;
    for (int i = 1; i <= 3; ++i) {
        Widget* star = starsWidget_->findChild(fmt::format("star{}", i), true);
        if (star == nullptr)
            continue;
        // With a count of 2, star1 and star2 show their full image and star3 its empty one.
        showWidget(star, "star_full", count >= i);
        showWidget(star, "star_empty", count < i);
    }
}

void MessageBoxFortune::dumpState(std::string& out) const
{
    // Full turns are dropped: 7.854 radians, a turn and a quarter, prints as 90.0.
    double degrees = std::fmod(static_cast<double>(angle_) * 180.0 / std::numbers::pi, 360.0);
    out += fmt::format("fortune angle={:.1f} spinning={} winner={} stars={}\n", degrees, spinning_ ? 1 : 0, winner_,
                       stars_);
}
