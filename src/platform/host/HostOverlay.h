#pragma once

#include <map>

class IOSAutoSplashView;
class PngImage;

// What the host draws over each frame after the game, in window pixels: the
// launch splash while it is shown.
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

private:
    struct Texture {
        unsigned id = 0;
        float u = 1.0f;
        float v = 1.0f;
    };
    const Texture* textureFor(const PngImage& image);
    void drawSplash(int width, int height);

    IOSAutoSplashView* splash_ = nullptr;
    bool staleTextures_ = false;
    std::map<const PngImage*, Texture> textures_;
};
