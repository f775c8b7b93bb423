/*
 * Runs the planet screen: it wires the camera, appearance effects and parallax layers to the
 * widgets on appearing, then feeds them every frame. Touches become camera moves, turns and zooms,
 * while named events start or stop the intro, the appearance run and the cinema. Turning goes
 * through one helper so that planet and parallax stay together. Unfinished effects lock the manual
 * controls, and leaving the screen puts the element pictures back to their stored colours and
 * marks pending elements as shown.
 */
#include "planet/PlanetLayout.h"

#include "core/Angle.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Geometry.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/PathUtils.h"
#include "model/GameFlow.h"
#include "planet/PlanetElement.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetWidget.h"
#include "platform/ios/WaitScreen.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/WidgetPath.h"
#include "math/ofMath.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace planet_layout_detail {

constexpr const char* kShowCinema = "e_show_planet_cinema";
constexpr const char* kBack = "e_planet_back";
constexpr const char* kAppearFinished = "e_appear_anim_finish";
constexpr const char* kUiShow = "e_ui_show";
constexpr const char* kStopIntro = "e_stop_show_intro";
constexpr const char* kStopTwist = "e_stop_twist_planet";
constexpr const char* kShowerFinish = "e_shower_finish";
constexpr const char* kPlayJson = "{\"cmd\":\"play\"}";
constexpr const char* kCinemaStarted = "cinems_started";

constexpr float kSettleSeconds = 0.75f;
// Drag steps no longer than this, in layout units, are dropped and not added up.
constexpr float kMoveEpsilon = 0.001f;
// Wheel distance for a zoom change of one: a delta of 100 asks for 0.1.
constexpr float kWheelScale = 1000.0f;
// Limits for the rest time that endTwist divides by; the lower one also rules out a division by
// zero.
constexpr double kTwistMinSeconds = 0.5;
constexpr double kTwistMaxSeconds = 8.0;
constexpr float kTwistSeconds = 1.5f;

