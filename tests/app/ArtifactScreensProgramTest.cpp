// End to end with the sample bundle: assembling the spring artifact on the
// tablet (a miss, then the right elements), its completion box and the way
// back to the menu with its description beside the list; on the phone the
// description after the completion box as a screen of its own, also when the
// box closes over the bank; the box of an episode that needs the artifact,
// before and after it is opened.
#include "ProgramSupport.h"
#include "ScreenCheck.h"

#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string localized(const std::string& language, const std::string& file, const std::string& key)
{
    // Reads the text straight from the bundle's own localization file, so the tests follow the
    // bundle's wording. The result is empty when the file does not load, the key is not there or
    // its element has no text.
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/localization/" + language + "/" + file;
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String")) {
        // The null test must come first, since comparing a std::string with a null pointer is
        // undefined.
        if (e->Attribute("name") != nullptr && key == e->Attribute("name"))
            return e->GetText() != nullptr ? e->GetText() : "";
    }
    return "";
}

std::string english(const std::string& file, const std::string& key)
{
    return localized("EN", file, key);
}

// The centre of a list picture from its " screen=x,y,w,h".
std::string pictureCentre(const std::string& dump, const std::string& element)
{
    float x = 0, y = 0, w = 0, h = 0;
    // For "40,60,50,50" the result is the point 65,85 in the form a script's tap takes. When the
    // item cannot be read the zeros stay, and the point is 0,0.
    std::sscanf(dumpField(widgetLine(dump, element), "screen").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return at(Point{x + w / 2, y + h / 2});
}

// A filled slot keeps its well (a shown picture as large as the slot) and
// holds its element's tile, with the name under it where it has one, in its
// middle.
void expectSlotHoldsItsTile(const std::string& dump, const std::string& slot)
{
    // Callers check several slots in a loop; this puts the slot's name into each failure message.
    SCOPED_TRACE(slot);
    const std::vector<std::string> all = lines(dump);
    size_t at = 0;
    // Works on line numbers and not on the line alone, because the slot's children are found below
    // by their deeper indentation.
    while (at < all.size() && all[at].find("ElementSlot name=\"" + slot + "\"") == std::string::npos)
        ++at;
    ASSERT_LT(at, all.size());
    float sx = 0, sy = 0, sw = 0, sh = 0;
    std::sscanf(dumpField(all[at], "frame").c_str(), "%f,%f,%f,%f", &sx, &sy, &sw, &sh);
    // A widget's frame is relative to its parent. Adding the origins of the ancestors gives the
    // slot's place on the screen, which can be compared with the tile's "screen" item.
    addAncestorOrigins(all, at, sx, sy);
    bool well = false;
    std::string tile;
    // The slot's subtree is the run of lines right below it that are indented deeper; the first
    // line at the slot's own depth or above ends it.
    for (size_t i = at + 1; i < all.size() && indentOf(all[i]) > indentOf(all[at]); ++i) {
        const std::string& line = all[i];
        float px = 0, py = 0, pw = 0, ph = 0;
        std::sscanf(dumpField(line, "frame").c_str(), "%f,%f,%f,%f", &px, &py, &pw, &ph);
        // The well must be a direct child (two more spaces), visible, at 0,0 in the slot and
        // exactly of its size. Deeper pictures, such as those belonging to the tile, do not count.
        if (indentOf(line) == indentOf(all[at]) + 2 && line.compare(indentOf(line), 7, "JImage ") == 0 &&
            dumpField(line, "visible") == "1" && px == 0 && py == 0 && pw == sw && ph == sh)
            well = true;
        if (line.find("ElementImage ") != std::string::npos)
            tile = line;
    }
    EXPECT_TRUE(well) << dump;
    ASSERT_FALSE(tile.empty());
    float x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    ASSERT_EQ(std::sscanf(dumpField(tile, "screen").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h), 4) << tile;
    // The caption may be missing, and then its numbers stay 0.
    std::sscanf(dumpField(tile, "caption").c_str(), "%f,%f,%f,%f", &cx, &cy, &cw, &ch);
    // The caption's place is relative to the tile. With y 100, h 50 and a caption at 52 of height
    // 14, the bottom is 100 + 66 = 166 and the middle of tile and name is 133. Without a caption
    // the bottom is 150.
    const float bottom = y + std::max(h, cy + ch);
    // The centres may be off by one unit across and by two down, which leaves room for rounding.
    EXPECT_NEAR(x + w / 2, sx + sw / 2, 1.0f) << tile;
    EXPECT_NEAR((y + bottom) / 2, sy + sh / 2, 2.0f) << tile;
    // Being centred is not enough: a tile with a long name could still stick out of the slot at
    // both ends.
    EXPECT_TRUE(y >= sy && bottom <= sy + sh) << tile;
}

TEST(ArtifactScreensProgramTest, AssemblingTheSpringArtifact)
{
    // The menu's spring slot and the completion box's continue button stand
    // where their layouts put them (checked against the dumps).
    const Point slot = layoutCentre("1024x768", "artifacts_menu.xml", "slot_0");
    const Point continued = layoutCentre("1024x768", "artifacts/art_complete_dlg.xml", "middle");
    // Takes two runs. The first only opens the assembly screen and dumps it, to learn where the
    // element pictures stand; the second replays the same steps with a fresh profile and taps
    // those places. This works because fixed-step runs repeat exactly.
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
    // The spring artifact must come first in the list, since slot_0 is the one tapped for it.
    ASSERT_EQ(dumpField(widgetLine(menu, "ArtifactsMenu"), "slots").rfind("art_spring,", 0), 0u);
    EXPECT_TRUE(dumpCentreIs(menu, "slot_0", slot)) << menu;
    std::string a = TempDir::read(dir.file("a.txt"));
    const std::string fire = pictureCentre(a, "Fire");
    const std::string water = pictureCentre(a, "Water");

    TempDir go;
    std::string dg = go.file("documents");
    quietBonuses(dg);
    std::string taps;
    // The miss: Water, Water, Fire has three elements like the right answer, but the wrong ones.
    for (const std::string& p : {water, water, fire})
        taps += "tap " + p + "\nwait 2\n";
    std::string again;
    // The right answer. Fire is needed twice, so the same picture is tapped twice.
    for (const std::string& p : {fire, fire, water})
        again += "tap " + p + "\nwait 2\n";
    // The order matters: the wrong elements are submitted, then slot_clear empties the slots so
    // that the next three taps fill them from the first one on. Dump b is taken before the second
    // submit, with all slots filled; c shows the completion box, and d the menu after "Continue".
    go.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + spring + "\nwait 40\ndump " +
                          go.file("a.txt") + "\n" + taps + "cmd cur_layout submit\nwait 10\n" +
                          "cmd cur_layout slot_clear\n" + again + "dump " + go.file("b.txt") +
                          "\ncmd cur_layout submit\nwait 30\ndump " + go.file("c.txt") + "\ntap " + at(continued) +
                          "\nwait 60\ndump " + go.file("d.txt") + "\nquit\n");
    run = runProgram(go, "--headless --fixed-step 20 --documents " + dg + " --trace " + go.file("t.txt") +
                             " --script " + go.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string c = TempDir::read(go.file("c.txt"));
    // Checked before the substr calls on the overlay, which would throw if there were none.
    ASSERT_NE(c.find("\noverlay"), std::string::npos);
    // Looks only at the part of the dump from the overlay on, so that a widget of the same name on
    // the screen below cannot be taken for the box's button.
    EXPECT_TRUE(dumpCentreIs(c.substr(c.find("\noverlay")), "middle", continued)) << c;

    a = TempDir::read(go.file("a.txt"));
    EXPECT_NE(a.find("current=Artifacts "), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(a, "Artifacts"), "artifact"), "art_spring");
    EXPECT_EQ(dumpText(widgetLine(a, "enigma")), english("artifacts.xml", "ART_SPRING_ENIGMA"));
    std::string trace = TempDir::read(go.file("t.txt"));
    // missingInOrder gives an empty string when all lines come in this order: the failed submit's
    // effect, the attempt with the elements that were tried, and then the creation.
    EXPECT_EQ(missingInOrder(trace, {"event EFF_SUBMIT_FAILED play",
                                     "event event_artifact_creation_attempt art_spring Water,Water,Fire",
                                     "event event_artifact_creation art_spring"}),
              "");

    std::string b = TempDir::read(go.file("b.txt"));
    EXPECT_EQ(dumpField(widgetLine(b, "slot_1"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(b, "slot_2"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(b, "slot_3"), "element"), "Water");
    // With three elements in place, the submit button must show its normal look.
    EXPECT_EQ(dumpField(childWidgetLine(b, "submit", "normal"), "visible"), "1");
    for (const char* slotName : {"slot_1", "slot_2", "slot_3"})
        expectSlotHoldsItsTile(b, slotName);
    std::string state = TempDir::read(dg + "/artifacts_save.xml");
    size_t at = state.find("id=\"art_spring\"");
    ASSERT_NE(at, std::string::npos);
    // Searches from the artifact's id on, so another artifact's <Opened> before it is not read.
    // The ten characters are the tag's eight, the digit and the next "<", so a value such as 10
    // would not pass.
    EXPECT_EQ(state.substr(state.find("<Opened>", at), 10), "<Opened>1<");

    std::string overlay = c.substr(c.find("\noverlay"));
    std::string message = dumpText(widgetLine(overlay, "msg"));
    std::string expected = english("artifacts.xml", "ART_COMPLETE_MSG");
    // The message has a place for the artifact's name, "%s", which is filled in here just as the
    // box is expected to show it.
    expected.replace(expected.find("%s"), 2, english("artifacts.xml", "ART_SPRING_NAME"));
    EXPECT_EQ(message, expected);
    float bx = 0, by = 0, bw = 0, bh = 0, mx = 0, my = 0, mw = 0, mh = 0;
    std::sscanf(dumpField(widgetLine(overlay, "art_complete_dlg"), "frame").c_str(), "%f,%f,%f,%f", &bx, &by, &bw, &bh);
    std::sscanf(dumpField(widgetLine(overlay, "msg"), "frame").c_str(), "%f,%f,%f,%f", &mx, &my, &mw, &mh);
    // The box is measured against the 1024x768 screen, but the message against the box's size
    // only, because its frame is relative to the box.
    EXPECT_TRUE(bx >= 0 && by >= 0 && bx + bw <= 1024 && by + bh <= 768);
    EXPECT_TRUE(mx >= 0 && my >= 0 && mx + mw <= bw && my + mh <= bh);

    std::string dumpD = TempDir::read(go.file("d.txt"));
    EXPECT_NE(dumpD.find("current=ArtifactsMenu "), std::string::npos);
    // On the tablet the description is a part of the menu screen and not a screen of its own: the
    // current screen stays ArtifactsMenu and names the description as its sub.
    EXPECT_EQ(dumpField(widgetLine(dumpD, "ArtifactsMenu"), "sub"), "ArtifactsDesc");
    EXPECT_EQ(dumpField(childWidgetLine(dumpD, "slot_0", "name"), "visible"), "1");
    // Cut at the description because the menu's list has slots of its own, named in the same way.
    std::string desc = dumpD.substr(dumpD.find("ArtifactsDesc name="));
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_1"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_2"), "element"), "Fire");
    EXPECT_EQ(dumpField(widgetLine(desc, "slot_3"), "element"), "Water");
    expectSlotHoldsItsTile(dumpD, "slot_1");
    // One way back: the menu's (it closes the description first).
    size_t backs = 0;
    // The comparison adds 1 for each visible back button. A hidden one may be in the dump without
    // harm.
    for (const std::string& line : lines(dumpD))
        backs += line.find("JButton name=\"back\"") != std::string::npos && dumpField(line, "visible") == "1";
    EXPECT_EQ(backs, 1u) << dumpD;
}

