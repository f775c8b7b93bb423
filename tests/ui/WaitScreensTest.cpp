// The wait screens made of widgets: cover, waiting picture, references and
// the one-shot registry.
#include "UiTestSupport.h"

#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "ui/ChangeLangWaitScreen.h"
#include "ui/CloudSaveWaitScreen.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own environment with both pictures already in the image cache, and compares
// reference counts with those read before any wait screen was shown. A screen that takes a picture
// and does not give it back shows up as a count above that baseline.
class WidgetWaitScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenScaler& scaler = ScreenScaler::instance();
        // The window is wider than the design, so height decides the scale: 640 / 768 = 0.833,
        // less than 1136 / 1024 = 1.109. The design is then 853 pixels wide and leaves about 141
        // free on either side.
        scaler.setDesignSize(1024, 768);
        scaler.setWindowSize(1136, 640);
        for (const auto& [name, side] : {std::pair{WidgetWaitScreen::kCoverImage, 8.0f},
                                        std::pair{WidgetWaitScreen::kWaitingImage, 64.0f}})
            cache().addImage(name, std::make_unique<SizedImage>(side, side, name));
        // Read after the images are added, so whatever the cache itself counts is part of the
        // baseline.
        coverBefore = cache().getReferenceCount(WidgetWaitScreen::kCoverImage);
        waitingBefore = cache().getReferenceCount(WidgetWaitScreen::kWaitingImage);
    }
    // Runs before env is destroyed, so a screen still installed leaves while the application and
    // its image cache exist.
    void TearDown() override { WaitScreen::setInstance(nullptr); }

    ImageManager& cache() { return *env.application().getImageManager(); }
    Widget& overlay() { return env.application().getOverlayRoot(); }
    void expectReferencesBack()
    {
        EXPECT_EQ(cache().getReferenceCount(WidgetWaitScreen::kCoverImage), coverBefore);
        EXPECT_EQ(cache().getReferenceCount(WidgetWaitScreen::kWaitingImage), waitingBefore);
    }

    UiEnvironment env;
    unsigned coverBefore = 0;
    unsigned waitingBefore = 0;
};

} // namespace

TEST_F(WidgetWaitScreens, CoverSpansTheWindowAndThePictureIsCentred)
{
    auto* screen = new CloudSaveWaitScreen;
    WaitScreen::setInstance(screen);
    screen->show();
    // No current screen: both widgets go to the overlay root.
    ASSERT_EQ(overlay().getChildren().size(), 2u);
    // In design units the window is 1136 / 0.833 = 1363.2 wide, and the left margin of 141 pixels
    // becomes 141 / 0.833 = 169.2, hence the negative x. The height fits exactly.
    const ofRectangle cover = screen->getCover().getFrame();
    EXPECT_NEAR(cover.x, -169.2f, 0.5f);
    EXPECT_NEAR(cover.y, 0.0f, 0.5f);
    EXPECT_NEAR(cover.width, 1363.2f, 0.5f);
    EXPECT_NEAR(cover.height, 768.0f, 0.5f);
    EXPECT_EQ(screen->getCover().getZOrder(), WidgetWaitScreen::kZOrder);
    EXPECT_EQ(screen->getCover().getParent(), &overlay());
    // Compared as a byte; adding 0.5 before the cast rounds to the nearest value.
    EXPECT_EQ(static_cast<int>(screen->getCover().getAlpha() * 255.0f + 0.5f), 178);
    // The 64-pixel picture is centred in the design area: (1024 - 64) / 2 = 480 and (768 - 64) / 2
    // = 352.
    EXPECT_EQ(screen->getImage().getFrame(), ofRectangle(480, 352, 64, 64));
    EXPECT_EQ(screen->getImage().getZOrder(), WidgetWaitScreen::kZOrder);
    EXPECT_EQ(cache().getReferenceCount(WidgetWaitScreen::kCoverImage), coverBefore + 1);
    EXPECT_EQ(cache().getReferenceCount(WidgetWaitScreen::kWaitingImage), waitingBefore + 1);
    // The cover takes the touches under it.
    EXPECT_TRUE(screen->getCover().touchDown(ofPoint(-100, 10)));
    screen->getCover().touchUp(ofPoint(-100, 10));

    // Shown twice, held once.
    screen->show();
    EXPECT_EQ(cache().getReferenceCount(WidgetWaitScreen::kCoverImage), coverBefore + 1);
    EXPECT_EQ(overlay().getChildren().size(), 2u);

    // Hiding the current screen also uninstalls it, so from here on the test does not touch the
    // screen pointer.
    screen->hide();
    EXPECT_EQ(WaitScreen::instance(), nullptr);
    EXPECT_TRUE(overlay().getChildren().empty());
    expectReferencesBack();
}

