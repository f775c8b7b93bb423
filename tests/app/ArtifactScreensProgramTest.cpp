// End to end on the tablet with the sample bundle: assembling the spring
// artifact (a miss, then the right elements), its completion box and the way
// back to the menu with its description; the box of an episode that needs the
// artifact, before and after it is opened.
#include "ProgramSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string english(const std::string& file, const std::string& key)
{
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/localization/EN/" + file;
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String")) {
        if (e->Attribute("name") != nullptr && key == e->Attribute("name"))
            return e->GetText() != nullptr ? e->GetText() : "";
    }
    return "";
}

// The centre of a list picture from its " screen=x,y,w,h".
std::string pictureCentre(const std::string& dump, const std::string& element)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(widgetLine(dump, element), "screen").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return at(Point{x + w / 2, y + h / 2});
}

TEST(ArtifactScreensProgramTest, AssemblingTheSpringArtifact)
{
    // The menu's spring slot and the completion box's continue button stand
    // where their layouts put them (checked against the dumps).
    const Point slot = layoutCentre("1024x768", "artifacts_menu.xml", "slot_0");
    const Point continued = layoutCentre("1024x768", "artifacts/art_complete_dlg.xml", "middle");
    const std::string spring = at(slot);

    // Where the list's pictures are.
    TempDir dir;
    std::string d = dir.file("documents");
    quietBonuses(d);
    dir.write("a.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ndump " + dir.file("m.txt") + "\ntap " + spring +
                           "\nwait 40\ndump " + dir.file("a.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --script " + dir.file("a.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string menu = TempDir::read(dir.file("m.txt"));
    ASSERT_EQ(dumpField(widgetLine(menu, "ArtifactsMenu"), "slots").rfind("art_spring,", 0), 0u);
    EXPECT_TRUE(dumpCentreIs(menu, "slot_0", slot)) << menu;
    std::string a = TempDir::read(dir.file("a.txt"));
    const std::string fire = pictureCentre(a, "Fire");
    const std::string water = pictureCentre(a, "Water");

    TempDir go;
    std::string dg = go.file("documents");
    quietBonuses(dg);
    std::string taps;
    for (const std::string& p : {water, water, fire})
        taps += "tap " + p + "\nwait 2\n";
    std::string again;
    for (const std::string& p : {fire, fire, water})
        again += "tap " + p + "\nwait 2\n";
    go.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + spring + "\nwait 40\ndump " +
                          go.file("a.txt") + "\n" + taps + "cmd cur_layout submit\nwait 10\n" +
                          "cmd cur_layout slot_clear\n" + again + "dump " + go.file("b.txt") +
                          "\ncmd cur_layout submit\nwait 30\ndump " + go.file("c.txt") + "\ntap " + at(continued) +
                          "\nwait 60\ndump " + go.file("d.txt") + "\nquit\n");
    run = runProgram(go, "--headless --fixed-step 20 --documents " + dg + " --trace " + go.file("t.txt") +
                             " --script " + go.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string c = TempDir::read(go.file("c.txt"));
    ASSERT_NE(c.find("\noverlay"), std::string::npos);
    EXPECT_TRUE(dumpCentreIs(c.substr(c.find("\noverlay")), "middle", continued)) << c;

    a = TempDir::read(go.file("a.txt"));
    EXPECT_NE(a.find("current=Artifacts "), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(a, "Artifacts"), "artifact"), "art_spring");
    EXPECT_EQ(dumpText(widgetLine(a, "enigma")), english("artifacts.xml", "ART_SPRING_ENIGMA"));
    std::string trace = TempDir::read(go.file("t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"event EFF_SUBMIT_FAILED play",
                                     "event event_artifact_creation_attempt art_spring Water,Water,Fire",
                                     "event event_artifact_creation art_spring"}),
              "");

    std::string b = TempDir::read(go.file("b.txt"));
    EXPECT_EQ(dumpField(widgetLine(b, "slot_1"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(b, "slot_2"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(b, "slot_3"), "element"), "Water");
    EXPECT_EQ(dumpField(childWidgetLine(b, "submit", "normal"), "visible"), "1");
    std::string state = TempDir::read(dg + "/artifacts_save.xml");
    size_t at = state.find("id=\"art_spring\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(state.substr(state.find("<Opened>", at), 10), "<Opened>1<");

    std::string overlay = c.substr(c.find("\noverlay"));
    std::string message = dumpText(widgetLine(overlay, "msg"));
    std::string expected = english("artifacts.xml", "ART_COMPLETE_MSG");
    expected.replace(expected.find("%s"), 2, english("artifacts.xml", "ART_SPRING_NAME"));
    EXPECT_EQ(message, expected);
    float bx = 0, by = 0, bw = 0, bh = 0, mx = 0, my = 0, mw = 0, mh = 0;
    std::sscanf(dumpField(widgetLine(overlay, "art_complete_dlg"), "frame").c_str(), "%f,%f,%f,%f", &bx, &by, &bw, &bh);
    std::sscanf(dumpField(widgetLine(overlay, "msg"), "frame").c_str(), "%f,%f,%f,%f", &mx, &my, &mw, &mh);
    EXPECT_TRUE(bx >= 0 && by >= 0 && bx + bw <= 1024 && by + bh <= 768);
    EXPECT_TRUE(mx >= 0 && my >= 0 && mx + mw <= bw && my + mh <= bh);

    std::string dumpD = TempDir::read(go.file("d.txt"));
    EXPECT_NE(dumpD.find("current=ArtifactsMenu "), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(dumpD, "ArtifactsMenu"), "sub"), "ArtifactsDesc");
    EXPECT_EQ(dumpField(childWidgetLine(dumpD, "slot_0", "name"), "visible"), "1");
    std::string desc = dumpD.substr(dumpD.find("ArtifactsDesc name="));
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_1"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_2"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_3"), "element"), "Water");
}

TEST(ArtifactScreensProgramTest, TheEpisodeBoxFollowsTheNeededArtifact)
{
    struct Case {
        bool opened;
        std::string opened_field;
    };
    for (const Case& c : {Case{true, "1"}, Case{false, "0"}}) {
        TempDir dir;
        std::string d = dir.file("documents");
        quietBonuses(d);
        if (c.opened)
            dir.write("documents/artifacts_save.xml",
                      "<Artifacts>\n\t<Artifact id=\"art_spring\">\n\t\t<Opened>1</Opened>\n"
                      "\t\t<Available>1</Available>\n\t</Artifact>\n</Artifacts>\n");
        dir.write("s.txt", "wait 12\ncmd - layout MainGameMenu\nwait 30\ncmd cur_layout play_episode main_game_3\n"
                           "wait 20\ndump " + dir.file("a.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        std::string a = TempDir::read(dir.file("a.txt"));
        std::string overlay = a.substr(a.find("\noverlay"));
        std::string box = widgetLine(overlay, "message_box_artifact_episode");
        EXPECT_EQ(dumpField(box, "id"), "adialog") << c.opened;
        EXPECT_EQ(dumpField(box, "opened"), c.opened_field);
        if (c.opened) {
            EXPECT_EQ(dumpText(widgetLine(overlay, "middle_text")), english("interface.xml", "MESSAGEBOX_CONTINUE"));
            EXPECT_EQ(dumpField(childWidgetLine(overlay, "artifact_1", "img_check"), "visible"), "1");
            EXPECT_NE(TempDir::read(d + "/main_game_3_save.xml").find("CanOpened"), std::string::npos);
        } else {
            EXPECT_EQ(dumpText(widgetLine(overlay, "left_text")), english("statusbar.xml", "FIND_ARTIFACTS"));
        }
    }
}

} // namespace
