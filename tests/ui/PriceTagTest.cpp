// The price tag: where the icon and the text go for each alignment, what its
// XML sets, the icon's picture through loads, unloads and changes, and what it
// draws.
#include "application/Application.h"
#include "core/Device.h"
#include "core/XmlUtils.h"
#include "graphics/FontManager.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "ui/PriceTag.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"
#include "graphics/ScreenScaler.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

// An application with the fixed-advance font as "test" (every character 10
// wide, lines 20 high), a 1024 x 768 design screen, and pictures put straight
// into its image cache.
class PriceTagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ofResetDrawingState();
        Device::setInstance(new NullDevice);
        Application::setInstance(&app);
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
        auto fonts = std::make_unique<FontManager>();
        fonts->addFont("test", std::make_unique<FixedAdvanceFont>());
        app.setFontManager(std::move(fonts));
        addPicture(PriceTag::kDefaultIcon, 32, 32);
    }
    void TearDown() override
    {
        ofResetDrawingState();
        ScreenScaler::instance().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    void addPicture(const std::string& name, float width, float height)
    {
        app.getImageManager()->addImage(name, std::make_unique<SizedImage>(width, height, name));
    }
    unsigned references(const std::string& name) { return app.getImageManager()->getReferenceCount(name); }

    // A tag read from the attributes of a "PriceTag" element.
    std::unique_ptr<PriceTag> load(const std::string& attributes)
    {
        TiXmlDocument document;
        document.Parse(("<PriceTag " + attributes + "/>").c_str());
        auto tag = std::make_unique<PriceTag>();
        tag->loadFromXml("shop/test.xml", document.RootElement());
        return tag;
    }
    // Resources loaded and one arrangement, as the first frame of a screen does.
    static void show(PriceTag& tag)
    {
        tag.loadResources(false);
        tag.update(JTime());
    }

    Application app;
};

} // namespace

