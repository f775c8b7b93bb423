// The achievements in the running program, against the services stub: three
// discovering reactions and five discovery events unlock the streak "701332",
// a reaction of an element with itself "605892"; both are announced, counted
// in the statistics, saved and reported to the local game network. The main
// menu's "achievements" button opens the screen (a done and a locked entry),
// an entry opens its box with the sharing row, back
// closes it, and "game_center" opens the game network's view. Tablet and
// phone; the centres come from the sample layouts.
#include "ProgramSupport.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kAchievementsKey = "TestKey123456789";

// The centre of a widget of a sample layout file, nested ones included: its
// frame's centre moved by every ancestor's origin.
bool achievementsLayoutCentre(const TiXmlElement* element, const std::string& name, double dx, double dy,
                              Point& centre)
{
    for (const TiXmlElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        double x = 0, y = 0, w = 0, h = 0;
        e->Attribute("x", &x);
        e->Attribute("y", &y);
        e->Attribute("width", &w);
        e->Attribute("height", &h);
        if (e->Attribute("name") != nullptr && name == e->Attribute("name")) {
            centre = Point{static_cast<float>(dx + x + w / 2), static_cast<float>(dy + y + h / 2)};
            return true;
        }
        if (achievementsLayoutCentre(e, name, dx + x, dy + y, centre))
            return true;
    }
    return false;
}

Point sampleCentre(const std::string& aspect, const std::string& file, const std::string& name)
{
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/aspect/" + aspect + "/" + file;
    Point centre;
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr ||
        !achievementsLayoutCentre(document.RootElement(), name, 0, 0, centre))
        ADD_FAILURE() << "no " << name << " in " << path;
    return centre;
}

struct ProfileCase {
    const char* profile;
    const char* aspect;
};

class AchievementsProgramTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(AchievementsProgramTest, UnlocksReachTheSaveTheNetworkAndTheScreen)
{
    const ProfileCase& c = GetParam();
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kAchievementsKey, 1);
    HttpTestServer server("services_stub.py");
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    ASSERT_TRUE(server.running());
    TempDir dir;
    const std::string d = dir.file("D");
    dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(d);
    std::string script = "wait 20\n"
                         "react main_game_1 Water Fire\n"
                         "react main_game_1 Earth Fire\n"
                         "react main_game_1 Earth Water\n";
    for (int i = 0; i < 5; ++i)
        script += "event event_element_discovered 1\n";
    script += "event event_check_achievement \"Water,Water,Sea,\\n\"\n"
              "wait 10\n"
              "tap " + at(sampleCentre(c.aspect, "main_menu.xml", "achievements")) + "\n"
              "wait 30\n"
              "dump " + d + "/a.txt\n"
              "screenshot " + d + "/achievements.png\n"
              "tap " + at(sampleCentre(c.aspect, "achievements.xml", "a701332")) + "\n"
              "wait 20\n"
              "dump " + d + "/b.txt\n"
              "key back\n"
              "wait 20\n"
              "tap " + at(sampleCentre(c.aspect, "achievements.xml", "game_center")) + "\n"
              "wait 10\n"
              "dump " + d + "/c.txt\n"
              "screenshot " + d + "/network.png\n"
              "quit\n";
    dir.write("s.txt", script);
    const std::string env = std::string("TZ=UTC ZEMBLE_ORIN_SECRET_KEY=") + kAchievementsKey +
                            " ZEMBLE_ORIN_SERVER_URL=" + server.url("");
    ProgramRun run = runProgram(dir, std::string("--headless --profile ") + c.profile + " --fixed-step 50 --documents " +
                                         d + " --trace " + d + "/t.txt --script " + dir.file("s.txt"),
                                env);
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"event event_achievement 701332 done=1", "stat STAT_ACHIEVEMENT",
                                     "event event_achievement 605892 done=1", "device gamenetwork view achievements -"}),
              "")
        << trace;

    const std::string save = TempDir::read(d + "/achievements_save.xml");
    for (const char* id : {"701332", "605892"})
        EXPECT_NE(save.find("<Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"" + std::string(id) + "\""),
                  std::string::npos)
            << id << "\n" << save;

    const std::string a = TempDir::read(d + "/a.txt");
    EXPECT_NE(a.find("current=Achievements"), std::string::npos) << a;
    // The entries of a done and a locked achievement (the dump does not name
    // the pictures the screen hands its icons; the screenshot shows them).
    for (const char* entry : {"a701332", "a605982"})
        EXPECT_NE(childWidgetLine(a, entry, "icon"), "") << entry << "\n" << a;

    const std::string b = TempDir::read(d + "/b.txt");
    EXPECT_NE(widgetLine(b, "achievement_box"), "") << b;
    EXPECT_NE(widgetLine(b, "sharing"), "") << b;
    EXPECT_NE(dumpText(childWidgetLine(b, "left", "left_text")), "") << b;
    EXPECT_NE(dumpText(childWidgetLine(b, "right", "right_text")), "") << b;

    EXPECT_NE(TempDir::read(d + "/c.txt").find("gamenetwork view=achievements"), std::string::npos);
    const std::string record = TempDir::read(d + "/host/game_network.json");
    EXPECT_NE(record.find("\"zo.achievement.701332\":100"), std::string::npos) << record;
    for (const char* shot : {"/achievements.png", "/network.png"})
        EXPECT_TRUE(std::filesystem::exists(d + shot)) << shot;
}

INSTANTIATE_TEST_SUITE_P(Profiles, AchievementsProgramTest,
                         ::testing::Values(ProfileCase{"tablet", "1024x768"}, ProfileCase{"phone", "320x568"}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) { return info.param.profile; });

} // namespace
