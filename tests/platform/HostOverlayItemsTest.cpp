#include "platform/ios/IOSWikipediaView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/FakeTools.h"
#include "platform/StderrCapture.h"
#include "platform/host/HostAlert.h"
#include "platform/host/HostMoviePlayer.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"
#include "support/MainThreadPump.h"

namespace {

class HostOverlayItemsTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::instance().bindToCurrentThread(); }
    void TearDown() override { HostOverlay::instance().clearItems(); }

    // A panel on the stack, shown at time 0, its page handed to the (fake) opener.
    IOSWikipediaView* panel(const std::string& address)
    {
        auto* view = static_cast<IOSWikipediaView*>(HostOverlay::instance().push(std::make_unique<IOSWikipediaView>(0)));
        view->show(0);
        view->loadURL(address);
        return view;
    }

    // Steps the stack in 20 ms steps from `from` to `to` (microseconds).
    static void stepItems(uint64_t from, uint64_t to)
    {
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
    EXPECT_EQ(view->orientationAttribute(), 90);  // the 1024 x 768 window is wider than tall
    struct Point {
        uint64_t at;
        float scale;
    };
    for (Point p : {Point{200000, 1.1f}, Point{340000, 0.913333f}, Point{360000, 0.906667f}, Point{500000, 1.0f}})
        EXPECT_NEAR(IOSWikipediaView::bounceScale(p.at), p.scale, 1e-3) << p.at;
    EXPECT_NEAR(IOSWikipediaView::bounceScale(350000), 0.9f, 1e-4);
    stepItems(0, 600000);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f);

    // A tap on the game below reaches no widget: the panel takes it and stays.
    EXPECT_TRUE(HostOverlay::instance().touch(HostOverlayItem::Touch::Down, 500, 400));
    EXPECT_TRUE(HostOverlay::instance().touch(HostOverlayItem::Touch::Up, 500, 400));
    EXPECT_EQ(view->state(), IOSWikipediaView::State::Loaded);

    tap(15, 15);
    EXPECT_EQ(view->state(), IOSWikipediaView::State::Closing);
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
        EXPECT_TRUE(tools.runs().empty());
    }
    ::setenv("FAKE_TOOL_EXIT_XDG_OPEN", "1", 1);
    {
        FakeTools tools({"xdg-open"});
        IOSWikipediaView* view = panel("https://a.example/missing");
        EXPECT_TRUE(pumpMainThreadUntil([view] { return view->state() == IOSWikipediaView::State::Closing; }));
    }
    ::unsetenv("FAKE_TOOL_EXIT_XDG_OPEN");
    {
        FakeTools tools({}, false);
        EXPECT_EQ(panel("https://a.example/wiki")->state(), IOSWikipediaView::State::Closing);
    }
    // An interrupted frame load leaves the panel open; other errors close it.
    EXPECT_TRUE(IOSWikipediaView::isIgnoredLoadError("WebKitErrorDomain", 102));
    EXPECT_FALSE(IOSWikipediaView::isIgnoredLoadError("WebKitErrorDomain", 101));
    EXPECT_FALSE(IOSWikipediaView::isIgnoredLoadError("NSURLErrorDomain", 102));
}

TEST_F(HostOverlayItemsTest, GenerateURLEscapesEveryReservedCharacterInValues)
{
    EXPECT_EQ(IOSWikipediaView::generateURL("https://a.example/w", {}), "https://a.example/w");
    for (char c : std::string("!*'();:@&=+$,/?%#[]")) {
        std::string url = IOSWikipediaView::generateURL("https://a.example/w", {{"q", std::string("a") + c}});
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        EXPECT_EQ(url, std::string("https://a.example/w?q=a") + escaped) << c;
    }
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
    alert->buttonFrame(1024, 768, x, y, w, h);
    tap(x + w / 2, y + h / 2);
    HostOverlay::instance().updateItems(0);
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());

    std::vector<bool> ends;
    HostMoviePlayer::play("plain.mp4", BuildPaths::fixturesDir() + "/movies/plain.mp4",
                          [&ends](bool closed) { ends.push_back(closed); });
    HostOverlay::instance().updateItems(0);
    EXPECT_TRUE(HostOverlay::instance().blocksTouches());
    tap(1024 - 6 - 18, 6 + 18);  // the close button
    HostOverlay::instance().updateItems(UINT64_MAX / 2);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());
}
