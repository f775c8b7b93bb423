#pragma once

#include <cstdint>
#include <map>
#include <memory>

class HostWaitView;
class IOSAutoSplashView;
class IOSWaitScreenDelegate;
class PngImage;

// What the host draws over each frame after the game, in window pixels: the
// launch splash while it is shown, then the wait view while one is up.
class HostOverlay {
public:
    static HostOverlay& instance();

    // Shows a splash view over the frame (not owned); null removes it and frees
    // its textures at the next draw.
    void setSplash(IOSAutoSplashView* splash);
    IOSAutoSplashView* getSplash() const { return splash_; }
    // Main thread, GL current: makes the splash pictures' textures now, so the
    // first frames do not pay for them.
    void prepareTextures();
    // Main thread, GL current, pixel projection with the origin at the top left.
    void draw(int width, int height);
    // Main thread: frees every texture (also when the context goes away).
    void releaseTextures();

    // The wait view: a new one replaces the one up (whose delegate is not
    // told). While a view is up, fading included, touches reach nobody.
    HostWaitView* showWaitView(IOSWaitScreenDelegate* delegate);
    // Removes the view at once when it is the one up; its delegate is not told.
    void removeWaitView(HostWaitView* view);
    HostWaitView* getWaitView() const { return waitView_.get(); }
    bool blocksTouches() const { return waitView_ != nullptr; }
    // Removes a view whose fade has ended, then tells its delegate (also done
    // by draw).
    void updateWaitView(uint64_t nowMicros);

private:
    struct Texture {
        unsigned id = 0;
        float u = 1.0f;
        float v = 1.0f;
    };
    const Texture* textureFor(const PngImage& image);
    void drawSplash(int width, int height);

    IOSAutoSplashView* splash_ = nullptr;
    std::unique_ptr<HostWaitView> waitView_;
    bool staleTextures_ = false;
    std::map<const PngImage*, Texture> textures_;
};
