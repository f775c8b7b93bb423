/*
 * Reveals new planet elements one after another with particles, fades, glows and camera moves.
 * start() picks the mode and shows the first element; showNext() builds one effect group per
 * picture, and update() advances the groups and calls afterStep() for the next element. Appear and
 * Cinema wait for the current groups to end, while Overview starts elements at a fixed pace, so
 * groups overlap. When nothing is left to play, "e_shower_finish" is sent. stopAll() and
 * finishCinema() cut the show short and put the pictures into a settled state.
 */
#include "planet/PlanetAppearEffects.h"

#include "animation/ActionColor.h"
#include "animation/ActionMarkedForDelete.h"
#include "animation/ActionWait.h"
#include "animation/EffectorChain.h"
#include "animation/EffectorGroup.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "core/EventDispatcher.h"
#include "core/StringUtils.h"
#include "model/GameFlow.h"
#include "model/LogicElementInfo.h"
#include "planet/IPlanetControl.h"
#include "planet/PlanetElement.h"
#include "planet/PlanetGraphics.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMover.h"
#include "planet/PlanetRotate.h"
#include "planet/PlanetScaler.h"
#include "screens/ScreenServices.h"
#include "ui/ParticleWidget.h"
#include "ui/Transform.h"
#include "ui/Widget.h"

#include <cmath>

namespace planet_appear_detail {

constexpr const char* kBurstFile = "/particles/planet_create_element_3.ps";
constexpr const char* kShowFile = "/particles/planet_create_element_2.ps";
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;
// The gap between two elements in Overview mode; it is shorter than one element's effects, so
// several play at once.
const JTime kPace = JTime::fromSeconds(0.25);
// The scale of zoom level 1, at which a focused element is seen.
constexpr float kFocusScale = 1.75f;

void addVisible(EffectorChain& chain, Widget* target, bool visible)
{
    auto* effector = new EffectorWidgetSetVisible(visible);
    effector->setTarget(target);
    chain.add(effector, true);
}

void addColour(EffectorChain& chain, Widget* target, uint32_t from, uint32_t to, double seconds,
               EasingFunction easing = nullptr)
{
    auto* colour = new ActionColor();
    colour->setTarget(target);
    colour->setFrom(from);
    colour->setTo(to);
    colour->setDuration(JTime::fromSeconds(seconds));
    colour->setModifier(easing);
    chain.add(colour, true);
}

void addWait(EffectorChain& chain, double seconds)
{
    auto* wait = new ActionWait();
    wait->setDuration(JTime::fromSeconds(seconds));
    chain.add(wait, true);
}

// A particle effect made in code: invisible until its chain shows it.
ParticleWidget* makeParticles(const char* name, const char* file, const JTime& life, float scale)
{
    auto* particles = new ParticleWidget(name);
    // Skips the leading "/" of the file constants, which gives a relative path.
    particles->setFile(file + 1);
    particles->setLifeTime(life);
    particles->setVisible(false);
    particles->setScale(scale);
    particles->setOwnedByParent(true);
    return particles;
}

// Makes the two appear calls by hand for widgets that are created in the middle of a show.
void bringToLife(Widget& widget)
{
    widget.willAppear();
    widget.didAppear();
}

void deleteGlowChildren(Widget& picture)
{
    // The search is repeated after each removal because a picture can hold more than one glow.
    while (Widget* glow = picture.findChild("glow", false)) {
        glow->setOwnedByParent(true);
        picture.removeChild(glow);
    }
}

} // namespace planet_appear_detail

// Shared by all instances, unlike isBusy(), which looks at this object's groups.
bool PlanetAppearEffects::running_ = false;

PlanetAppearEffects::PlanetAppearEffects() = default;

PlanetAppearEffects::~PlanetAppearEffects() = default;

// One swell over the run: 0 at t = 0, 1 at 0.5 and back to 0 at 1.
float PlanetAppearEffects::pulse1(float t)
{
    return std::fabs(std::sin(static_cast<float>(M_PI) * t));
}

