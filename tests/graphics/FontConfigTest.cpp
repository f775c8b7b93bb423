/*
 * Checks how FontManager turns a font XML file into named sections of font descriptions, without
 * loading a font. The tests write XML into a temporary folder, call loadConfig and compare the
 * resulting sections, mostly as name=path strings. The fixture's folder is also the application's
 * data root, which is what the stored paths are made relative to. Device and Application are
 * reached through static setters, so the fixture installs them before a test and clears them after
 * it.
 */
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/FontManager.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FontConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        application.setDataRoot(dir.path());
        Application::setInstance(&application);
    }
    void TearDown() override
    {
        // The application object is a fixture member, so the static pointer to it must be cleared
        // before the fixture is destroyed.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // Flattens a section into name=path strings in its iteration order. The expected lists are
    // sorted by name, so body precedes title although the XML declares title first.
    std::vector<std::string> names(const FontManager::Section& section)
    {
        std::vector<std::string> out;
        for (const auto& [name, font] : section)
            out.push_back(name + "=" + font.path);
        return out;
    }

    TempDir dir;
    Application application;
    FontManager fonts;
};

} // namespace

TEST_F(FontConfigTest, SectionsAccumulateInFileOrder)
{
    fonts.loadConfig(dir.write("fontconfig.xml", R"(<Fonts>
  <Font name="title" path="/fonts/common_title.ttf" size="20" line_height="24.7"/>
  <Font name="body" path="/fonts/common_body.ttf" size="12" load_all_characters="1"/>
  <Font name="nosize" path="/fonts/x.ttf" size="0"/>
  <Font path="/fonts/x.ttf" size="10"/>
  <Font name="nopath" size="10"/>
  <Language name="en">
    <Font name="title" path="/fonts/en_title.ttf" size="22"/>
  </Language>
  <Language name="">
    <Font name="body" path="/fonts/ignored.ttf" size="22"/>
  </Language>
  <Language name="JA">
    <Font name="body" path="/fonts/ja_body.ttf" size="14"/>
  </Language>
</Fonts>)"));
    const FontManager::Configuration* config = fonts.getConfiguration();
    ASSERT_NE(config, nullptr);
    // The sections are common, EN and JA. Entries with size 0, without a name or without a path
    // never reach them.
    EXPECT_EQ(config->size(), 3u);
    EXPECT_EQ(names(config->at("common")),
              (std::vector<std::string>{"body=fonts/common_body.ttf", "title=fonts/common_title.ttf"}));
    // The XML says "en", but the section is keyed by the upper-case form.
    EXPECT_EQ(names(config->at("EN")),
              (std::vector<std::string>{"body=fonts/common_body.ttf", "title=fonts/en_title.ttf"}));
    // JA gives only a body. Its title is EN's, because a language starts from what the earlier
    // sections built up, not from common alone.
    EXPECT_EQ(names(config->at("JA")), (std::vector<std::string>{"body=fonts/ja_body.ttf", "title=fonts/en_title.ttf"}));
    EXPECT_EQ(names(fonts.descriptionsFor("JA")), names(config->at("JA")));
    // A language without a section of its own falls back to common.
    EXPECT_EQ(names(fonts.descriptionsFor("DE")), names(config->at("common")));

    const FontDescription& title = config->at("common").at("title");
    EXPECT_FLOAT_EQ(title.size, 20.0f);
    EXPECT_FLOAT_EQ(title.lineHeight, 24.7f);
    EXPECT_FALSE(title.loadAllCharacters);
    const FontDescription& body = config->at("common").at("body");
    EXPECT_FLOAT_EQ(body.lineHeight, 0.0f);
    EXPECT_TRUE(body.loadAllCharacters);
}

TEST_F(FontConfigTest, PathsBecomeDataRelative)
{
    // A leading slash means the data root, so /fonts/a.ttf becomes fonts/a.ttf. Other paths start
    // at the config file's folder: ../shared/b.ttf in resolution/hd becomes
    // resolution/shared/b.ttf.
    fonts.loadConfig(dir.write("resolution/hd/fontconfig.xml", R"(<Fonts>
  <Font name="rooted" path="/fonts/a.ttf" size="10"/>
  <Font name="beside" path="fonts/a.ttf" size="10"/>
  <Font name="up" path="../shared/b.ttf" size="10"/>
</Fonts>)"));
    EXPECT_EQ(names(fonts.getConfiguration()->at("common")),
              (std::vector<std::string>{"beside=resolution/hd/fonts/a.ttf", "rooted=fonts/a.ttf",
                                        "up=resolution/shared/b.ttf"}));

    // A file outside the data root keeps full paths for its relative fonts.
    TempDir elsewhere;
    fonts.loadConfig(elsewhere.write("fontconfig.xml", "<Fonts><Font name=\"f\" path=\"a.ttf\" size=\"9\"/></Fonts>"));
    EXPECT_EQ(fonts.getConfiguration()->at("common").at("f").path, elsewhere.file("a.ttf"));
}

TEST_F(FontConfigTest, MissingOrBrokenFilesGiveAnEmptyConfiguration)
{
    // Null means no file was ever loaded; a failed load leaves a configuration that exists but is
    // empty.
    EXPECT_EQ(fonts.getConfiguration(), nullptr);
    EXPECT_TRUE(fonts.descriptionsFor("EN").empty());
    const std::string texts[] = {"", "<Fonts><Font name=", "<Other><Font name=\"a\" path=\"a\" size=\"1\"/></Other>"};
    for (const std::string& text : texts) {
        fonts.loadConfig(dir.write("fontconfig.xml", text));
        ASSERT_NE(fonts.getConfiguration(), nullptr);
        EXPECT_TRUE(fonts.getConfiguration()->empty()) << text;
    }
    fonts.loadConfig(dir.file("missing.xml"));
    EXPECT_TRUE(fonts.getConfiguration()->empty());
}
