#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/host/HostOverlay.h"

// The modal web panel over the game: a dark frame filling the window, a white
// content area (the page's place: its address on the first line and a spinner
// while it loads), the close button at (2, 2, 29, 29) and a short bounce when
// it appears. The page itself opens in the desktop's browser; only http and
// https addresses are shown and passed on. Touches and the back key go to the
// panel while it is up; the close button or the back key fade it out.
class IOSWikipediaView : public HostOverlayItem {
public:
    enum class State { Loading, Loaded, Closing };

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
    // Loads the page: the address built by generateURL goes to the browser.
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
    // Whether a load error leaves the panel open (an interrupted frame load).
    static bool isIgnoredLoadError(const std::string& domain, int code);

    State state() const { return state_; }
    float scale() const { return scale_; }
    float alpha() const { return alpha_; }
    const std::string& loadingURL() const { return shownURL_; }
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

private:
    void updateWebOrientation();

    State state_ = State::Loading;
    uint64_t shownAt_ = 0;
    uint64_t closingAt_ = 0;
    bool closingStarted_ = false;
    float scale_ = 0.001f;
    float alpha_ = 1.0f;
    float widthPoints_;
    float heightPoints_;
    bool pressedClose_ = false;
    int orientationAttribute_ = 0;
    std::string shownURL_;
    std::string traceURL_;
    std::shared_ptr<bool> alive_;
};
