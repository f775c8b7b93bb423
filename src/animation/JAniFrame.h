#pragma once

#include "core/FactoryObject.h"
#include "core/JTime.h"
#include "types/ofPoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Json;
class TiXmlElement;
class Widget;

// One keyframe of a keyframe animation track: a time from the start of the
// animation and a value or an action. The colour, position, scale and rotation
// kinds blend linearly toward the following keyframe of the track when it is
// of the same kind; the event, visibility and skeleton kinds act once when
// they become current, until they are re-armed.
class JAniFrame : public im::FactoryObject {
public:
    ~JAniFrame() override;

    // Reads "time" (seconds); each kind then reads its own attributes.
    virtual void load(const TiXmlElement* element);
    // Applies the keyframe to the target (null when the track has none). The
    // fraction is the position between this keyframe and `next`, 0 to 1, held
    // as a duration of that many seconds; `next` is the track's following
    // keyframe or null.
    virtual void apply(Widget* target, JTime fraction, JAniFrame* next) = 0;
    // Lets a one-shot keyframe act again.
    virtual void rearm() = 0;

    JTime getTime() const { return time_; }

private:
    JTime time_;
};

// "ColorFrame": a colour 0xAARRGGBB ("color", hexadecimal).
class JColorFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override {}
    uint32_t getColor() const { return color_; }

private:
    uint32_t color_ = 0xFFFFFFFFu;
};

// "PositionFrame": a position ("pos", "x, y").
class JPositionFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override {}
    const ofPoint& getPoint() const { return point_; }

private:
    ofPoint point_{0.0f, 0.0f, 0.0f};
};

// "ScaleFrame": a scale ("scale", "x, y").
class JScaleFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override {}
    const ofPoint& getScale() const { return scale_; }

private:
    ofPoint scale_{1.0f, 1.0f, 0.0f};
};

// "RotateFrame": an angle in degrees ("angle"), blended on the plain values.
class JRotateFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override {}
    float getAngle() const { return angle_; }

private:
    float angle_ = 0.0f;
};

// "EventFrame": sends the event "id" once, with the element's text parsed as
// JSON ("{}" for no text) as its data. Needs no widget.
class JEventFrame : public JAniFrame {
public:
    JEventFrame();
    ~JEventFrame() override;
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    const std::string& getEventName() const { return name_; }
    Json* getData() const { return data_.get(); }
    bool isFired() const { return fired_; }

private:
    std::string name_;
    std::unique_ptr<Json> data_;
    bool fired_ = false;
};

// "VisibleFrame": shows or hides the widget once ("visible", 1 or 0).
class JVisibleFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    bool isFired() const { return fired_; }

private:
    bool visible_ = true;
    bool fired_ = false;
};

// "SkeletonFrame": a command to a skeleton widget (a SkeletonControl), once: "play" with the
// animation name and an optional loop flag, or "flip" with the x and y flags
// ("param", pieces cut at ' ', '/' and ','). On any other widget it waits.
class JSkeletonFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    const std::string& getCommand() const { return command_; }
    const std::vector<std::string>& getParams() const { return params_; }
    bool isFired() const { return fired_; }

private:
    std::string command_;
    std::vector<std::string> params_;
    bool fired_ = false;
};
