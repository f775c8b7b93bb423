/*
 * Drives the items on the shared overlay stack (web panel, alert and movie) with simulated taps
 * and hand-fed times in microseconds, so no test waits for an animation. A tap changes an item's
 * state, and later updates advance its animation and let a finished item leave the stack. Fake
 * tools stand in for the browser opener, whose failure arrives through the main thread queue. The
 * remaining tests call static helpers for load errors, navigation, frames and URLs, which need no
 * panel.
 */
#include "platform/ios/IOSWikipediaView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FakeTools.h"
#include "platform/StderrCapture.h"
#include "platform/host/HostAlert.h"
#include "platform/host/HostMoviePlayer.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostWebView.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"
#include "support/MainThreadPump.h"

namespace {

// The overlay and the main thread queue are singletons, so each test binds the queue to its own
// thread first and clears the stack at the end; otherwise items would leak into the next test.
class HostOverlayItemsTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::instance().bindToCurrentThread(); }
    void TearDown() override { HostOverlay::instance().clearItems(); }

    // A panel on the stack, shown at time 0, its page handed to the (fake) opener.
    IOSWikipediaView* panel(const std::string& address)
    {
        // The stack takes ownership here. The returned pointer is only borrowed and must not be
        // used once the item has left the stack.
        auto* view = static_cast<IOSWikipediaView*>(HostOverlay::instance().push(std::make_unique<IOSWikipediaView>(0)));
        view->show(0);
        view->loadURL(address);
        return view;
    }

    // Steps the stack in 20 ms steps from `from` to `to` (microseconds).
    static void stepItems(uint64_t from, uint64_t to)
    {
        // The end is included: 0 to 600000 makes 31 updates, the last exactly at 600000.
        for (uint64_t t = from; t <= to; t += 20000)
            HostOverlay::instance().updateItems(t);
    }

    static void tap(float x, float y)
    {
        HostOverlay::instance().touch(HostOverlayItem::Touch::Down, x, y);
        HostOverlay::instance().touch(HostOverlayItem::Touch::Up, x, y);
    }
};

} // namespace

TEST_F(HostOverlayItemsTest, WebPanelBouncesInAndFadesOutFromItsCloseButton)
{
    FakeTools tools({"xdg-open"});
    IOSWikipediaView* view = panel("https://a.example/wiki");
    EXPECT_EQ(view->state(), IOSWikipediaView::State::Loaded);
    // No display here: the page went to the browser.
    EXPECT_EQ(view->shown(), IOSWikipediaView::Shown::Browser);
    EXPECT_EQ(view->orientationAttribute(), 90);  // the 1024 x 768 window is wider than tall
    struct Point {
        uint64_t at;
        float scale;
    };
    // The points lie on straight segments from 1.1 at 200 ms down to 0.9 at 350 ms and up to 1.0
    // at 500 ms. For example, at 340 ms the scale is 1.1 - 0.2 * 140 / 150 = 0.9133, and at 360 ms
    // it is 0.9 + 0.1 * 10 / 150 = 0.9067.
    for (Point p : {Point{200000, 1.1f}, Point{340000, 0.913333f}, Point{360000, 0.906667f}, Point{500000, 1.0f}})
        EXPECT_NEAR(IOSWikipediaView::bounceScale(p.at), p.scale, 1e-3) << p.at;
    EXPECT_NEAR(IOSWikipediaView::bounceScale(350000), 0.9f, 1e-4);
    stepItems(0, 600000);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f);

    // A tap on the game below reaches no widget: the panel takes it and stays.
    EXPECT_TRUE(HostOverlay::instance().touch(HostOverlayItem::Touch::Down, 500, 400));
    EXPECT_TRUE(HostOverlay::instance().touch(HostOverlayItem::Touch::Up, 500, 400));
    EXPECT_EQ(view->state(), IOSWikipediaView::State::Loaded);

    // At one pixel a point the close button spans 2 to 31 on both axes, so (15, 15) hits it.
    tap(15, 15);
    EXPECT_EQ(view->state(), IOSWikipediaView::State::Closing);
    // The first update after the tap starts the fade, which lasts 300 ms: 150 ms later alpha is
    // one half, and at 1300000 the panel is gone. From then on only the overlay is queried, not
    // the view.
    HostOverlay::instance().updateItems(1000000);
    HostOverlay::instance().updateItems(1150000);
    EXPECT_NEAR(view->alpha(), 0.5f, 1e-3);
    EXPECT_EQ(HostOverlay::instance().dumpLines().size(), 1u);
    HostOverlay::instance().updateItems(1300000);
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());
    EXPECT_FALSE(HostOverlay::instance().blocksTouches());
}