ofPoint centreOf(const ofRectangle& rect)
{
    return ofPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace planet_layout_detail

PlanetLayout::PlanetLayout() = default;

PlanetLayout::~PlanetLayout() = default;

PlanetWidget* PlanetLayout::getPlanet() const
{
    return dynamic_cast<PlanetWidget*>(planet_.get());
}

ofPoint PlanetLayout::toLayout(const ofPoint& point) const
{
    // Undoes the layout's own transform, so that touch points can be compared with child frames
    // and bounds.
    return getLocalMatrix().inverse().applyToPoint(point);
}

Widget::TouchMap PlanetLayout::toLocalTouches(const TouchMap& touches) const
{
    TouchMap local;
    for (const auto& [id, point] : touches)
        local[id] = toLayout(point);
    return local;
}

void PlanetLayout::willAppear()
{
    using namespace planet_layout_detail;
    WaitScreen::hidePending();
    PlanetLogic& logic = PlanetLogic::instance();
    logic.onReaction();
    Layout::willAppear();

    // Cleared first so that no button of an earlier visit is kept when the "ui" child is missing.
    rotLeft_.reset();
    rotRight_.reset();
    if (findChild("ui", false) != nullptr) {
        rotLeft_.reset(findChildAs<JButton>("rot_left", true));
        rotRight_.reset(findChildAs<JButton>("rot_right", true));
    }
    planet_.reset(findChildAs<PlanetWidget>("Planet", true));
    if (Widget* ani = findChild("planet_ani", true))
        ani->setVisible(false);
    if (Widget* fog = findChild("fog", true)) {
        fog->setVisible(true);
        fog->setColor(0xFFFFFFFFu);
    }

    // The control needs its widget before the elements are placed through it and before openVisit
    // zooms, turns and moves it.
    control_.setWidget(planet_.get());
    effects_.setControl(&control_);
    if (planet_.get() != nullptr)
        logic.placeElements(control_);

    for (const char* name : {kShowCinema, kBack, kAppearFinished, kUiShow, kStopIntro, kStopTwist, kShowerFinish})
        subscribe(name);

    far_.attach(&control_, findChild("parallax_far", true));
    near_.attach(&control_, findChild("parallax_near", true));

    GameFlow* flow = ScreenServices::gameFlow();
    if (flow != nullptr)
        flow->showSwitchedToEpisode();
    Config* config = ScreenServices::config();
    // Read before openVisit, which branches on it. Without a config the intro counts as not yet
    // shown and plays.
    showedIntro_ = config != nullptr && config->getBool(cfgkey::showed_intro);

    openVisit();
    logic.setIntroMode(!showedIntro_);
    takeReturnTarget();

    uiShown_ = false;
    spin_.stop();
    updateCinemaButton();
}

void PlanetLayout::openVisit()
{
    using namespace planet_layout_detail;
    PlanetLogic& logic = PlanetLogic::instance();
    // New elements take precedence over the intro: the camera is set at once and an appearance run
    // starts. Only a visit without new elements goes on to the random turn and, if still due, the
    // intro.
    if (logic.countNewElements() >= 1) {
        sendJEvent("e_planet_init", this, kPlayJson);
        control_.getScaler()->zoomTo(JTime::zero, -1.0f);
        control_.getMover()->recentre(0.0f);
        effects_.start(PlanetAppearEffects::Appear);
        return;
    }
    control_.getScaler()->zoomTo(JTime::zero, 0.0f);
    // Picks a random starting turn between -360 and 360 degrees, applied without animation.
    control_.getRotate()->rotateTo(JTime::zero, PlanetRotate::Timed, ofRandom(-1.0f, 1.0f) * 360.0f);
    control_.getMover()->recentre(0.0f);
    if (showedIntro_) {
        sendJEvent("e_planet_show", this, kPlayJson);
        return;
    }
    effects_.setMode(PlanetAppearEffects::Overview);
    sendJEvent("e_planet_show_intro", this, kPlayJson);
    float seconds = 4.0f;
    introAngleOffset_ = 30.0f;
    // The layout can override both the flight time and the angle offset; without the tuning widget
    // 4 seconds and 30 degrees apply.
    if (Widget* tuning = findChild("planet_show_intro", true)) {
        seconds = tuning->getFloat("duration_will_appear_intro", seconds);
        introAngleOffset_ = tuning->getFloat("d_alfa_showed_element", introAngleOffset_);
    }
    const JTime duration = JTime::fromSeconds(seconds);
    // Move and zoom share one duration so they end together. A planet frame 1000 high moves by
    // 600.
    if (Widget* planet = planet_.get())
        control_.getMover()->moveBy(ofPoint(0.0f, 0.6f * planet->getFrame().height), duration, 0);
    control_.getScaler()->zoomTo(duration, 1.6f);
}

void PlanetLayout::takeReturnTarget()
{
    // Popping takes the message out, so one request sets the return screen for a single visit.
    const std::string text = ScreenServices::popMessage("planetGoTo");
    if (text.empty())
        return;
    Json json(text);
    const std::string layout = json.get("layout").asString();
    // Only a plain screen name goes into the history.
    if (layout.empty() || !isContainedRelativePath(layout))
        return;
    if (ScreenServices* services = ScreenServices::instance())
        services->pushBackHistory(layout);
}

void PlanetLayout::updateCinemaButton()
{
    const int discovered = PlanetLogic::instance().countDiscoveredElements();
    auto* button = dynamic_cast<JButton*>(findWidgetByPath({"root", "*", "toolbar", "*", "cinema"}, this));
    if (button == nullptr)
        return;
    if (Widget* icon = button->findChild("icon", true)) {
        // The original colour is saved once, as signed text, before any dimming. Later calls scale
        // from that value, so repeated updates do not darken the icon further.
        if (!icon->has("color"))
            icon->set("color", std::to_string(static_cast<int32_t>(icon->getColor())));
        const uint32_t stored = static_cast<uint32_t>(icon->getInt("color", -1));
        const float factor = discovered > 0 ? 1.0f : 0.4f;
        // Only alpha is scaled: a stored alpha of 255 becomes 102 while nothing is discovered, and
        // returns to 255 afterwards.
        const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(stored >> 24) * factor);
        icon->setColor((stored & 0x00FFFFFFu) | (alpha << 24));
    }
    button->setEnabled(discovered > 0);
}

void PlanetLayout::setCinemaPaused(bool paused)
{
    Widget* cinema = findChild("cinema", true);
    if (cinema == nullptr)
        return;
    if (Widget* pause = cinema->findChild("pause", true))
        pause->setVisible(!paused);
    if (Widget* play = cinema->findChild("play", true))
        play->setVisible(paused);
}

void PlanetLayout::restoreElementImages()
{
    for (const auto& entry : PlanetLogic::instance().getElements()) {
        // Elements whose layer has no registered picture are skipped. For the rest this undoes
        // both fades and the hiding done for a cinema replay.
        if (Widget* picture = entry.second->getImage()) {
            picture->setColor(PlanetAppearEffects::storedColour(*picture));
            picture->setVisible(entry.second->isOpened() && entry.second->isShown());
        }
    }
}

