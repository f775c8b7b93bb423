#pragma once

#include "core/EventListener.h"
#include "core/JTime.h"
#include "core/WeakRef.h"
#include "planet/ButtonSpin.h"
#include "planet/DoubleTapDetector.h"
#include "planet/FlingTracker.h"
#include "planet/PlanetAppearEffects.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetParallax.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

class JButton;
class PlanetWidget;

// The planet screen (screen class "PlanetLayout"): the planet widget "Planet"
// under the camera control, dragged, flung, pinched, twisted, zoomed with the
// wheel, turned with "rot_left"/"rot_right", recentred by a double tap; the
// first-visit intro, the appearance of new elements, the cinema commands and
// the way back. Main thread only.
class PlanetLayout : public Layout, public JButtonDelegate, public EventListener {
public:
    static constexpr float kIntroTurnSpeed = 45.0f;
    static constexpr float kButtonSpinSpeed = 30.0f;
    static constexpr float kHitFraction = 0.85f;

    PlanetLayout();
    ~PlanetLayout() override;

    void willAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    bool scrollWheel(const ofPoint& delta) override;
    void touchCancelled(const ofPoint& point) override;
    bool multiTouchDown(const TouchMap& touches) override;
    void multiTouchMoved(const TouchMap& touches) override;
    void multiTouchUp(const TouchMap& touches) override;
    // " locked=0|1 ui=0|1 level=L effects=N mode=M".
    void describe(std::string& out) const override;

    bool onEvent(const Event& event) override;
    void buttonPressed(JButton* /*button*/) override {}
    void buttonClicked(JButton* /*button*/) override {}

    bool isUiShown() const { return uiShown_; }
    bool isLocked() const { return locked_; }
    PlanetControl& getControl() { return control_; }
    PlanetAppearEffects& getEffects() { return effects_; }
    PlanetWidget* getPlanet() const;
    const PlanetParallax& getFarParallax() const { return far_; }
    const PlanetParallax& getNearParallax() const { return near_; }

    void handleCinemaCommand(const std::string& command);
    // The planet (and the parallax layers) turn by `angle` degrees.
    void rotateStep(const JTime& time, int mode, float angle);
    // Within 0.85 of the planet's half width from its centre.
    bool hitsPlanet(const ofPoint& layoutPoint) const;

    // Angle (degrees) and length of the vector between the first two touches
    // in id order; zero for fewer touches.
    static void twoFingerVector(const TouchMap& touches, float& angle, float& length);

private:
    void openVisit();
    void takeReturnTarget();
    void updateCinemaButton();
    void setCinemaPaused(bool paused);
    void restoreElementImages();
    void endTwist();
    void stopIntro();
    ofPoint toLayout(const ofPoint& point) const;
    TouchMap toLocalTouches(const TouchMap& touches) const;

    bool uiShown_ = false;
    WeakRef<Widget> planet_;
    WeakRef<Widget> rotLeft_;
    WeakRef<Widget> rotRight_;
    ofPoint lastTouch_;
    bool dragging_ = false;
    DoubleTapDetector doubleTap_;
    bool locked_ = false;
    PlanetControl control_;
    PlanetAppearEffects effects_;
    TouchMap gestureTouches_;
    PlanetParallax far_;
    PlanetParallax near_;
    int twistTouches_ = 0;
    float previousStep_ = 0.0f;
    float lastStep_ = 0.0f;
    JTime gestureStart_;
    JTime gestureClock_;
    bool showedIntro_ = false;
    float introAngleOffset_ = 0.0f;
    FlingTracker fling_;
    ButtonSpin spin_;
};