// On the phone the menu shows the description of an artifact just assembled
// as a screen of its own, drawn in full, whether the completion box was left
// by "Continue" or by a share it started (answered "No"). The box's buttons
// stand apart, and the slots hold their tiles.
TEST(ArtifactScreensProgramTest, OnThePhoneTheAssembledArtifactsDescriptionIsAScreen)
{
    // Both ways of leaving the box are played from a fresh profile and must end on the same
    // screen, so one set of checks serves both.
    const std::string phone = "320x568";
    const Point slot = layoutCentre(phone, "artifacts_menu.xml", "slot_0");
    const Point continued = layoutCentre(phone, "artifacts/art_complete_dlg.xml", "middle");
    const Point share = layoutCentre(phone, "artifacts/art_complete_dlg.xml", "share_facebook");
    const Point no = layoutCentre(phone, "message_box/message_box_share_artifact.xml", "right");
    struct Case {
        const char* way;
        std::string taps;
    };
    // The share way needs two taps: one on the share button, then, after 40 steps for the next box
    // to come up, one on its right button to answer "No".
    for (const Case& c : {Case{"continue", "tap " + at(continued) + "\n"},
                          Case{"share", "tap " + at(share) + "\nwait 40\ntap " + at(no) + "\n"}}) {
        SCOPED_TRACE(c.way);
        TempDir dir;
        const std::string d = dir.file("documents");
        quietBonuses(d);
        // The element hint puts a right element into an empty slot.
        std::string hints;
        // Three hints fill the three slots, so this test needs no picture positions and therefore
        // no first run to find them.
        for (int i = 0; i < 3; ++i)
            hints += "cmd cur_layout hint ha_show_ele\nwait 2\n";
        dir.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ndump " + dir.file("m.txt") + "\ntap " + at(slot) +
                               "\nwait 40\n" + hints + "wait 10\ndump " + dir.file("a.txt") +
                               "\ncmd cur_layout submit\nwait 30\ndump " + dir.file("b.txt") + "\n" + c.taps +
                               "wait 60\ndump " + dir.file("c.txt") + "\nscreenshot " + dir.file("c.png") + "\nquit\n");
        ProgramRun run = runProgram(dir, "--headless --profile phone --fixed-step 20 --documents " + d + " --script " +
                                             dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        // The taps were computed from the layout files. This check and those on the box below show
        // that the running program puts the widgets at the same places.
        EXPECT_TRUE(dumpCentreIs(TempDir::read(dir.file("m.txt")), "slot_0", slot));

        const std::string a = TempDir::read(dir.file("a.txt"));
        for (const char* slotName : {"slot_1", "slot_2", "slot_3"})
            expectSlotHoldsItsTile(a, slotName);

        const std::string b = TempDir::read(dir.file("b.txt"));
        ASSERT_NE(b.find("\noverlay"), std::string::npos);
        const std::string box = b.substr(b.find("\noverlay"));
        EXPECT_TRUE(dumpCentreIs(box, "middle", continued)) << box;
        EXPECT_TRUE(dumpCentreIs(box, "share_facebook", share)) << box;
        float mx = 0, my = 0, mw = 0, mh = 0, fx = 0, fy = 0, fw = 0, fh = 0;
        std::sscanf(dumpField(widgetLine(box, "middle"), "frame").c_str(), "%f,%f,%f,%f", &mx, &my, &mw, &mh);
        std::sscanf(dumpField(widgetLine(box, "share_facebook"), "frame").c_str(), "%f,%f,%f,%f", &fx, &fy, &fw, &fh);
        // The buttons may stand in either order, but one must end before the other begins, which
        // may be at the very same height.
        EXPECT_TRUE(my >= fy + fh || fy >= my + mh) << box;

        const std::string dump = TempDir::read(dir.file("c.txt"));
        EXPECT_NE(dump.find("current=ArtifactsDesc "), std::string::npos) << dump;
        // The history shows that the description was opened from the menu and that the assembly
        // screen is no longer on the way back.
        EXPECT_NE(dump.find("history=MainMenu,ArtifactsMenu,ArtifactsDesc "), std::string::npos) << dump;
        EXPECT_EQ(dumpField(widgetLine(dump, "ArtifactsDesc"), "artifact"), "art_spring");
        EXPECT_EQ(dumpText(widgetLine(dump, "desc")), english("artifacts.xml", "ART_SPRING_DESC"));
        for (const char* slotName : {"slot_1", "slot_2", "slot_3"})
            expectSlotHoldsItsTile(dump, slotName);
        // The screen is drawn: its background and the artifact's picture.
        PngImage shot;
        ASSERT_TRUE(shot.load(dir.file("c.png")));
        float ix = 0, iy = 0;
        // The icon's centre is read from the dump, in layout units like the fixed point near the
        // left edge that stands for the background.
        ASSERT_TRUE(dumpCentre(dump, "icon", ix, iy));
        for (const Point& p : {Point{8, 150}, Point{ix, iy}}) {
            // Converts layout units to pixels of the screenshot, which may be larger: in a picture
            // 640 wide, x = 8 becomes 16.
            const size_t px = static_cast<size_t>(p.x * static_cast<float>(shot.width) / 320.0f);
            const size_t py = static_cast<size_t>(p.y * static_cast<float>(shot.height) / 568.0f);
            // A point outside the picture must end the test here, before it is used as an index
            // into the pixels.
            ASSERT_TRUE(px < shot.width && py < shot.height);
            // The pixels lie row by row with four bytes each, red first.
            const size_t i = (py * shot.width + px) * 4;
            // Red, green and blue together must exceed 90 of 765, so a black or nearly black spot
            // counts as not drawn.
            EXPECT_GT(shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2], 90) << at(p);
        }
    }
}

