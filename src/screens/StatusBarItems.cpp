/*
 * Draws small status bar widgets that share one pattern: willAppear prepares the widget and calls
 * refresh, which reads the current state anew and writes it to the children. What triggers the
 * next refresh differs. Progress, item, artifact header and quest message react to events, the
 * action box polls in update, and the goal is drawn from willAppear. Children are tested for null
 * before use, so a layout may leave them out. The event handlers return false even after acting on
 * an event.
 */
#include "screens/StatusBarItems.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "animation/AnimationController.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "modes/BaseInfo.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JImage.h"
#include "ui/Label.h"

namespace {

const std::string kArtDescHeaderEvent = "set_art_desc_header";
const std::string kGameStatusChangeEvent = "game_status_change";

// Null both without a GameFlow and when the flow has no current game, so callers need a single
// test.
Game* statusBarCurrentGame()
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- StatusBarProgress

void StatusBarProgress::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        alias_ = xmlAttrString(element, "alias", std::string());
}

void StatusBarProgress::willAppear()
{
    Widget::willAppear();
    valueLabel_.reset(findChildAs<Label>("value", true));
    // Makes up for elements opened while the widget was hidden, when its subscription was dropped.
    refresh();
    subscribe(kEventElementOpened);
}

void StatusBarProgress::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarProgress::onEvent(const Event& event)
{
    if (event.name == kEventElementOpened && statusBarCurrentGame() != nullptr)
        refresh();
    return false;
}

void StatusBarProgress::refresh()
{
    Label* label = valueLabel_.get();
    Game* game = statusBarCurrentGame();
    if (label == nullptr || game == nullptr)
        return;
    const Game::Progress progress = game->getProgress(false, false);
    // Whole percent, rounded down: 37 of 120 gives 3700 / 120 = 30, and 199 of 200 still gives 99.
    // The zero test avoids a division by zero and shows 0 when there is nothing to count.
    const unsigned percent = progress.second == 0 ? 0 : progress.first * 100u / progress.second;
    label->setText(false, formatText(ScreenServices::text(alias_), std::to_string(percent)));
}

// ---------------------------------------------------------------- StatusBarItem

void StatusBarItem::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        commodityName_ = xmlAttrString(element, "commodity", std::string());
}

void StatusBarItem::willAppear()
{
    Widget::willAppear();
    refresh();
    subscribe(kCommodityCgfChanged);
    subscribe(kEventStatusbarItemFlash);
}

void StatusBarItem::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarItem::onEvent(const Event& event)
{
    // Any commodity change with text in its data leads to a refresh, whichever good it names,
    // since refresh looks up this widget's own good.
    if (event.name == kCommodityCgfChanged && event.data.text() != nullptr) {
        refresh();
    } else if (event.name == kEventStatusbarItemFlash) {
        const char* good = event.data.text();
        if (good != nullptr && commodityName_ == good)
            flash();
    }
    return false;
}

void StatusBarItem::refresh()
{
    Widget* on = findChild("icon_on", true);
    Widget* off = findChild("icon_off", true);
    ScreenServices* services = ScreenServices::instance();
    Commodity* good = services != nullptr ? services->getCommodity(commodityName_) : nullptr;
    // An unknown good hides the whole widget and leaves the icons as they are; setVisible(true)
    // below brings it back once a refresh finds the good.
    if (good == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const bool held = good->getAmount() != 0;
    if (on != nullptr)
        on->setVisible(held);
    if (off != nullptr)
        off->setVisible(!held);
}

void StatusBarItem::flash()
{
    if (auto* animation = findChildAs<AnimationController>("flash", true))
        animation->play(true);
}

// ---------------------------------------------------------------- StatusBarActionBox

void StatusBarActionBox::willAppear()
{
    Widget::willAppear();
    timerLabel_.reset(findChildAs<Label>("timer", true));
    // With 0 remembered, the same-second test does not skip the refresh below when the widget is
    // hidden and shown again within one second.
    lastRefresh_ = 0;
    refresh();
}

void StatusBarActionBox::update(JTime elapsed)
{
    Widget::update(elapsed);
    refresh();
}

void StatusBarActionBox::refresh()
{
    Label* label = timerLabel_.get();
    if (label == nullptr)
        return;
    const int64_t now = GameClock::currentTime();
    // update comes here every frame; this limits changes of text and visibility to one per clock
    // second, so the end of an offer is noticed when the second changes.
    if (lastRefresh_ == now)
        return;
    lastRefresh_ = now;
    // The seconds left of the offer, then of the sale (0 or less: none runs).
    ScreenServices* services = ScreenServices::instance();
    int64_t seconds = services != nullptr ? services->getOfferSecondsLeft() : 0;
    if (seconds <= 0)
        seconds = services != nullptr ? services->getSaleSecondsLeft() : 0;
    if (seconds != 0) {
        const std::string format = ScreenServices::text(getString("alias", "%s"));
        label->setText(false, formatText(format, formatTimeSpan(static_cast<long>(seconds), label->getTextColor(),
                                                                kTimeSpanFull)));
    }
    // Reached for zero and negative values too: they hide the box, and a later positive value
    // shows it again.
    setVisible(seconds > 0);
}

// ---------------------------------------------------------------- StatusBarGoal

void StatusBarGoal::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    iconHeight_ = xmlAttrFloat(element, "icon_height", 50.0f);
    messageKey_ = xmlAttrString(element, "msg_alias", "PUZ_TARGET_MSG");
}

