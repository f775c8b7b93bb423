/*
 * Fills the slot buttons from PlanetMissionMng when the appear-finished event arrives, then runs
 * arrows and countdowns on each update. A box and its callbacks share no argument for the target,
 * so it travels through the "mission_id" message list: queueBox puts it there, dialogWillShow
 * takes it out, and for a congratulation puts it back for claimReward. Slots keep a mission's
 * target rather than a pointer from the list, and look it up again when needed. Changes to the
 * list made here are followed by a save.
 */
#include "planet/PlanetMissionWidget.h"

#include "animation/AnimationController.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/MessageQueue.h"
#include "core/PathUtils.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "planet/PlanetAppearEffects.h"
#include "planet/PlanetMission.h"
#include "planet/PlanetMissionMng.h"
#include "screens/ElementWidget.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <fmt/format.h>

#include <cstdio>

namespace planet_mission_widget_detail {

constexpr const char* kAppearFinished = "e_appear_anim_finish";
constexpr const char* kUiHide = "e_ui_hide";
constexpr const char* kMissionList = "mission_id";
constexpr const char* kMissionBox = "/message_box/message_box_mission.xml";
constexpr const char* kCongratulationBox = "/message_box/message_box_mission_congratulation.xml";

// A localised text with the localised target name in its "%s".
std::string missionText(const char* key, const std::string& target)
{
    return formatText(ScreenServices::text(key), ScreenServices::text(target));
}

// Clears the list before adding, so one target at most waits there and a name left by an earlier
// box cannot be taken for the new one. Without services or a queue nothing is stored.
void setMessage(const std::string& target)
{
    ScreenServices* services = ScreenServices::instance();
    if (MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr) {
        messages->clearMessages(kMissionList);
        messages->addMessage(kMissionList, target);
    }
}

} // namespace planet_mission_widget_detail

PlanetMissionWidget::PlanetMissionWidget() = default;

PlanetMissionWidget::~PlanetMissionWidget()
{
    // Goes through the same path as the hide event, so the last popup's element name is stored
    // here too.
    removePopups();
}

void PlanetMissionWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // Only the first character counts: "Right" gives 'R', while a missing or empty attribute gives
    // 'L'.
    const std::string direction = xmlAttrString(element, "direction", "L");
    direction_ = direction.empty() ? 'L' : direction[0];
}

void PlanetMissionWidget::willAppear()
{
    Widget::willAppear();
    pendingCongratulation_ = false;
    // The row is filled again after the appear animation; until then no slot
    // refers to a mission that may have gone while the screen was away.
    for (MissionSlot& slot : slots_)
        slot.clear();
    // Hides the buttons themselves, since clearing the slots above only drops their missions.
    hideSlots();
    subscribe(planet_mission_widget_detail::kAppearFinished);
    subscribe(planet_mission_widget_detail::kUiHide);
}

void PlanetMissionWidget::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

// Walks slot_0, slot_1 and so on up to the first name not found, so the layout must number its
// slots without gaps: with slot_0, slot_1 and slot_3, the last is not reached. fillSlots counts in
// the same way.
void PlanetMissionWidget::hideSlots()
{
    for (int n = 0;; ++n) {
        Widget* button = findChildAs<JButton>(fmt::format("slot_{}", n), true);
        if (button == nullptr)
            break;
        button->setVisible(false);
    }
}

bool PlanetMissionWidget::onEvent(const Event& event)
{
    if (event.name == planet_mission_widget_detail::kUiHide) {
        removePopups();
    } else if (event.name == planet_mission_widget_detail::kAppearFinished) {
        fillSlots();
        // Only noted here; update shows the box once the appear effects have ended.
        pendingCongratulation_ = true;
    }
    return false;
}

