/*
 * Plays the flight of a reaction and then hands over to the next screen. Showing the layout reads
 * a JSON message, works out the flight time from the missing light power, and starts the fade, the
 * particle burst and the power counter. Each update advances one clock that drives the flash sound
 * and the counter, and leaves once the effects and the burst are gone. A touch, the back key or
 * the skip command takes the same exit early, so the exit must work only once per showing.
 */
#include "screens/BaseLayoutReaction.h"

#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// The document arrives under the first key and finish posts the same text, unchanged, under the
// second.
const char* const kReactionElements = "REACTION_ELEMENTS";
const char* const kReactionResult = "REACTION_RESULT";

} // namespace

BaseLayoutReaction::BaseLayoutReaction() = default;

BaseLayoutReaction::~BaseLayoutReaction()
{
    // Effects are cleared before the burst and the created widgets, which they may have as
    // targets.
    effects_.clear();
    dropBurst();
    for (Widget* widget : createdWidgets_)
        delete widget;
}

// Without a "center" widget the result is the origin, and the particles and burst are placed
// there.
ofPoint BaseLayoutReaction::centrePoint()
{
    Widget* centre = findChild("center", true);
    if (centre == nullptr)
        return ofPoint(0.0f, 0.0f);
    ofRectangle frame = centre->getFrame();
    return ofPoint(frame.x, frame.y);
}

void BaseLayoutReaction::willAppear()
{
    Layout::willAppear();
    // A previous showing may have left effects or a burst; leftovers would hold back the hand-over
    // in update.
    effects_.clear();
    dropBurst();
    document_ = ScreenServices::popMessage(kReactionElements);
    // An absent message is parsed as an empty object, so the fields read as missing and the game
    // lookup below fails in the ordinary way.
    Json json(document_.empty() ? std::string("{}") : document_);
    gameName_ = json.get("game").asString();
    results_.clear();
    JsonNode list = json.get("results");
    for (int i = 0; !list.isNull() && i < list.childCount(); ++i) {
        JsonNode entry = list.at(i);
        ResultEntry result{entry.get("name").asString(), entry.get("new").asBool()};
        if (!result.name.empty())
            results_.push_back(result);
    }
    JsonNode cost = json.get("cost");
    // Only the low eight bits are kept, so a cost of 300 becomes 44; a missing cost counts as 0.
    cost_ = cost.isNull() ? 0 : static_cast<uint8_t>(cost.asInt() & 0xFF);
    GameFlow* flow = ScreenServices::gameFlow();
    // True only if the flow exists and knows the game, which is why flow and game are used below
    // without further null tests.
    hasGame_ = flow != nullptr && !gameName_.empty() && flow->getGame(gameName_) != nullptr;
    clock_ = 0.0;
    flashPlayed_ = false;
    finished_ = false;
    if (!hasGame_) {
        // Nothing to play: the screen hands over at its first frame.
        flightTime_ = JTime();
        return;
    }
    // Both values are made signed before subtracting, so a power above the maximum gives a
    // negative number and not a huge unsigned one. With a maximum of 100 and a power of 40, 60 is
    // missing and the flight gains 0.6 of kFlightMsPer100Light.
    int64_t missing = static_cast<int64_t>(flow->getMaxLightPower()) - static_cast<int64_t>(flow->getLightPower());
    flightTime_ = JTime::fromMilliseconds(kBaseFlightMs + kFlightMsPer100Light * static_cast<double>(missing) / 100.0);
    buildElements(document_);
    startFlash();
    showPentagram();
    startPowerCounter();
    Game* game = flow->getGame(gameName_);
    if (Widget* bar = showStatusBarPane(*this, game))
        bar->setVisible(game->StringStringProperty::getBool("showStatusBar", true));
    ScreenServices::playSound("flight");
}

void BaseLayoutReaction::startPowerCounter()
{
    powerCounter_.start(findChildAs<Label>("power", true), cost_, flightTime_);
}

// Queues the effects that update waits for: the burst's appearance, delayed by the whole flight,
// and the fade-in of "reaction". The burst is created hidden so that it shows at the moment the
// flash sound is due.
void BaseLayoutReaction::startFlash()
{
    const ofPoint centre = centrePoint();
    Widget* left = findChild("ps_left_element", true);
    for (Widget* particles : {left, findChild("ps_right_element", true)}) {
        if (particles != nullptr)
            particles->setPosition(centre);
    }
    // The burst stands beside the sources' particles; without them there is
    // nowhere to show it, and it is not made.
    Widget* host = left != nullptr ? left->getParent() : nullptr;
    if (host != nullptr) {
        auto* burst = new ParticleWidget("ps_center");
        burst->setFile(getString("particleSystemName"));
        burst->setVisible(false);
        burst->setLifeTime(kBurstLifeMs);
        burst->willAppear();
        burst->setPosition(centre);
        host->addChild(burst, 100, true);
        burst_ = burst;
        auto* show = new EffectorWidgetSetVisible(true);
        show->setTarget(burst);
        show->setDelay(flightTime_);
        effects_.add(show, true);
    }
    if (Widget* reaction = findChild("reaction", true))
        effects_.add(new EffectorWidgetAlpha(reaction, 0.0, kReactionFadeMs / 1000.0, 0.0f, 1.0f), true);
}

void BaseLayoutReaction::dropBurst()
{
    if (ParticleWidget* burst = burst_.get()) {
        // Detached first, so the parent does not keep a child that has been deleted.
        burst->detachFromParent();
        delete burst;
    }
}

