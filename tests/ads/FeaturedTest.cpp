// The featured banners over texts and responses given by hand: the three list
// shapes, the priority rotation, the day's rest after a tap and its file, and
// the picture downloads with their scaled names and name check.
#include "PromoTestSupport.h"

#include "ads/FeaturedManager.h"
#include "ads/RemotePicture.h"
#include "resources/ofxHttpResponse.h"

#include <filesystem>
#include <set>

using namespace promotest;

namespace {

// A clock that moves only when a test adds to it; its start, 1000000, is the click time the tests
// expect in the stored lists.
class ClockServices : public Services {
public:
    int64_t getCurrentTime() const override { return clock; }
    int64_t clock = 1000000;
};

class FeaturedTest : public PromoTest {
protected:
    void SetUp() override
    {
        PromoTest::SetUp();
        // Set after the base class's SetUp, so these services replace any installed before and the
        // manager reads this clock.
        clockServices.config = &config;
        clockServices.root = docs.path();
        ScreenServices::setInstance(&clockServices);
        // Addresses the manager wants to download are collected here; a test plays the replies
        // with answer().
        manager.setRequestSinkForTesting([this](const std::string& url) { requests.push_back(url); });
        manager.setFilePath(docs.file(FeaturedManager::kFileName));
    }
    void TearDown() override
    {
        // The scaler is a shared instance, so a scale of 2 left behind would change the picture
        // names in later tests.
        ScreenScaler::instance().setPixelScale(1.0f);
        PromoTest::TearDown();
    }
    // Each id is a real draw that moves the rotation on, so calling this changes what nextBanner()
    // gives afterwards.
    std::vector<std::string> ids(int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(manager.nextBanner().id);
        return out;
    }
    // Plays a finished download; the manager matches it to its request by the address.
    void answer(const std::string& url, int status, const std::string& body = "picture")
    {
        ofxHttpResponse response;
        response.url = url;
        response.status = status;
        response.responseBody = body;
        manager.newResponse(response);
    }
    // A sorted set, so two listings compare equal whatever order the file system returns.
    std::set<std::string> documents() const
    {
        std::set<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(docs.path()))
            names.insert(item.path().filename().string());
        return names;
    }

    ClockServices clockServices;
    FeaturedManager manager;
    std::vector<std::string> requests;
};

// The lower priority number comes first, so "b" leads although "a" is listed before it. There is
// no root element, which is one of the accepted shapes.
const char* const kTwoBanners = R"(<banner id="a" url="https://g.example/a" image="featured/a.png" priority="5"/>
<banner id="b" url="https://g.example/b" image="featured/b.png" priority="1" reward="3"/>)";

} // namespace

TEST(RemotePictureTest, AddressesNamesAndScaleSuffix)
{
    // The scheme is compared without regard to case and must be exactly http or https; a relative
    // path is not an address.
    EXPECT_TRUE(RemotePicture::isHttpUrl("http://x.example/a.png"));
    EXPECT_TRUE(RemotePicture::isHttpUrl("HTTPS://x.example/a.png"));
    EXPECT_FALSE(RemotePicture::isHttpUrl("httpx://x.example/a.png"));
    EXPECT_FALSE(RemotePicture::isHttpUrl("file:///etc/a.png"));
    EXPECT_FALSE(RemotePicture::isHttpUrl("featured/a.png"));

    EXPECT_EQ(RemotePicture::insertScaleSuffix("https://x.example/p/a.png", 2.0f), "https://x.example/p/a@2x.png");
    EXPECT_EQ(RemotePicture::insertScaleSuffix("https://x.example/p/a.b.png", 3.0f), "https://x.example/p/a.b@3x.png");
    EXPECT_EQ(RemotePicture::insertScaleSuffix("https://x.example/p/a.png", 1.0f), "https://x.example/p/a.png");
    EXPECT_EQ(RemotePicture::insertScaleSuffix("https://x.example/p/name", 2.0f), "https://x.example/p/name");

    for (const char* name : {"a.png", "A-b_c@2x.jpg", "x.jpeg", "y.webp", "z.pvr"})
        EXPECT_TRUE(RemotePicture::isPictureName(name)) << name;
    // The refused names cover other extensions, an empty stem (".png"), no dot at all, and
    // characters such as a blank, a percent sign or a query mark.
    for (const char* name : {"config.txt", "statistics.xml", "..", ".png", "x.sh", "a b.png", "a%2F.png", "", "png",
                             "a.png?x=1"})
        EXPECT_FALSE(RemotePicture::isPictureName(name)) << name;
}