void PlanetLayout::willDisappear()
{
    // Effects are stopped without restoring alpha because the next call resets every element
    // picture itself; in the reverse order a running effect could still change a restored picture.
    effects_.stopAll(false);
    restoreElementImages();
    Layout::willDisappear();
    uiShown_ = false;
}

void PlanetLayout::didDisappear()
{
    unsubscribeAll();
    // The marks reach the save at once: elements left pending (or hidden by a
    // replay stopped midway) would otherwise come in as new after a restart.
    PlanetLogic& planet = PlanetLogic::instance();
    if (planet.markAllShown())
        planet.save();
    Layout::didDisappear();
}

void PlanetLayout::rotateStep(const JTime& time, int mode, float angle)
{
    // Zero steps are recorded too, so a frame without turning pushes an older step out and lowers
    // the spin that endTwist computes.
    previousStep_ = lastStep_;
    lastStep_ = angle;
    if (angle == 0.0f)
        return;
    control_.getRotate()->rotateBy(time, mode, angle);
    far_.rotate(time, mode, angle);
    near_.rotate(time, mode, angle);
}

void PlanetLayout::update(JTime elapsed)
{
    using namespace planet_layout_detail;
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    Layout::update(elapsed);
    const float dt = static_cast<float>(elapsed.seconds());
    // The clock runs only while at least two fingers are down; endTwist sets it back to zero.
    if (twistTouches_ > 1)
        gestureClock_ += elapsed;
    if (!showedIntro_) {
        rotateStep(JTime::zero, PlanetRotate::Timed, dt * kIntroTurnSpeed);
        const float rotation = planet_.get() != nullptr ? planet_.get()->getRotation().getDegrees() : 0.0f;
        // The planet's current turn picks the elements for the intro: at 90 degrees with an offset
        // of 30, the angle passed is 240.
        PlanetLogic::instance().selectIntroElements(360.0f - rotation - introAngleOffset_);
        effects_.showNext();
    }
    effects_.update(elapsed);
    doubleTap_.advance(elapsed);
    control_.update(elapsed);

    // A fast release keeps moving the planet here frame by frame until its speed falls to the
    // minimum.
    if (fling_.getSpeed() > FlingTracker::kMinSpeed) {
        control_.getMover()->moveBy(fling_.step(dt), elapsed, 0);
    } else if (fling_.getSpeed() > 0.0f) {
        // A glide that has slowed down settles once; a drag under way is left alone.
        control_.getMover()->settle(kSettleSeconds);
        fling_.clear();
    }

    // Taken after the effects have advanced; touch, wheel and button handling rely on this value
    // until the next update.
    locked_ = effects_.isBusy();
    if (!locked_) {
        auto* left = dynamic_cast<JButton*>(rotLeft_.get());
        auto* right = dynamic_cast<JButton*>(rotRight_.get());
        // Left wins when both buttons are held. With neither held the spin is still stepped, so
        // what follows a release is up to spin_.
        if (left != nullptr && left->isPressed())
            spin_.set(kButtonSpinSpeed, -1);
        else if (right != nullptr && right->isPressed())
            spin_.set(kButtonSpinSpeed, 1);
        rotateStep(JTime::zero, PlanetRotate::Timed, spin_.step(dt));
    }
    far_.update(elapsed);
    near_.update(elapsed);
}

bool PlanetLayout::hitsPlanet(const ofPoint& layoutPoint) const
{
    Widget* planet = planet_.get();
    if (planet == nullptr)
        return false;
    const ofRectangle frame = planet->getFrame();
    const ofPoint centre = planet_layout_detail::centreOf(frame);
    const float dx = layoutPoint.x - centre.x;
    const float dy = layoutPoint.y - centre.y;
    // The hit area is a circle that grows with the zoom: a frame 800 wide at scale 1.5 gives a
    // radius of 600 times kHitFraction.
    return std::sqrt(dx * dx + dy * dy) <= frame.width * 0.5f * kHitFraction * planet->getScaleX();
}

bool PlanetLayout::touchDown(const ofPoint& point)
{
    // Child widgets get the touch first, so a button lying over the planet does not start a drag.
    if (Layout::touchDown(point))
        return true;
    const ofPoint local = toLayout(point);
    if (!hitsPlanet(local) || locked_)
        return false;
    // The fling tracker is fed raw points throughout, while lastTouch_ holds layout coordinates;
    // the two must not be mixed.
    fling_.reset(point);
    lastTouch_ = local;
    dragging_ = true;
    return true;
}

