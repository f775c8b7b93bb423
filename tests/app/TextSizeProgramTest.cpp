// The main menu's text at the size its profile's font configuration asks
// for, measured from the dump: three labels in a small, a medium and a big
// font are one line high, in design units, as their font's line height in the
// resolution folder's "fontconfig.xml" divided by the folder's pixel scale
// (the file gives the folder's drawing units). The sizes the file asks for
// read on the profile's screen: the phone's body text ("small") is at least
// 12 design units and no font is below 9; the high-resolution tablet shows
// the tablet's design sizes.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct FontSize {
    float size = 0;
    float lineHeight = 0;
};

// The fonts of a resolution folder's configuration, by name ("common" only).
std::map<std::string, FontSize> fontConfig(const std::string& folder)
{
    std::map<std::string, FontSize> fonts;
    TiXmlDocument document;
    const std::string path = kBundle + "/resolution/" + folder + "/fontconfig.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return fonts;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Font"); e != nullptr;
         e = e->NextSiblingElement("Font")) {
        FontSize font;
        e->QueryFloatAttribute("size", &font.size);
        e->QueryFloatAttribute("line_height", &font.lineHeight);
        if (e->Attribute("name") != nullptr)
            fonts[e->Attribute("name")] = font;
    }
    return fonts;
}

struct Profile {
    std::string name;
    std::string args;
    std::string folder;
    // The smallest size any font may have, and the body text's ("small"), in
    // design units; the folder whose design sizes it shares ("" for none).
    float smallest;
    float body;
    std::string sameAs;
};

struct MenuLabel {
    std::string parent;
    std::string label;
    std::string font;
};

const std::vector<MenuLabel> kLabels = {
    {"achievements", "achievements_text", "small"},
    {"progress", "value", "medium"},
    {"options", "options_text", "big"},
};

class TextSizeProgramTest : public ::testing::TestWithParam<Profile> {};

} // namespace

TEST_P(TextSizeProgramTest, MainMenuLabelsAreAsHighAsTheirFontsAsk)
{
    const Profile& p = GetParam();
    const std::map<std::string, FontSize> fonts = fontConfig(p.folder);
    ASSERT_FALSE(fonts.empty()) << p.folder;

    TempDir dir;
    const std::string documents = dir.file("D");
    quietBonuses(documents);
    dir.write("s.txt", "wait 50\ndump " + dir.file("d.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless " + p.args + " --fixed-step 20 --documents " + documents +
                                         " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string dump = TempDir::read(dir.file("d.txt"));
    float scale = 0;
    for (const std::string& line : lines(dump))
        if (line.rfind("scaler ", 0) == 0)
            scale = std::stof(dumpField(line, "pixel_scale"));
    ASSERT_GT(scale, 0.0f) << dump;

    for (const MenuLabel& m : kLabels) {
        const std::string line = childWidgetLine(dump, m.parent, m.label);
        ASSERT_FALSE(line.empty()) << p.name << ": no " << m.parent << "/" << m.label;
        EXPECT_EQ(dumpField(line, "font"), m.font) << line;
        ASSERT_EQ(fonts.count(m.font), 1u) << m.font;
        float x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(dumpField(line, "textbox").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h), 4) << line;
        EXPECT_EQ(h, std::trunc(fonts.at(m.font).lineHeight / scale))
            << p.name << " " << m.label << ": one line of \"" << m.font << "\"";
    }

    // The sizes the file asks for, in design units.
    for (const auto& [name, font] : fonts) {
        EXPECT_GE(font.size / scale, p.smallest) << p.name << " " << name;
        if (name == "small") {
            EXPECT_GE(font.size / scale, p.body) << p.name << " body text";
        }
    }
    if (!p.sameAs.empty()) {
        for (const auto& [name, font] : fontConfig(p.sameAs)) {
            ASSERT_EQ(fonts.count(name), 1u) << name;
            EXPECT_EQ(fonts.at(name).size / scale, font.size) << p.name << " " << name;
            EXPECT_EQ(fonts.at(name).lineHeight / scale, font.lineHeight) << p.name << " " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, TextSizeProgramTest,
                         ::testing::Values(Profile{"tablet", "--profile tablet", "1024x768", 9, 12, ""},
                                           Profile{"tablet2048", "--profile tablet --size 2048x1536", "2048x1536", 9,
                                                   12, "1024x768"},
                                           Profile{"phone", "--profile phone", "640x1136", 9, 12, ""}),
                         [](const ::testing::TestParamInfo<Profile>& info) { return info.param.name; });
