// End to end on the tablet: a reaction makes two artifacts available, the
// artifacts menu shows them in order with the locked ones, a locked one says
// so, an available one leads to the assembly screen, and the state file and
// the notification log keep what happened; an opened artifact's description
// opens beside the list.
#include "ProgramSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives the program headless with small scripts and judges it by the dumps, traces and save files
// it leaves. Each test runs it twice: the first run dumps the menu, the helpers below turn that
// text into slot names, rectangles and tap points, and the second run takes the same way to the
// menu and taps there. Both runs must therefore keep the same fixed step and the same steps up to
// the menu, or the positions no longer hold. Each run has its own temporary folder, so state
// passes between runs only where a test copies it.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The screen rectangle of a widget of the dump: its frame moved by its ancestors' origins.
Rect screenRect(const std::string& dump, const std::string& name)
{
    float cx = 0, cy = 0;
    Rect rect;
    // A widget not found gives the all-zero rectangle; the caller detects it by its zero width.
    if (!dumpCentre(dump, name, cx, cy))
        return rect;
    // Only the width and height read here are kept; the frame's own origin is relative to the
    // parent and is replaced below.
    std::sscanf(dumpField(widgetLine(dump, name), "frame").c_str(), "%f,%f,%f,%f", &rect.x, &rect.y, &rect.w, &rect.h);
    // The centre is already in screen coordinates, so half the size leads back to the corner:
    // centre 100 and width 40 give x 80.
    rect.x = cx - rect.w / 2;
    rect.y = cy - rect.h / 2;
    return rect;
}

// The slot button showing the artifact, by the menu's "slots=" order.
std::string slotOf(const std::string& dump, const std::string& id)
{
    // The added comma ends the last entry too, so the loop needs no special case for it.
    std::string slots = dumpField(widgetLine(dump, "ArtifactsMenu"), "slots") + ",";
    int index = 0;
    // For "art_spring,art_life," the first comma is at 10, so the second entry starts at 11 and
    // ends at 19; "art_life" then gives "slot_1". Whole entries are compared, so an id that is
    // part of another does not match.
    for (size_t start = 0, comma; (comma = slots.find(',', start)) != std::string::npos; start = comma + 1, ++index)
        if (slots.substr(start, comma - start) == id)
            return "slot_" + std::to_string(index);
    // No slot shows the artifact; the empty name lets a caller tell this apart.
    return "";
}

// The line of the child of a slot.
std::string slotChild(const std::string& dump, const std::string& slot, const std::string& child)
{
    return childWidgetLine(dump, slot, child);
}

// The widget's centre, written as the text that follows "tap" in a script.
std::string artifactsCentreOf(const std::string& dump, const std::string& name)
{
    Point p;
    dumpCentre(dump, name, p.x, p.y);
    return at(p);
}