TEST_F(HostOverlayItemsTest, WebPanelClosesOnRefusedAddressesAndFailedOpeners)
{
    {
        FakeTools tools({"xdg-open"});
        StderrCapture log;
        for (const char* address : {"javascript:x", "file:///etc/passwd", "mailto:a@b.example", ""}) {
            IOSWikipediaView* view = panel(address);
            EXPECT_EQ(view->state(), IOSWikipediaView::State::Closing) << address;
        }
        EXPECT_NE(log.finish().find("web panel: the address is not a web page"), std::string::npos);
        // A refused address must be stopped before the opener is started, not merely fail in it.
        EXPECT_TRUE(tools.runs().empty());
    }
    ::setenv("FAKE_TOOL_EXIT_XDG_OPEN", "1", 1);
    {
        FakeTools tools({"xdg-open"});
        IOSWikipediaView* view = panel("https://a.example/missing");
        // The opener's exit code is known only after it has run, so the main thread has to be
        // pumped until the panel hears of it.
        EXPECT_TRUE(pumpMainThreadUntil([view] { return view->state() == IOSWikipediaView::State::Closing; }));
    }
    ::unsetenv("FAKE_TOOL_EXIT_XDG_OPEN");
    {
        // With no opener available the failure is known at once, and the panel is already closing
        // when loadURL returns.
        FakeTools tools({}, false);
        EXPECT_EQ(panel("https://a.example/wiki")->state(), IOSWikipediaView::State::Closing);
    }
}

// The engine's load errors in the panel's terms, and which of them leave the
// panel open: an interrupted frame load, and a load cancelled because a link
// was followed before the page had finished (the next load goes on).
TEST_F(HostOverlayItemsTest, OnlyInterruptedAndCancelledLoadsLeaveThePanelOpen)
{
    struct Case {
        const char* engineDomain;
        int engineCode;
        const char* domain;
        int code;
        bool open;
    };
    // Domain and code must both match for the panel to stay open: 102 is ignored in the WebKit
    // policy domain but closes the panel under NSURLErrorDomain. Pairs without a translation pass
    // through unchanged, as 399 does.
    const Case cases[] = {
        {"WebKitPolicyError", 102, "WebKitErrorDomain", 102, true},
        {"WebKitNetworkError", 302, "NSURLErrorDomain", -999, true},
        {"WebKitPolicyError", 101, "WebKitErrorDomain", 101, false},
        {"WebKitPolicyError", 103, "WebKitErrorDomain", 103, false},
        {"WebKitNetworkError", 399, "WebKitNetworkError", 399, false},
        {"g-io-error-quark", 39, "g-io-error-quark", 39, false},
        {"NSURLErrorDomain", 102, "NSURLErrorDomain", 102, false},
    };
    for (const Case& c : cases) {
        HostWebView::LoadError error = HostWebView::loadError(c.engineDomain, c.engineCode);
        EXPECT_EQ(error.domain, c.domain) << c.engineDomain << " " << c.engineCode;
        EXPECT_EQ(error.code, c.code) << c.engineDomain << " " << c.engineCode;
        EXPECT_EQ(IOSWikipediaView::isIgnoredLoadError(error.domain, error.code), c.open)
            << c.engineDomain << " " << c.engineCode;
    }
}

// Every navigation of the web's own schemes stays in the page; nothing else
// is followed (nor handed to another program).
TEST_F(HostOverlayItemsTest, OnlyTheWebsOwnSchemesAreFollowedInThePage)
{
    for (const char* address : {"https://a.example/wiki", "HTTP://a.example/", "about:blank", "about:srcdoc",
                                "blob:https://a.example/5f1c", "data:text/html,x"})
        EXPECT_TRUE(HostWebView::keepsNavigation(address)) << address;
    // The whole scheme has to match, so "httpx" fails although it begins with "http". Text without
    // a colon, with an empty scheme or with a space in the scheme is refused as well.
    for (const char* address : {"file:///etc/passwd", "mailto:a@b.example", "javascript:alert(1)", "steam://run/1",
                                "ftp://a.example/", "httpx://a.example/", "", ":x", "https", "ht tp://a.example/"})
        EXPECT_FALSE(HostWebView::keepsNavigation(address)) << address;
}

