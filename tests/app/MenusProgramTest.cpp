// The menus played through the desktop program: Play, the landscape play
// menu with the episode tree, back and into the first package on a tablet;
// the portrait play menu's entry flying in on a phone; the notification log
// read from and written back to the documents folder.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Places from the sample layouts: the main menu's "Play" and the first
// episode's play button in the tablet's right area (384 + 142 + 56, 192).
const char* const kTabletPlay = "512 540";
const char* const kPhonePlay = "160 474";
const char* const kFirstEpisode = "704 224";

struct MenuRun {
    ProgramRun run;
    std::string trace;
    std::string documents;
};

// Runs `script` headless at 20 ms a step over a documents folder that has seen
// the introduction ("PATH" in the script stands for the documents folder).
MenuRun runMenus(const TempDir& dir, const std::string& script, const std::string& options = "",
                 const std::string& notifications = "")
{
    MenuRun result;
    result.documents = dir.file("D");
    dir.write("D/config.txt", "showed_intro 1\n");
    if (!notifications.empty())
        dir.write("D/notifications_save.xml", notifications);
    std::string text = script;
    for (size_t at = text.find("PATH"); at != std::string::npos; at = text.find("PATH", at))
        text.replace(at, 4, result.documents);
    dir.write("s.txt", text);
    result.run = runProgram(dir, "--headless --fixed-step 20 " + options + " --documents " + result.documents +
                                     " --trace " + result.documents + "/t.txt --script " + dir.file("s.txt"));
    result.trace = TempDir::read(result.documents + "/t.txt");
    return result;
}

// The line of the widget of that class and name; empty when there is none.
std::string line(const std::string& dump, const std::string& cls, const std::string& name)
{
    const std::string key = cls + " name=\"" + name + "\"";
    for (const std::string& text : lines(dump)) {
        size_t start = text.find_first_not_of(' ');
        if (start != std::string::npos && text.compare(start, key.size(), key) == 0)
            return text;
    }
    return "";
}

// The line of the named widget anywhere below the widget at `parent`.
std::string below(const std::string& dump, const std::string& parent, const std::string& name)
{
    std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != parent)
            continue;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find(" name=\"" + name + "\"") != std::string::npos)
                return all[j];
    }
    return "";
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool meets(const Box& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
};

Box frameOf(const std::string& text)
{
    Box box;
    std::sscanf(dumpField(text, "frame").c_str(), "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h);
    return box;
}

// Pixels that differ between two pictures of the same size within [x0, x1).
int differing(const PngImage& a, const PngImage& b, unsigned x0, unsigned x1)
{
    int count = 0;
    for (unsigned y = 0; y < a.height && y < b.height; ++y)
        for (unsigned x = x0; x < x1 && x < a.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
            count += std::abs(a.rgba[at] - b.rgba[at]) + std::abs(a.rgba[at + 1] - b.rgba[at + 1]) +
                             std::abs(a.rgba[at + 2] - b.rgba[at + 2]) >
                     30;
        }
    return count;
}

} // namespace

