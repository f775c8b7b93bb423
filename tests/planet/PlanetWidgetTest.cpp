/*
 * Checks what a planet widget builds from its layer, scale and cloud files, and how a parallax
 * layer follows the planet's moves and turns. The widget tests put their files into a temporary
 * world first, because the root and its scale already exist when loading returns. They then take
 * the widget through willAppear, willDisappear and didDisappear, twice where a second showing must
 * change nothing. The parallax test needs no files: it links a control and a layer in a small
 * scene and steps the frames by hand.
 */
#include "PlanetScreenSupport.h"

#include "core/XmlUtils.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetImage.h"
#include "planet/PlanetParallax.h"
#include "planet/PlanetWidget.h"
#include "ui/JImage.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>

#include <cmath>
#include <memory>

using planettest::kFrame;
using planettest::ScreenWorld;

namespace {

// A planet widget read from its XML element (560 x 560 unless given).
std::unique_ptr<PlanetWidget> loadPlanet(const std::string& xml = "<PlanetWidget width=\"560\" height=\"560\"/>")
{
    // The document dies when this function returns, so loadFromXml has to take all it needs from
    // the element during the call.
    TiXmlDocument document;
    xmlParseDocument(document, xml, "test");
    auto planet = std::make_unique<PlanetWidget>();
    planet->loadFromXml("planet_screen.xml", document.RootElement());
    return planet;
}

std::vector<std::string> childNames(Widget& widget)
{
    std::vector<std::string> names;
    for (Widget* child : widget.getChildren())
        names.push_back(child->getName());
    return names;
}

} // namespace

TEST(PlanetWidget, BuildsOnePictureALayerInFileOrder)
{
    ScreenWorld world(R"(<Layer path="layers/globe"/>
<Layer name="air" path="a/b/air" x="200" y="100" width="60" height="40"/>
<Layer name="fire" path="fire" x="40" y="20" width="60"/>
<Other name="x"/>
<Layer name="water" path="layers/water" x="10" y="10" width="30" height="30"/>
)");
    // The pixel scale is 2 only while the planet loads. The frames are read after it is back at 1,
    // so they show a conversion made once, at load.
    ScreenScaler::instance().setPixelScale(2.0f);
    auto planet = loadPlanet();
    ScreenScaler::instance().setPixelScale(1.0f);
    Widget* root = planet->findChild("root", false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getZOrder(), 0);
    // The globe has no name and so appears as an empty string, while the Other element leaves no
    // child at all.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"", "air", "fire", "water"}));
    auto* air = dynamic_cast<PlanetImage*>(root->findChild("air", false));
    auto* fire = dynamic_cast<PlanetImage*>(root->findChild("fire", false));
    ASSERT_NE(air, nullptr);
    ASSERT_NE(fire, nullptr);
    // Pixels are halved at pixel scale 2, sizes are design units already.
    EXPECT_EQ(air->getFrame(), ofRectangle(100, 50, 60, 40));
    // Only the part after the last slash of the layer's path counts: a/b/air becomes air.png in
    // the planet's image folder.
    EXPECT_EQ(air->getImageName(), "planet/images/air.png");
    EXPECT_EQ(air->getString("color"), "-1");
    // A width without a height only places the picture; a path without a
    // slash is taken whole.
    EXPECT_EQ(fire->getPosition().x, 20.0f);
    EXPECT_EQ(fire->getFrame().width, 0.0f);
    EXPECT_TRUE(fire->isAutoSize());
    EXPECT_EQ(fire->getImageName(), "planet/images/fire.png");
    // Registered with the planet model: not discovered, so hidden.
    EXPECT_EQ(PlanetLogic::instance().findElement("fire")->getImage(), fire);
    EXPECT_TRUE(PlanetLogic::instance().findElement("air")->isShown());
}

TEST(PlanetWidget, LayerPathRule)
{
    // Whatever follows the last slash becomes the file name. A trailing slash or an empty path
    // leaves nothing to take, which gives a bare .png and not an error.
    const std::pair<const char*, const char*> table[] = {
        {"layers/water", "/planet/images/water.png"},
        {"water", "/planet/images/water.png"},
        {"a/b/c/", "/planet/images/.png"},
        {"", "/planet/images/.png"},
    };
    for (const auto& [path, image] : table)
        EXPECT_EQ(PlanetWidget::layerImagePath(path), image) << path;
}

