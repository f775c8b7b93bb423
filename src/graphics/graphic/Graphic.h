#pragma once

#include "graphics/graphic/PropertyContainer.h"
#include "graphics/ofColor.h"
#include "types/ofPoint.h"

#include <vector>

namespace graphic {

class Effector;

// A light scene node of the mini-games: a centre position, a drawing offset, a
// rotation, a scale and a colour, animated by time-window effectors. Its
// content is drawn centred on its origin. Design units, radians, colours
// 0..255, seconds.
class Graphic : public im::PropertyContainer {
public:
    Graphic();
    // Deletes the owned effectors.
    ~Graphic() override;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    virtual void setAlpha(int alpha);
    virtual void setColor(const ofColor& color);
    // Scale setters keep the centre and move the corner.
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    virtual void setPosition(const ofPoint& point);
    // The top-left of the scaled content; the position follows.
    virtual void setCorner(const ofPoint& point);
    virtual void setOffset(const ofPoint& point);
    virtual ofPoint getOffset() const;
    // Kept in [0, 2π); a value that is not finite becomes 0.
    virtual void setRotation(float radians);
    // The content size in design units; 0 for a bare node.
    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }
    virtual void draw();
    virtual void drawSelf() {}
    virtual void update(float dt);

    // Targets the effector at this node, appends it (owned unless its flag
    // says otherwise) and processes it once.
    void addEffector(Effector* effector);
    void setEffector(Effector* effector);
    void clearEffectors();
    // Each effector in order; a finished one is removed (and deleted) at once.
    void updateEffectors(float dt);
    bool effectorsFinished() const;
    // Runs every effector that can end to its final state in steps of 0.01 s
    // and removes it; looping, stopped and zero-speed ones are passed over
    // and stay.
    void completeEffectors();
    const std::vector<Effector*>& getEffectors() const { return effectors_; }

    ofPoint getPosition() const { return position_; }
    ofPoint getCorner() const { return corner_; }
    float getRotation() const { return rotation_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const ofColor& getColor() const { return color_; }
    float getZ() const { return z_; }
    void setZ(float z) { z_ = z; }

protected:
    void updateCorner();

    std::vector<Effector*> effectors_;
    ofPoint position_;
    ofPoint offset_;
    float rotation_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    ofPoint corner_;
    float z_ = 0.0f;
    ofColor color_{255.0f, 255.0f, 255.0f, 255.0f};
};

} // namespace graphic
