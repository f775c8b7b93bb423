#pragma once

#include "core/IUpdatable.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <map>

// A visual element. For now only the overlay root uses it: a frame, update,
// render and the touch operations, with no children yet.
class Widget : public IUpdatable {
public:
    using TouchMap = std::map<int, ofPoint>;

    Widget() = default;
    ~Widget() override = default;

    void update(JTime) override {}
    virtual void render() {}

    virtual bool touchDown(const ofPoint&) { return false; }
    virtual bool touchMoved(const ofPoint&) { return false; }
    virtual bool touchUp(const ofPoint&) { return false; }
    virtual bool touchCancelled(const ofPoint&) { return false; }
    virtual bool multiTouchDown(const TouchMap&) { return false; }
    virtual bool multiTouchMoved(const TouchMap&) { return false; }
    virtual bool multiTouchUp(const TouchMap&) { return false; }
    virtual bool multiTouchCancelled(const TouchMap&) { return false; }

    void setFrame(const ofRectangle& frame) { frame_ = frame; }
    const ofRectangle& getFrame() const { return frame_; }
    size_t getChildCount() const { return 0; }

private:
    ofRectangle frame_;
};
