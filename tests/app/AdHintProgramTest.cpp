// End to end on a phone: a level-1 hint with none left is offered for a
// video; the house video plays full screen, pays the hint when it runs to its
// end and the hint screen opens; closed early it pays nothing; without a
// video there is no offer. Fixed-step runs repeat exactly, so the ad button's
// place read from one run's dump serves the next run.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Point centreOf(const std::string& rect)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(rect.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return Point{x + w / 2, y + h / 2};
}

std::string hintLine(const std::string& dump, int level)
{
    for (const std::string& line : lines(dump))
        if (line.find("StaticHintItem name=\"" + std::to_string(level) + "\"") != std::string::npos)
            return line;
    return "";
}

std::string houseAdLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.find("housead ") != std::string::npos)
            return line;
    return "";
}

class AdHintProgramTest : public ::testing::Test {
protected:
    // A fresh profile with no level-1 hints left, into the groups screen
    // through the intro teaser, the hint menu open, dumped to D/a.txt.
    // The first time the menu shows an empty, recharging level, the
    // tutorial's note on it comes up over the menu: it is closed by its one
    // button, which stands where the message box's layout puts it (checked
    // against the dump of the note, D/box.txt).
    int run(const std::string& docs, const std::string& rest, const std::string& env = "")
    {
        const Point middle = layoutCentre("320x568", "message_box/message_box.xml", "middle");
        const std::string d = dir_.file(docs);
        const int code = start(docs,
                               "dump " + d + "/box.txt\ntap " + at(middle) + "\nwait 30\ndump " + d + "/a.txt\n" + rest,
                               env);
        const std::string box = file(docs, "box.txt");
        const size_t overlay = box.find("\noverlay\n");
        if (code == 0 && (overlay == std::string::npos || !dumpCentreIs(box.substr(overlay), "middle", middle)))
            ADD_FAILURE() << "no tutorial note over the hint menu\n" << box;
        return code;
    }
    int start(const std::string& docs, const std::string& rest, const std::string& env)
    {
        const std::string d = dir_.file(docs);
        std::string ignored;
        runCommand("rm -rf " + d + " && mkdir -p " + d, ignored);
        dir_.write(docs + "/config.txt", "initgame_params_hint1 0\n");
        quietBonuses(d);
        const std::string script = "wait 12\ntap 160 474\nwait 60\ntap 160 406\nwait 5\ntap 160 406\nwait 60\n"
                                   "cmd cur_layout show_hints\nwait 15\n" +
                                   rest + "quit\n";
        dir_.write(docs + ".txt", script);
        ProgramRun program = runProgram(dir_,
                                        "--headless --profile phone --fixed-step 20 --documents " + d + " --trace " +
                                            d + "/t.txt --script " + dir_.file(docs + ".txt"),
                                        env);
        err_ = program.err + program.out;
        return program.code;
    }
    std::string file(const std::string& docs, const std::string& name)
    {
        return TempDir::read(dir_.file(docs + "/" + name));
    }

    TempDir dir_;
    std::string err_;
};

} // namespace

TEST_F(AdHintProgramTest, AWatchedVideoPaysTheHintAndAClosedOneDoesNot)
{
    const std::string rewarded = "ZEMBLE_ORIN_REWARDED_VIDEO=rewarded";
    // Run 1: the offer and the ad button's place.
    ASSERT_EQ(run("A", "", rewarded), 0) << err_;
    const std::string item = hintLine(file("A", "a.txt"), 1);
    ASSERT_NE(item.find(" count=0 ad=1"), std::string::npos) << item;
    const std::string button = dumpField(item, "adbutton");
    ASSERT_FALSE(button.empty()) << item;
    const Point tap = centreOf(button);

    // Run 2: watched to the end.
    const std::string d = dir_.file("B");
    ASSERT_EQ(run("B",
                  "tap " + at(tap) + "\nwait 10\ndump " + d + "/b.txt\nscreenshot " + d + "/video.png\nwait 90\ndump " +
                      d + "/c.txt\nscreenshot " + d + "/hint.png\n",
                  rewarded),
              0)
        << err_;
    const std::string playing = houseAdLine(file("B", "b.txt"));
    EXPECT_NE(playing.find("housead kind=rewarded tag=hint1 state=playing"), std::string::npos) << file("B", "b.txt");
    // The return pays and uses the hint at once, before the button hears back.
    const std::string trace = file("B", "t.txt");
    EXPECT_EQ(missingInOrder(trace, {"event event_ad_hint_clicked hint1", "event event_ads_button_press hint1",
                                     "ad video hint1 started", "ad video hint1 ok", "event event_ad_hint_return hint1",
                                     "event use_hint_1", "event event_ads_button_callback hint1", "layout Hint1"}),
              "")
        << trace;
    const std::string after = file("B", "c.txt");
    EXPECT_NE(after.find("current=Hint1"), std::string::npos) << after;
    EXPECT_EQ(houseAdLine(after), "") << after;
    EXPECT_EQ(configValue(file("B", "config.txt"), "initgame_params_hint1"), "0");

    // The video frame: the flat magenta in the middle of the picture area's
    // lower part (below the band's travel, above the caption).
    PngImage shot;
    ASSERT_TRUE(shot.load(d + "/video.png"));
    const size_t x = shot.width / 2;
    const size_t y = shot.height / 2 + shot.width * 3 / 40;
    const size_t p = (y * shot.width + x) * 4;
    EXPECT_NEAR(shot.rgba[p], 200, 8);
    EXPECT_NEAR(shot.rgba[p + 1], 40, 8);
    EXPECT_NEAR(shot.rgba[p + 2], 160, 8);

    // Run 3: closed early at its close button; nothing is paid.
    const Point close = centreOf(dumpField(playing, "close"));
    ASSERT_EQ(run("C", "tap " + at(tap) + "\nwait 10\ntap " + at(close) + "\nwait 90\ndump " + dir_.file("C/c.txt") + "\n",
                  rewarded),
              0)
        << err_;
    const std::string closed = file("C", "t.txt");
    EXPECT_NE(traceLine(closed, "ad video hint1 closed"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("event event_ad_hint_return"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("layout Hint1"), std::string::npos) << closed;
}

TEST_F(AdHintProgramTest, NoVideoNoOffer)
{
    ASSERT_EQ(run("N", "", "ZEMBLE_ORIN_REWARDED_VIDEO=none"), 0) << err_;
    const std::string item = hintLine(file("N", "a.txt"), 1);
    EXPECT_NE(item.find(" count=0 ad=0"), std::string::npos) << item;
    EXPECT_EQ(dumpField(item, "adbutton"), "") << item;
}