void PlanetLayout::touchMoved(const ofPoint& point)
{
    if (!dragging_ || locked_) {
        Layout::touchMoved(point);
        return;
    }
    fling_.trackMove(point);
    const ofPoint local = toLayout(point);
    const ofPoint delta(local.x - lastTouch_.x, local.y - lastTouch_.y);
    // Moves without a duration, so the planet follows the finger directly.
    if (std::sqrt(delta.x * delta.x + delta.y * delta.y) > planet_layout_detail::kMoveEpsilon)
        control_.getMover()->moveBy(delta, JTime::zero, 0);
    lastTouch_ = local;
}

void PlanetLayout::touchUp(const ofPoint& point)
{
    using namespace planet_layout_detail;
    // With two fingers down, the first to lift ends the twist; with three, the first leaves two
    // and the twist goes on.
    if (twistTouches_ >= 2) {
        twistTouches_ = std::max(0, twistTouches_ - 1);
        if (twistTouches_ <= 1)
            endTwist();
    }
    if (dragging_ && !locked_) {
        const ofPoint local = toLayout(point);
        // Checked before this tap is recorded below, so the tap is compared with earlier ones and
        // not with itself.
        if (doubleTap_.isDoubleTap(local)) {
            control_.getMover()->recentre(kSettleSeconds);
        } else {
            fling_.release(point);
            // A slow release settles the planet here; a faster one is left to update, which glides
            // first and settles later.
            if (fling_.getSpeed() <= FlingTracker::kMinSpeed)
                control_.getMover()->settle(kSettleSeconds);
        }
        doubleTap_.tap(local);
    } else {
        Layout::touchUp(point);
    }
    dragging_ = false;
}

void PlanetLayout::touchCancelled(const ofPoint& point)
{
    if (dragging_) {
        dragging_ = false;
        return;
    }
    Widget::touchCancelled(point);
}

bool PlanetLayout::scrollWheel(const ofPoint& delta)
{
    if (Layout::scrollWheel(delta) || locked_)
        return false;
    control_.getScaler()->zoomBy(JTime::zero, delta.y / planet_layout_detail::kWheelScale);
    return false;
}

void PlanetLayout::twoFingerVector(const TouchMap& touches, float& angle, float& length)
{
    angle = 0.0f;
    length = 0.0f;
    // With fewer than two touches both results stay zero, which the caller uses to skip the zoom.
    if (touches.size() < 2)
        return;
    auto it = touches.begin();
    const ofPoint first = it->second;
    const ofPoint second = (++it)->second;
    const float dx = second.x - first.x;
    const float dy = second.y - first.y;
    // Degrees between -180 and 180: from (0,0) to (0,10) the angle is 90 and the length 10.
    angle = static_cast<float>(std::atan2(dy, dx) * 180.0 / M_PI);
    length = std::sqrt(dx * dx + dy * dy);
}

bool PlanetLayout::multiTouchDown(const TouchMap& touches)
{
    twistTouches_ = static_cast<int>(touches.size());
    gestureStart_ = gestureClock_;
    if (Widget::multiTouchDown(touches))
        return true;
    TouchMap local = toLocalTouches(touches);
    const ofRectangle bounds = getBounds();
    // The gesture begins only if every finger is strictly inside the bounds; a touch on the edge
    // refuses it.
    for (const auto& entry : local) {
        const ofPoint& p = entry.second;
        if (!(p.x > bounds.x && p.y > bounds.y && p.x < bounds.x + bounds.width && p.y < bounds.y + bounds.height))
            return false;
    }
    gestureTouches_ = std::move(local);
    return true;
}

void PlanetLayout::multiTouchMoved(const TouchMap& touches)
{
    // No stored touches means that no gesture was accepted here, so the base class handles the
    // move.
    if (gestureTouches_.empty()) {
        Widget::multiTouchMoved(touches);
        return;
    }
    if (locked_)
        return;
    twistTouches_ = static_cast<int>(touches.size());
    // Restarts the rest time, so endTwist measures from the latest move and not from the start of
    // the gesture.
    gestureStart_ = gestureClock_;
    TouchMap local = toLocalTouches(touches);
    float a0 = 0.0f, d0 = 0.0f, a1 = 0.0f, d1 = 0.0f;
    twoFingerVector(gestureTouches_, a0, d0);
    twoFingerVector(local, a1, d1);
    // Takes the short way round: from 170 to -170 degrees the raw difference is -340, which
    // becomes a turn of 20.
    float turn = std::fmod(a1 - a0, 360.0f);
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn < -180.0f)
        turn += 360.0f;
    rotateStep(JTime::zero, PlanetRotate::Timed, turn);
    // Zoom follows the change in finger distance: from 100 to 120 gives 0.2. The check avoids
    // dividing by zero when the fingers coincide.
    if (d0 != 0.0f)
        control_.getScaler()->zoomBy(JTime::zero, d1 / d0 - 1.0f);
    // The current touches become the next reference, so each move applies only the change since
    // the last one.
    gestureTouches_ = std::move(local);
}

