// A real start-up over the sample bundle: once the set-up queue is empty,
// every sample element and group has its picture and every border style of
// the sample "Layout" its image.
#include "application/Application.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ScalingImage.h"
#include "platform/host/PngImage.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/StartUpFrames.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first column of a content table, without its header.
std::vector<std::string> sampleNames(const std::string& table)
{
    std::ifstream in(BuildPaths::sourceDir() + "/tools/content/" + table);
    std::vector<std::string> names;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (!line.empty())
            names.push_back(line.substr(0, line.find(',')));
    return names;
}

} // namespace

TEST(SampleBundleImages, EveryElementGroupAndStyleHasItsPicture)
{
    SampleStartUp startUp(64, 64);
    ASSERT_TRUE(startUp.gl().ok()) << startUp.gl().error();
    StdoutCapture log;
    [&] {
        ZOApp zo;
        zo.setup();
        runStartUpUntilSettled(zo);
        Application* app = zo.getApplication();
        ASSERT_NE(app, nullptr);
        ElementImagesManager2* elements = app->getElementImagesManager();
        GroupImagesManager* groups = app->getGroupImagesManager();
        ASSERT_NE(elements, nullptr);
        ASSERT_NE(groups, nullptr);
        EXPECT_TRUE(elements->isLoaded());
        EXPECT_TRUE(groups->isLoaded());

        const std::vector<std::string> elementNames = sampleNames("elements.csv");
        ASSERT_GT(elementNames.size(), 40u);
        for (const std::string& name : elementNames) {
            const ImageRegion region = elements->getElementRegion(name);
            ASSERT_NE(region.getImage(), nullptr) << name;
            EXPECT_TRUE(region.getImage()->isLoaded()) << name;
            EXPECT_GT(region.getRect().width, 0.0f) << name;
        }
        EXPECT_NE(elements->getAdditionRegion("Life").getImage(), nullptr);
        for (const std::string& name : sampleNames("groups.csv")) {
            EXPECT_NE(groups->getGroupRegion(name).getImage(), nullptr) << name;
            EXPECT_NE(groups->getGroupColor(name), 0xFFFFFFFFu) << name;
        }
        for (int style = 2; style <= 11; ++style) {
            const ImageRegion region = elements->getStyleRegion(static_cast<ElementBorderStyle>(style));
            ASSERT_NE(region.getImage(), nullptr) << style;
            EXPECT_TRUE(region.getImage()->getTextureReference().isAllocated()) << style;
        }
        EXPECT_GT(elements->getMaxBorderWidth(), 0.0f);
        // Cells are the same design size in every folder.
        EXPECT_EQ(elements->getElementRegion("Fire").getRect().width, 48.0f);
    }();
    std::string text = log.finish();
    EXPECT_EQ(text.find("OF_FATAL_ERROR"), std::string::npos);
    if (HasFailure())
        std::cerr << text;
}

// The planet's element discs: each initial reads outwards from the globe's
// centre, so that it stands upright when its element is turned to the top.
// Turned back by its place around the globe, every disc of one initial shows
// the same letter.
// The decoration drawn over every framed element (on the game's panes, the
// mini-games' tiles, the planet's cards) marks nothing: no opaque spot that
// reads as a "new" mark, only a faint shine.
TEST(SampleBundleImages, TheDecorationOverEveryElementIsFaint)
{
    for (const char* folder : {"1024x768", "2048x1536", "640x1136"}) {
        SCOPED_TRACE(folder);
        PngImage overflow;
        ASSERT_TRUE(overflow.load(BuildPaths::bundleDir() + "/resolution/" + folder + "/elements/border_overflow.png"));
        size_t opaque = 0, shown = 0;
        for (size_t at = 3; at < overflow.rgba.size(); at += 4) {
            opaque += overflow.rgba[at] > 0x80;
            shown += overflow.rgba[at] > 0;
        }
        EXPECT_EQ(opaque, 0u);
        EXPECT_GT(shown, 0u);
    }
}

