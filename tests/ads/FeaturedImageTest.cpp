// The featured banners' widget over a manager and pictures given by hand: its
// cycle of states and where the picture is in each, the tap that opens a link
// and lets the banner rest, the press released outside, and the picture found
// under its plain name on a sharper screen.
#include "PromoTestSupport.h"

#include "ads/FeaturedImage.h"
#include "ads/FeaturedManager.h"
#include "core/EventNames.h"
#include "core/JTime.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "ui/JImage.h"

#include <memory>

using namespace promotest;

namespace {

class FeaturedWidgetServices : public Services {
public:
    int64_t getCurrentTime() const override { return clock; }
    FeaturedManager* getFeaturedManager() const override { return manager; }
    ImageManager* getImageManager() const override { return images; }
    int64_t clock = 1000000;
    FeaturedManager* manager = nullptr;
    ImageManager* images = nullptr;
};

// "id" of every banner click sent.
class BannerClicks : public EventListener {
public:
    BannerClicks() { subscribe(kEventBannerClick); }
    bool onEvent(const Event& event) override
    {
        ids.push_back(event.data.text() != nullptr ? event.data.text() : "");
        return false;
    }
    std::vector<std::string> ids;
};

class FeaturedImageTest : public PromoTest {
protected:
    void SetUp() override
    {
        PromoTest::SetUp();
        ScreenScaler::instance().setDesignSize(320, 480);
        widgetServices.config = &config;
        widgetServices.root = docs.path();
        widgetServices.manager = &manager;
        widgetServices.images = &images;
        ScreenServices::setInstance(&widgetServices);
        manager.setFilePath(docs.file(FeaturedManager::kFileName));
        manager.parse(R"(<banner id="a" url="https://g.example/a" image="https://f.example/a.png" priority="1"/>
<banner id="b" url="https://g.example/b" image="https://f.example/b.png" priority="5"/>)",
                      false);
        root.setFrame(ofRectangle(0, 0, 320, 480));
        widget = new FeaturedImage();
        widget->setFrame(ofRectangle(110, 300, 100, 50));
        widget->setOwnedByParent(true);
        root.addChild(widget, 1, true);
    }
    void TearDown() override
    {
        root.removeAllChildren();
        ScreenScaler::instance().setPixelScale(1.0f);
        PromoTest::TearDown();
    }
    void picture(const std::string& name, float width, float height)
    {
        images.addImage(docs.file(name), std::make_unique<SizedImage>(width, height, name));
    }
    // Frames of 50 ms.
    void run(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            widget->update(JTime::fromMilliseconds(50));
    }
    // Frames of 50 ms until the state is reached; the seconds it took, or -1.
    double runUntil(int state, double limit = 20.0)
    {
        for (double t = 0; t < limit; t += 0.05) {
            if (widget->getState() == state)
                return t;
            widget->update(JTime::fromMilliseconds(50));
        }
        return widget->getState() == state ? limit : -1.0;
    }
    float pictureX() const { return widget->getImageChild()->getPosition().x; }
    std::string line() const
    {
        std::string out;
        widget->describe(out);
        return out;
    }

    FeaturedWidgetServices widgetServices;
    ImageManager images;
    FeaturedManager manager;
    Widget root;
    FeaturedImage* widget = nullptr;
    BannerClicks clicks;
};

} // namespace

TEST_F(FeaturedImageTest, CycleSlidesInFromTheLeftPulsesAndSlidesOut)
{
    picture("a.png", 100, 50);
    picture("b.png", 80, 40);
    EXPECT_EQ(widget->getState(), FeaturedImage::kBeforeFirstAppearance);
    widget->willAppear();
    EXPECT_EQ(widget->getState(), FeaturedImage::kIdle);
    EXPECT_FALSE(widget->getImageChild()->isVisible());

    // Idle 2 s, then the picture loads in the next frame.
    EXPECT_NEAR(runUntil(FeaturedImage::kSlidingIn), 2.1, 0.06);
    EXPECT_EQ(widget->getBanner().id, "a") << "the lower priority first";
    EXPECT_EQ(widget->getBounds().width, 100.0f) << "sized to its picture";
    EXPECT_TRUE(widget->getImageChild()->isVisible());
    // One picture width beyond the screen's left edge, in the widget's terms.
    EXPECT_FLOAT_EQ(widget->getHiddenX(), -210.0f);
    EXPECT_LT(pictureX(), -100.0f);

    // It swings past its place before it settles.
    float rightmost = pictureX();
    for (int frame = 0; frame < 20 && widget->getState() == FeaturedImage::kSlidingIn; ++frame) {
        run(0.05);
        rightmost = std::max(rightmost, pictureX());
    }
    EXPECT_GT(rightmost, 0.0f);
    ASSERT_EQ(widget->getState(), FeaturedImage::kShown);
    EXPECT_FLOAT_EQ(pictureX(), 0.0f);

    EXPECT_NEAR(runUntil(FeaturedImage::kPulsing), 3.0, 0.06);
    float largest = 1.0f;
    for (int frame = 0; frame < 20 && widget->getState() == FeaturedImage::kPulsing; ++frame) {
        run(0.05);
        largest = std::max(largest, widget->getImageChild()->getScaleX());
    }
    EXPECT_GT(largest, 1.02f);
    EXPECT_LE(largest, 1.05f + 1e-5f);
    EXPECT_EQ(widget->getState(), FeaturedImage::kWaiting);
    EXPECT_NEAR(runUntil(FeaturedImage::kSlidingOut), 7.0, 0.06);
    EXPECT_NEAR(runUntil(FeaturedImage::kIdle), 1.0, 0.06);
    EXPECT_FALSE(widget->getImageChild()->isVisible());
    EXPECT_NEAR(pictureX(), widget->getHiddenX(), 1e-3f);

    ASSERT_GT(runUntil(FeaturedImage::kSlidingIn), 0.0);
    EXPECT_EQ(widget->getBanner().id, "b");
    EXPECT_NE(line().find("state=3 banner=b"), std::string::npos);
    EXPECT_EQ(images.getReferenceCount(docs.file("a.png")), 0u) << "the last picture is released";

    // A new appearance starts again at idle, the picture hidden.
    widget->willAppear();
    EXPECT_EQ(widget->getState(), FeaturedImage::kIdle);
    EXPECT_FALSE(widget->getImageChild()->isVisible());
}