// The page's rectangle (11, 11, W - 22, H - 21) and the close button's, in
// window pixels: the tablet at one pixel a point, the phone at two.
TEST_F(HostOverlayItemsTest, WebViewAndCloseButtonInWindowPixels)
{
    struct Case {
        float width, height, scale;
        HostWebView::Rect page, close;
    };
    // The margins are taken off in points and the result is scaled: the phone's page is (320 - 22)
    // * 2 = 596 wide and (568 - 21) * 2 = 1094 high.
    const Case cases[] = {
        {1024, 768, 1, {11, 11, 1002, 747}, {2, 2, 29, 29}},
        {320, 568, 2, {22, 22, 596, 1094}, {4, 4, 58, 58}},
    };
    for (const Case& c : cases) {
        HostWebView::Rect page = IOSWikipediaView::webViewFrame(c.width, c.height, c.scale);
        HostWebView::Rect close = IOSWikipediaView::closeButtonFrame(c.scale);
        // Comparing the four numbers as one vector makes a failure print the whole rectangle.
        EXPECT_EQ(std::vector<int>({page.x, page.y, page.width, page.height}),
                  std::vector<int>({c.page.x, c.page.y, c.page.width, c.page.height}))
            << c.width;
        EXPECT_EQ(std::vector<int>({close.x, close.y, close.width, close.height}),
                  std::vector<int>({c.close.x, c.close.y, c.close.width, c.close.height}))
            << c.width;
    }
}

TEST_F(HostOverlayItemsTest, GenerateURLEscapesEveryReservedCharacterInValues)
{
    // Without parameters the address stays as it is, with no trailing question mark.
    EXPECT_EQ(IOSWikipediaView::generateURL("https://a.example/w", {}), "https://a.example/w");
    for (char c : std::string("!*'();:@&=+$,/?%#[]")) {
        std::string url = IOSWikipediaView::generateURL("https://a.example/w", {{"q", std::string("a") + c}});
        char escaped[8];
        // The format writes a literal percent sign and two uppercase hex digits, so "!" becomes
        // %21.
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        EXPECT_EQ(url, std::string("https://a.example/w?q=a") + escaped) << c;
    }
    // A space becomes %20 rather than a plus sign, and a non-ASCII letter is escaped byte by byte:
    // the two UTF-8 bytes of "é" give %C3%A9.
    EXPECT_EQ(IOSWikipediaView::generateURL("https://a.example/w", {{"a", "x y"}, {"b", "\xc3\xa9"}}),
              "https://a.example/w?a=x%20y&b=%C3%A9");
}

TEST_F(HostOverlayItemsTest, AlertAndMovieAreModalAndEndOnce)
{
    HostAlert* alert = HostAlert::show("Error", "Cannot \"connect\"", "OK");
    ASSERT_EQ(HostOverlay::instance().dumpLines().size(), 1u);
    EXPECT_EQ(HostOverlay::instance().dumpLines()[0], R"(alert title="Error" message="Cannot \"connect\"" button="OK")");
    tap(10, 10);  // outside its button
    HostOverlay::instance().updateItems(0);
    EXPECT_EQ(HostOverlay::instance().dumpLines().size(), 1u);
    float x, y, w, h;
    // The button's place is asked from the alert itself, so the tap at its centre holds whatever
    // the layout is.
    alert->buttonFrame(1024, 768, x, y, w, h);
    tap(x + w / 2, y + h / 2);
    HostOverlay::instance().updateItems(0);
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());

    // Every call of the end callback is recorded, so comparing with a single true proves both that
    // it ran once and that it reported a close.
    std::vector<bool> ends;
    HostMoviePlayer::play("plain.mp4", BuildPaths::fixturesDir() + "/movies/plain.mp4",
                          [&ends](bool closed) { ends.push_back(closed); });
    HostOverlay::instance().updateItems(0);
    EXPECT_TRUE(HostOverlay::instance().blocksTouches());
    tap(1024 - 6 - 18, 6 + 18);  // the close button
    // A time this far ahead outlasts any closing animation, while half the range leaves room to
    // add durations without wrapping round.
    HostOverlay::instance().updateItems(UINT64_MAX / 2);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());
}