TEST(SampleBundleImages, PlanetDiscsReadOutwardsFromTheGlobe)
{
    const std::string folder = BuildPaths::bundleDir() + "/resolution/1024x768/planet/";
    TiXmlDocument document;
    const std::string text = TempDir::read(folder + "planet.xml");
    document.Parse(text.c_str());
    const float centre = 280.0f, disc = 56.0f;
    // Initial -> the letters turned upright, as 28 x 28 masks.
    std::map<char, std::vector<std::pair<std::string, std::vector<bool>>>> byInitial;
    for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const char* name = layer->Attribute("name");
        if (name == nullptr || std::string(name) == "ocean")
            continue;
        double x = 0, y = 0;
        layer->Attribute("x", &x);
        layer->Attribute("y", &y);
        const float dx = static_cast<float>(x) + disc / 2 - centre;
        const float dy = static_cast<float>(y) + disc / 2 - centre;
        const float turn = std::atan2(dx, -dy);
        const std::string path = layer->Attribute("path");
        PngImage picture;
        ASSERT_TRUE(picture.load(folder + "images" + path.substr(path.rfind('/')) + ".png")) << path;
        const float side = static_cast<float>(picture.width);
        std::vector<bool> mask;
        for (int gy = 0; gy < 28; ++gy) {
            for (int gx = 0; gx < 28; ++gx) {
                // A point of the upright letter, turned by the disc's place.
                const float u = (static_cast<float>(gx) + 0.5f) / 28.0f * side - side / 2;
                const float v = (static_cast<float>(gy) + 0.5f) / 28.0f * side - side / 2;
                const int px = static_cast<int>(side / 2 + u * std::cos(turn) - v * std::sin(turn));
                const int py = static_cast<int>(side / 2 + u * std::sin(turn) + v * std::cos(turn));
                bool white = false;
                if (px >= 0 && py >= 0 && px < static_cast<int>(picture.width) && py < static_cast<int>(picture.height)) {
                    const size_t at = (static_cast<size_t>(py) * picture.width + static_cast<size_t>(px)) * 4;
                    white = picture.rgba[at] > 230 && picture.rgba[at + 1] > 230 && picture.rgba[at + 2] > 230 &&
                            picture.rgba[at + 3] > 128;
                }
                mask.push_back(white);
            }
        }
        byInitial[static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))].emplace_back(name, mask);
    }
    size_t pairs = 0;
    for (const auto& [initial, discs] : byInitial) {
        for (size_t i = 1; i < discs.size(); ++i) {
            size_t both = 0, either = 0;
            for (size_t k = 0; k < discs[0].second.size(); ++k) {
                both += discs[0].second[k] && discs[i].second[k];
                either += discs[0].second[k] || discs[i].second[k];
            }
            EXPECT_GE(static_cast<double>(both), 0.6 * static_cast<double>(either))
                << discs[0].first << " and " << discs[i].first;
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 10u);
}

// The planet's element discs stand apart, each whole on the globe, in every
// resolution folder: no disc covers another's initial.
TEST(SampleBundleImages, PlanetDiscsLieApartOnTheGlobe)
{
    for (const char* folder : {"1024x768", "2048x1536", "640x1136"}) {
        SCOPED_TRACE(folder);
        const std::string base = BuildPaths::bundleDir() + "/resolution/" + folder + "/planet/";
        PngImage globe;
        ASSERT_TRUE(globe.load(base + "images/globe.png"));
        const float radius = static_cast<float>(globe.width) / 2;
        TiXmlDocument document;
        document.Parse(TempDir::read(base + "planet.xml").c_str());
        struct Disc {
            std::string name;
            float x, y, side;
        };
        std::vector<Disc> discs;
        for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            const char* name = layer->Attribute("name");
            if (name == nullptr || std::string(name) == "ocean")
                continue;
            const std::string path = layer->Attribute("path");
            PngImage picture;
            ASSERT_TRUE(picture.load(base + "images" + path.substr(path.rfind('/')) + ".png")) << path;
            double x = 0, y = 0;
            layer->Attribute("x", &x);
            layer->Attribute("y", &y);
            const float side = static_cast<float>(picture.width);
            discs.push_back(Disc{name, static_cast<float>(x) + side / 2, static_cast<float>(y) + side / 2, side});
        }
        ASSERT_GE(discs.size(), 40u);
        for (size_t i = 0; i < discs.size(); ++i) {
            const Disc& a = discs[i];
            EXPECT_LE(std::hypot(a.x - radius, a.y - radius) + a.side / 2, radius) << a.name;
            for (size_t j = i + 1; j < discs.size(); ++j) {
                const Disc& b = discs[j];
                EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), (a.side + b.side) / 2) << a.name << " and " << b.name;
            }
        }
    }
}

// The showcase's banners, link buttons and platform icons carry their
// captions (the game, where the link leads, the platform): a flat picture
// would tell the player nothing.
TEST(SampleBundleImages, TheShowcasePicturesCarryTheirCaptions)
{
    for (const char* folder : {"1024x768", "2048x1536", "640x1136"}) {
        for (const char* name : {"banner_orin", "banner_pell", "link_site", "link_store", "main_store", "pl_ios",
                                 "pl_android", "pl_web"}) {
            PngImage picture;
            const std::string path =
                BuildPaths::bundleDir() + "/resolution/" + folder + "/universe/" + name + ".png";
            ASSERT_TRUE(picture.load(path)) << path;
            ASSERT_GT(picture.width * picture.height, 0u) << path;
            // Letters: pixels far from the picture's own colour in its corner.
            const unsigned char* corner = &picture.rgba[0];
            size_t ink = 0;
            for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
                const unsigned char* p = &picture.rgba[i * 4];
                ink += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 120;
            }
            EXPECT_GT(ink * 50, static_cast<size_t>(picture.width) * picture.height) << path;
        }
    }
}
