/*
 * Runs a modal web panel as an overlay item, driven through update(), draw() and touch().
 * loadURL() checks the address, then gives it to the embedded web view or, without one, to the
 * desktop's browser; both paths report through webViewDidFinishLoad() or didFailLoadWithError().
 * The state goes from Loading to Loaded to Closing and never leaves Closing, so a late page event
 * cannot bring a dismissed panel back. draw() stores the window size that later calls of touch(),
 * placeWebView() and the orientation test work with.
 */
#include "platform/ios/IOSWikipediaView.h"

#include <cmath>
#include <cstdio>

#include "core/Trace.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLinkOpener.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/PngImage.h"
#include "utils/ofUtils.h"

namespace {

// The bounce: 0.001 to 1.1 in 0.2 s, to 0.9 in 0.15 s, to 1 in 0.15 s.
constexpr uint64_t kBounceFirst = 200000;
constexpr uint64_t kBounceSecond = 150000;
constexpr uint64_t kBounceThird = 150000;

// Linear step between two values; length must not be zero. Halfway through the second bounce leg,
// wikiMix(1.1, 0.9, 75000, 150000) gives 1.0.
float wikiMix(float from, float to, uint64_t done, uint64_t length)
{
    return from + (to - from) * static_cast<float>(done) / static_cast<float>(length);
}

bool wikiIsWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Rounds to the nearest pixel, halves away from zero: 11 points at scale 1.5 are 16.5, giving 17.
int wikiPixels(float points, float pixelScale)
{
    return static_cast<int>(std::lround(points * pixelScale));
}

// The page's orientation attribute, set while the window is wider than tall.
const char* const kLandscapeScript = "document.body.setAttribute('orientation', 90);";
const char* const kPortraitScript = "document.body.removeAttribute('orientation');";

} // namespace

IOSWikipediaView::IOSWikipediaView(uint64_t nowMicros) : shownAt_(nowMicros), alive_(std::make_shared<bool>(true))
{
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
    // A profile scale of zero or less becomes 1, so the frames computed before the first draw() do
    // not collapse to nothing.
    pixelScale_ = profile.scale > 0.0f ? profile.scale : 1.0f;
}

IOSWikipediaView::~IOSWikipediaView()
{
    *alive_ = false;
}

// The overlay owns the panel, so the returned pointer must not be deleted. loadURL() can refuse
// the address at once, in which case the returned panel is already Closing.
IOSWikipediaView* IOSWikipediaView::showPage(const std::string& address)
{
    Trace::write("device", "web " + HostLinkOpener::withoutQuery(address));
    uint64_t now = HostClock::monotonicMicros();
    auto* view = static_cast<IOSWikipediaView*>(
        HostOverlay::instance().push(std::make_unique<IOSWikipediaView>(now)));
    view->show(now);
    view->loadURL(address);
    return view;
}

void IOSWikipediaView::show(uint64_t nowMicros)
{
    shownAt_ = nowMicros;
    scale_ = 0.001f;
}

// Each leg subtracts its length before the next is tested. At 425000 the first two legs leave
// 75000, half of the third, so the scale is 0.95.
float IOSWikipediaView::bounceScale(uint64_t elapsed)
{
    if (elapsed < kBounceFirst)
        return wikiMix(0.001f, 1.1f, elapsed, kBounceFirst);
    elapsed -= kBounceFirst;
    if (elapsed < kBounceSecond)
        return wikiMix(1.1f, 0.9f, elapsed, kBounceSecond);
    elapsed -= kBounceSecond;
    if (elapsed < kBounceThird)
        return wikiMix(0.9f, 1.0f, elapsed, kBounceThird);
    // Exactly 1.0, because placeWebView() compares the scale with 1.0 to tell that the panel has
    // settled.
    return 1.0f;
}

std::string IOSWikipediaView::generateURL(const std::string& address, const std::map<std::string, std::string>& params)
{
    if (params.empty())
        return address;
    std::string query;
    // The map hands out keys in sorted order, so the result does not depend on insertion order:
    // b=2 and a=x/y give "?a=x%2Fy&b=2".
    for (const auto& [key, value] : params) {
        if (!query.empty())
            query += '&';
        query += key + "=" + HostMail::percentEncode(value);
    }
    return address + "?" + query;
}

