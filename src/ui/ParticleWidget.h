#pragma once

#include "core/JTime.h"
#include "ui/Widget.h"

#include <memory>
#include <string>

class ParticleBatchedAPI;
class ParticleEffect;

// Hosts one particle effect: layout element "Particles", or made in code with a
// life time after which it stops emitting and, once its last particle has
// died, has its parent remove and delete it.
class ParticleWidget : public Widget {
public:
    ParticleWidget();
    explicit ParticleWidget(const std::string& name);
    ~ParticleWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    void setPosition(float x, float y) override { Widget::setPosition(x, y); }
    void setPosition(const ofPoint& point) override { Widget::setPosition(point); }
    void setVisible(bool visible) override;
    void loadResources(bool async) override;
    void unloadResources() override;
    void describe(std::string& out) const override;

    // Used at the next resource load.
    void setFile(const std::string& name) { file_ = name; }
    const std::string& getFile() const { return file_; }
    // Also has the parent delete the widget when it removes it.
    void setLifeTime(float milliseconds);
    void setLifeTime(JTime lifeTime);
    JTime getLifeTime() const { return lifeTime_; }
    JTime getRemainingLife() const { return remainingLife_; }
    // True keeps particles in the widget's coordinates; false leaves them in
    // the world where they were born.
    void setLocalPos(bool local);
    bool isLocalPos() const { return localPos_; }
    ParticleEffect* getEffect() const { return effect_.get(); }

private:
    void applyLocalPos();

    std::string file_;
    JTime lifeTime_;
    JTime remainingLife_;
    ParticleBatchedAPI* api_ = nullptr;
    std::unique_ptr<ParticleEffect> effect_;
    bool localPos_ = true;
};
