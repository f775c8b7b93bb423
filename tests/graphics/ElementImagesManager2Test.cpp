// Element pictures and border styles from element image descriptions, and the
// style and caption of an element in the game state.
#include "HeadlessFrame.h"
#include "resources/ImageCacheTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ScalingImage.h"
#include "model/Game.h"
#include "resources/Localization.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

namespace {

class ElementImages : public HeadlessFrame {};

// A name without a cache entry counts as 0, so a picture that was released and one that was never
// loaded look the same here.
unsigned references(ImageCacheEnvironment& env, const std::string& name)
{
    ImageManager::EntryInfo info;
    return env.entry(name, 0, info) ? static_cast<unsigned>(info.refCount) : 0u;
}

using Style = ElementBorderStyle;

} // namespace

TEST_F(ElementImages, AtlasesAdditionsAndBuiltInStyles)
{
    // The environment stands outside the inner block so that the cache can still be asked for its
    // counts after the manager is destroyed.
    ImageCacheEnvironment env;
    {
        ElementImagesManager2 elements;
        elements.load("elements/atlases.xml");
        EXPECT_TRUE(elements.isLoaded());

        // Fire is in atlases "b.png" and "a.png": "a.png" wins.
        const ImageRegion fire = elements.getElementRegion("Fire");
        ASSERT_NE(fire.getImage(), nullptr);
        // The width tells which atlas was used: 96 is "a.png", while the picture behind Water is
        // 192 wide and so another one.
        EXPECT_EQ(fire.getImage()->getUnscaledWidth(), 96.0f);
        EXPECT_EQ(fire.getRect(), ofRectangle(0, 0, 48, 48));
        EXPECT_EQ(elements.getElementImage("Fire"), fire.getImage());
        const ImageRegion water = elements.getElementRegion("Water");
        ASSERT_NE(water.getImage(), nullptr);
        EXPECT_EQ(water.getImage()->getUnscaledWidth(), 192.0f);
        // The whole second picture, in design units.
        const ImageRegion addition = elements.getAdditionRegion("Water");
        ASSERT_NE(addition.getImage(), nullptr);
        EXPECT_EQ(addition.getRect(), ofRectangle(0, 0, 10, 5));
        // An element without an addition, like an unknown name, gives a region with a null image
        // rather than an error, so callers have to test getImage().
        EXPECT_EQ(elements.getAdditionRegion("Fire").getImage(), nullptr);
        EXPECT_EQ(elements.getElementRegion("Nobody").getImage(), nullptr);
        EXPECT_EQ(elements.getElementImage("Nobody"), nullptr);

        // Without "Layout": the built-in table. Overflow's picture is missing and
        // does not widen the maximum; Transparency has none.
        EXPECT_FLOAT_EQ(elements.getMaxBorderWidth(), 60.0f);
        EXPECT_FLOAT_EQ(elements.getMaxBorderHeight(), 50.0f);
        // Solid is only 40 by 40, so the maximum of 60 by 50 above comes from other styles of the
        // table.
        EXPECT_EQ(elements.getStyleRegion(Style::Solid).getRect(), ofRectangle(0, 0, 40, 40));
        EXPECT_EQ(elements.getStyleRegion(Style::Transparency).getImage(), nullptr);
        EXPECT_EQ(elements.getStyleRegion(Style::Overflow).getImage(), nullptr);
        EXPECT_EQ(elements.getStyleRegion(Style::Overflow).getRect(), ofRectangle());
        EXPECT_EQ(elements.getStyleColor(Style::Overflow), 0xFF000000u);
        // Two styles may share one picture, so equal images do not mean equal styles.
        EXPECT_EQ(elements.getStyleRegion(Style::Final).getImage(), elements.getStyleRegion(Style::Dublicate).getImage());

        // A second load adds nothing over what is there.
        elements.load("elements/layout_solid.xml");
        EXPECT_EQ(elements.getElementRegion("Fire").getRect(), fire.getRect());
        EXPECT_EQ(elements.getStyleColor(Style::Solid), 0xFF000000u);
        EXPECT_EQ(references(env, "elements/a.png"), 1u); // one reference per atlas path
        EXPECT_GE(references(env, "elements/border_solid.png"), 1u);
    }
    // Destruction gives every reference back.
    for (const char* name : {"elements/a.png", "elements/b.png", "elements/extra.png", "elements/border_solid.png",
                             "elements/border_gray.png"})
        EXPECT_EQ(references(env, name), 0u) << name;
}