TEST(MenusProgram, PlayOpensThePlayMenuWithTheTreeAndTheFirstEpisodeStarts)
{
    TempDir dir;
    MenuRun r = runMenus(dir, std::string("wait 12\nscreenshot PATH/menu.png\ndump PATH/m.txt\ntap ") + kTabletPlay +
                                  "\nwait 40\ndump PATH/a.txt\nscreenshot PATH/play.png\nkey back\nwait 40\n"
                                  "dump PATH/b.txt\ntap " + kTabletPlay + "\nwait 40\ntap " + kFirstEpisode +
                                  "\nwait 40\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    EXPECT_EQ(r.run.err.find("Sanitizer"), std::string::npos) << r.run.err;
    size_t at = 0;
    for (const char* step : {"command - main_menu_play", "layout PlayMenu", "layout MainMenu", "layout PlayMenu",
                             "command cur_sublayout play_episode main_game_1", "layout Teaser"}) {
        at = traceLine(r.trace, step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << r.trace;
    }

    const std::string a = TempDir::read(r.documents + "/a.txt");
    const std::string menu = line(a, "PlayMenuLandscape", "PlayMenu");
    EXPECT_EQ(dumpField(menu, "sub"), "MainGameMenu") << a;
    EXPECT_NE(a.find("\nscreen PlayMenu\n"), std::string::npos) << a;
    EXPECT_EQ(dumpField(line(a, "JButton", "item_MainGameMenu"), "state"), "selected") << a;
    const std::string first = line(a, "EpisodeButton", "main_game_1");
    EXPECT_NE(first.find(" unlocked=1 completed=0 next=1"), std::string::npos) << a;
    EXPECT_EQ(dumpField(below(a, first, "anim_click_me"), "anim"), "playing") << a;
    const std::string second = line(a, "EpisodeButton", "main_game_2");
    EXPECT_EQ(dumpField(second, "unlocked"), "0") << a;
    EXPECT_EQ(dumpField(below(a, second, "locked"), "visible"), "1") << a;

    const std::string b = TempDir::read(r.documents + "/b.txt");
    std::string switcher;
    for (const std::string& text : lines(b))
        if (text.rfind("switcher ", 0) == 0)
            switcher = text;
    EXPECT_EQ(dumpField(switcher, "current"), "MainMenu") << b;

    // The gallery stands clear of the buttons and the title band.
    const std::string m = TempDir::read(r.documents + "/m.txt");
    const Box gallery = frameOf(line(m, "Widget", "gallery_box"));
    EXPECT_GT(gallery.w, 0) << m;
    EXPECT_FALSE(gallery.meets(Box{0, 280, 1024, 48}));
    for (const char* button : {"options", "credits", "play"})
        EXPECT_FALSE(gallery.meets(frameOf(line(m, "JButton", button)))) << button;
    EXPECT_NE(dumpField(line(m, "MainMenuGallery", "gallery"), "stars"), "0") << m;

    PngImage before;
    PngImage after;
    ASSERT_TRUE(before.load(r.documents + "/menu.png"));
    ASSERT_TRUE(after.load(r.documents + "/play.png"));
    EXPECT_GT(differing(before, after, 512, 1024), 2000);
}

TEST(MenusProgram, OnAPhoneTheEntryFliesInFromAboveTheScreen)
{
    TempDir dir;
    MenuRun r = runMenus(dir, std::string("wait 12\ntap ") + kPhonePlay +
                                  "\nwait 5\ndump PATH/a.txt\nwait 40\ndump PATH/b.txt\nquit\n",
                         "--profile phone");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_NE(traceLine(r.trace, "layout PlayMenu"), std::string::npos) << r.trace;
    const std::string a = TempDir::read(r.documents + "/a.txt");
    const Box early = frameOf(line(a, "Widget", "widget_main_game"));
    EXPECT_LT(early.y + early.h, 0.0f) << a;
    const std::string b = TempDir::read(r.documents + "/b.txt");
    const Box late = frameOf(line(b, "Widget", "widget_main_game"));
    EXPECT_EQ(late.x, 32.0f) << b;
    EXPECT_EQ(late.y, 189.0f) << b;
}

TEST(MenusProgram, TheLogShowsTheSavedEntriesAndClearsTheNewCount)
{
    auto entry = [](const std::string& tag, const std::string& message, int shown, const std::string& click,
                    int time) {
        return "\t<" + tag + ">\n\t\t<Msg>" + message + "</Msg>\n\t\t<Icon />\n\t\t<Shown>" +
               std::to_string(shown) + "</Shown>\n" + click + "\t\t<Time>" + std::to_string(time) + "</Time>\n\t</" +
               tag + ">\n";
    };
    const std::string entries =
        entry("Notification", "First note", 1, "", 1767225000) +
        entry("Notification", "Second note", 1,
              "\t\t<ClickCmd>layout</ClickCmd>\n\t\t<ClickParam>artifacts</ClickParam>\n", 1767225100) +
        entry("Notification", "Third note", 0, "", 1767225200) + entry("Notification", "Fourth note", 0, "", 1767225300) +
        entry("Notification", "Fifth note", 0, "", 1767225400);
    const std::string saved = "<Notifications>\n\t<NewInLogCount>5</NewInLogCount>\n" + entries + "</Notifications>\n";
    TempDir dir;
    MenuRun r = runMenus(dir, "wait 12\ncmd - layout Log\nwait 30\ndump PATH/a.txt\nquit\n", "--profile phone",
                         saved);
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    const std::string a = TempDir::read(r.documents + "/a.txt");
    for (const char* text : {"First note", "Second note", "Third note", "Fourth note", "Fifth note"})
        EXPECT_NE(a.find(std::string("text=\"") + text + "\""), std::string::npos) << text << "\n" << a;
    const std::string after = TempDir::read(r.documents + "/notifications_save.xml");
    EXPECT_EQ(after, "<Notifications>\n\t<NewInLogCount>0</NewInLogCount>\n" + entries + "</Notifications>\n");
}

// The main menu's quest: "Yes" to its offer takes the mana and unlocks it; from
// then on its button shows no key and opens the quest, in that run and after a
// restart, without asking again.
TEST(MenusProgram, AnUnlockedQuestOpensFromTheMainMenuAlsoAfterARestart)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string aspect = aspectOf(profile);
        const std::string quest = at(layoutCentre(aspect, "main_menu.xml", "locked"));
        const std::string documents = dir.file("D");
        dir.write("D/config.txt", "showed_intro 1\ninitgame_params_mana 1000\n");
        quietBonuses(documents);
        auto run = [&](const std::string& script) {
            dir.write("s.txt", script);
            return runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile + " --documents " +
                                       documents + " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
        };
        ProgramRun first = run("wait 12\ndump " + dir.file("a.txt") + "\ntap " + quest + "\nwait 30\ndump " +
                               dir.file("b.txt") + "\nquit\n");
        ASSERT_EQ(first.code, 0) << first.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_EQ(dumpField(childWidgetLine(a, "quest_1", "locked"), "visible"), "1") << a;
        EXPECT_EQ(dumpField(childWidgetLine(a, "quest_1", "play"), "visible"), "0") << a;
        // "Yes" of the offer.
        const std::string b = TempDir::read(dir.file("b.txt"));
        const std::string box = b.substr(b.find("JMessageBox name="));
        float x = 0, y = 0;
        ASSERT_TRUE(dumpCentre(box, "left", x, y)) << b;

        ProgramRun second = run("wait 12\ntap " + quest + "\nwait 30\ntap " + at(Point{x, y}) + "\nwait 40\ndump " +
                                dir.file("c.txt") + "\ntap " + quest + "\nwait 60\nquit\n");
        ASSERT_EQ(second.code, 0) << second.err;
        std::string trace = TempDir::read(dir.file("t.txt"));
        EXPECT_EQ(missingInOrder(trace, {"event quest_unlock", "event mana_subtracted 290", "event e_game_unlocked quest_1",
                                         "command cur_layout play_episode quest_1", "event event_quest_open quest_1"}),
                  "")
            << trace;
        const std::string c = TempDir::read(dir.file("c.txt"));
        EXPECT_EQ(dumpField(widgetLine(c, "quest_1"), "unlocked"), "1") << c;
        EXPECT_EQ(dumpField(childWidgetLine(c, "quest_1", "locked"), "visible"), "0") << c;
        EXPECT_EQ(dumpField(childWidgetLine(c, "quest_1", "play"), "visible"), "1") << c;
        EXPECT_EQ(goodAmount(c, "mana"), 710) << c;

        // After a restart: the same, and no second offer or charge.
        ProgramRun third = run("wait 12\ndump " + dir.file("d.txt") + "\ntap " + quest + "\nwait 60\ndump " +
                               dir.file("e.txt") + "\nquit\n");
        ASSERT_EQ(third.code, 0) << third.err;
        trace = TempDir::read(dir.file("t.txt"));
        EXPECT_EQ(missingInOrder(trace, {"command cur_layout play_episode quest_1", "event event_quest_open quest_1"}), "")
            << trace;
        EXPECT_EQ(trace.find("event quest_unlock"), std::string::npos) << trace;
        const std::string d = TempDir::read(dir.file("d.txt"));
        EXPECT_EQ(dumpField(childWidgetLine(d, "quest_1", "locked"), "visible"), "0") << d;
        EXPECT_EQ(dumpField(childWidgetLine(d, "quest_1", "play"), "visible"), "1") << d;
        EXPECT_EQ(goodAmount(TempDir::read(dir.file("e.txt")), "mana"), 710);
    }
}