TEST_F(FeaturedTest, ThreeShapesGiveOneListAndPrioritiesAlternate)
{
    // The added banner without an id is left out of the list, while "e" with its empty picture
    // stays, and its priority 3 puts it between "b" (1) and "a" (5).
    const std::string body = kTwoBanners + std::string("\n<banner url=\"u\" image=\"featured/c.png\"/>\n"
                                                       "<banner id=\"e\" image=\"\" priority=\"3\"/>\n");
    for (const std::string& text : {"<Banners>" + body + "</Banners>", "<result>" + body + "</result>", body}) {
        manager.parse(text, false);
        EXPECT_EQ(manager.getOrder(), (std::vector<std::string>{"b", "e", "a"})) << text;
        ASSERT_NE(manager.find("b"), nullptr);
        EXPECT_EQ(manager.find("b")->reward, 3);
        EXPECT_EQ(manager.find("a")->url, "https://g.example/a");
        // The banner without a picture comes in turn but is not valid: the
        // widget skips it.
        EXPECT_EQ(ids(6), (std::vector<std::string>{"b", "e", "a", "b", "e", "a"})) << text;
        EXPECT_FALSE(manager.find("e")->isValid());
    }
    manager.parse("<Banners/>", false);
    EXPECT_TRUE(manager.isEmpty());
    // An empty list gives a banner with an empty id, which callers must check for.
    EXPECT_EQ(manager.nextBanner().id, "");
}

TEST_F(FeaturedTest, TappedBannerRestsADayAcrossARestartAndAReply)
{
    manager.parse(kTwoBanners, false);
    EXPECT_EQ(ids(4), (std::vector<std::string>{"b", "a", "b", "a"}));
    // markClicked() applies to the banner drawn last, so this fifth draw has to be "b" before the
    // tap.
    ASSERT_EQ(manager.nextBanner().id, "b");
    manager.markClicked();
    EXPECT_EQ(ids(3), (std::vector<std::string>{"a", "a", "a"}));

    // A restart reads the click time back; a reply still listing the banner keeps it.
    FeaturedManager restarted;
    restarted.setFilePath(docs.file(FeaturedManager::kFileName));
    restarted.load();
    // The reply carries no click time, so the 1000000 expected below can only come from the loaded
    // file; load() therefore has to run before parse().
    restarted.parse(kTwoBanners, false);
    EXPECT_EQ(restarted.find("b")->clickTime, 1000000u);
    EXPECT_EQ(restarted.nextBanner().id, "a");

    // The limit itself still counts as rest: at 1000000 + kRestSeconds "b" is held back, and one
    // second later it is drawn again.
    clockServices.clock += FeaturedManager::kRestSeconds;
    EXPECT_EQ(restarted.nextBanner().id, "a");
    clockServices.clock += 1;
    EXPECT_EQ(restarted.nextBanner().id, "b");
}

TEST_F(FeaturedTest, TapOnThePackagedListIsStoredInTheDocuments)
{
    const std::string packaged = docs.write("data/featured/feature.xml", kTwoBanners);
    manager.setFilePath(packaged);
    manager.load();
    ASSERT_EQ(manager.nextBanner().id, "b");
    manager.markClicked();
    // The packaged file stays byte for byte the same; the click time goes to a file of its own in
    // the documents folder.
    EXPECT_EQ(TempDir::read(packaged), kTwoBanners);
    EXPECT_NE(TempDir::read(docs.file(FeaturedManager::kFileName)).find("id=\"b\" target=\"\" reward=\"3\" click=\"1000000\""),
              std::string::npos);
}