TEST_F(ElementImages, LayoutSections)
{
    ImageCacheEnvironment env;
    ElementImagesManager2 solid;
    solid.load("elements/layout_solid.xml");
    EXPECT_NE(solid.getStyleRegion(Style::Solid).getImage(), nullptr);
    EXPECT_EQ(solid.getStyleColor(Style::Solid), 0xFFABCDEFu);
    // A file with its own layout replaces the built-in table instead of adding to it: Ghost is not
    // listed, so it has no picture and the opaque black default.
    EXPECT_EQ(solid.getStyleRegion(Style::Ghost).getImage(), nullptr);
    EXPECT_EQ(solid.getStyleColor(Style::Ghost), 0xFF000000u);
    // Only the 40 wide Solid border counts now; with the built-in table the maximum was 60.
    EXPECT_FLOAT_EQ(solid.getMaxBorderWidth(), 40.0f);

    ElementImagesManager2 colours;
    colours.load("elements/layout_colors.xml");
    struct Case {
        Style style;
        uint32_t color;
        bool image;
    };
    // Colour and picture are independent. Solid has a colour of its own, while Final, Ghost and
    // Transparency share 0xFF112233. Transparency takes that colour although it has no picture,
    // and NoPair gets neither, which leaves it black.
    for (const Case& c : {Case{Style::Solid, 0xFFABCDEFu, true}, Case{Style::Final, 0xFF112233u, true},
                          Case{Style::Ghost, 0xFF112233u, true}, Case{Style::Transparency, 0xFF112233u, false},
                          Case{Style::NoPair, 0xFF000000u, false}}) {
        EXPECT_EQ(colours.getStyleColor(c.style), c.color) << static_cast<int>(c.style);
        EXPECT_EQ(colours.getStyleRegion(c.style).getImage() != nullptr, c.image) << static_cast<int>(c.style);
    }

    // Missing and broken files: no elements, the built-in styles.
    for (const char* file : {"elements/none.xml", "elements/broken.xml"}) {
        ElementImagesManager2 empty;
        empty.load(file);
        // True even though the file gave nothing, so isLoaded tells that a load was run, not that
        // elements were found.
        EXPECT_TRUE(empty.isLoaded());
        EXPECT_EQ(empty.getElementRegion("Fire").getImage(), nullptr) << file;
        EXPECT_NE(empty.getStyleRegion(Style::Solid).getImage(), nullptr) << file;
    }
}

TEST(ElementStyles, StyleFollowsTheGameStateAndCaptions)
{
    ImageCacheEnvironment env;
    env.application().createConfig();
    Config& config = *env.application().getConfig();
    // The two markings are stored in the config as times and count while that time is still ahead.
    // This value lies 3600 past the application's clock, so it is on; "0" is long over, so it is
    // off.
    const std::string later = std::to_string(env.application().getCurrentTime() + 3600);

    struct Case {
        const char* what;
        int64_t ghostTime;
        bool final;
        bool hasPair;
        bool finalMark;
        bool noPairMark;
        Style expected;
    };
    // The order of the checks shows in cases where several states hold at once: ghost wins over
    // final, and final over the missing pair. Final and the missing pair need their marking
    // switched on, otherwise the element looks Solid; ghost is tried only with both markings on.
    const Case cases[] = {
        {"ghost and final", 5, true, false, true, true, Style::Ghost},
        {"final without a pair", 0, true, false, true, true, Style::Final},
        {"without a pair", 0, false, false, false, true, Style::NoPair},
        {"final without a pair, no markings", 0, true, false, false, false, Style::Solid},
        {"with a pair", 0, false, true, true, true, Style::Solid},
    };
    for (const Case& c : cases) {
        // Both keys are set for each case, so no marking is carried over from the case before.
        config.setString(cfgkey::initgame_params_final, c.finalMark ? later : "0");
        config.setString(cfgkey::initgame_params_nonpaired, c.noPairMark ? later : "0");
        Game::ElementInfo element;
        element.setGhostTime(c.ghostTime);
        element.setFinal(c.final);
        element.setHasPair(c.hasPair);
        // A ghost is an element whose ghost time is above 0; the manager gets only the yes or no,
        // not the time. The values pass through ElementInfo, so its setters and getters are
        // checked along the way.
        EXPECT_EQ(ElementImagesManager2::getElementStyle(element.getGhostTime() > 0, element.hasPair(),
                                                         element.isFinal()),
                  c.expected)
            << c.what;
    }

    Localization localization(BuildPaths::bundleDir() + "/localization", "EN");
    // The object starts in "EN"; the Russian captions expected below depend on this switch.
    localization.setLanguage("RU", nullptr);
    Localization::setInstance(&localization);
    EXPECT_EQ(ElementImagesManager2::getCaption("Fire", Style::Solid), "Огонь");
    EXPECT_EQ(ElementImagesManager2::getCaption("Fire", Style::Final), "Огонь");
    // A ghost hides its name: the caption is the text for "LOCKED", whichever element is asked
    // for.
    EXPECT_EQ(ElementImagesManager2::getCaption("Fire", Style::Ghost), localization.getString("LOCKED"));
    // Guards the check above, which would also pass if both sides were just the bare key.
    EXPECT_NE(localization.getString("LOCKED"), "LOCKED");
    EXPECT_EQ(ElementImagesManager2::getCaption("Fire", Style::Shadow), "");
    // A value outside the enumeration is accepted and has an empty caption, like Shadow.
    EXPECT_EQ(ElementImagesManager2::getCaption("Fire", static_cast<Style>(99)), "");
    // The instance points to a local object, so it has to be cleared before that object goes out
    // of scope.
    Localization::setInstance(nullptr);
}