TEST(PlanetWidget, MetaScaleAndMissingFiles)
{
    // The argument is the text of the meta file, not its path. Empty text, a missing attribute and
    // text that is not XML all fall back to 1, so a planet keeps its full size.
    EXPECT_EQ(PlanetWidget::metaScale(""), 1.0f);
    EXPECT_EQ(PlanetWidget::metaScale("<Planet/>"), 1.0f);
    EXPECT_EQ(PlanetWidget::metaScale("<Planet scale=\"0.5\"/>"), 0.5f);
    EXPECT_EQ(PlanetWidget::metaScale("not xml"), 1.0f);
    {
        ScreenWorld world;
        // No meta file: scale 1.
        auto planet = loadPlanet();
        ASSERT_NE(planet->findChild("root", false), nullptr);
        EXPECT_EQ(planet->findChild("root", false)->getScaleX(), 1.0f);
    }
    {
        ScreenWorld world;
        std::filesystem::remove(world.env.dir().file("resolution/r/planet/planet.xml"));
        auto planet = loadPlanet();
        EXPECT_EQ(planet->findChild("root", false), nullptr);
        // Without a planet file there is no root, yet the whole appear and disappear sequence must
        // still run. The init flag staying false shows that the set-up was not done.
        planet->willAppear();
        EXPECT_FALSE(planet->getBool("init"));
        planet->willDisappear();
        planet->didDisappear();
    }
}

TEST(PlanetWidget, SizesOnceAndKeepsTheRootAtItsOriginForAnyScale)
{
    ScreenWorld world;
    world.env.dir().write("resolution/r/planet/planet_meta.xml", "<Planet scale=\"0.5\"/>");
    auto planet = loadPlanet("<PlanetWidget width=\"560\" height=\"560\"/>");
    Widget* root = planet->findChild("root", false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getScaleX(), 0.5f);
    planet->willAppear();
    // Loading scales the root, and appearing sizes the planet to match: 560 x 0.5 = 280, with the
    // pivot in the middle at 140.
    EXPECT_EQ(planet->getBounds().width, 280.0f);
    EXPECT_EQ(planet->getPivot().x, 140.0f);
    EXPECT_EQ(root->getPosition().x, 0.0f);
    EXPECT_EQ(root->getPosition().y, 0.0f);
    // The globe's top left is the planet's.
    const ofPoint corner = root->getLocalMatrix().applyToPoint(ofPoint(0, 0));
    EXPECT_NEAR(corner.x, 0.0f, 1e-4);
    planet->willDisappear();
    planet->didDisappear();
    // If the second showing applied the scale again, the width would drop from 280 to 140.
    planet->willAppear();
    EXPECT_EQ(planet->getBounds().width, 280.0f);
    planet->willDisappear();
    planet->didDisappear();
}

TEST(PlanetWidget, CloudsUpToTheFirstGapTurnAboutTheCentreOnce)
{
    ScreenWorld world;
    world.env.dir().write("resolution/r/planet/cloud_ani.xml", "<Widget><Widget name=\"cloud_anim\"/></Widget>");
    auto planet = loadPlanet(R"(<PlanetWidget width="560" height="560">
  <Image name="cloud_01" x="100" y="40" width="50" height="20"/>
  <Image name="cloud_02" x="300" y="400" width="50" height="20"/>
  <Image name="cloud_04" x="10" y="10" width="50" height="20"/>
</PlanetWidget>)");
    planet->willAppear();
    Widget* first = planet->findChild("cloud_01", true);
    Widget* second = planet->findChild("cloud_02", true);
    Widget* fourth = planet->findChild("cloud_04", true);
    // Pivots are relative to the cloud's own corner, so the planet's centre at 280, 280 becomes
    // 280 - 100 = 180 and 280 - 40 = 240 for this cloud. The second one starts right of the centre
    // and gets 280 - 300 = -20.
    EXPECT_EQ(first->getPivot().x, 180.0f);
    EXPECT_EQ(first->getPivot().y, 240.0f);
    EXPECT_EQ(second->getPivot().x, -20.0f);
    EXPECT_NE(first->findChild("cloud_anim", false), nullptr);
    EXPECT_NE(second->findChild("cloud_anim", false), nullptr);
    // The numbering has no cloud_03, so the search ends there. The fourth cloud gets no animation
    // and keeps its pivot at half its own width, 25.
    EXPECT_EQ(fourth->findChild("cloud_anim", false), nullptr);
    EXPECT_EQ(fourth->getPivot().x, 25.0f);
    const float turn = first->getRotation().getDegrees();
    planet->willDisappear();
    planet->didDisappear();
    planet->willAppear();
    // Showing the planet again must neither turn the cloud further nor add a second animation
    // child.
    EXPECT_EQ(first->getRotation().getDegrees(), turn);
    EXPECT_EQ(first->getChildren().size(), 1u);
    planet->willDisappear();
    planet->didDisappear();
}