namespace {

// The box of the widget line at `at` on the screen: its frame moved by its
// ancestors' origins; with `text`, the box its lines take (its textbox). An
// empty box for a line past the end (a missing widget: indexBelow said which).
Box screenBox(const std::vector<std::string>& all, size_t at, bool text = false)
{
    if (at >= all.size())
        return Box{};
    Box box = frameOf(all[at]);
    if (text) {
        Box lines;
        if (std::sscanf(dumpField(all[at], "textbox").c_str(), "%f,%f,%f,%f", &lines.x, &lines.y, &lines.w,
                        &lines.h) == 4) {
            box.x += lines.x;
            box.y += lines.y;
            box.w = lines.w;
            box.h = lines.h;
        }
    }
    addAncestorOrigins(all, at, box.x, box.y);
    return box;
}

// The index of the line named `name` below the first line named `parent`;
// all.size() for none, which fails the test naming both.
size_t indexBelow(const std::vector<std::string>& all, const std::string& parent, const std::string& name)
{
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find(" name=\"" + parent + "\"") == std::string::npos)
            continue;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find(" name=\"" + name + "\"") != std::string::npos)
                return j;
        break;
    }
    ADD_FAILURE() << "no widget " << name << " below " << parent << " in the dump";
    return all.size();
}

} // namespace

