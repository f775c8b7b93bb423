#pragma once

#include "platform/host/PngImage.h"
#include "types/ofRectangle.h"

#include <cstdint>
#include <string>

// The launch splash: the launch picture over the GL view with a loading bar
// revealed left to right while a star slides along its edge, every 1.15 s. The
// host overlay draws it over each frame; ZOApp fades it out after set-up.
class IOSAutoSplashView {
public:
    // What the launch image name depends on.
    struct ScreenFacts {
        bool idiomAvailable = true;
        int idiom = 1;              // 0 phone, 1 tablet
        float scale = 1.0f;         // main screen scale
        float heightPoints = 768.0f; // main screen bounds height
        std::string systemVersion = "8.0";
        int statusBarOrientation = 3; // 1 portrait
        bool displayLink = true;
    };

    // The animation values at one moment of the cycle.
    struct AnimationState {
        float reveal = 0.0f;   // revealed part of the bar, 0..1 of its width
        float starX = 0.0f;    // star centre along the bar, 0..1 of its width
        float starAlpha = 0.0f;
        float barAlpha = 0.0f;
    };

    static constexpr double kCyclePeriod = 1.15;

    // The launch image name (".png" added to a name without extension); "" for
    // none.
    static std::string getSplashName(const ScreenFacts& facts);
    // Ease-out timing (cubic Bezier through (0, 0), (0, 0), (0.58, 1), (1, 1)).
    static double easeOut(double progress);
    // The four animations at `seconds` since the cycle started.
    static AnimationState animationAt(double seconds);

    // Loads the interface file (frames as fractions of the view) and the
    // pictures from the bundle folder; a missing picture leaves it empty.
    bool load(const std::string& bundleFolder, const ScreenFacts& facts);

    // Sizes the view to the GL view's bounds in pixels; the first layout starts
    // the animations.
    void setBounds(float width, float height);
    void layoutSubviews();
    void prepareImagesForAnimation();
    void startAnimation();
    void restartAnimation();
    // The platform tells that the application will enter the foreground.
    void handleEnterForeground();
    bool isAnimationStarted() const { return animationStarted_; }
    // The animation state now (host clock).
    AnimationState currentAnimation() const;

    float getAlpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }

    // Frames in pixels of the view.
    ofRectangle splashFrame() const;
    ofRectangle progressBarFrame() const;
    ofRectangle loadingFrame() const;

    const std::string& splashName() const { return splashName_; }
    const PngImage& splashImage() const { return splashImage_; }
    const PngImage& barImage() const { return barImage_; }
    const PngImage& starImage() const { return starImage_; }

private:
    ofRectangle scaled(const ofRectangle& fraction) const;

    std::string bundleFolder_;
    std::string splashName_;
    PngImage splashImage_;
    PngImage barImage_;
    PngImage starImage_;
    ofRectangle splashFraction_{0.0f, 0.0f, 1.0f, 1.0f};
    ofRectangle barFraction_{0.3f, 0.85f, 0.4f, 0.03f};
    ofRectangle loadingFraction_{0.3f, 0.85f, 0.4f, 0.03f};
    float width_ = 0.0f;
    float height_ = 0.0f;
    float alpha_ = 1.0f;
    bool animationStarted_ = false;
    bool imagesPrepared_ = false;
    uint64_t cycleStartMicros_ = 0;
};