TEST_F(WidgetWaitScreens, DisabledWaitScreensNeitherShowNorHide)
{
    env.device().waitScreenDisabled = true;
    auto* screen = new ChangeLangWaitScreen;
    WaitScreen::setInstance(screen);
    env.application().showWaitScreen();
    EXPECT_TRUE(overlay().getChildren().empty());
    env.application().hideWaitScreen();
    // With wait screens disabled, hiding does not uninstall either; TearDown removes this one.
    EXPECT_EQ(WaitScreen::instance(), screen);
    expectReferencesBack();
}

TEST_F(WidgetWaitScreens, AnyOrderOfInstallShowHideAndDelete)
{
    // Replaced while shown: the old one gives its pictures back and leaves.
    auto* first = new ChangeLangWaitScreen;
    WaitScreen::setInstance(first);
    first->show();
    auto* second = new CloudSaveWaitScreen;
    // Installing a second screen has to clean up after the first, since nobody calls hide() on it.
    WaitScreen::setInstance(second);
    EXPECT_TRUE(overlay().getChildren().empty());
    expectReferencesBack();
    second->show();
    second->hide();
    EXPECT_EQ(WaitScreen::instance(), nullptr);
    EXPECT_TRUE(overlay().getChildren().empty());
    expectReferencesBack();

    // Hiding one that is not current leaves the current one installed.
    auto* current = new CloudSaveWaitScreen;
    WaitScreen::setInstance(current);
    // Lives on the stack and is never installed, so its hide() must remove its own widgets without
    // clearing the registry.
    CloudSaveWaitScreen loose;
    loose.show();
    loose.hide();
    EXPECT_EQ(WaitScreen::instance(), current);
    EXPECT_TRUE(overlay().getChildren().empty());

    // Uninstalled while shown.
    current->show();
    WaitScreen::setInstance(nullptr);
    EXPECT_TRUE(overlay().getChildren().empty());
    expectReferencesBack();

    // Without an application nothing is shown.
    Application::setInstance(nullptr);
    CloudSaveWaitScreen orphan;
    orphan.show();
    orphan.hide();
    // Put back before orphan and loose are destroyed at the end of the scope, and before TearDown.
    Application::setInstance(&env.application());
}

TEST_F(WidgetWaitScreens, WithACurrentScreenTheWidgetsGoOnIt)
{
    env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/></Layouts>");
    env.writeLayout("m.xml", "<Layout/>");
    env.application().loadLayouts();
    env.application().changeLayout("MainMenu", "");
    // 30 steps of 20 ms, 600 ms in all, give the layout change time to finish before the current
    // layout is read.
    for (int i = 0; i < 30; ++i)
        env.application().getLayoutSwitcher().update(JTime::fromMilliseconds(20));
    Layout* screen = env.application().getCurrentLayout();
    ASSERT_NE(screen, nullptr);

    auto* wait = new ChangeLangWaitScreen;
    WaitScreen::setInstance(wait);
    env.application().showWaitScreen();
    EXPECT_EQ(wait->getCover().getParent(), screen);
    EXPECT_EQ(wait->getImage().getParent(), screen);
    EXPECT_TRUE(overlay().getChildren().empty());
    env.application().hideWaitScreen();
    EXPECT_EQ(WaitScreen::instance(), nullptr);
    // A slot in the child list may be null, which counts as gone. rfind with position 0 matches
    // only at the start, so this tests for the prefix "wait_". The name is streamed only on
    // failure, when child is not null.
    for (Widget* child : screen->getChildren())
        EXPECT_TRUE(child == nullptr || child->getName().rfind("wait_", 0) != 0) << child->getName();
    expectReferencesBack();
}