// What marks a button stands clear of what it marks: the main menu's
// notification of the bank button; an episode under way shows a small mark
// (not a bar across the episode, which reads as a full one), and neither it
// nor the mana picture lies on the episode's texts; the artifacts badge sits
// inside its button.
TEST(MenusProgram, MarksAndBadgesStandClearOfWhatTheyMark)
{
    const std::string news = "<Notifications>\n\t<NewInLogCount>1</NewInLogCount>\n\t<Notification>\n"
                             "\t\t<Msg>A new artifact can be assembled!</Msg>\n\t\t<Icon></Icon>\n"
                             "\t\t<Shown>0</Shown>\n\t\t<Time>1767225000</Time>\n\t</Notification>\n"
                             "</Notifications>\n";
    for (const std::string profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        quietBonuses(dir.file("D"));
        const std::string tree = profile == "tablet" ? "PlayMenu" : "MainGameMenu";
        MenuRun r = runMenus(dir,
                             "wait 50\ndump PATH/m.txt\nreact main_game_1 Water Fire\nreact main_game_1 Earth Fire\n"
                             "wait 20\ncmd - layout " + tree + "\nwait 60\ndismiss\nwait 20\ndump PATH/t.txt\n"
                             "cmd - layout PlayMenu\nwait 60\ndismiss\nwait 20\ndump PATH/p.txt\nquit\n",
                             "--profile " + profile, news);
        ASSERT_EQ(r.run.code, 0) << r.run.err;

        const std::vector<std::string> m = lines(TempDir::read(r.documents + "/m.txt"));
        const size_t popup = indexBelow(m, "MainMenu", "notification");
        const size_t bank = indexBelow(m, "MainMenu", "bank");
        ASSERT_LT(popup, m.size());
        ASSERT_LT(bank, m.size());
        EXPECT_EQ(dumpField(m[popup], "visible"), "1") << m[popup];
        EXPECT_FALSE(screenBox(m, popup).meets(screenBox(m, bank))) << m[popup] << "\n" << m[bank];

        const std::vector<std::string> t = lines(TempDir::read(r.documents + "/t.txt"));
        const size_t mark = indexBelow(t, "main_game_1", "unloced_progress");
        ASSERT_LT(mark, t.size());
        EXPECT_EQ(dumpField(t[mark], "visible"), "1") << t[mark];
        const Box markBox = screenBox(t, mark);
        EXPECT_LE(markBox.w, 24) << t[mark];
        EXPECT_LE(markBox.h, 24) << t[mark];
        for (const char* picture : {"unloced_progress", "icon_buy"}) {
            const Box pictureBox = screenBox(t, indexBelow(t, "main_game_1", picture));
            for (const char* text : {"title", "statsElements"}) {
                const size_t label = indexBelow(t, "main_game_1", text);
                ASSERT_LT(label, t.size()) << text;
                EXPECT_FALSE(screenBox(t, label, true).meets(pictureBox)) << picture << " on " << t[label];
            }
        }

        const std::vector<std::string> p = lines(TempDir::read(r.documents + "/p.txt"));
        const size_t badge = indexBelow(p, "artifacts", "artifacts_badge");
        ASSERT_LT(badge, p.size());
        const Box inside = frameOf(p[badge]);
        const size_t artifacts = indexBelow(p, "PlayMenu", "artifacts");
        ASSERT_LT(artifacts, p.size());
        const Box button = frameOf(p[artifacts]);
        EXPECT_TRUE(inside.x >= 0 && inside.y >= 0 && inside.x + inside.w <= button.w &&
                    inside.y + inside.h <= button.h)
            << p[badge];
    }
}

