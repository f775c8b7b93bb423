#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/host/HostOverlay.h"
#include "platform/host/HostWebView.h"

// The modal web panel over the game: a dark frame filling the window, a white
// content area (the page's place: its address on the first line and a spinner
// while it loads), the close button at (2, 2, 29, 29) and a short bounce when
// it appears. The page shows in the content area through the host's web view
// once it has loaded and the bounce has ended, and is hidden when the panel
// starts to fade out; where the web engine cannot run (no display, a headless
// run) the page opens in the desktop's browser instead. Only http and https
// addresses are shown and passed on. Touches and the back key go to the panel
// while it is up (the page takes the pointer over its own area, and the
// keyboard once clicked, but never Escape); the close button or the back key
// fade it out.
class IOSWikipediaView : public HostOverlayItem, private HostWebView::Listener {
public:
    enum class State { Loading, Loaded, Closing };
    // Where the page is shown: nowhere yet, in the panel, in the browser.
    enum class Shown { None, Page, Browser };

    static constexpr float kCloseX = 2.0f;
    static constexpr float kCloseY = 2.0f;
    static constexpr float kCloseSide = 29.0f;
    static constexpr uint64_t kFadeMicros = 300000;
    static constexpr std::chrono::seconds kOpenerWindow{5};

    explicit IOSWikipediaView(uint64_t nowMicros);
    ~IOSWikipediaView() override;

    // Creates a panel, puts it on the host overlay, shows it and loads the
    // address (no extra parameters). Main thread.
    static IOSWikipediaView* showPage(const std::string& address);

    // Starts the appearance bounce.
    void show(uint64_t nowMicros);
    // Loads the page built by generateURL: in the panel's web view, or in the
    // browser where the web engine cannot run.
    void loadURL(const std::string& address, const std::map<std::string, std::string>& params = {});
    // The close button's action.
    void cancel();
    void dismiss(bool animated);

    // Page events.
    void webViewDidFinishLoad();
    void didFailLoadWithError(const std::string& domain, int code);

    // The address with its parameters: "address?k=v&..." with every value
    // percent-escaped in UTF-8 ("!*'();:@&=+$,/?%#[]" among them); the address
    // unchanged without parameters.
    static std::string generateURL(const std::string& address, const std::map<std::string, std::string>& params);
    // Whether a load error leaves the panel open: an interrupted frame load,
    // or a load cancelled because the next one started (a link followed
    // while the page was still loading).
    static bool isIgnoredLoadError(const std::string& domain, int code);

    State state() const { return state_; }
    float scale() const { return scale_; }
    float alpha() const { return alpha_; }
    const std::string& loadingURL() const { return shownURL_; }
    Shown shown() const { return shown_; }
    // The page's orientation attribute: 90 in a landscape window, 0 for none.
    int orientationAttribute() const { return orientationAttribute_; }

    // HostOverlayItem
    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

    // The appearance scale at a time after show (0.001 to 1.1, 0.9, then 1).
    static float bounceScale(uint64_t elapsedMicros);

    // The web view's rectangle (11, 11, W - 22, H - 21) and the close
    // button's, in window pixels, for a panel of W x H points.
    static HostWebView::Rect webViewFrame(float widthPoints, float heightPoints, float pixelScale);
    static HostWebView::Rect closeButtonFrame(float pixelScale);

private:
    void updateWebOrientation();
    bool isLandscape() const { return widthPoints_ > heightPoints_; }
    void openInBrowser(const std::string& url);
    // Shows the page over the content area while it is loaded and settled.
    void placeWebView();

    // HostWebView::Listener
    void webViewLoaded() override;
    void webViewFailed(const std::string& domain, int code) override;
    void webViewEnded() override;
    void webViewEscape() override;

    State state_ = State::Loading;
    uint64_t shownAt_ = 0;
    uint64_t closingAt_ = 0;
    bool closingStarted_ = false;
    float scale_ = 0.001f;
    float alpha_ = 1.0f;
    float widthPoints_;
    float heightPoints_;
    bool pressedClose_ = false;
    float pixelScale_;
    int orientationAttribute_ = 0;
    bool landscapeApplied_ = false;
    Shown shown_ = Shown::None;
    std::unique_ptr<HostWebView> webView_;
    // The web view goes at the next update, outside the engine's callbacks.
    bool dropWebView_ = false;
    std::string shownURL_;
    std::string traceURL_;
    std::shared_ptr<bool> alive_;
};
