/*
 * Places, draws and animates one node. The position is the centre and the corner is derived from
 * it, so the position and scale setters refresh the corner, while setCorner works the other way
 * round. Effectors change the node through its setters as update advances them, and finished ones
 * leave the list. draw sets up the transform and then lets drawSelf paint around the origin.
 */
#include "graphics/graphic/Graphic.h"

#include "graphics/graphic/Angles.h"
#include "graphics/graphic/Effector.h"
#include "graphics/ofGraphics.h"
#include "graphics/ScalingImage.h"

#include <algorithm>
#include <cmath>

namespace graphic {

namespace {

// Below this magnitude the turn is stepped off whole turns at a time (the
// ordinary results); beyond it a float step could be lost.
constexpr float kSteppedLimit = 1000.0f;
constexpr float kCompleteStep = 0.01f;

} // namespace

Graphic::Graphic() = default;

Graphic::~Graphic()
{
    clearEffectors();
    clearProperties();
}

void Graphic::setAlpha(int alpha)
{
    color_.a = static_cast<float>(alpha);
}

void Graphic::setColor(const ofColor& color)
{
    color_.r = color.r;
    color_.g = color.g;
    color_.b = color.b;
    color_.a = color.a;
}

// Uses the scaled size: centre 100, width 40 and scale 0.5 put the corner at 90.
void Graphic::updateCorner()
{
    corner_.x = position_.x - static_cast<float>(getWidth()) * scaleX_ / 2.0f;
    corner_.y = position_.y - static_cast<float>(getHeight()) * scaleY_ / 2.0f;
}

void Graphic::setScale(float scale)
{
    scaleX_ = scale;
    scaleY_ = scale;
    updateCorner();
}

void Graphic::setScaleX(float scale)
{
    scaleX_ = scale;
    updateCorner();
}

void Graphic::setScaleY(float scale)
{
    scaleY_ = scale;
    updateCorner();
}

void Graphic::setPosition(const ofPoint& point)
{
    position_.x = point.x;
    position_.y = point.y;
    updateCorner();
}

void Graphic::setCorner(const ofPoint& point)
{
    corner_.x = point.x;
    corner_.y = point.y;
    // Uses the scale of this moment; a later scale change keeps the centre and moves the corner
    // away from the given point.
    position_.x = corner_.x + static_cast<float>(getWidth()) * scaleX_ / 2.0f;
    position_.y = corner_.y + static_cast<float>(getHeight()) * scaleY_ / 2.0f;
}

void Graphic::setOffset(const ofPoint& point)
{
    offset_.x = point.x;
    offset_.y = point.y;
}

ofPoint Graphic::getOffset() const
{
    return offset_;
}

void Graphic::setRotation(float radians)
{
    // Infinity or NaN would otherwise go through fmod and be stored as NaN.
    if (!std::isfinite(radians)) {
        rotation_ = 0.0f;
        return;
    }
    if (std::fabs(radians) < kSteppedLimit) {
        while (radians < 0.0f)
            radians += kTwoPi;
        while (radians >= kTwoPi)
            radians -= kTwoPi;
    } else {
        radians = std::fmod(radians, kTwoPi);
        if (radians < 0.0f)
            radians += kTwoPi;
        // Adding a turn to a tiny negative remainder can round up to a full turn, which must not
        // be stored.
        if (radians >= kTwoPi)
            radians = 0.0f;
    }
    rotation_ = radians;
}

void Graphic::draw()
{
    ofPushMatrix();
    const float ps = ScalingImage::getPixelScale();
    // The offset shifts only the drawing, not the stored position. Translation comes first, so
    // rotation and scale act around the node's centre.
    ofTranslate((position_.x + offset_.x) * ps, (position_.y + offset_.y) * ps, 0.0f);
    ofRotate(static_cast<float>(rotation_ * kDegreesPerRadian));
    ofScale(scaleX_, scaleY_, 1.0f);
    drawSelf();
    ofPopMatrix();
}

void Graphic::update(float dt)
{
    updateEffectors(dt);
}

void Graphic::addEffector(Effector* effector)
{
    if (effector == nullptr)
        return;
    effector->setTarget(this);
    effectors_.push_back(effector);
    // Lets an effector whose window starts at 0 take hold now instead of at the next update.
    effector->process();
}

void Graphic::setEffector(Effector* effector)
{
    clearEffectors();
    addEffector(effector);
}

void Graphic::clearEffectors()
{
    // The list is emptied before any effector is deleted, so the node holds no pointer to a
    // deleted one.
    std::vector<Effector*> list;
    list.swap(effectors_);
    for (Effector* effector : list) {
        if (effector->owned)
            delete effector;
    }
}

void Graphic::updateEffectors(float dt)
{
    // An index stays usable if an update appends an effector and the vector reallocates; after an
    // erase it already points at the next one.
    for (size_t i = 0; i < effectors_.size();) {
        Effector* effector = effectors_[i];
        effector->update(dt);
        if (!effector->isFinished()) {
            ++i;
            continue;
        }
        effectors_.erase(effectors_.begin() + static_cast<long>(i));
        if (effector->owned)
            delete effector;
    }
}

bool Graphic::effectorsFinished() const
{
    // True for an empty list as well.
    return std::all_of(effectors_.begin(), effectors_.end(), [](const Effector* e) { return e->isFinished(); });
}

void Graphic::completeEffectors()
{
    // Effectors that cannot reach their end are passed over: looping ones,
    // stopped ones, those without a positive speed or a finite end, and any
    // whose time stops advancing.
    std::vector<const Effector*> stuck;
    auto canEnd = [&stuck](const Effector* e) {
        return !e->isFinished() && !e->loop && e->active && e->speed > 0.0f && std::isfinite(e->end) &&
               std::find(stuck.begin(), stuck.end(), e) == stuck.end();
    };
    for (;;) {
        auto pending = std::find_if(effectors_.begin(), effectors_.end(), canEnd);
        if (pending == effectors_.end())
            return;
        const Effector* effector = *pending;
        const float before = effector->time;
        // Steps the whole list, so looping effectors advance too while others run to their end.
        updateEffectors(kCompleteStep);
        // The list is searched first because the update may have deleted the effector, and its
        // fields may be read only if it is still there. Time can stand still when it is so large
        // that adding 0.01 is lost in float rounding, which would keep this loop going forever.
        if (std::find(effectors_.begin(), effectors_.end(), effector) != effectors_.end() &&
            effector->time == before && !effector->isFinished())
            stuck.push_back(effector);
    }
}

} // namespace graphic