namespace {

// A copy of the sample bundle (links) in which the puzzle and the first event
// package are locked and sold for mana, as the quest is: their prices are the
// puzzles' 75 and the default 50. Empty when it could not be made.
std::string lockedPackagesBundle(const TempDir& dir)
{
    const std::string bundle = dir.file("bundle");
    std::string ignored;
    if (runCommand("cp -rs " + kBundle + " " + bundle, ignored) != 0)
        return "";
    const std::string game = "data/zemble_orin.xml";
    std::string packages = TempDir::read(kBundle + "/" + game);
    for (const char* name : {"puzzle_1", "event_santa"}) {
        const std::string entry = std::string("name=\"") + name + "\" file=\"" + name + "/episode.xml\" unlocked=\"1\"";
        const size_t at = packages.find(entry);
        if (at == std::string::npos)
            return "";
        packages.replace(at, entry.size(), entry.substr(0, entry.size() - 13));
        const std::string episode = std::string("data/") + name + "/episode.xml";
        std::string text = TempDir::read(kBundle + "/" + episode);
        const size_t end = text.find("</Properties>");
        if (end == std::string::npos || runCommand("rm " + bundle + "/" + episode, ignored) != 0)
            return "";
        text.insert(end, std::string("\t<Property key=\"unlock_params\">{\"game\":\"") + name +
                             "\",\"sellMode\":[\"free\",\"f2p\"],\"unlockMsg\":\"EPISODE_LOCKED\"}</Property>\n\t");
        dir.write("bundle/" + episode, text);
    }
    if (runCommand("rm " + bundle + "/" + game, ignored) != 0)
        return "";
    dir.write("bundle/" + game, packages);
    return bundle;
}

// The script lines that show a package menu ("QuestsMenu", "PuzzlesMenu") as
// a player reaches it: in the tablet's play menu, on a phone a screen of its own.
std::string openMenu(const std::string& profile, const std::string& menu)
{
    return profile == "tablet" ? "cmd - layout PlayMenu\nwait 40\ncmd cur_layout on_right " + menu + "\nwait 40\n"
                               : "cmd - layout " + menu + "\nwait 40\n";
}

// The centre on the screen of the widget `name` of the entry `entry` in a dump.
std::string entryPlace(const std::string& dump, const std::string& entry, const std::string& name)
{
    const std::vector<std::string> all = lines(dump);
    const size_t found = indexBelow(all, entry, name);
    if (found == all.size())
        return "";
    const Box box = screenBox(all, found);
    return at(Point{box.x + box.w / 2, box.y + box.h / 2});
}

// A widget's "visible" below an entry of a dump.
std::string shownBelow(const std::string& dump, const std::string& entry, const std::string& name)
{
    return dumpField(childWidgetLine(dump, entry, name), "visible");
}

} // namespace

