// A real start-up over the sample bundle: once the set-up queue is empty,
// every sample element and group has its picture and every border style of
// the sample "Layout" its image.
#include "application/Application.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ScalingImage.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/StartUpFrames.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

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