// The element hints assemble the spring artifact; with the doubled offers on,
// the doubled-mana box comes before the completion box, and its "To the bank"
// shows the bank, over which the completion box then shows. Its "Continue"
// leads where it leads without that detour: to the artifact's description
// (on the phone a screen of its own after the menu, on the tablet beside the
// menu's list), the assembly and the bank gone from the way back.
TEST(ArtifactScreensProgramTest, ContinueLeadsToTheDescriptionAlsoAfterTheBank)
{
    // The straight phone case is the yardstick: the detour over the bank must end with the same
    // screen and the same history. On the tablet the description is no screen of its own, so the
    // history ends with the menu.
    struct Case {
        const char* profile;
        bool bank;
        const char* lands;
        const char* history;
    };
    for (const Case& c : {Case{"phone", false, "ArtifactsDesc", "MainMenu,ArtifactsMenu,ArtifactsDesc"},
                          Case{"phone", true, "ArtifactsDesc", "MainMenu,ArtifactsMenu,ArtifactsDesc"},
                          Case{"tablet", true, "ArtifactsMenu", "MainMenu,ArtifactsMenu"}}) {
        SCOPED_TRACE(std::string(c.profile) + (c.bank ? " over the bank" : " straight"));
        const std::string aspect = aspectOf(c.profile);
        const Point slot = layoutCentre(aspect, "artifacts_menu.xml", "slot_0");
        const Point toBank = layoutCentre(aspect, "message_box/message_box_inapp_bonus2.xml", "middle");
        const Point continued = layoutCentre(aspect, "artifacts/art_complete_dlg.xml", "middle");
        TempDir dir;
        const std::string d = dir.file("documents");
        // The cases differ only in auto_offers_enabled. With 1 the doubled-mana box comes up after
        // the assembly, with 0 the completion box shows at once. The file has to be there before
        // the program starts.
        dir.write("documents/config.txt", std::string("auto_offers_enabled ") + (c.bank ? "1" : "0") +
                                              "\nsocial_net_db_enabled 0\nauto_action_enable 0\nfirst_visit_shop 1\n"
                                              "social_net_messagebox_game_progress_next_show 1000000\n"
                                              "config_should_suggest_rate_and_review 0\nfacebook_login_enable 0\n");
        std::string script = "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + at(slot) + "\nwait 40\n";
        for (int i = 0; i < 3; ++i)
            script += "cmd cur_layout hint ha_show_ele\nwait 2\n";
        // Dump a shows the first box after the submit, whichever it is in this case.
        script += "wait 10\ncmd cur_layout submit\nwait 30\ndump " + dir.file("a.txt") + "\n";
        // Only the bank case has the extra tap and the dump b after it; without the offer there is
        // no such button to tap.
        if (c.bank)
            script += "tap " + at(toBank) + "\nwait 60\ndump " + dir.file("b.txt") + "\n";
        // The same point serves with and without the bank, because the completion box is laid out
        // alike over either screen.
        script += "tap " + at(continued) + "\nwait 60\ndump " + dir.file("c.txt") + "\nquit\n";
        dir.write("s.txt", script);
        ProgramRun run = runProgram(dir, std::string("--headless --profile ") + c.profile +
                                             " --fixed-step 20 --documents " + d + " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;

        const std::string a = TempDir::read(dir.file("a.txt"));
        // The box stands over the assembly, which is still the current screen at this time.
        EXPECT_EQ(screen_check::currentOf(a), "Artifacts") << a;
        EXPECT_EQ(screen_check::shownBox(a), c.bank ? "x2_box" : "art_complete_dlg") << a;
        if (c.bank) {
            const std::string b = TempDir::read(dir.file("b.txt"));
            // The bank has opened and the completion box has followed it there, so "Continue" is
            // now pressed over another screen.
            EXPECT_EQ(screen_check::currentOf(b), "ShopMoney") << b;
            EXPECT_EQ(screen_check::shownBox(b), "art_complete_dlg") << b;
        }
        const std::string dump = TempDir::read(dir.file("c.txt"));
        EXPECT_EQ(screen_check::currentOf(dump), c.lands) << dump;
        // The spaces on both sides make this a match of the whole value: "MainMenu,ArtifactsMenu"
        // does not pass when a further screen follows it.
        EXPECT_NE(dump.find(std::string(" history=") + c.history + " "), std::string::npos) << dump;
        EXPECT_EQ(screen_check::shownBox(dump), "-") << dump;
        // Where the menu is the landing screen, it must also show the description beside its list;
        // the current screen alone would not tell.
        if (std::string(c.lands) == "ArtifactsMenu") {
            EXPECT_EQ(dumpField(widgetLine(dump, "ArtifactsMenu"), "sub"), "ArtifactsDesc") << dump;
        }
        EXPECT_EQ(dumpField(widgetLine(dump, "ArtifactsDesc"), "artifact"), "art_spring") << dump;
    }
}

// An opened artifact's description, beside the list on the tablet and as a
// screen of its own on the phone, in both languages: its header names the
// artifact; its share button opens the share box, which asks its question
// and offers the networks the device can reach, the one started from on.
TEST(ArtifactScreensProgramTest, TheDescriptionNamesTheArtifactAndTheShareBoxAsks)
{
    struct Case {
        const char* profile;
        const char* language;
    };
    for (const Case& c : {Case{"tablet", "EN"}, Case{"tablet", "RU"}, Case{"phone", "EN"}, Case{"phone", "RU"}}) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.language);
        const std::string aspect = aspectOf(c.profile);
        const Point slot = layoutCentre(aspect, "artifacts_menu.xml", "slot_0");
        TempDir dir;
        const std::string d = dir.file("documents");
        quietBonuses(d);
        // The artifact is saved as opened beforehand, so a tap on its slot leads straight to the
        // description and nothing has to be assembled.
        dir.write("documents/artifacts_save.xml", "<Artifacts>\n\t<Artifact id=\"art_spring\">\n\t\t<Opened>1</Opened>\n"
                                                  "\t\t<Available>1</Available>\n\t</Artifact>\n</Artifacts>\n");
        // Both runs share the options and the environment, so the button found in the first stands
        // at the same place in the second.
        const std::string options = std::string("--headless --profile ") + c.profile + " --fixed-step 20 --documents " + d;
        // A login service offers Facebook.
        const std::string env = std::string("LANGUAGE=") + (std::string(c.language) == "RU" ? "ru" : "en") +
                                " ZEMBLE_ORIN_LOGIN_URL=http://127.0.0.1:9/login";
        // The first run dumps the description for the checks on its texts and for the place of its
        // share button.
        dir.write("a.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + at(slot) + "\nwait 40\ndump " +
                               dir.file("a.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, options + " --script " + dir.file("a.txt"), env);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_EQ(dumpField(widgetLine(a, "ArtifactsDesc"), "artifact"), "art_spring") << a;
        EXPECT_EQ(dumpText(childWidgetLine(a, "header", "text")), localized(c.language, "artifacts.xml", "ART_SPRING_NAME"))
            << a;
        // Every text of the description keeps inside its frame.
        const std::vector<std::string> all = lines(a);
        // From the description's own line down, so that on the tablet the texts of the menu's list
        // are left out.
        size_t top = 0;
        while (top < all.size() && all[top].find("ArtifactsDesc name=") == std::string::npos)
            ++top;
        ASSERT_LT(top, all.size());
        // The deeper indented lines below are the description's widgets, at any depth.
        for (size_t i = top + 1; i < all.size() && indentOf(all[i]) > indentOf(all[top]); ++i) {
            // Hidden widgets are skipped, since their text is not seen.
            if (dumpField(all[i], "visible") == "1") {
                EXPECT_EQ(screen_check::inkOutsideFrame(all[i]), "") << all[i];
            }
        }
        Point facebook;
        // The point is filled in by the call; without the button there is nothing to tap in the
        // second run.
        ASSERT_TRUE(dumpCentre(a, "facebook_button", facebook.x, facebook.y)) << a;

        // The second run repeats the steps of the first up to the description and then taps the
        // share button it found.
        dir.write("b.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + at(slot) + "\nwait 40\nscreenshot " +
                               dir.file("desc.png") + "\ntap " + at(facebook) + "\nwait 40\ndump " + dir.file("b.txt") +
                               "\nscreenshot " + dir.file("share.png") + "\nquit\n");
        run = runProgram(dir, options + " --script " + dir.file("b.txt"), env);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string b = TempDir::read(dir.file("b.txt"));
        ASSERT_NE(b.find("\noverlay"), std::string::npos) << b;
        // The description below has a facebook_button too, so only the part from the overlay on is
        // searched for the box's toggles.
        const std::string box = b.substr(b.find("\noverlay"));
        EXPECT_EQ(dumpText(widgetLine(box, "message")), localized(c.language, "artifacts.xml", "ART_SHARE_QUESTION"));
        // Guards the comparison above: localized gives an empty string for a missing key, and an
        // empty message would then match it.
        EXPECT_FALSE(localized(c.language, "artifacts.xml", "ART_SHARE_QUESTION").empty());
        // The sharing was started from the Facebook button, so this toggle must be on already.
        EXPECT_EQ(dumpField(widgetLine(box, "facebook_button"), "state"), "ON") << box;
        EXPECT_EQ(dumpField(widgetLine(box, "facebook_button"), "visible"), "1") << box;
        // The test runs have no Twitter service: its toggle is not offered.
        EXPECT_EQ(dumpField(widgetLine(box, "twitter_button"), "visible"), "0") << box;
    }
}

// The phone's hint panel turns the bar below to the mana: the word and the
// player's balance after its picture.
TEST(ArtifactScreensProgramTest, ThePhonesHintPanelShowsTheManaBalance)
{
    const Point slot = layoutCentre("320x568", "artifacts_menu.xml", "slot_0");
    TempDir dir;
    const std::string d = dir.file("documents");
    quietBonuses(d);
    // The panel is opened by a command on the assembly screen and has 20 steps to come up before
    // the dump.
    dir.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + at(slot) +
                           "\nwait 40\ncmd cur_layout toggle_hint_dlg\nwait 20\ndump " + dir.file("a.txt") +
                           "\nscreenshot " + dir.file("hint.png") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --profile phone --fixed-step 20 --documents " + d + " --script " +
                                         dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_NE(a.find("current=Artifacts "), std::string::npos) << a;
    // The balance is taken from the same dump and not written here as a number, so the test does
    // not depend on how much mana a new player has.
    const long long mana = goodAmount(a, "mana");
    // With no mana the comparison below would say little, so the test asks for a real balance
    // first.
    ASSERT_GT(mana, 0);
    const std::string balance = childWidgetLine(a, "mana_balance", "value");
    EXPECT_EQ(dumpField(widgetLine(a, "mana_balance"), "visible"), "1") << a;
    // In the text the number stands between two pieces of markup in braces. Including the braces
    // makes the match exact: a balance of 50 is found as "}50{" but not inside "}150{".
    EXPECT_NE(dumpText(balance).find("}" + std::to_string(mana) + "{"), std::string::npos) << balance;
}

TEST(ArtifactScreensProgramTest, TheEpisodeBoxFollowsTheNeededArtifact)
{
    // The field is the text that the box's dump line must show for the case.
    struct Case {
        bool opened;
        std::string opened_field;
    };
    for (const Case& c : {Case{true, "1"}, Case{false, "0"}}) {
        TempDir dir;
        std::string d = dir.file("documents");
        quietBonuses(d);
        // Only the first case gets a save file; in the other the profile is new and the artifact
        // not yet opened.
        if (c.opened)
            dir.write("documents/artifacts_save.xml",
                      "<Artifacts>\n\t<Artifact id=\"art_spring\">\n\t\t<Opened>1</Opened>\n"
                      "\t\t<Available>1</Available>\n\t</Artifact>\n</Artifacts>\n");
        // The episode is started by a command on the game menu, and the box must come up within 20
        // steps.
        dir.write("s.txt", "wait 12\ncmd - layout MainGameMenu\nwait 30\ncmd cur_layout play_episode main_game_3\n"
                           "wait 20\ndump " + dir.file("a.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        std::string a = TempDir::read(dir.file("a.txt"));
        std::string overlay = a.substr(a.find("\noverlay"));
        std::string box = widgetLine(overlay, "message_box_artifact_episode");
        // Both cases use the same box; its opened item and its buttons tell them apart.
        EXPECT_EQ(dumpField(box, "id"), "adialog") << c.opened;
        EXPECT_EQ(dumpField(box, "opened"), c.opened_field);
        if (c.opened) {
            // With the artifact opened, the middle button offers to continue and the artifact's
            // picture carries its check mark.
            EXPECT_EQ(dumpText(widgetLine(overlay, "middle_text")), english("interface.xml", "MESSAGEBOX_CONTINUE"));
            EXPECT_EQ(dumpField(childWidgetLine(overlay, "artifact_1", "img_check"), "visible"), "1");
            // The episode's own save file must also record this, so it is read from the documents
            // directory and not from the dump.
            EXPECT_NE(TempDir::read(d + "/main_game_3_save.xml").find("CanOpened"), std::string::npos);
        } else {
            // Without the artifact the left button sends the player to look for it.
            EXPECT_EQ(dumpText(widgetLine(overlay, "left_text")), english("statusbar.xml", "FIND_ARTIFACTS"));
        }
    }
}

} // namespace
