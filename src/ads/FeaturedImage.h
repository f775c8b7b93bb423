#pragma once

#include "ads/FeaturedBanner.h"
#include "ui/Widget.h"

#include <string>

class JImage;

// The featured banners' widget (layout tag "FeaturedImage"): shows the
// manager's banners one after another. Each banner idles 2 s hidden, slides in
// from beyond the screen's left edge in 1 s (overshooting and settling),
// stays 3 s, pulses 1 s by at most 5 %, stays 7 s more and slides out in 1 s.
// A tap opens its link and lets it rest a day; the banner then slides out.
// The widget draws nothing itself: its own image child holds the picture.
class FeaturedImage : public Widget {
public:
    enum State {
        kBeforeFirstAppearance = 0,
        kIdle = 1,
        kLoading = 2,
        kSlidingIn = 3,
        kShown = 4,
        kPulsing = 5,
        kWaiting = 6,
        kSlidingOut = 7,
    };

    FeaturedImage();
    ~FeaturedImage() override;

    void willAppear() override;
    void update(JTime frameTime) override;
    void draw() override {}
    bool touchDown(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void describe(std::string& out) const override;

    int getState() const { return state_; }
    const FeaturedBanner& getBanner() const { return banner_; }
    JImage* getImageChild() const { return image_; }
    // Where the picture rests while hidden: one picture width beyond the
    // screen's left edge, in the widget's coordinates.
    float getHiddenX() const;

private:
    void setState(int state);
    void animate();
    void loadNextBanner();
    void releasePicture();
    bool holdsPicture() const;
    bool isInside(const ofPoint& point) const;

    JImage* image_ = nullptr;
    FeaturedBanner banner_;
    // The path the shown picture was taken from, released when it goes.
    std::string picturePath_;
    int state_ = kBeforeFirstAppearance;
    float clock_ = 0.0f;
    bool pressed_ = false;
    bool clicked_ = false;
};