// Rebuilds the slots from the layout, then deals the open missions to them in list order. Slots
// and missions advance separately, so a skipped mission leaves no hole: with A complete and B
// open, B gets slot_0.
void PlanetMissionWidget::fillSlots()
{
    slots_.clear();
    for (int n = 0;; ++n) {
        auto* button = findChildAs<JButton>(fmt::format("slot_{}", n), true);
        if (button == nullptr)
            break;
        if (Widget* timer = button->findChild("timer", true))
            timer->setVisible(false);
        slots_.emplace_back(button);
    }
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    size_t next = 0;
    for (const auto& mission : missions.getMissions()) {
        // Missions beyond the last slot are not marked as shown, so they keep their state until a
        // slot is free on a later fill.
        if (next >= slots_.size())
            break;
        // Completed missions are left to the congratulation. Timed ones that have run out take no
        // slot either, though they are not removed here.
        if (mission->isComplete() || (mission->isTimed() && mission->secondsLeft() <= 0))
            continue;
        MissionSlot& slot = slots_[next++];
        JButton* button = slot.getButton();
        slot.setTarget(mission->getTarget());
        if (auto* element = button->findChildAs<ElementWidget>("element", true)) {
            element->setElement(mission->getTarget());
            element->willAppear();
        }
        // The click handler reads the target back from this property, and finds the mission's
        // popups by it.
        button->set("mission", mission->getTarget());
        button->setDelegate(this);
        button->setVisible(false);
        auto* ani = button->findChildAs<AnimationController>("ani", true);
        if (ani != nullptr)
            ani->play(true);
        // Asked before markShown below, which changes the mission's shown state; the other way
        // round the arrow could be lost.
        if (mission->isNew())
            addSlotPopup(button, ani);
        mission->markShown();
    }
    for (size_t i = next; i < slots_.size(); ++i)
        slots_[i].getButton()->setVisible(false);
    // One save after the loop covers all the marks set in it.
    missions.save();
}

void PlanetMissionWidget::addSlotPopup(JButton* button, AnimationController* controller)
{
    popups_.push_back(
        std::make_unique<MissionSlotPopup>(button, controller, MissionSlotPopup::directionCode(direction_)));
}

void PlanetMissionWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    // The flag is dropped before the box is asked for, so each appear animation leads to one
    // request, not one per frame.
    if (pendingCongratulation_ && !PlanetAppearEffects::isRunning()) {
        pendingCongratulation_ = false;
        showCompletedMission();
    }
    for (const auto& popup : popups_)
        popup->update();
    for (MissionSlot& slot : slots_)
        updateSlotTimer(slot);
}

// Counts one slot down and removes its mission when the time is up. Slots with no mission, or with
// an untimed one, are left alone.
void PlanetMissionWidget::updateSlotTimer(MissionSlot& slot)
{
    JButton* button = slot.getButton();
    PlanetMission* mission = slot.findMission();
    if (button == nullptr || mission == nullptr || !mission->isTimed())
        return;
    const int64_t left = mission->secondsLeft();
    if (left <= 0) {
        button->setVisible(false);
        PlanetMissionMng& missions = PlanetMissionMng::instance();
        // The returned owner is discarded, which destroys the mission, so the local pointer must
        // not be used after this call. The slot is cleared only afterwards because its target
        // names the mission to remove.
        missions.unlinkMission(slot.getTarget());
        slot.clear();
        missions.save();
        return;
    }
    // The label is rewritten only when the whole second changes, not on each frame.
    if (left == slot.getSeconds())
        return;
    if (auto* timer = button->findChildAs<Label>("timer", true)) {
        timer->setText(false, formatTimeSpan(static_cast<long>(left), timer->getColor(), 0));
        timer->setVisible(true);
    }
    slot.setSeconds(static_cast<int>(left));
}

// Drops the popups of the clicked mission, then describes it. Erasing yields the next iterator, so
// the loop steps forward by itself only when nothing was erased.
void PlanetMissionWidget::onButtonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string target = button->getString("mission", "");
    for (auto it = popups_.begin(); it != popups_.end();) {
        JButton* slotButton = (*it)->getButton();
        if (slotButton != nullptr && slotButton->getString("mission", "") == target) {
            (*it)->clear();
            it = popups_.erase(it);
        } else {
            ++it;
        }
    }
    showMissionInfo(target);
}

void PlanetMissionWidget::queueBox(const char* layoutFile, uint64_t tag, const char* textKey,
                                   const std::string& target)
{
    if (target.empty())
        return;
    // Must come before the box is requested, because dialogWillShow takes the target from the
    // list.
    planet_mission_widget_detail::setMessage(target);
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBoxOfType(containedDataName(layoutFile), this, tag,
                                       planet_mission_widget_detail::missionText(textKey, target),
                                       ScreenServices::text("MESSAGEBOX_CONTINUE"), std::string());
}