void PlanetLayout::multiTouchUp(const TouchMap& touches)
{
    if (gestureTouches_.empty()) {
        Widget::multiTouchUp(touches);
        return;
    }
    gestureTouches_.clear();
    endTwist();
}

void PlanetLayout::endTwist()
{
    using namespace planet_layout_detail;
    const double pause = std::clamp(std::fabs((gestureClock_ - gestureStart_).seconds()), kTwistMinSeconds,
                                    kTwistMaxSeconds);
    // The longer the fingers rested before lifting, the weaker the spin. Last steps of 4 and 6
    // degrees give 60 after a rest of up to half a second, but 15 after two seconds.
    const float spin = static_cast<float>((lastStep_ + previousStep_) * 2.0 / pause * 1.5);
    rotateStep(JTime::fromSeconds(kTwistSeconds), PlanetRotate::Decelerating, spin);
    twistTouches_ = 0;
    gestureClock_ = JTime::zero;
}

void PlanetLayout::stopIntro()
{
    if (showedIntro_)
        return;
    // Stops the per-frame intro turning in update; the decelerating quarter turn lets the motion
    // run out softly. The config entry keeps later visits from playing the intro.
    showedIntro_ = true;
    rotateStep(JTime::fromSeconds(3.0), PlanetRotate::Decelerating, 90.0f);
    if (Config* config = ScreenServices::config())
        config->setBool(cfgkey::showed_intro, true);
}

bool PlanetLayout::onEvent(const Event& event)
{
    using namespace planet_layout_detail;
    const std::string& name = event.name;
    if (name == kStopTwist) {
        PlanetLogic::instance().setIntroMode(false);
        effects_.stopAll(true);
    } else if (name == kStopIntro) {
        stopIntro();
    } else if (name == kShowCinema) {
        if (Json* json = event.data.json())
            handleCinemaCommand(json->get("cmd").asString());
    } else if (name == kBack) {
        ScreenServices* services = ScreenServices::instance();
        if (MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr) {
            // Older messages under this id are cleared first, leaving just the one that names this
            // layout.
            messages->clearMessages("msg_id_transition_from_planet");
            messages->addMessage("msg_id_transition_from_planet", getLayoutName());
        }
        CommandDispatcher::instance().dispatch(Command("layout", {"back", "crossfade"}, std::string()));
    } else if (name == kAppearFinished) {
        effects_.start(PlanetAppearEffects::Appear);
        uiShown_ = true;
    } else if (name == kShowerFinish) {
        // The property is set by the cinema's "start" command and reset by "finish", so a shower
        // outside a cinema sends no hide event.
        if (getInt(kCinemaStarted, 0) != 0)
            sendNamedEvent("e_cinema_hide");
    }
    return false;
}

void PlanetLayout::handleCinemaCommand(const std::string& command)
{
    using namespace planet_layout_detail;
    if (command == "start") {
        set(kCinemaStarted, "1");
        setCinemaPaused(false);
        PlanetLogic::instance().hideDiscoveredElements();
        // Has to come before the start, which does nothing while another run is busy.
        effects_.stopAll(false);
        effects_.start(PlanetAppearEffects::Cinema);
    } else if (command == "finish") {
        set(kCinemaStarted, "0");
        effects_.finishCinema();
    } else if (command == "pause") {
        setCinemaPaused(true);
        effects_.setPaused(true);
    } else if (command == "play") {
        setCinemaPaused(false);
        effects_.setPaused(false);
        if (!PlanetAppearEffects::isRunning() || effects_.isBusy())
            sendNamedEvent("e_cinema_hide");
        else if (PlanetLogic::instance().nextElementToShow() != nullptr)
            effects_.showNext();
        else
            sendNamedEvent("e_cinema_hide");
    } else if (command == "next") {
        setCinemaPaused(false);
        effects_.setPaused(false);
        effects_.showNext();
    }
}

void PlanetLayout::describe(std::string& out) const
{
    Layout::describe(out);
    // The zoom level is rounded to thousandths, so 1.23456 prints as 1.235 and tiny float
    // differences do not change the text.
    out += fmt::format(" locked={} ui={} level={:g} effects={} mode={}", locked_ ? 1 : 0, uiShown_ ? 1 : 0,
                       std::round(control_.getZoomLevel() * 1000.0f) / 1000.0f,
                       effects_.getGroupCount(), effects_.getMode());
}
