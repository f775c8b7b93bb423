#pragma once

#include "platform/host/HostOverlayItem.h"
#include "types/ofRectangle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // Main thread: frees the texture made for a picture, before the picture
    // is loaded again or destroyed (textures are kept per picture object).
    void forgetTexture(const PngImage& image);
    // Main thread, GL current: the picture's pixels changed (a movie's next
    // picture); its texture takes them, made anew only when its size changed.
    void refreshTexture(const PngImage& image);

    // The wait view: a new one replaces the one up (whose delegate is not
    // told). While a view is up, fading included, touches reach nobody.
    HostWaitView* showWaitView(IOSWaitScreenDelegate* delegate);
    // Removes the view at once when it is the one up; its delegate is not told.
    void removeWaitView(HostWaitView* view);
    HostWaitView* getWaitView() const { return waitView_.get(); }
    bool blocksTouches() const { return waitView_ != nullptr || topModal() != nullptr; }

    // The stack of items over the game, drawn bottom first. Main thread.
    HostOverlayItem* push(std::unique_ptr<HostOverlayItem> item);
    const std::vector<std::unique_ptr<HostOverlayItem>>& items() const { return items_; }
    HostOverlayItem* topModal() const;
    // Whether an item on the stack hides the whole window.
    bool coversWindow() const;
    // Hands a touch (window points) to the top modal item; true when one took it.
    bool touch(HostOverlayItem::Touch phase, float x, float y);
    // Hands the back key to the top modal item; true when one took it.
    bool back();
    // Advances the items and drops the finished ones (the host loop's step).
    void updateItems(uint64_t nowMicros);
    // Drops every item at once (quit, tests).
    void clearItems();
    // The "host" section of the dump: one line per item, bottom first.
    std::vector<std::string> dumpLines() const;

    // The close button's picture of the web panel and the movie
    // ("wiki_close.png" of the bundle), read once; empty when missing.
    static const PngImage& closeButtonImage();

    // Drawing helpers for the items (window pixels).
    void fillRect(float x, float y, float w, float h, float r, float g, float b, float a);
    void drawImage(const PngImage& image, float x, float y, float w, float h, float alpha);
    // A place in window pixels.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
    };
    // The picture as large as fits in the rectangle, its aspect kept, centred
    // (pixel for pixel when that is its own size); `opaque`: drawn over what
    // is below instead of blended with it. Where it went (empty: nothing drawn).
    Rect drawFitted(const PngImage& image, float x, float y, float w, float h, bool opaque = false);
    // One line of text in the bundle's sans face at 14 points, its top left at
    // (x, y), in grey `grey` (0 black, 1 white); nothing without the font.
    void drawText(const std::string& text, float x, float y, float pixelScale, float grey, float alpha);
    // The width of the line in pixels (0 without the font).
    float textWidth(const std::string& text, float pixelScale);
    // The box the glyphs of the line cover when drawText draws it at (0, 0),
    // in pixels (empty without the font).
    ofRectangle textInk(const std::string& text, float pixelScale);
    // One line inside the rectangle (pixels): its ink centred from top to
    // bottom and, with `centreAcross`, from left to right (else from x).
    void drawTextIn(const std::string& text, float x, float y, float w, float h, bool centreAcross, float pixelScale,
                    float grey, float alpha);
    // Removes a view whose fade has ended, then tells its delegate (also done
    // by draw).
    void updateWaitView(uint64_t nowMicros);

private:
    struct Texture {
        unsigned id = 0;
        float u = 1.0f;
        float v = 1.0f;
        uint32_t width = 0;
        uint32_t height = 0;
    };
    const Texture* textureFor(const PngImage& image);
    void drawTexture(const Texture& texture, float x, float y, float w, float h, float alpha, bool blend,
                     bool nearest);
    // Into the bound texture of that power-of-two size.
    void uploadPixels(const PngImage& image, uint32_t textureWidth, uint32_t textureHeight);
    void drawSplash(int width, int height);

    IOSAutoSplashView* splash_ = nullptr;
    std::unique_ptr<HostWaitView> waitView_;
    bool staleTextures_ = false;
    std::map<const PngImage*, Texture> textures_;
    std::vector<uint8_t> edge_;  // a picture's last column, for uploadPixels
    class ofTrueTypeFont* textFont(float pixelScale);

    std::vector<std::unique_ptr<HostOverlayItem>> items_;
    std::unique_ptr<class ofTrueTypeFont> font_;
    bool fontTried_ = false;
    float pointScale_ = 1.0f;  // window pixels per point, read when an item is pushed
};