void PlanetMissionWidget::showMissionInfo(const std::string& target)
{
    queueBox(planet_mission_widget_detail::kMissionBox, kMissionTag, "MISSION_ELEMENT_DESC", target);
}

void PlanetMissionWidget::showCongratulation(const std::string& target)
{
    queueBox(planet_mission_widget_detail::kCongratulationBox, kCongratulationTag, "MISSION_ELEMENT_CONGRATULATION",
             target);
}

// Does nothing when no completed mission is listed, which is also how the run of boxes started by
// claimReward ends.
void PlanetMissionWidget::showCompletedMission()
{
    if (PlanetMission* mission = PlanetMissionMng::instance().findCompletedMission())
        showCongratulation(mission->getTarget());
}

// Looks the mission up anew; if it has left the list in the meantime, the dialog keeps what its
// layout gave it. The title is set only for the description box.
void PlanetMissionWidget::fillBox(Dialog* dialog, const std::string& target, bool withTitle)
{
    PlanetMission* mission = PlanetMissionMng::instance().findMission(target);
    if (dialog == nullptr || mission == nullptr)
        return;
    if (withTitle) {
        if (auto* title = dialog->findChildAs<Label>("title", true))
            title->setText(false, planet_mission_widget_detail::missionText("MISSION_ELEMENT_NAME", target));
    }
    if (auto* element = dialog->findChildAs<ElementWidget>("element", true))
        element->setElement(target);
    if (Widget* box = dialog->findChild("box", true))
        BonusPackWidget::showBonusPack(box, ScreenServices::bonusPack(mission->getRewardPackName()).get(), true);
}

void PlanetMissionWidget::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    using namespace planet_mission_widget_detail;
    if (tag != kMissionTag && tag != kCongratulationTag)
        return;
    // Taking the target out empties the list. The congratulation puts it back below because
    // claimReward needs it again on closing; the description box has no further use for it.
    const std::string target = ScreenServices::popMessage(kMissionList);
    fillBox(dialog, target, tag == kMissionTag);
    if (tag == kCongratulationTag)
        setMessage(target);
}

void PlanetMissionWidget::dialogDidClose(Dialog* /*dialog*/, uint64_t tag)
{
    if (tag != kCongratulationTag)
        return;
    // Closing a description box has returned above, so only a congratulation pays, raises the
    // stored count and reports the score.
    claimReward();
    if (Config* config = ScreenServices::config())
        config->setUInt(cfgkey::complete_mission_count, config->getUInt(cfgkey::complete_mission_count) + 1);
    sendNamedEvent("event_report_score", this);
}

// Pays and removes one mission, then asks for the next completed one. With A and B both complete,
// closing A's box removes A and brings up B's, whose closing finds none left.
void PlanetMissionWidget::claimReward()
{
    const std::string target = ScreenServices::popMessage(planet_mission_widget_detail::kMissionList);
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    PlanetMission* mission = missions.findMission(target);
    if (mission != nullptr) {
        if (auto pack = ScreenServices::bonusPack(mission->getRewardPackName()))
            pack->apply(false);
        // Unlinked only after the reward name was read from it; the local owner frees it at the
        // end of the block. The save that follows keeps the paid mission from being loaded again.
        std::unique_ptr<PlanetMission> taken = missions.unlinkMission(target);
        missions.save();
    }
    showCompletedMission();
}

void PlanetMissionWidget::removePopups()
{
    // Done before the popups are cleared, while the button can still be asked for. Only the last
    // popup's element name is stored; with no popups the setting keeps its old value.
    if (!popups_.empty()) {
        JButton* button = popups_.back()->getButton();
        auto* element = button != nullptr ? button->findChildAs<BaseElementImage>("element", true) : nullptr;
        if (element != nullptr) {
            if (Config* config = ScreenServices::config())
                config->setString(cfgkey::last_minicvest_visible, element->getElementName());
        }
    }
    for (const auto& popup : popups_)
        popup->clear();
    popups_.clear();
}

void PlanetMissionWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" slots={} popups={}", slots_.size(), popups_.size());
}