// Three swells over the same run, with peaks at 1/6, 1/2 and 5/6; it also begins and ends at 0.
float PlanetAppearEffects::pulse3(float t)
{
    return std::fabs(std::sin(3.0f * static_cast<float>(M_PI) * t));
}

// The picture's resting colour, kept as a property because the live colour changes during the
// fades. The default of -1 becomes 0xFFFFFFFF, opaque white.
uint32_t PlanetAppearEffects::storedColour(const Widget& picture)
{
    return static_cast<uint32_t>(picture.getInt("color", -1));
}

bool PlanetAppearEffects::isBusy() const
{
    for (const Group& group : groups_) {
        if (!group.effects->isFinished())
            return true;
    }
    return false;
}

bool PlanetAppearEffects::cameraBusy() const
{
    return control_ != nullptr && (control_->getMover()->isActive() || control_->getScaler()->isActive() ||
                                   control_->getRotate()->isActive());
}

void PlanetAppearEffects::start(int mode)
{
    // A second call during a show is ignored, so the mode cannot change under running groups.
    if (isBusy())
        return;
    mode_ = mode;
    // Three new elements are still shown one by one with the camera; from four on they share one
    // overview. This is counted before showNext() marks an element as shown.
    if (mode_ == Appear && PlanetLogic::instance().countNewElements() >= 4)
        mode_ = Overview;
    showNext();
    if (mode_ == Overview && control_ != nullptr) {
        const JTime second = JTime::fromSeconds(1.0);
        // update() compares the level with exactly -1, so the two values must stay the same.
        control_->getScaler()->zoomTo(second, -1.0f);
        control_->getRotate()->rotateTo(second, PlanetRotate::Timed, 0.0f);
        control_->getMover()->recentre(0.0f);
    }
    running_ = isBusy();
}

ofPoint PlanetAppearEffects::pictureCentreOnPlanet(const Widget& picture) const
{
    const ofRectangle bounds = picture.getBounds();
    const ofPoint centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    // Goes from the picture's own space through world space into the planet's, so the result holds
    // whatever the planet's current turn and zoom. Without a planet the world point is returned.
    const ofPoint world = picture.getWorldMatrix().applyToPoint(centre);
    Widget* planet = control_ != nullptr ? control_->getWidget() : nullptr;
    return planet != nullptr ? planet->getWorldToLocalMatrix().applyToPoint(world) : world;
}