TEST_F(FeaturedTest, AddressWithAmpersandAndQuoteRoundTripsThroughTheFile)
{
    manager.parse(R"(<banner id="q" url="https://g.example/?a=1&amp;b=&quot;x&quot;" image="featured/q.png"/>)", false);
    // Parsing decodes the entities, so writing has to encode them again, or the stored list would
    // not read back to the same address.
    ASSERT_EQ(manager.find("q")->url, "https://g.example/?a=1&b=\"x\"");
    ASSERT_EQ(manager.nextBanner().id, "q");
    // The tap is what writes the file that the second manager loads.
    manager.markClicked();
    FeaturedManager restarted;
    restarted.setFilePath(docs.file(FeaturedManager::kFileName));
    restarted.load();
    ASSERT_NE(restarted.find("q"), nullptr);
    EXPECT_EQ(restarted.find("q")->url, "https://g.example/?a=1&b=\"x\"");
    EXPECT_EQ(restarted.find("q")->clickTime, 1000000u);
}

TEST_F(FeaturedTest, ScaledPictureFallsBackToThePlainNameAndClearsTheBrokenFlag)
{
    // The scale has to be set before the downloads start, because it decides the "@2x" names
    // requested.
    ScreenScaler::instance().setPixelScale(2.0f);
    manager.parse(R"(<banner id="a" image="https://f.example/p/a.png"/><banner id="b" image="https://f.example/p/b.png"/>)",
                  false);
    manager.startDownloads();
    EXPECT_EQ(requests, (std::vector<std::string>{"https://f.example/p/a@2x.png", "https://f.example/p/b@2x.png"}));

    // Both pictures are missing when the widget first looks.
    for (int i = 0; i < 2; ++i) {
        // markBroken() hits the banner drawn last, so two rounds of draw and mark take both out,
        // and the next draw finds none although the list is not empty.
        manager.nextBanner();
        manager.markBroken();
    }
    EXPECT_EQ(manager.nextBanner().id, "");

    // A failed scaled address leads to one more request, for the plain name; the plain picture is
    // then stored without the suffix.
    answer("https://f.example/p/a@2x.png", 404);
    EXPECT_EQ(requests.back(), "https://f.example/p/a.png");
    answer("https://f.example/p/a.png", 200, "plain");
    EXPECT_EQ(TempDir::read(docs.file("a.png")), "plain");
    // The scaled picture of "b" clears its flag too.
    answer("https://f.example/p/b@2x.png", 200, "scaled");
    EXPECT_EQ(TempDir::read(docs.file("b@2x.png")), "scaled");
    EXPECT_TRUE(manager.getPending().empty());
    // Either banner may come next, so the check is built from the id drawn. The path has the "@2x"
    // name even for "a", which is stored only as "a.png", so whoever loads the picture must try
    // the plain name too.
    const FeaturedBanner next = manager.nextBanner();
    EXPECT_FALSE(next.id.empty());
    EXPECT_EQ(next.image, docs.file(next.id + "@2x.png"));

    // An answer for an address not asked for changes nothing.
    answer("https://f.example/p/c.png", 200);
    EXPECT_FALSE(std::filesystem::exists(docs.file("c.png")));
}

TEST_F(FeaturedTest, PictureNamesOutsideTheRuleAreNotWritten)
{
    // An existing file with a known text shows an overwrite, which a comparison of file names
    // alone would miss.
    docs.write("config.txt", "kept");
    manager.parse(R"(<banner id="a" image="https://f.example/config.txt"/>
<banner id="b" image="https://f.example/statistics.xml"/>
<banner id="c" image="https://f.example/.."/>
<banner id="d" image="https://f.example/x.sh"/>)",
                  false);
    manager.startDownloads();
    // All four addresses are requested, so the name rule takes effect when the answer arrives.
    ASSERT_EQ(requests.size(), 4u);
    const std::set<std::string> before = documents();
    for (const std::string& url : requests)
        answer(url, 200, "payload");
    EXPECT_EQ(documents(), before);
    EXPECT_EQ(TempDir::read(docs.file("config.txt")), "kept");
    // A body over the limit is refused as well.
    manager.parse(R"(<banner id="e" image="https://f.example/e.png"/>)", false);
    manager.startDownloads();
    // One byte over the limit, under a name that is itself allowed, so the size alone causes the
    // refusal.
    answer("https://f.example/e.png", 200, std::string(RemotePicture::kMaxBytes + 1, 'x'));
    EXPECT_FALSE(std::filesystem::exists(docs.file("e.png")));
}
