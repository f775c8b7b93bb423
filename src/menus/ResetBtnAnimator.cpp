/*
 * Slides a set of widgets found anywhere in the widget tree between a shown and a hidden position
 * on "toggle", "show" and "hide". `loadFromXml` reads the set, the first `willAppear` finds the
 * widgets and fixes both positions, and a command flips `shown_` and has `startSlides` build the
 * motions that `update` advances. The commands arrive under the handler name, which is registered
 * while the widget is on show.
 */
#include "menus/ResetBtnAnimator.h"

#include "animation/Easing.h"
#include "animation/EffectorChain.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "core/CommandDispatcher.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

#include <fmt/format.h>
#include <tinyxml.h>

ResetBtnAnimator::ResetBtnAnimator() = default;

ResetBtnAnimator::~ResetBtnAnimator()
{
    endLiveness();
    // The animations refer to widgets elsewhere in the tree, so they are dropped before anything
    // else of this object goes.
    animations_.clear();
    // Covers destruction without a preceding `willDisappear`; the dispatcher must not keep a
    // handler that no longer exists.
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
}

void ResetBtnAnimator::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("Victim"); child != nullptr;
         child = child->NextSiblingElement("Victim")) {
        Victim victim;
        victim.name = xmlAttrString(child, "name", std::string());
        victim.package = xmlAttrString(child, "name_episode", std::string());
        victim.delayShow = xmlAttrFloat(child, "delayShow", 1.0f);
        // Falls back to the show delay, which therefore has to be read first: with `delayShow` 0.5
        // and no `delayHide`, both are 0.5.
        victim.delayHide = xmlAttrFloat(child, "delayHide", victim.delayShow);
        victim.duration = xmlAttrFloat(child, "duration", 1.0f);
        // Relative to the shown position. With the default of 0 both positions coincide, and just
        // the visibility changes.
        victim.offset = xmlAttrPointXY(child, "offset", ofPoint(0.0f, 0.0f, 0.0f));
        victims_.push_back(victim);
    }
    handlerName_ = xmlAttrString(element, "handler", std::string());
    showStartup_ = xmlAttrBool(element, "showStartup", false);
}

void ResetBtnAnimator::willAppear()
{
    Widget::willAppear();
    if (!handlerName_.empty())
        CommandDispatcher::instance().registerHandler(handlerName_, this);
    animations_.clear();
    // Every appearance starts from the configured state, whatever the last command left.
    shown_ = showStartup_;
    Widget* root = getRoot();
    // Done once, while the widgets still stand at their layout positions. Read again after a hide,
    // x 100 with an offset of 300 would give 400 as the shown position and 700 as the hidden one.
    if (!resolved_) {
        resolved_ = true;
        for (Victim& victim : victims_) {
            Widget* widget = victim.name.empty() ? nullptr : root->findChild(victim.name, true);
            // A widget that is not found leaves a null link; such a victim is skipped from then
            // on, as the search is not repeated.
            victim.widget.reset(widget);
            if (widget == nullptr)
                continue;
            victim.shownPosition = widget->getPosition();
            victim.hiddenPosition = ofPoint(victim.shownPosition.x + victim.offset.x,
                                            victim.shownPosition.y + victim.offset.y,
                                            victim.shownPosition.z + victim.offset.z);
        }
    }
    for (Victim& victim : victims_) {
        Widget* widget = victim.widget.get();
        if (widget == nullptr)
            continue;
        // Set at once without a slide, and for locked packages too; the package matters just in
        // `startSlides`.
        widget->setPosition(shown_ ? victim.shownPosition : victim.hiddenPosition);
        widget->setVisible(shown_);
    }
}

void ResetBtnAnimator::willDisappear()
{
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    Widget::willDisappear();
}

void ResetBtnAnimator::update(JTime elapsed)
{
    Widget::update(elapsed);
    animations_.update(elapsed);
}

bool ResetBtnAnimator::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/)
{
    if (cmd != "toggle" && cmd != "show" && cmd != "hide")
        return false;
    // A command during a slide is swallowed: `shown_` keeps matching the running motion, and no
    // widget jumps to the start of a new one.
    if (isSliding())
        return true;
    // "toggle" always leads to a slide, while "show" when shown and "hide" when hidden are handled
    // without one.
    if (cmd == "toggle")
        shown_ = !shown_;
    else if (cmd == "show" && !shown_)
        shown_ = true;
    else if (cmd == "hide" && shown_)
        shown_ = false;
    else
        return true;
    startSlides();
    return true;
}

void ResetBtnAnimator::startSlides()
{
    animations_.clear();
    GameFlow* flow = ScreenServices::gameFlow();
    for (Victim& victim : victims_) {
        Widget* widget = victim.widget.get();
        Game* game = flow != nullptr && !victim.package.empty() ? flow->getGame(victim.package) : nullptr;
        // A victim without a known, unlocked package does not move and stays as it was.
        if (widget == nullptr || game == nullptr || !game->isUnlocked())
            continue;
        // One chain for each victim, so their delays and durations do not depend on one another.
        auto* chain = new EffectorChain();
        if (shown_) {
            // Hidden until its delay is over, so the widget does not stand in view while it waits
            // to slide in.
            widget->setVisible(false);
            auto* show = new EffectorWidgetSetVisible(true);
            show->setTarget(widget);
            show->setDelay(JTime::fromSeconds(victim.delayShow));
            chain->add(show, true);
        }
        const double delay = shown_ ? victim.delayShow : victim.delayHide;
        EffectorWidgetMove* move = EffectorWidgetMove::moveTo(
            widget, shown_ ? victim.shownPosition : victim.hiddenPosition, &easeBounce, delay, victim.duration);
        // Both ends are given explicitly, so the slide does not depend on where the widget stands
        // at the moment.
        move->setFrom(shown_ ? victim.hiddenPosition : victim.shownPosition);
        move->setMode("ft");
        chain->add(move, true);
        // Added after the move, so that the widget stays visible while it slides out.
        if (!shown_) {
            auto* hide = new EffectorWidgetSetVisible(false);
            hide->setTarget(widget);
            chain->add(hide, true);
        }
        animations_.add(chain, true);
    }
}

void ResetBtnAnimator::describe(std::string& out) const
{
    Widget::describe(out);
    // Adds the flags as digits, such as " shown=1 sliding=0" when the widgets are shown and at
    // rest.
    out += fmt::format(" shown={} sliding={}", shown_ ? 1 : 0, isSliding() ? 1 : 0);
}
