/*
 * Runs one particle effect inside the widget tree: loading builds it from the file, update moves
 * its emitters and advances it, and draw renders it through a shared back end. In world mode
 * update gives the emitters world coordinates and draw cancels the widget's own transform, so the
 * two must stay matched. A life time makes the effect stop emitting and the widget mark itself for
 * removal.
 */
#include "ui/ParticleWidget.h"

#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "graphics/ParticleBatchedAPI.h"
#include "graphics/ParticleEffect.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/ofGraphics.h"
#include "graphics/ScreenScaler.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

ParticleWidget::ParticleWidget() : api_(ParticleBatchedAPI::acquireShared()) {}

ParticleWidget::ParticleWidget(const std::string& name) : Widget(name), api_(ParticleBatchedAPI::acquireShared()) {}

ParticleWidget::~ParticleWidget()
{
    // The effect's images go before the shared back end.
    effect_.reset();
    // Pairs with the one acquireShared call made by whichever constructor ran.
    ParticleBatchedAPI::releaseShared();
}

void ParticleWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* file = element->Attribute("file")) {
        std::string resolved = resolvePath(xmlPath, file);
        if (isContainedRelativePath(resolved))
            file_ = resolved;
        else
            ofLog(OF_LOG_ERROR, fmt::format("layout file {}: particle effect {} leaves the data folder; refused",
                                            xmlPath, file));
    }
    if (element->Attribute("localpos") != nullptr)
        localPos_ = xmlAttrInt(element, "localpos", 0) != 0;
    const char* centerX = element->Attribute("center_x");
    const char* centerY = element->Attribute("center_y");
    if (centerX != nullptr && centerY != nullptr)
        setPivot(ofPoint(ofToFloat(centerX), ofToFloat(centerY)));
    // The position is kept, the size is replaced by 10 by 10.
    ofRectangle frame = getFrame();
    setFrame(ofRectangle(frame.x, frame.y, 10.0f, 10.0f));
}

void ParticleWidget::willDisappear()
{
    Widget::willDisappear();
    // With a zero life time the widget stays and can appear again; a timed one is finished once it
    // leaves the screen.
    if (lifeTime_ != JTime()) {
        unloadResources();
        markForRemoval();
    }
}

void ParticleWidget::setLifeTime(float milliseconds)
{
    setLifeTime(JTime::fromMilliseconds(milliseconds));
}

void ParticleWidget::setLifeTime(JTime lifeTime)
{
    lifeTime_ = lifeTime;
    // Setting a life time again restarts the count in full.
    remainingLife_ = lifeTime;
    setOwnedByParent(true);
}

void ParticleWidget::setLocalPos(bool local)
{
    localPos_ = local;
    applyLocalPos();
}

void ParticleWidget::applyLocalPos()
{
    // Before the effect exists only the flag is kept; loadResources calls this again once the
    // emitters are there.
    if (!effect_)
        return;
    for (auto& emitter : effect_->getEmitters())
        emitter->settings.posType = localPos_ ? 0 : 1;
}

void ParticleWidget::setVisible(bool visible)
{
    Widget::setVisible(visible);
    // Particles left from before a hide would otherwise show up again, since update does not
    // advance them while hidden.
    if (visible && effect_)
        effect_->clearParticles();
}

void ParticleWidget::loadResources(bool async)
{
    Widget::loadResources(async);
    if (async || file_.empty())
        return;
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (hooks == nullptr)
        return;
    std::string path = hooks->getResolutionPath(file_, 0);
    effect_ = ParticleEffectLoader::load(path, *api_);
    applyLocalPos();
}

void ParticleWidget::unloadResources()
{
    effect_.reset();
    Widget::unloadResources();
}

void ParticleWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    const bool timed = lifeTime_ > JTime();
    if (isVisible() && effect_) {
        if (!localPos_) {
            ofPoint world = getWorldMatrix().applyToPoint(ofPoint(0.0f, 0.0f));
            for (auto& emitter : effect_->getEmitters()) {
                emitter->settings.posX = world.x;
                emitter->settings.posY = world.y;
            }
        }
        // The effect is advanced in hundredths of a second: 0.016 s is passed as 1.6. The
        // remaining life also runs down only in this branch, so it stands still while the widget
        // is hidden.
        effect_->update(static_cast<float>(elapsed.seconds() * 100.0));
        remainingLife_ -= elapsed;
        if (timed && remainingLife_ <= JTime() && !effect_->isFinished())
            effect_->stopEmitting();
    }
    // Both must hold: an effect that ends early waits for the life to run out, and one whose life
    // is over waits for its last particles.
    if (effect_ && timed && effect_->isFinished() && remainingLife_ <= JTime())
        markForRemoval();
}

void ParticleWidget::draw()
{
    if (effect_) {
        if (!localPos_) {
            const float ps = ScreenScaler::instance().getPixelScale();
            ofPushMatrix();
            Transform world = getWorldMatrix().scaled(1.0f / ps, 1.0f / ps);
            ofMultMatrix(world.inverse().toMatrix4x4().getPtr());
            ofScale(1.0f / ps, 1.0f / ps, 1.0f);
        }
        ofPushStyle();
        effect_->draw(*api_, true);
        ofPopStyle();
        if (!localPos_)
            ofPopMatrix();
    }
    Widget::draw();
}

void ParticleWidget::describe(std::string& out) const
{
    out += " file=" + file_;
    out += " particles=" + std::to_string(effect_ ? effect_->getLiveCount() : 0);
}