void StatusBarGoal::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    icon_.reset(findChildAs<JImage>("icon", true));
    refresh();
}

bool StatusBarGoal::onEvent(const Event& /*event*/)
{
    return false;
}

void StatusBarGoal::refresh()
{
    Game* game = statusBarCurrentGame();
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    // Without a target the widget is left as it is, with its earlier picture and text.
    if (episode == nullptr || !episode->has("targetElement"))
        return;
    const std::string name = episode->getString("targetElement");
    if (JImage* icon = icon_.get()) {
        ScreenServices* services = ScreenServices::instance();
        ElementImagesManager2* pictures = services != nullptr ? services->getElementImagesManager() : nullptr;
        const ImageRegion region = pictures != nullptr ? pictures->getElementRegion(name) : ImageRegion();
        icon->setImageRegion(region);
        const ofRectangle& rect = region.getRect();
        // An element without a picture gets no width.
        const float width = rect.height > 0.0f ? iconHeight_ * rect.width / rect.height : 0.0f;
        // The height is fixed and the width follows: a region of 60 by 120 at height 50 gives 50 *
        // 60 / 120 = 25.
        icon->setSize(ofRectangle(0, 0, width, iconHeight_));
    }
    if (Label* label = textLabel_.get())
        label->setText(false, formatText(ScreenServices::text(messageKey_), ScreenServices::text(name)));
}

// ---------------------------------------------------------------- StatusBarArtDescHeader

StatusBarArtDescHeader::StatusBarArtDescHeader()
{
    // The subscription starts with the object and no didDisappear here ends it, so a name that
    // arrives while the widget is hidden is stored for the next willAppear.
    subscribe(kArtDescHeaderEvent);
}

void StatusBarArtDescHeader::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    refresh();
}

bool StatusBarArtDescHeader::onEvent(const Event& event)
{
    if (event.name == kArtDescHeaderEvent) {
        if (const BaseInfo* info = event.data.object<BaseInfo>()) {
            artifactName_ = info->getName();
            refresh();
        }
    }
    return false;
}

void StatusBarArtDescHeader::refresh()
{
    Label* label = textLabel_.get();
    if (label == nullptr)
        return;
    label->setText(false, formatText(ScreenServices::text(getString("alias")), ScreenServices::text(artifactName_)));
    // Until a name has arrived the label stays hidden, as its sentence would have an empty
    // argument.
    label->setVisible(!artifactName_.empty());
}

// ---------------------------------------------------------------- StatusBarQuestEndMsg

void StatusBarQuestEndMsg::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    progressWidget_.reset(findChild("progress", true));
    refresh();
    // Status changes are not heard while hidden; the refresh above has already read the present
    // one.
    subscribe(kGameStatusChangeEvent);
}

void StatusBarQuestEndMsg::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarQuestEndMsg::onEvent(const Event& event)
{
    if (event.name == kGameStatusChangeEvent)
        refresh();
    return false;
}

// The status decides which child shows: a non-empty one shows the text and hides "progress", an
// empty one does the reverse. Having no current game counts as an empty status.
void StatusBarQuestEndMsg::refresh()
{
    Game* game = statusBarCurrentGame();
    const std::string status = game != nullptr ? game->getString("game_status") : std::string();
    if (Label* label = textLabel_.get()) {
        label->setText(true, status);
        label->setVisible(!status.empty());
    }
    if (Widget* progress = progressWidget_.get())
        progress->setVisible(status.empty());
}