// Runs at every update so that the particles keep up with the moving pictures "0" and "1". A side
// lacking its particles or its picture is skipped.
void BaseLayoutReaction::followSources()
{
    Widget* elements = findChild("elements", true);
    if (elements == nullptr)
        return;
    for (auto [particlesName, pictureName] : {std::pair{"ps_left_element", "0"}, std::pair{"ps_right_element", "1"}}) {
        Widget* particles = findChild(particlesName, true);
        Widget* picture = particles != nullptr ? elements->findChild(pictureName, false) : nullptr;
        if (picture == nullptr)
            continue;
        const ofPoint at = picture->getPosition();
        const ofPoint& pivot = picture->getPivot();
        // The pivot is added to reach the picture's anchor: position (100, 40) with pivot (32, 32)
        // puts the particles at (132, 72).
        particles->setPosition(ofPoint(at.x + pivot.x, at.y + pivot.y));
        // Showing particles again starts them afresh: only a change is passed on.
        if (particles->isVisible() != picture->isVisible())
            particles->setVisible(picture->isVisible());
    }
}

void BaseLayoutReaction::showPentagram()
{
    JImage* pentagram = findChildAs<JImage>("reaction_pentagram", true);
    GameFlow* flow = ScreenServices::gameFlow();
    if (pentagram == nullptr || flow == nullptr)
        return;
    uint64_t power = flow->getLightPower();
    // Less power gives a higher level: below 20 is 3, 20 to 39 is 2, and 40 or more is 1. Power 25
    // with light type 2 gives "interface/pentagram_02_2.png".
    int level = power < 20 ? 3 : power < 40 ? 2 : 1;
    std::string name = fmt::format("interface/pentagram_0{}_{}.png", flow->getLightType() % 10, level);
    ImageManager* images = ScreenServices::imageCache();
    if (images == nullptr || name == pentagram->getImageName())
        return;
    // "reaction_image" records the image this screen took from the cache. An image the widget got
    // elsewhere does not match the record and is not released here.
    if (!pentagram->getImageName().empty() && pentagram->getString("reaction_image") == pentagram->getImageName())
        images->releaseImage(pentagram->getImageName());
    pentagram->setImage(images->getImage(name));
    pentagram->setImageName(name);
    pentagram->set("reaction_image", name);
}

void BaseLayoutReaction::update(JTime elapsed)
{
    Layout::update(elapsed);
    effects_.update(elapsed);
    clock_ += elapsed.milliseconds();
    // The flag makes the sound play once, at the first update that reaches the flight time.
    if (hasGame_ && !flashPlayed_ && clock_ >= flightTime_.milliseconds()) {
        flashPlayed_ = true;
        ScreenServices::playSound("flash");
    }
    followSources();
    // The counter receives the total time since the showing began, not the step since the last
    // update.
    powerCounter_.update(JTime::fromMilliseconds(clock_));
    // The flash test keeps the screen up for the whole flight even when no burst was made and the
    // fade ends sooner. Without a game there is no flash to wait for.
    if (!effects_.isEmpty() || !(flashPlayed_ || !hasGame_))
        return;
    // The burst goes first; its parent deletes it in its next update, and the
    // hand-over follows.
    if (ParticleWidget* burst = burst_.get())
        burst->markForRemoval();
    else if (!finished_)
        finish();
}

void BaseLayoutReaction::finish()
{
    if (finished_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested again under the lock, since another call may have finished between the first test and
    // taking the lock.
    if (finished_)
        return;
    // Set before the layout change, so a call arriving later returns at the first test. willAppear
    // resets it for the next showing.
    finished_ = true;
    if (hasGame_) {
        ScreenServices::addMessage(kReactionResult, document_);
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("ReactionResult", std::string());
    } else if (ScreenServices* services = ScreenServices::instance()) {
        services->changeLayout("Groups", std::string());
    }
}

void BaseLayoutReaction::touchUp(const ofPoint&)
{
    finish();
}

void BaseLayoutReaction::onBack()
{
    finish();
}

void BaseLayoutReaction::lostFocus()
{
    setParameter("Groups");
}

void BaseLayoutReaction::takeParameter(std::string& out)
{
    out = "Groups";
}

bool BaseLayoutReaction::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    // Goes straight to "Groups" without posting a result, whereas "skip" takes the normal exit and
    // still delivers the document.
    if (cmd == "initialize") {
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("Groups", std::string());
    } else if (cmd == "skip") {
        finish();
    }
    return false;
}

void BaseLayoutReaction::didDisappear()
{
    for (Widget* widget : createdWidgets_) {
        widget->detachFromParent();
        delete widget;
    }
    createdWidgets_.clear();
    effects_.clear();
    dropBurst();
    powerCounter_.unbind();
    if (JImage* pentagram = findChildAs<JImage>("reaction_pentagram", true)) {
        const std::string name = pentagram->getString("reaction_image");
        // The image is released only if the widget still shows the one recorded. Name and record
        // are emptied as well, so the next showPentagram loads it again and does not take it for
        // present.
        if (!name.empty() && name == pentagram->getImageName()) {
            pentagram->setImage(nullptr);
            pentagram->setImageName(std::string());
            pentagram->set("reaction_image", std::string());
            if (ImageManager* images = ScreenServices::imageCache())
                images->releaseImage(name);
        }
    }
    Layout::didDisappear();
}

void BaseLayoutReaction::dumpState(std::string& out) const
{
    out += fmt::format("reaction finished={} flight_ms={}\n", finished_ ? 1 : 0,
                       static_cast<int64_t>(flightTime_.milliseconds()));
}
