/*
 * Draws one child button by weight and keeps a clicked child out of later draws for a while.
 * loadFromXml gathers and hides the children, pickButton filters them and shows one, and
 * buttonClicked, reached through the delegate set on the drawn child, stores the end of its rest,
 * reports the click and forwards it. A click picks no new button by itself; that takes another
 * call of pickButton.
 */
#include "ads/PromoButtonSelector.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "screens/ScreenServices.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

uint64_t selectorNow()
{
    const int64_t now = ScreenServices::currentTime();
    // A negative time cast to unsigned would become huge and make rests look ended, so it counts
    // as 0.
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}

int64_t selectorChance(const Widget& child)
{
    const auto& properties = child.getProperties();
    auto found = properties.find("chance");
    if (found == properties.end())
        return 1;
    // Text that is not a number reads as 0 and takes the child out of the draw; only an absent
    // property means 1.
    const long long chance = std::strtoll(found->second.c_str(), nullptr, 10);
    // The same bounds as every promotion weight: the sum cannot overflow.
    return chance <= 0 ? 0 : chance > 1000000 ? 1000000 : static_cast<int64_t>(chance);
}

} // namespace

void PromoButtonSelector::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JButton::loadFromXml(xmlPath, element);
    // Collecting again on a second load would list children twice and double their weight.
    if (collected_)
        return;
    collected_ = true;
    for (Widget* child : getChildren())
        if (auto* button = dynamic_cast<JButton*>(child)) {
            button->setVisible(false);
            children_.emplace_back(button);
        }
}

bool PromoButtonSelector::pickButton()
{
    JButton* previous = current_.get();
    if (previous != nullptr)
        previous->setVisible(false);
    current_.reset();
    Config* config = ScreenServices::config();
    const uint64_t now = selectorNow();
    // Each child counts "chance" times; the draw picks one of those counts.
    std::vector<std::pair<JButton*, int64_t>> candidates;
    bool another = false;
    for (const auto& ref : children_) {
        JButton* child = ref.get();
        if (child == nullptr || !child->evaluateShowIf())
            continue;
        // An end time of 1060 still blocks at 1059 and no longer at 1060.
        if (config != nullptr && config->getUInt(kEndTimePrefix + child->getName()) > now)
            continue;
        const int64_t chance = selectorChance(*child);
        if (chance == 0)
            continue;
        candidates.emplace_back(child, chance);
        another = another || child != previous;
    }
    // The previous child comes again only when no other may.
    uint64_t total = 0;
    for (auto& [child, chance] : candidates) {
        if (another && child == previous)
            chance = 0;
        total += static_cast<uint64_t>(chance);
    }
    // Nothing may show: the previous child is already hidden and no child is current.
    if (total == 0)
        return false;
    uint64_t index = static_cast<uint64_t>(std::rand()) % total;
    JButton* drawn = nullptr;
    for (const auto& [child, chance] : candidates) {
        // With chances 1, 3 and 2 the total is 6; index 4 passes the first child (3 left) and the
        // second (0 left) and lands on the third. A chance of 0 can never match, and as the index
        // starts below the total, some child is always drawn.
        if (index < static_cast<uint64_t>(chance)) {
            drawn = child;
            break;
        }
        index -= static_cast<uint64_t>(chance);
    }
    drawn->setVisible(true);
    drawn->setDelegate(this);
    current_.reset(drawn);
    return true;
}

void PromoButtonSelector::buttonClicked(JButton* child)
{
    if (child == nullptr)
        return;
    if (Config* config = ScreenServices::config()) {
        uint64_t rest = config->getUInt(std::string("promo_universe_button_timeout_") + child->getName());
        // The child's own timeout wins; 0 there means the common one applies.
        if (rest == 0)
            rest = config->getUInt("promo_universe_button_timeout");
        config->setUInt(kEndTimePrefix + child->getName(), selectorNow() + rest);
    }
    const std::string name = child->getName();
    sendNamedEvent(kEventCommonSendStatCstring, EventValue("STAT_PROMO_UNIVERSE_BUTTON_CLICK"), EventValue(name));
    if (JButtonDelegate* forward = forward_.get())
        forward->buttonClicked(child);
}

void PromoButtonSelector::describe(std::string& out) const
{
    JButton::describe(out);
    JButton* current = current_.get();
    out += " current=" + (current != nullptr ? current->getName() : std::string("-"));
}