void PlanetAppearEffects::showNext()
{
    using namespace planet_appear_detail;
    PlanetLogic& logic = PlanetLogic::instance();
    const bool intro = logic.isIntroMode();
    PlanetElement* element = logic.nextElementToShow();
    if (element == nullptr)
        return;
    element->setShowedTime(ScreenServices::currentTime());
    // Elements selected for the intro are not saved here. Outside intro mode such an element gets
    // its time, but no effects and no announcement.
    if (!element->isIntroSelected())
        logic.save();
    else if (!intro)
        return;

    Widget* picture = element->getImage();
    // An element without a picture is still announced below; it just adds no group.
    if (picture != nullptr) {
        Group group;
        group.effects = std::make_unique<EffectorGroup>();
        group.picture.reset(picture);
        auto* chain = new EffectorChain();
        group.effects->add(chain, true);
        const uint32_t stored = storedColour(*picture);
        const bool particles = (mode_ == Appear || mode_ == Cinema) && !intro;
        Widget* planet = control_ != nullptr ? control_->getWidget() : nullptr;

        // The burst is a child of the planet and needs planet coordinates. The second effect
        // further down is a child of the picture and uses the picture's own bounds.
        if (particles && planet != nullptr) {
            ParticleWidget* burst = makeParticles("efx_appear", kBurstFile, JTime::fromMilliseconds(1.0), 0.4f);
            bringToLife(*burst);
            burst->setPosition(pictureCentreOnPlanet(*picture));
            planet->addChild(burst, 0, true);
            addVisible(*chain, burst, true);
            // Delays the rest of the chain, so the burst is seen before the picture begins to fade
            // in.
            addWait(*chain, 0.5);
        }
        if (particles) {
            ParticleWidget* show = makeParticles("efx_show", kShowFile, JTime::fromSeconds(1.0), 0.5f);
            bringToLife(*show);
            const ofRectangle bounds = picture->getBounds();
            show->setPosition(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
            picture->addChild(show, 0, true);
            addVisible(*chain, show, true);
        }
        // Masking with kRgbMask sets alpha to 0, so the picture fades from transparent to its
        // stored colour.
        addColour(*chain, picture, stored & kRgbMask, stored, 0.5);
        // The chain may reach its fade only after the burst, and the picture is made visible below
        // at once. Without this line it would show at full strength until then.
        picture->setColor(stored & kRgbMask);
        if (mode_ == Overview || mode_ == Appear)
            addGlow(*picture, *chain, intro, 1.0f, group);
        // In the intro the picture fades out again; otherwise the chain holds for a second before
        // the group counts as finished.
        if (intro)
            addColour(*chain, picture, stored, stored & kRgbMask, 0.5);
        else
            addWait(*chain, 1.0);
        picture->setVisible(true);
        if (mode_ == Appear || mode_ == Cinema)
            focusCamera(*picture);
        groups_.push_back(std::move(group));
    }
    // Overview measures its pace from the last element shown, so the clock restarts here.
    clock_ = JTime::zero;
    announce(element->getId());
}

// Sends the event for the first opened element whose lower-case name equals the id, and tells
// whether one was found.
bool PlanetAppearEffects::announce(const std::string& id)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return false;
    // Element names keep their own spelling ("Death Star"); the planet's ids
    // are lower case.
    for (const auto& [name, info] : flow->getOpenedElementsMap()) {
        if (info != nullptr && toLower(info->getName()) == id) {
            sendNamedEvent("e_planet_cinema_show_element", this, static_cast<LogicElementInfo*>(info));
            return true;
        }
    }
    return false;
}

void PlanetAppearEffects::addGlow(Widget& picture, EffectorChain& chain, bool intro, float strength, Group& group)
{
    using namespace planet_appear_detail;
    auto* graphics = dynamic_cast<PlanetGraphics*>(&picture);
    // The glow is a copy of the picture's graphics; a picture of another type gets none, and its
    // chain goes on without it.
    Widget* glow = graphics != nullptr ? dynamic_cast<Widget*>(graphics->clone("glow")) : nullptr;
    if (glow == nullptr)
        return;
    glow->setOwnedByParent(true);
    glow->setAdditiveBlending(true);
    glow->setVisible(false);
    // White with alpha 0. The pulses also end at 0, so hiding the glow afterwards causes no
    // visible jump.
    glow->setColor(kRgbMask);
    picture.addChild(glow, 0, true);
    bringToLife(*glow);
    // Remembered so that stopAll() can remove the glow when the chain is cut before its delete
    // step.
    group.glow.reset(glow);

    addVisible(chain, glow, true);
    if (intro)
        addColour(chain, glow, kRgbMask, 0xFFFFFFFFu, 1.0, &PlanetAppearEffects::pulse1);
    else
        addColour(chain, glow, kRgbMask, 0xFFFFFFFFu, 2.0 / strength, &PlanetAppearEffects::pulse3);
    addVisible(chain, glow, false);
    auto* remove = new ActionMarkedForDelete();
    remove->setTarget(glow);
    chain.add(remove, true);
}