// A fresh player's quest, event and puzzle entries: a locked one shows its
// face with the price and no reset button; a tap offers the package as the
// main menu's quest button does, and starts or unlocks nothing: "No" leaves
// it locked, "Yes" unlocks it, takes the price and the entry plays; short of
// mana (400 here: the puzzle comes last) "Yes" asks to visit the bank instead
// and takes nothing.
TEST(MenusProgram, ALockedPackageOfTheMenusIsOfferedAndOnlyBuyingItOpensIt)
{
    struct Entry {
        const char* menu;
        const char* package;
        long long price;
        bool bought;
    };
    const Entry entries[] = {{"QuestsMenu", "quest_1", 290, true}, {"QuestsMenu", "event_santa", 50, true},
                             {"PuzzlesMenu", "puzzle_1", 75, false}};
    for (const std::string profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string bundle = lockedPackagesBundle(dir);
        ASSERT_FALSE(bundle.empty());
        const std::string documents = dir.file("D");
        dir.write("D/config.txt", "showed_intro 1\ninitgame_params_mana 400\n");
        quietBonuses(documents);
        auto run = [&](const std::string& name, const std::string& script) {
            dir.write(name + ".txt", script + "quit\n");
            return runProgram(dir, "--headless --fixed-step 20 --profile " + profile + " --bundle " + bundle +
                                       " --documents " + documents + " --trace " + dir.file(name + "-trace.txt") +
                                       " --script " + dir.file(name + ".txt"));
        };
        // The faces, and the reset buttons shown.
        ProgramRun first = run("faces", "wait 12\n" + openMenu(profile, "QuestsMenu") + "cmd cur_layout show_reset\n" +
                                            "cmd cur_sublayout show_reset\nwait 30\ndump " + dir.file("q.txt") + "\n" +
                                            openMenu(profile, "PuzzlesMenu") + "dump " + dir.file("p.txt") + "\n");
        ASSERT_EQ(first.code, 0) << first.err;
        const std::string q = TempDir::read(dir.file("q.txt"));
        const std::string p = TempDir::read(dir.file("p.txt"));
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.package);
            const std::string& menu = std::string(entry.menu) == "QuestsMenu" ? q : p;
            EXPECT_EQ(dumpField(line(menu, "EpisodeButton", entry.package), "unlocked"), "0") << menu;
            EXPECT_EQ(shownBelow(menu, entry.package, "locked"), "1") << menu;
            EXPECT_EQ(shownBelow(menu, entry.package, "play"), "0") << menu;
            EXPECT_EQ(dumpText(childWidgetLine(menu, entry.package, "price")), std::to_string(entry.price)) << menu;
            EXPECT_EQ(shownBelow(menu, entry.package, "unloced_reset"), "0") << menu;
        }
        // An unlocked entry plays, and shows its reset button on demand.
        EXPECT_EQ(shownBelow(q, "event_qad", "locked"), "0") << q;
        EXPECT_EQ(shownBelow(q, "event_qad", "play"), "1") << q;
        EXPECT_EQ(shownBelow(q, "event_qad", "unloced_reset"), "1") << q;
        EXPECT_EQ(shownBelow(q, "event_qad", "reset"), "1") << q;

        // Each locked entry: "No" to its offer first, then "Yes".
        const std::string box = "message_box/message_box.xml";
        const std::string yes = at(layoutCentre(aspectOf(profile), box, "left"));
        const std::string no = at(layoutCentre(aspectOf(profile), box, "right"));
        std::string script = "wait 12\n";
        for (const Entry& entry : entries) {
            const std::string face = entryPlace(std::string(entry.menu) == "QuestsMenu" ? q : p, entry.package, "locked");
            ASSERT_FALSE(face.empty()) << entry.package;
            const std::string base = dir.file(entry.package);
            script += openMenu(profile, entry.menu) + "tap " + face + "\nwait 30\ndump " + base + "-offer.txt\ntap " +
                      no + "\nwait 30\ndump " + base + "-no.txt\ntap " + face + "\nwait 30\ntap " + yes +
                      "\nwait 30\ndump " + base + "-yes.txt\ntap " + no + "\nwait 30\n";
        }
        ProgramRun second = run("buy", script);
        ASSERT_EQ(second.code, 0) << second.err;
        long long mana = 400;
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.package);
            const std::string base = dir.file(entry.package);
            const std::string offer = TempDir::read(base + "-offer.txt");
            ASSERT_FALSE(widgetLine(offer, "message_box").empty()) << offer;
            EXPECT_TRUE(dumpCentreIs(offer, "left", layoutCentre(aspectOf(profile), box, "left")));
            EXPECT_EQ(dumpText(childWidgetLine(offer, "message_box", "price")), std::to_string(entry.price)) << offer;
            EXPECT_EQ(dumpField(line(offer, "EpisodeButton", entry.package), "unlocked"), "0") << offer;
            EXPECT_EQ(goodAmount(offer, "mana"), mana) << offer;
            const std::string no = TempDir::read(base + "-no.txt");
            EXPECT_TRUE(widgetLine(no, "message_box").empty()) << no;
            EXPECT_EQ(dumpField(line(no, "EpisodeButton", entry.package), "unlocked"), "0") << no;
            EXPECT_EQ(goodAmount(no, "mana"), mana) << no;
            if (entry.bought)
                mana -= entry.price;
            const std::string yes = TempDir::read(base + "-yes.txt");
            EXPECT_EQ(dumpField(line(yes, "EpisodeButton", entry.package), "unlocked"), entry.bought ? "1" : "0") << yes;
            EXPECT_EQ(shownBelow(yes, entry.package, "play"), entry.bought ? "1" : "0") << yes;
            EXPECT_EQ(shownBelow(yes, entry.package, "locked"), entry.bought ? "0" : "1") << yes;
            EXPECT_EQ(goodAmount(yes, "mana"), mana) << yes;
            // Short of mana: the bank question.
            EXPECT_EQ(yes.find("Not enough mana. Visit the shop?") != std::string::npos, !entry.bought) << yes;
        }
        // Nothing started: the menus stayed on screen throughout.
        const std::string trace = TempDir::read(dir.file("buy-trace.txt"));
        EXPECT_EQ(trace.find("play_episode"), std::string::npos) << trace;
        EXPECT_EQ(missingInOrder(trace, {"event quest_unlock", "event quest_unlock", "event mana_subtracted 290",
                                         "event e_game_unlocked quest_1", "event quest_unlock", "event quest_unlock",
                                         "event mana_subtracted 50", "event e_game_unlocked event_santa",
                                         "event quest_unlock", "event quest_unlock"}),
                  "")
            << trace;
        EXPECT_EQ(trace.find("event mana_subtracted 75"), std::string::npos) << trace;
    }
}