// Domain and code must both match. The panel's own failures use the domain "host", so they are not
// ignored and close the panel.
bool IOSWikipediaView::isIgnoredLoadError(const std::string& domain, int code)
{
    return (domain == "WebKitErrorDomain" && code == 102) || (domain == "NSURLErrorDomain" && code == -999);
}

// The size is reduced in points before scaling, so the margins grow with it: 480 x 320 points at
// scale 2 give x 22, y 22, width 916 and height 598.
HostWebView::Rect IOSWikipediaView::webViewFrame(float widthPoints, float heightPoints, float pixelScale)
{
    return {wikiPixels(11.0f, pixelScale), wikiPixels(11.0f, pixelScale), wikiPixels(widthPoints - 22.0f, pixelScale),
            wikiPixels(heightPoints - 21.0f, pixelScale)};
}

HostWebView::Rect IOSWikipediaView::closeButtonFrame(float pixelScale)
{
    return {wikiPixels(kCloseX, pixelScale), wikiPixels(kCloseY, pixelScale), wikiPixels(kCloseSide, pixelScale),
            wikiPixels(kCloseSide, pixelScale)};
}

void IOSWikipediaView::loadURL(const std::string& address, const std::map<std::string, std::string>& params)
{
    // Cleared before the checks, so a refused address leaves loadingURL() empty instead of naming
    // the previous page.
    shownURL_.clear();
    std::string url = generateURL(address, params);
    // Only web pages are shown and passed on.
    if (!wikiIsWebAddress(url) || !HostLinkOpener::refusal(url).empty()) {
        HostLog::line("web panel: the address is not a web page; closed");
        didFailLoadWithError("host", 1);
        return;
    }
    // The full address is kept for webViewEnded(), which may still have to pass it to the browser.
    // The copy without its query is the one drawn and dumped.
    shownURL_ = url;
    traceURL_ = HostLinkOpener::withoutQuery(url);
    // An existing web view is reused for later loads. The static flag limits the message about a
    // missing engine to once per run of the program, not once per panel.
    if (!webView_) {
        std::string reason;
        webView_ = HostWebView::create(*this, reason);
        static bool told = false;
        if (!webView_ && !told) {
            told = true;
            HostLog::write("web panel: %s; pages open in the desktop's browser", reason.c_str());
        }
    }
    if (webView_) {
        shown_ = Shown::Page;
        webView_->load(url);
        return;
    }
    openInBrowser(url);
}

void IOSWikipediaView::openInBrowser(const std::string& url)
{
    // Set before anything can finish, so updateWebOrientation() sends no script to a web view
    // whose page process has ended.
    shown_ = Shown::Browser;
    std::weak_ptr<bool> alive = alive_;
    auto started = std::chrono::steady_clock::now();
    bool opened = HostLinkOpener::open(url, [this, alive, started](int code) {
        // A nonzero exit counts as a failure only within kOpenerWindow: code 3 after 2 seconds
        // closes the panel, the same code after 10 seconds is ignored.
        bool early = std::chrono::steady_clock::now() - started < kOpenerWindow;
        if (code == 0 || !early)
            return;
        // The panel may be deleted before this task runs, so the liveness flag is tested inside
        // the task, before any member is touched.
        MainThreadQueue::instance().post([this, alive, code] {
            if (alive.lock() && *alive.lock()) {
                HostLog::write("web panel: the browser could not open the page (exit %d)", code);
                didFailLoadWithError("host", code);
            }
        });
    });
    if (!opened) {
        didFailLoadWithError("host", -1);
        return;
    }
    // No page event will arrive from the browser, so loading is ended here; otherwise the spinner
    // would turn until the panel closed.
    webViewDidFinishLoad();
}

void IOSWikipediaView::webViewDidFinishLoad()
{
    // Each page that finishes stops the spinner and learns the orientation.
    if (state_ == State::Closing)
        return;
    state_ = State::Loaded;
    updateWebOrientation();
}

void IOSWikipediaView::updateWebOrientation()
{
    // Remembers which orientation the page was told, so update() can notice a change. A square
    // window counts as portrait, since the test is strictly wider than tall.
    landscapeApplied_ = isLandscape();
    orientationAttribute_ = landscapeApplied_ ? 90 : 0;
    if (webView_ && shown_ == Shown::Page)
        webView_->runScript(landscapeApplied_ ? kLandscapeScript : kPortraitScript);
}

