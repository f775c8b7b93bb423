#pragma once

#include "types/ofPoint.h"
#include "ui/JMessageBox.h"

#include <string>
#include <vector>

// The configuration viewer of the debug actions: a message box over the whole
// screen that lists every configuration key with its value in white on black,
// in key order, one line each 20 units apart. Values of secret keys show as
// "***". A drag scrolls the list; released, it coasts on with decreasing
// speed. The close button sits at the top right corner. The key list is taken
// when the box is made. Main thread only.
class MessageBoxDebugCheat : public JMessageBox {
public:
    static constexpr float kLineHeight = 20.0f;

    explicit MessageBoxDebugCheat(const std::string& layoutFile);
    ~MessageBoxDebugCheat() override;

    void willAppear() override;
    void update(JTime elapsed) override;
    void render() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;

    const std::vector<std::string>& getKeys() const { return keys_; }
    // "key = value", the value masked for a secret key.
    static std::string lineText(const std::string& key);
    // How far the list has moved: the settled scroll plus the running drag.
    ofPoint getOffset() const { return ofPoint(scroll_.x + drag_.x, scroll_.y + drag_.y, scroll_.z + drag_.z); }
    const ofPoint& getVelocity() const { return velocity_; }

private:
    std::vector<std::string> keys_;
    ofPoint touchStart_;
    ofPoint lastTouch_;
    ofPoint velocity_;
    ofPoint scroll_;
    ofPoint drag_;
    float friction_ = 1.0f;
    bool dragging_ = false;
};