TEST(ArtifactsProgramTest, AReactionMakesArtifactsAvailableInTheMenu)
{
    TempDir first;
    std::string d1 = first.file("documents");
    quietBonuses(d1);
    // The reaction comes before the menu opens, so the menu already shows what it made available.
    first.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\ncmd - layout ArtifactsMenu\nwait 40\ndump " +
                             first.file("a.txt") + "\nscreenshot " + first.file("menu.png") + "\nquit\n");
    ProgramRun run = runProgram(first, "--headless --fixed-step 20 --documents " + d1 + " --trace " +
                                           first.file("t.txt") + " --script " + first.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string a = TempDir::read(first.file("a.txt"));
    EXPECT_EQ(dumpField(widgetLine(a, "ArtifactsMenu"), "slots"), "art_spring,art_life,art_forge,artifact_promo");
    for (const char* id : {"art_spring", "art_life", "art_forge", "artifact_promo"}) {
        bool locked = std::string(id) == "art_life" || std::string(id) == "artifact_promo";
        EXPECT_EQ(dumpField(slotChild(a, slotOf(a, id), "lock"), "visible"), locked ? "1" : "0") << id;
    }
    // No two slots overlap, and each lies on the screen.
    std::vector<Rect> rects;
    for (int i = 0; i < 4; ++i)
        rects.push_back(screenRect(a, "slot_" + std::to_string(i)));
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        // The width check matters for a missing slot: its all-zero rectangle would pass the bounds
        // checks alone.
        EXPECT_TRUE(r.w > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= 1024 && r.y + r.h <= 768) << i;
        // Starting at i + 1 compares each pair once, six pairs for four slots.
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& s = rects[j];
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Touching edges pass: one from 0 to 100 beside one starting at 100.
            EXPECT_TRUE(r.x + r.w <= s.x || s.x + s.w <= r.x || r.y + r.h <= s.y || s.y + s.h <= r.y) << i << "," << j;
        }
    }

    // The same run again, tapping: the locked artifact, then an available one.
    TempDir second;
    std::string d2 = second.file("documents");
    quietBonuses(d2);
    // The dump b.txt is taken while the message is still up; "key back" then comes before the
    // second tap, which is meant for the menu's slot.
    second.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\ncmd - layout ArtifactsMenu\nwait 40\ndump " +
                              second.file("a.txt") + "\ntap " + artifactsCentreOf(a, slotOf(a, "art_life")) +
                              "\nwait 20\ndump " + second.file("b.txt") + "\nkey back\nwait 20\ntap " +
                              artifactsCentreOf(a, slotOf(a, "art_forge")) + "\nwait 40\ndump " + second.file("c.txt") +
                              "\nquit\n");
    run = runProgram(second, "--headless --fixed-step 20 --documents " + d2 + " --trace " + second.file("t.txt") +
                                 " --script " + second.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(second.file("t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"react main_game_1 Earth Fire made Lava", "command - layout ArtifactsMenu",
                                     "event NEW_ARTIFACTS 3", "event NEW_ARTIFACTS -1", "event event_artifact_list_open",
                                     "layout Artifacts"}),
              "");
    std::string b = TempDir::read(second.file("b.txt"));
    // Cutting the dump here keeps text from the part before the overlay from satisfying the
    // checks.
    std::string overlay = b.substr(b.find("\noverlay"));
    EXPECT_NE(overlay.find("JMessageBox"), std::string::npos);
    EXPECT_NE(overlay.find("text=\"This artifact is still locked"), std::string::npos);
    // The space after the name keeps "current=ArtifactsMenu" from matching.
    EXPECT_NE(TempDir::read(second.file("c.txt")).find("current=Artifacts "), std::string::npos);

    std::string state = TempDir::read(d2 + "/artifacts_save.xml");
    // artifact_promo belongs here although its slot shows the lock, so the lock on screen and this
    // saved flag are separate things.
    for (const char* id : {"art_spring", "art_forge", "artifact_promo"}) {
        size_t at = state.find("id=\"" + std::string(id) + "\"");
        ASSERT_NE(at, std::string::npos) << id;
        // Sixteen characters are the 14 of the tag, the digit and the next "<", so a value such as
        // 10 fails.
        EXPECT_EQ(state.substr(state.find("<OldAvailable>", at), 16), "<OldAvailable>1<") << id;
    }
    size_t life = state.find("id=\"art_life\"");
    ASSERT_NE(life, std::string::npos);
    // The "<" in the search keeps "<OldAvailable>" from being taken for this tag.
    EXPECT_EQ(state.substr(state.find("<Available>", life), 13), "<Available>0<");
    std::string log = TempDir::read(d2 + "/notifications_save.xml");
    size_t first_notice = log.find("ARTIFACT_NOTIF_MSG");
    ASSERT_NE(first_notice, std::string::npos);
    // Searching again from one past the first match proves there is exactly one notice, though
    // several artifacts became available.
    EXPECT_EQ(log.find("ARTIFACT_NOTIF_MSG", first_notice + 1), std::string::npos);
}

TEST(ArtifactsProgramTest, AnOpenedArtifactsDescriptionOpensBesideTheList)
{
    TempDir dir;
    std::string d = dir.file("documents");
    quietBonuses(d);
    // Written into the folder that --documents names, before the program starts, so the artifact
    // is already opened without any reaction being played.
    dir.write("documents/artifacts_save.xml", "<Artifacts>\n\t<Artifact id=\"art_spring\">\n\t\t<Opened>1</Opened>\n"
                                              "\t\t<Available>1</Available>\n\t</Artifact>\n</Artifacts>\n");
    dir.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ndump " + dir.file("a.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string a = TempDir::read(dir.file("a.txt"));
    std::string slot = slotOf(a, "art_spring");
    // An empty slot name would leave the second run without a widget to tap.
    ASSERT_FALSE(slot.empty());

    TempDir again;
    std::string d2 = again.file("documents");
    quietBonuses(d2);
    // The second run starts from the state file as the first run left it, not from the text above.
    again.write("documents/artifacts_save.xml", TempDir::read(dir.file("documents/artifacts_save.xml")));
    again.write("s.txt", "wait 12\ncmd - layout ArtifactsMenu\nwait 40\ntap " + artifactsCentreOf(a, slot) +
                             "\nwait 20\ndump " + again.file("d.txt") + "\nquit\n");
    run = runProgram(again, "--headless --fixed-step 20 --documents " + d2 + " --trace " + again.file("t.txt") +
                                " --script " + again.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(again.file("t.txt"));
    EXPECT_NE(traceLine(trace, "command cur_layout on_right ArtifactsDesc right"), std::string::npos);
    size_t message = trace.find("message artifact_open_info ");
    ASSERT_NE(message, std::string::npos);
    // Only the message's own line is kept, so a position in a later trace line cannot satisfy the
    // check.
    std::string info = trace.substr(message, trace.find('\n', message) - message);
    EXPECT_NE(info.find("\"position\" : \"left\""), std::string::npos) << info;
    std::string dump = TempDir::read(again.file("d.txt"));
    // The description is held as the menu's sub-layout, so the menu itself must still be in the
    // dump.
    EXPECT_EQ(dumpField(widgetLine(dump, "ArtifactsMenu"), "sub"), "ArtifactsDesc");
    EXPECT_EQ(dumpField(widgetLine(dump, "group_right"), "visible"), "0");
}

} // namespace