void IOSWikipediaView::webViewLoaded()
{
    webViewDidFinishLoad();
}

void IOSWikipediaView::webViewFailed(const std::string& domain, int code)
{
    didFailLoadWithError(domain, code);
}

void IOSWikipediaView::webViewEnded()
{
    // The web view is the caller here, so it is only marked; update() destroys it later.
    dropWebView_ = true;
    if (state_ != State::Loading) {
        // The page the panel showed is gone.
        dismiss(true);
        return;
    }
    HostLog::line("web panel: the web engine's page process ended before the page loaded; it opens in the desktop's "
                  "browser");
    openInBrowser(shownURL_);
}

void IOSWikipediaView::webViewEscape()
{
    back();
}

void IOSWikipediaView::placeWebView()
{
    if (!webView_ || dropWebView_)
        return;
    // The page stands in the content area once loaded and settled: the bounce
    // scales only the panel the host draws.
    const bool show = state_ == State::Loaded && scale_ == 1.0f;
    // Placed before it is shown, so the page does not appear at an outdated position. Running this
    // on each update also carries a changed window size over to the page.
    if (show)
        webView_->place(webViewFrame(widthPoints_, heightPoints_, pixelScale_), closeButtonFrame(pixelScale_),
                        pixelScale_);
    webView_->setShown(show);
}

void IOSWikipediaView::didFailLoadWithError(const std::string& domain, int code)
{
    if (isIgnoredLoadError(domain, code))
        return;
    dismiss(true);
}

void IOSWikipediaView::cancel()
{
    dismiss(true);
}

void IOSWikipediaView::dismiss(bool animated)
{
    if (state_ == State::Closing)
        return;
    // Entering Closing first makes a second dismissal return early, so the fade is not restarted
    // by repeated cancels or late failures.
    state_ = State::Closing;
    shownURL_.clear();
    // The page goes as the fade-out starts.
    if (webView_)
        webView_->setShown(false);
    if (!animated) {
        finish();
        return;
    }
    // There is no clock reading here; the next update() stamps the start, so the fade runs its
    // full length however late that update comes.
    closingStarted_ = false;
}

void IOSWikipediaView::touch(Touch phase, float x, float y)
{
    if (state_ == State::Closing)
        return;
    // The panel scales about its centre: find the point in its own frame.
    float s = scale_ > 0.001f ? scale_ : 0.001f;
    float px = widthPoints_ / 2.0f + (x - widthPoints_ / 2.0f) / s;
    float py = heightPoints_ / 2.0f + (y - heightPoints_ / 2.0f) / s;
    bool inside = px >= kCloseX && px < kCloseX + kCloseSide && py >= kCloseY && py < kCloseY + kCloseSide;
    // Closing needs both the press and the release on the button. Sliding off and back before the
    // release still counts.
    if (phase == Touch::Down)
        pressedClose_ = inside;
    else if (phase == Touch::Up && pressedClose_ && inside)
        cancel();
    if (phase == Touch::Up || phase == Touch::Cancel)
        pressedClose_ = false;
}

void IOSWikipediaView::back()
{
    cancel();
}

void IOSWikipediaView::update(uint64_t nowMicros)
{
    // Stands before the state test so that an ended web view is also freed while the panel is
    // closing.
    if (dropWebView_) {
        webView_.reset();
        dropWebView_ = false;
    }
    if (state_ != State::Closing) {
        // A time before shownAt_ counts as zero; the unsigned difference would otherwise wrap and
        // skip the bounce.
        scale_ = bounceScale(nowMicros > shownAt_ ? nowMicros - shownAt_ : 0);
        // A window turned the other way (a full screen of another shape) tells the page again.
        if (state_ == State::Loaded && isLandscape() != landscapeApplied_)
            updateWebOrientation();
        placeWebView();
        return;
    }
    if (!closingStarted_) {
        closingStarted_ = true;
        closingAt_ = nowMicros;
    }
    // The first closing update gives 0 and full opacity, 150000 microseconds later alpha is 0.5,
    // and at 300000 the panel finishes. The time must not run backwards, since this difference is
    // unsigned.
    uint64_t done = nowMicros - closingAt_;
    alpha_ = done >= kFadeMicros ? 0.0f : 1.0f - static_cast<float>(done) / static_cast<float>(kFadeMicros);
    if (done >= kFadeMicros) {
        Trace::write("device", "web closed");
        finish();
    }
}