void PlanetAppearEffects::focusCamera(Widget& picture)
{
    Widget* planet = control_ != nullptr ? control_->getWidget() : nullptr;
    if (planet == nullptr)
        return;
    const ofPoint p = pictureCentreOnPlanet(picture);
    const ofRectangle bounds = planet->getBounds();
    const ofPoint centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    // Scaled up front because the move and the zoom run together and the offset must fit the final
    // zoom. An element 40 right and 30 down of the centre gives (70, 52.5) and d = 87.5.
    const ofPoint v((p.x - centre.x) * planet_appear_detail::kFocusScale,
                    (p.y - centre.y) * planet_appear_detail::kFocusScale);
    const float d = std::sqrt(v.x * v.x + v.y * v.y);
    const float a = PlanetLogic::placementAngle(v);
    const JTime second = JTime::fromSeconds(1.0);
    // The mover gets just the distance, along the vertical axis; the direction is taken care of by
    // turning the planet by -a.
    control_->getMover()->focusOn(ofPoint(centre.x, centre.y + d), second);
    control_->getRotate()->rotateTo(second, PlanetRotate::Timed, -a);
    control_->getScaler()->zoomTo(second, 1.0f);
}

void PlanetAppearEffects::update(const JTime& dt)
{
    PlanetLogic& logic = PlanetLogic::instance();
    // Taken before the groups advance, so that the step from busy to idle can be noticed below.
    const bool before = isBusy();
    // In Overview the groups may run as soon as the zoom has arrived, even if another camera part
    // is still moving.
    const bool overviewReady =
        mode_ == Overview && control_ != nullptr && control_->getScaler()->getLevel() == -1.0f;
    // Groups otherwise stand still while the camera moves, so an effect does not play before its
    // element is in view. The intro does not wait for the camera.
    if (!cameraBusy() || overviewReady || logic.isIntroMode()) {
        for (auto it = groups_.begin(); it != groups_.end();) {
            it->effects->update(dt);
            if (it->effects->isFinished())
                it = groups_.erase(it);
            else
                ++it;
        }
    }
    // In intro mode the effects play, but the next element is not started from here.
    if (logic.isIntroMode())
        return;
    clock_ += dt;
    // A pause holds back the next element; groups already running were advanced above.
    if (paused_)
        return;
    if (mode_ == Appear || mode_ == Cinema) {
        if (before && !isBusy())
            afterStep();
    } else if (mode_ == Overview && clock_ >= planet_appear_detail::kPace) {
        afterStep();
    }
}

void PlanetAppearEffects::afterStep()
{
    showNext();
    // Still busy can mean a new group or, in Overview, an older one that has not ended. The finish
    // event waits for both.
    if (isBusy()) {
        running_ = true;
        return;
    }
    running_ = false;
    // The event's value is 1 after an overview and 0 after the other modes.
    sendNamedEvent("e_shower_finish", this, mode_ == Overview ? 1 : 0);
}

void PlanetAppearEffects::stopAll(bool restore)
{
    using namespace planet_appear_detail;
    // The groups are moved out first, so isBusy() is already false while their effects are
    // cleared.
    std::vector<Group> groups = std::move(groups_);
    groups_.clear();
    for (Group& group : groups) {
        group.effects->clear();
        Widget* picture = group.picture.get();
        // Keeps the current red, green and blue and takes alpha from the stored colour: 0x40FFFFFF
        // with a stored 0xFFFFFFFF becomes 0xFFFFFFFF.
        if (restore && picture != nullptr)
            picture->setColor((picture->getColor() & kRgbMask) | (storedColour(*picture) & kAlphaMask));
        // A glow stopped mid-pulse would stay on its element at its last brightness.
        if (Widget* glow = group.glow.get(); glow != nullptr && glow->getParent() != nullptr) {
            glow->setOwnedByParent(true);
            glow->getParent()->removeChild(glow);
        }
    }
}

void PlanetAppearEffects::finishCinema()
{
    // No restore is needed, because the loop below sets the full stored colour on opened elements,
    // including those the show had not reached.
    stopAll(false);
    for (const auto& entry : PlanetLogic::instance().getElements()) {
        Widget* picture = entry.second->getImage();
        if (picture == nullptr || !entry.second->isOpened())
            continue;
        picture->setColor(storedColour(*picture));
        picture->setVisible(true);
        // Looks on the picture itself, so it also removes glows that no group refers to any more.
        planet_appear_detail::deleteGlowChildren(*picture);
    }
}
