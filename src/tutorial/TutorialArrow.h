#pragma once

#include "core/JTime.h"
#include "types/ofPoint.h"
#include "ui/Widget.h"

#include <string>

// A pointer that bobs around a base position on a sine curve per axis and
// carries a text (its descendant `Label` "text"). Made by tutorial popups, one
// per arrow name, or by a layout file under the tag "TutorialArrow". It takes
// no touches of its own.
class TutorialArrow : public Widget {
public:
    TutorialArrow();
    explicit TutorialArrow(const std::string& name);

    // "speed" (up to three numbers), "amp" and "text" (a localisation key);
    // the XML frame's origin becomes the base position.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Starts the bobbing at a new random phase.
    void willAppear() override;
    void update(JTime elapsed) override;
    // Both move the centre of the motion.
    void setPosition(float x, float y) override;
    void setPosition(const ofPoint& point) override;
    // " key=KEY base=x,y": the text's key and the motion's centre.
    void describe(std::string& out) const override;

    // Gives the descendant `Label` "text" the text; nothing without one.
    virtual void setText(bool isTextId, const std::string& text);

    const ofPoint& getBasePosition() const { return basePosition_; }
    const ofPoint& getSpeed() const { return speed_; }
    float getAmp() const { return amp_; }
    // Added to the base position; set by the owner, never read from XML.
    void setOffset(const ofPoint& offset) { offset_ = offset; }
    const ofPoint& getOffset() const { return offset_; }
    void setPhaseTime(const JTime& time) { phaseTime_ = time; }
    // The key (or text) of the "text" label; empty without one.
    std::string getTextKey() const;

private:
    ofPoint basePosition_{0.0f, 0.0f, 0.0f};
    ofPoint speed_{1.0f, 0.0f, 0.0f};
    ofPoint offset_{0.0f, 0.0f, 0.0f};
    float amp_ = 3.0f;
    JTime phaseTime_;
};