TEST_F(FeaturedImageTest, TapOpensTheLinkOnlyWhenReleasedInside)
{
    picture("a.png", 100, 50);
    picture("b.png", 100, 50);
    widget->willAppear();
    // Nothing shown yet: a press is not taken.
    EXPECT_FALSE(widget->touchDown(ofPoint(160, 325)));
    ASSERT_GT(runUntil(FeaturedImage::kShown), 0.0);

    struct Case {
        ofPoint down;
        ofPoint up;
        bool opens;
    };
    const Case cases[] = {
        {{160, 325}, {300, 460}, false},  // slid off the banner
        {{10, 10}, {160, 325}, false},    // pressed elsewhere
        {{160, 325}, {165, 330}, true},
    };
    for (const Case& c : cases) {
        const bool taken = widget->touchDown(c.down);
        widget->touchUp(c.up);
        EXPECT_EQ(taken, c.down.x == 160.0f);
        EXPECT_EQ(device->links.size(), c.opens ? 1u : 0u);
    }
    ASSERT_EQ(device->links.size(), 1u);
    EXPECT_EQ(device->links[0], "https://g.example/a");
    EXPECT_EQ(clicks.ids, (std::vector<std::string>{"a"}));
    ASSERT_NE(manager.find("a"), nullptr);
    EXPECT_EQ(manager.find("a")->clickTime, 1000000u);
    EXPECT_NE(TempDir::read(docs.file(FeaturedManager::kFileName)).find("id=\"a\" target=\"\" reward=\"0\" click=\"1000000\""),
              std::string::npos);

    // The tapped banner leaves at once and rests: "b" comes, then "b" again.
    run(0.05);
    EXPECT_EQ(widget->getState(), FeaturedImage::kSlidingOut);
    for (int round = 0; round < 2; ++round) {
        ASSERT_GT(runUntil(FeaturedImage::kIdle), 0.0);
        ASSERT_GT(runUntil(FeaturedImage::kSlidingIn), 0.0);
        EXPECT_EQ(widget->getBanner().id, "b");
        ASSERT_GT(runUntil(FeaturedImage::kSlidingOut), 0.0);
    }
}

TEST_F(FeaturedImageTest, MissingPictureMarksTheBannerBrokenAndThePlainNameServesASharperScreen)
{
    ScreenScaler::instance().setPixelScale(2.0f);
    // Only "b" is stored, and only under its plain name.
    picture("b.png", 100, 50);
    widget->willAppear();
    ASSERT_GT(runUntil(FeaturedImage::kLoading), 0.0);
    run(0.05);
    EXPECT_EQ(widget->getState(), FeaturedImage::kLoading) << "a@2x.png and a.png missing";
    EXPECT_TRUE(manager.find("a")->imageBroken);
    run(0.05);
    ASSERT_EQ(widget->getState(), FeaturedImage::kSlidingIn);
    EXPECT_EQ(widget->getBanner().id, "b");
    EXPECT_EQ(widget->getImageChild()->getImage()->getEffectiveScale(), 2.0f);

    // Nothing eligible: the widget keeps asking, showing nothing.
    manager.parse("<Banners/>", false);
    ASSERT_GT(runUntil(FeaturedImage::kLoading), 0.0);
    run(1.0);
    EXPECT_EQ(widget->getState(), FeaturedImage::kLoading);
    EXPECT_NE(line().find("state=2 banner=-"), std::string::npos);
}