// The main menu's quest once bought and finished: its button asks, as the
// quests menu does, whether to play it again, and only "Yes" plays it; its
// badge counts the quest while the quest is marked new, and the tap, the
// player's look at it, clears the mark and the badge with it.
TEST(MenusProgram, TheMainMenusFinishedQuestAsksBeforeItPlaysAgainAndItsBadgeFollowsItsMark)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string aspect = aspectOf(profile);
        const std::string quest = at(layoutCentre(aspect, "main_menu.xml", "quest_1"));
        const std::string documents = dir.file("D");
        dir.write("D/config.txt", "showed_intro 1\n");
        quietBonuses(documents);
        auto run = [&](const std::string& script) {
            dir.write("s.txt", script + "quit\n");
            return runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile + " --documents " +
                                       documents + " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
        };
        // Bought through its offer, then finished.
        const std::string yes = at(layoutCentre(aspect, "message_box/message_box.xml", "left"));
        ProgramRun first = run("wait 12\nevent quest_unlock {\"game\":\"quest_1\"}\nwait 30\ntap " + yes + "\nwait 30\n");
        ASSERT_EQ(first.code, 0) << first.err;
        std::string save = TempDir::read(documents + "/quest_1_save.xml");
        const size_t completed = save.find("completed=\"0\"");
        ASSERT_NE(completed, std::string::npos) << save;
        save.replace(completed, 13, "completed=\"1\"");
        dir.write("D/quest_1_save.xml", save);

        ProgramRun second = run("wait 12\ndump " + dir.file("a.txt") + "\ntap " + quest + "\nwait 30\ndump " +
                                dir.file("b.txt") + "\nevent answer_yes\ntap " + yes + "\nwait 60\n");
        ASSERT_EQ(second.code, 0) << second.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_NE(widgetLine(a, "quest_1").find(" unlocked=1 completed=1"), std::string::npos) << a;
        EXPECT_EQ(shownBelow(a, "quest_1", "play"), "1") << a;
        EXPECT_EQ(dumpField(widgetLine(a, "quest_badge"), "shown"), "0") << a;
        const std::string b = TempDir::read(dir.file("b.txt"));
        EXPECT_NE(b.find("text=\"You have finished this quest. Play it again?\""), std::string::npos) << b;
        EXPECT_EQ(dumpField(widgetLine(b, "quest_badge"), "shown"), "-1") << b;
        EXPECT_NE(TempDir::read(documents + "/quest_1_save.xml").find("<Property key=\"new\">0</Property>"),
                  std::string::npos);
        // Nothing plays before the answer.
        const std::string trace = TempDir::read(dir.file("t.txt"));
        const size_t answer = trace.find("\nevent answer_yes");
        ASSERT_NE(answer, std::string::npos) << trace;
        EXPECT_EQ(trace.substr(0, answer).find("event event_quest_open"), std::string::npos) << trace;
        EXPECT_EQ(missingInOrder(trace, {"command cur_layout play_episode quest_1", "event e_change_flag_new",
                                         "event answer_yes", "event event_quest_open quest_1"}),
                  "")
            << trace;
    }
}