namespace {

// A screen with the planet in the middle and one parallax layer.
struct ParallaxScene {
    explicit ParallaxScene(const std::string& offsetFactor, const std::string& rotateFactor)
    {
        screen.setFrame(ofRectangle(0, 0, 1024, 768));
        planet.setFrame(ofRectangle(0, 0, 400, 400));
        // The layer is 200 larger than the screen both ways, which leaves a border of 100 on each
        // side when it is centred.
        layer.setFrame(ofRectangle(0, 0, 1224, 968));
        layer.set("offset_factor", offsetFactor);
        layer.set("rotate_factor", rotateFactor);
        screen.addChild(&layer, 0, false);
        screen.addChild(&planet, 1, false);
        control.setWidget(&planet);
        parallax.attach(&control, &layer);
    }
    // Steps sixty frames for each second, rounded so that a product just under a whole number does
    // not lose a frame. The control goes first, so the layer sees the planet's position of the
    // same frame.
    void run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) {
            control.update(kFrame);
            parallax.update(kFrame);
        }
    }
    // Members are destroyed in reverse order, so the parallax and the control go before the
    // widgets they were given.
    Widget screen;
    Widget planet;
    Widget layer;
    PlanetControl control;
    PlanetParallax parallax;
};

} // namespace

TEST(PlanetParallax, ShiftsAndTurnsByItsFactors)
{
    // The scaler is shared by the whole process, so it is reset before and after. The design size
    // equals the scene's screen.
    ScreenScaler::instance().reset();
    ScreenScaler::instance().setDesignSize(1024, 768);
    {
        ParallaxScene scene("1", "0.5");
        EXPECT_EQ(scene.layer.getRotation().getDegrees(), 45.0f);
        scene.run(1.0 / 60.0);
        // At rest the layer is centred on the screen.
        EXPECT_EQ(scene.layer.getPosition().x, -100.0f);
        EXPECT_EQ(scene.layer.getPosition().y, -100.0f);
        // However large the push, the layer only goes from -100 to 0. There its left edge meets
        // the screen's, and going further would uncover a gap.
        scene.control.getMover()->moveBy(ofPoint(2000, 0), JTime::zero, 0);
        scene.run(1.0 / 60.0);
        EXPECT_EQ(scene.layer.getPosition().x, 0.0f);
        // With zero time the turn is complete at once, without a frame: 45 + 60 x 0.5 = 75.
        scene.parallax.rotate(JTime::zero, PlanetRotate::Timed, 60.0f);
        EXPECT_FLOAT_EQ(scene.layer.getRotation().getDegrees(), 75.0f);
    }
    {
        ParallaxScene scene("0", "7");
        // A rotate factor of 7 is not used as given but reads back as 1. The offset factor of 0
        // keeps the layer centred although the planet moves.
        EXPECT_EQ(scene.parallax.getRotateFactor(), 1.0f);
        scene.control.getMover()->moveBy(ofPoint(2000, 300), JTime::zero, 0);
        scene.run(1.0 / 60.0);
        EXPECT_EQ(scene.layer.getPosition().x, -100.0f);
        EXPECT_EQ(scene.layer.getPosition().y, -100.0f);
    }
    {
        // A decelerating 270-degree turn: the layer heads the short way round
        // while the planet heads for +270.
        ParallaxScene scene("1", "1");
        scene.parallax.rotate(JTime::fromSeconds(1.5), PlanetRotate::Decelerating, 270.0f);
        scene.control.getRotate()->rotateBy(JTime::fromSeconds(1.5), PlanetRotate::Decelerating, 270.0f);
        scene.run(0.2);
        // Twelve frames into the 1.5 seconds both are still on their way. The layer falls from 45
        // because 270 degrees forward equals 90 back, while the planet's angle grows.
        const float layer = scene.layer.getRotation().getDegrees();
        const float planet = scene.planet.getRotation().getDegrees();
        EXPECT_LT(layer, 45.0f);
        EXPECT_GT(layer, 0.0f);
        EXPECT_GT(planet, 0.0f);
        EXPECT_LT(planet, 180.0f);
    }
    ScreenScaler::instance().reset();
}