void IOSWikipediaView::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float pixelScale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    pixelScale_ = pixelScale;
    // Points to pixels through the bounce about the centre.
    float cx = widthPoints / 2.0f;
    float cy = heightPoints / 2.0f;
    // Positions scale about the centre, lengths by plain factors. With a width of 320, scale 0.5
    // and 2 pixels per point, the left edge lands at pixel 160 and the panel is 320 pixels wide.
    auto px = [&](float x) { return (cx + (x - cx) * scale_) * pixelScale; };
    auto py = [&](float y) { return (cy + (y - cy) * scale_) * pixelScale; };
    auto size = [&](float v) { return v * scale_ * pixelScale; };
    float a = alpha_;
    // The frame, its border, the white content area.
    overlay.fillRect(px(0), py(0), size(widthPoints), size(heightPoints), 0.3f, 0.3f, 0.3f, 0.8f * a);
    float wx = 11.0f, wy = 11.0f, ww = widthPoints - 22.0f, wh = heightPoints - 21.0f;
    // One point larger on every side than the white area drawn over it, which leaves a border one
    // point wide.
    overlay.fillRect(px(wx - 1), py(wy - 1), size(ww + 2), size(wh + 2), 0.3f, 0.3f, 0.3f, a);
    overlay.fillRect(px(wx), py(wy), size(ww), size(wh), 1.0f, 1.0f, 1.0f, a);
    // The address on the content area's first line, until the page covers
    // it, beside the close button that stands over the area's corner.
    if (!webView_ || !webView_->isShown())
        overlay.drawText(traceURL_, px(kCloseX + kCloseSide + 8), py(wy + 8), pixelScale, 0.24f, a);
    // The spinner while the page loads: twelve dots fading round the centre.
    if (state_ == State::Loading) {
        // One step lasts 83333 microseconds, so twelve steps make a turn in about a second.
        uint64_t step = (HostClock::monotonicMicros() / 83333) % 12;
        for (int i = 0; i < 12; ++i) {
            float angle = static_cast<float>(i) * 3.14159265f / 6.0f;
            float dx = wx + ww / 2.0f + std::cos(angle) * 14.0f;
            float dy = wy + wh / 2.0f + std::sin(angle) * 14.0f;
            // Adding 12 keeps the remainder from going negative. At step 3, dot 3 is opaque, dot 4
            // has lost a twelfth and dot 2 eleven twelfths.
            float fade = static_cast<float>((i - static_cast<int>(step) + 12) % 12) / 12.0f;
            overlay.fillRect(px(dx - 2), py(dy - 2), size(4), size(4), 0.4f, 0.4f, 0.4f, a * (1.0f - fade));
        }
    }
    const PngImage& close = HostOverlay::closeButtonImage();
    // Without a usable image a grey square marks the same area, so the button that touch() tests
    // stays visible.
    if (close.width != 0)
        overlay.drawImage(close, px(kCloseX), py(kCloseY), size(kCloseSide), size(kCloseSide), a);
    else
        overlay.fillRect(px(kCloseX), py(kCloseY), size(kCloseSide), size(kCloseSide), 0.3f, 0.3f, 0.3f, a);
}

std::string IOSWikipediaView::dumpLine() const
{
    // Both tables are indexed by the enum values, so their order must follow State and Shown in
    // the header.
    static const char* const kStates[] = {"loading", "loaded", "closing"};
    static const char* const kShown[] = {"-", "page", "browser"};
    char numbers[64];
    // Rounded to three decimals to keep the text short and steady: a scale of 0.98765 prints as
    // 0.988.
    std::snprintf(numbers, sizeof numbers, " scale=%g alpha=%g", std::round(scale_ * 1000.0f) / 1000.0,
                  std::round(alpha_ * 1000.0f) / 1000.0);
    return "webpanel url=" + (traceURL_.empty() ? std::string("-") : traceURL_) +
           " state=" + kStates[static_cast<int>(state_)] + numbers + " view=" + kShown[static_cast<int>(shown_)];
}