TEST_F(PriceTagTest, AlignmentPlacesTheIconAndTheText)
{
    addPicture("shop/wide.png", 64, 32);
    struct Case {
        const char* attributes;
        ofRectangle icon;
        float textX;
        float textY;
    };
    // Text "abcdef" is 60 x 20; an icon is one line (20) high.
    const Case cases[] = {
        // West, centred vertically in 40: the icon overlaps its first fifth
        // with the text, which starts at 0.8 icon widths plus the space.
        {"align=\"W\" width=\"200\" height=\"40\" price_icon=\"shop/wide.png\" space=\"5\"", {0, 12, 40, 20}, 37, 10},
        {"align=\"C\" width=\"200\" height=\"40\"", {60, 12, 20, 20}, 76, 10},
        {"align=\"E\" width=\"200\" height=\"40\"", {124, 12, 20, 20}, 140, 10},
        {"align=\"N\" width=\"200\" height=\"40\"", {60, 0, 20, 20}, 76, 0},
        {"align=\"SW\" width=\"200\" height=\"40\"", {0, 20, 20, 20}, 16, 20},
        // No alignment: the icon stays at 0 and the text is at the space.
        {"width=\"200\" height=\"40\" space=\"3\"", {0, 0, 20, 20}, 3, 0},
        // The label's line height sizes the icon.
        {"align=\"W\" lineHeight=\"30\" width=\"200\" height=\"30\" price_icon=\"shop/wide.png\"", {0, 3, 60, 30}, 48, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PriceTag> tag = load(std::string("font=\"test\" text=\"abcdef\" ") + c.attributes);
        show(*tag);
        EXPECT_EQ(tag->getIcon().getFrame(), c.icon) << c.attributes;
        EXPECT_FLOAT_EQ(tag->getTextOffset().x, c.textX) << c.attributes;
        EXPECT_FLOAT_EQ(tag->getTextOffset().y, c.textY) << c.attributes;
        // Arranging again gives the same places.
        tag->setLayoutDirty();
        tag->update(JTime());
        EXPECT_EQ(tag->getIcon().getFrame(), c.icon) << c.attributes;
        EXPECT_FLOAT_EQ(tag->getTextOffset().x, c.textX) << c.attributes;
    }
}

TEST_F(PriceTagTest, XmlSetsTheTextNotTheTagColour)
{
    std::unique_ptr<PriceTag> red = load("color=\"FFFF0000\" font=\"test\" lineHeight=\"18\" text=\"PRICE\" "
                                         "price_icon=\"shop/coin.png\" space=\"2.5\"");
    EXPECT_EQ(red->getLabel().getTextColor(), 0xFFFF0000u);
    EXPECT_EQ(red->getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(red->getLabel().getFontName(), "test");
    EXPECT_EQ(red->getLabel().getLineHeight(), 18);
    EXPECT_EQ(red->getText(), "PRICE");
    EXPECT_TRUE(red->getLabel().isTextId());
    EXPECT_EQ(red->getIconPath(), "shop/coin.png");
    EXPECT_FLOAT_EQ(red->getSpace(), 2.5f);

    std::unique_ptr<PriceTag> named = load("color=\"red\"");
    EXPECT_EQ(named->getLabel().getTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(named->getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(named->getLabel().getFontName(), "");
    EXPECT_EQ(named->getIconPath(), PriceTag::kDefaultIcon);

    // The widget attribute does not tint the tag even with an alpha in it.
    std::unique_ptr<PriceTag> faded = load("color=\"80FFFFFF\"");
    EXPECT_EQ(faded->getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(faded->getLabel().getTextColor(), 0x80FFFFFFu);

    // A literal text from code.
    red->setText(false, "125");
    EXPECT_EQ(red->getText(), "125");
    EXPECT_FALSE(red->getLabel().isTextId());
}

TEST_F(PriceTagTest, TheIconHoldsItsPictureOnlyWhileLoaded)
{
    addPicture("shop/coin.png", 32, 32);
    std::unique_ptr<PriceTag> tag = load("font=\"test\" text=\"9\" align=\"W\"");
    // Before a load only the path changes.
    tag->setIcon("shop/coin.png");
    EXPECT_EQ(tag->getIcon().getImage(), nullptr);
    EXPECT_EQ(references("shop/coin.png"), 0u);

    show(*tag);
    EXPECT_TRUE(tag->areResourcesLoaded());
    EXPECT_NE(tag->getIcon().getImage(), nullptr);
    EXPECT_EQ(references("shop/coin.png"), 1u);
    // A second load gives the first reference back.
    tag->loadResources(false);
    EXPECT_EQ(references("shop/coin.png"), 1u);

    // While loaded a change swaps the pictures at once; empty is the lightning.
    tag->setIcon("");
    EXPECT_EQ(tag->getIconPath(), PriceTag::kDefaultIcon);
    EXPECT_EQ(references("shop/coin.png"), 0u);
    EXPECT_EQ(references(PriceTag::kDefaultIcon), 1u);
    tag->setIcon("shop/coin.png");
    EXPECT_EQ(references(PriceTag::kDefaultIcon), 0u);
    EXPECT_EQ(references("shop/coin.png"), 1u);
    tag->setIcon(tag->getIconPath());
    EXPECT_EQ(references("shop/coin.png"), 1u);

    // Unloading gives the picture back and returns to the lightning, which the
    // next showing takes.
    tag->unloadResources();
    EXPECT_FALSE(tag->areResourcesLoaded());
    EXPECT_EQ(tag->getIcon().getImage(), nullptr);
    EXPECT_EQ(references("shop/coin.png"), 0u);
    EXPECT_EQ(tag->getIconPath(), PriceTag::kDefaultIcon);
    show(*tag);
    EXPECT_EQ(references(PriceTag::kDefaultIcon), 1u);

    // A preload only queues the picture.
    std::unique_ptr<PriceTag> preloaded = load("");
    app.getImageManager()->holdLoader(true);
    preloaded->loadResources(true);
    EXPECT_FALSE(preloaded->areResourcesLoaded());
    EXPECT_EQ(app.getImageManager()->getPreloadRequests(), std::vector<std::string>{PriceTag::kDefaultIcon});
    app.getImageManager()->holdLoader(false);

    // A tag destroyed while loaded gives its picture back.
    tag.reset();
    EXPECT_EQ(references(PriceTag::kDefaultIcon), 0u);
}

TEST_F(PriceTagTest, WithoutAPictureNothingMoves)
{
    std::unique_ptr<PriceTag> tag = load("font=\"test\" text=\"abc\" align=\"E\" width=\"200\" height=\"40\" "
                                         "price_icon=\"shop/none.png\"");
    show(*tag);
    EXPECT_EQ(tag->getIcon().getImage(), nullptr);
    EXPECT_FLOAT_EQ(tag->getIconWidth(), 0.0f);
    EXPECT_EQ(tag->getTextOffset(), ofPoint(0, 0, 0));
    EXPECT_EQ(tag->getIconOffset(), ofPoint(0, 0, 0));
}

// A screen shown before the fonts are loaded (the window's first screen at
// start-up): the tag is arranged again in the first frame that finds its
// font, as if it had had it from the start.
TEST_F(PriceTagTest, TheTagIsArrangedAgainOnceItsFontArrives)
{
    std::unique_ptr<PriceTag> tag = load("font=\"late\" text=\"abcdef\" align=\"E\" width=\"200\" height=\"40\"");
    show(*tag);
    tag->update(JTime());
    EXPECT_FLOAT_EQ(tag->getIconWidth(), 0.0f);
    // The dump shows no place for a text not yet measured.
    std::string line;
    tag->describe(line);
    EXPECT_EQ(line.find(" textbox="), std::string::npos) << line;

    app.getFontManager()->addFont("late", std::make_unique<FixedAdvanceFont>());
    tag->update(JTime());
    EXPECT_EQ(tag->getIcon().getFrame(), ofRectangle(124, 12, 20, 20));
    EXPECT_FLOAT_EQ(tag->getTextOffset().x, 140.0f);
    line.clear();
    tag->describe(line);
    EXPECT_NE(line.find(" icon=shop/lightning.png textbox=140,10,60,20"), std::string::npos) << line;
}

TEST_F(PriceTagTest, SizingToChildrenTakesTheIconAlone)
{
    std::unique_ptr<PriceTag> tag = load("font=\"test\" text=\"123456789\" align=\"NW\"");
    show(*tag);
    ASSERT_NE(tag->getIcon().getImage(), nullptr);
    tag->fitToChildren(false);
    EXPECT_EQ(tag->getFrame(), ofRectangle(0, 0, 20, 20));
}

TEST_F(PriceTagTest, DrawsTheTextUnderTheIcon)
{
    std::unique_ptr<PriceTag> tag =
        load("font=\"test\" color=\"FF00FF00\" align=\"W\" width=\"100\" height=\"20\" space=\"4\"");
    tag->setText(false, "12");
    show(*tag);
    DrawRecorder recorder;
    tag->render();
    std::vector<DrawRecorder::Op> ops = recorder.ops();
    size_t text = ops.size();
    size_t icon = ops.size();
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == DrawRecorder::Kind::String && text == ops.size())
            text = i;
        if (ops[i].kind == DrawRecorder::Kind::Image && ops[i].text == PriceTag::kDefaultIcon)
            icon = i;
    }
    ASSERT_LT(text, ops.size());
    ASSERT_LT(icon, ops.size());
    EXPECT_LT(text, icon);
    EXPECT_EQ(ops[text].text, "12");
    EXPECT_FLOAT_EQ(ops[text].rect.x, 20.0f); // 0.8 × 20 + 4
    EXPECT_FLOAT_EQ(ops[text].values[1], 1.0f);
    EXPECT_FLOAT_EQ(ops[text].values[0], 0.0f);

    // Drawn again every frame, from the kept runs at the same place; a new
    // text is laid out and drawn at once.
    for (const char* shown : {"12", "345"}) {
        tag->setText(false, shown);
        recorder.clear();
        tag->render();
        std::vector<DrawRecorder::Op> strings = recorder.ofKind(DrawRecorder::Kind::String);
        ASSERT_EQ(strings.size(), 1u) << shown;
        EXPECT_EQ(strings[0].text, shown);
        EXPECT_FLOAT_EQ(strings[0].rect.x, 20.0f) << shown;
    }

    // A text set to empty draws nothing, not the old one.
    tag->setText(false, "");
    tag->update(JTime());
    recorder.clear();
    tag->render();
    EXPECT_TRUE(recorder.ofKind(DrawRecorder::Kind::String).empty());

    // A font the registry does not know draws no text.
    std::unique_ptr<PriceTag> unknown = load("font=\"nope\" text=\"abc\"");
    show(*unknown);
    recorder.clear();
    unknown->render();
    EXPECT_TRUE(recorder.ofKind(DrawRecorder::Kind::String).empty());
}

TEST_F(PriceTagTest, ANewTextIsWrappedAndPlacedAgain)
{
    // A counter whose number changes between frames.
    {
        const char* attributes = "font=\"test\" text=\"500\" align=\"W\" width=\"200\" height=\"40\"";
        std::unique_ptr<PriceTag> tag = load(attributes);
        show(*tag);
        tag->draw();
        EXPECT_EQ(tag->getLabel().getWrappedText(), "500") << attributes;
        tag->setText(false, "1050");
        EXPECT_TRUE(tag->isLayoutDirty());
        tag->draw();
        EXPECT_EQ(tag->getLabel().getWrappedText(), "1050") << attributes;
        EXPECT_FALSE(tag->isLayoutDirty());
        // The same text again changes nothing.
        tag->setText(false, "1050");
        EXPECT_FALSE(tag->isLayoutDirty());
    }
}
