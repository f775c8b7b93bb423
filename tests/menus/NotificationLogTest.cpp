// The notification log: the add rules, the pop-up's operations, the log file
// (format, layouts dictionary, kinds, time stamps) and damaged files.
#include "../screens/ScreensTestSupport.h"
#include "support/StdoutCapture.h"

#include "core/IReload.h"
#include "menus/LayoutsDictionary.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationInfo3.h"
#include "menus/NotificationInfo4.h"
#include "menus/NotificationMng.h"
#include "model/GameClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Runs the log on real files in the environment's own folder, with a fixed clock and a small
// layouts dictionary. A test usually plants or inspects the file's text directly and builds a
// second log to see what is read back. Each log also saves when destroyed, so the scopes in the
// tests decide when the file is written.
class NotificationLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entries without a time stamp take the clock's value, so it has to stand still for exact
        // comparisons.
        GameClock::fix(kNow);
        LayoutsDictionary::forget();
        writeDictionary("<Layouts><artifacts>ArtifactsMenu</artifacts><achievements>Achievements</achievements>"
                        "</Layouts>");
    }
    void TearDown() override
    {
        // The clock and the dictionary are shared state that outlives the fixture, so both are
        // handed back for the next test.
        GameClock::release();
        LayoutsDictionary::forget();
    }

    void writeDictionary(const std::string& text)
    {
        env.dir().write(LayoutsDictionary::kFileName, text);
        // The dictionary is remembered after it is read; without this call the next lookup could
        // still answer from the old text.
        LayoutsDictionary::forget();
    }
    std::string path() const { return env.dir().file(std::string("documents/") + NotificationMng::kFileName); }
    // Returns an empty string for a missing file too, so tests that expect no write ask
    // fileExists() instead.
    std::string saved() const
    {
        std::ifstream in(path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeSaved(const std::string& text) const
    {
        // The stream closes at the end of the function, so the text is complete on disk before a
        // log reads it.
        std::ofstream out(path(), std::ios::trunc);
        out << text;
    }
    bool fileExists() const { return std::filesystem::exists(path()); }
    void removeFile() const { std::filesystem::remove(path()); }
    // Returns a raw pointer for add(), which takes ownership; the result must not be deleted by
    // the test.
    static NotificationInfo* entry(const std::string& key) { return new NotificationInfo(key, "", "", "", ""); }
    // One digit for each entry, oldest first: "11000" means that the two oldest of five are shown.
    static std::string shownFlags(const NotificationMng& log)
    {
        std::string flags;
        for (const auto& notification : log.getNotifications())
            flags += notification->isShown() ? "1" : "0";
        return flags;
    }

    static constexpr int64_t kNow = 1767225600;
    ScreensEnvironment env;
};

TEST_F(NotificationLogTest, FiveEntriesKeepTheThreeNewestUnshownInATabIndentedFile)
{
    NotificationMng log;
    // Creating a log only reads; it writes no file.
    EXPECT_FALSE(fileExists());
    for (const char* key : {"A", "B", "C", "D", "E"})
        log.add(entry(key));
    // Counts every entry added, including the two that adding has already marked as shown.
    EXPECT_EQ(log.getNewInLogCount(), 5);
    // Only three entries may wait for the pop-up: adding D marks A, adding E marks B.
    EXPECT_EQ(shownFlags(log), "11000");
    const std::string expected = "<Notifications>\n"
                                 "\t<NewInLogCount>5</NewInLogCount>\n"
                                 "\t<Notification>\n"
                                 "\t\t<Msg>A</Msg>\n"
                                 "\t\t<Icon />\n"
                                 "\t\t<Shown>1</Shown>\n"
                                 "\t\t<Time>1767225600</Time>\n"
                                 "\t</Notification>\n";
    // Compares the start of the file exactly: the count comes before the entries, an empty icon is
    // still written as an element, and empty click fields are left out.
    EXPECT_EQ(saved().substr(0, expected.size()), expected) << saved();
    EXPECT_EQ(saved().find("<?xml"), std::string::npos);

    // The same object again: nothing changes, nothing is written.
    removeFile();
    // The log already owns this object and must recognise the pointer: taking it in twice would
    // give it two owners.
    log.add(log.getNotifications()[4].get());
    log.add(nullptr);
    EXPECT_EQ(log.getNotifications().size(), 5u);
    EXPECT_EQ(log.getNewInLogCount(), 5);
    EXPECT_FALSE(fileExists());
}

TEST_F(NotificationLogTest, AddingMarksEveryEntryOlderThanTheThirdUnshownAndThePopUpTakesTheOldest)
{
    // This temporary log saves when it is destroyed at the end of the statement, so the test's own
    // file has to be written after it.
    EXPECT_EQ(NotificationMng().getFirstUnshown(), nullptr);
    writeSaved("<Notifications><Notification><Msg>A</Msg></Notification><Notification><Msg>B</Msg><Shown>1</Shown>"
               "</Notification><Notification><Msg>C</Msg></Notification><Notification><Msg>D</Msg></Notification>"
               "<NewInLogCount>4</NewInLogCount></Notifications>");
    NotificationMng log;
    // Loading applies no limit: B alone is marked, because an entry without a Shown element counts
    // as unshown.
    EXPECT_EQ(shownFlags(log), "0100");
    EXPECT_EQ(log.getFirstUnshown()->getMessageKey(), "A");
    // A, C, D and E are now unshown. The newest three stay so, A is marked, and C becomes the
    // oldest for the pop-up.
    log.add(entry("E"));
    EXPECT_EQ(shownFlags(log), "11000");
    EXPECT_EQ(log.getFirstUnshown()->getMessageKey(), "C");

    // A foreign entry is not marked and nothing is written.
    removeFile();
    // Lives on the stack and is never added, so the log must neither mark nor keep it.
    NotificationInfo foreign("X", "", "", "", "");
    log.markShown(&foreign);
    log.markShown(nullptr);
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(foreign.isShown());
    for (const auto& notification : log.getNotifications())
        log.markShown(notification.get());
    EXPECT_EQ(log.getFirstUnshown(), nullptr);
    // Marking entries leaves the count alone: it is still 5 with everything shown, and only a
    // reset lowers it.
    EXPECT_NE(saved().find("<NewInLogCount>5</NewInLogCount>"), std::string::npos);

    // Resetting the count writes also when it is 0 already.
    log.resetNewInLogCount();
    removeFile();
    log.resetNewInLogCount();
    EXPECT_EQ(log.getNewInLogCount(), 0);
    EXPECT_NE(saved().find("<NewInLogCount>0</NewInLogCount>"), std::string::npos);
}

TEST_F(NotificationLogTest, ClickParametersAreSavedByTheirDictionaryKey)
{
    {
        // The scope ends this log, and with it its last save, before the dictionary is replaced
        // and a second log reads the file.
        NotificationMng log;
        log.add(new NotificationInfo("ARTIFACT_NOTIF_MSG", "/artifacts_menu/lock_notif.png", "layout", "ArtifactsMenu",
                                     "handler"));
        log.add(new NotificationInfo("ACH", "", "layout", "Elsewhere", ""));
        // A parameter without a command is not written.
        log.add(new NotificationInfo("NO_CMD", "", "", "ArtifactsMenu", "handler"));
        // The key is found backwards from the value: "ArtifactsMenu" is listed under "artifacts".
        EXPECT_EQ(log.getNotifications()[0]->getClickParamKey(), "artifacts");
        const std::string text = saved();
        EXPECT_NE(text.find("<ClickCmd>layout</ClickCmd>\n\t\t<ClickParam>artifacts</ClickParam>\n\t\t<ClickHandler>"
                            "handler</ClickHandler>"),
                  std::string::npos)
            << text;
        // The dictionary has no such value, so the parameter itself is written.
        EXPECT_NE(text.find("<ClickParam>Elsewhere</ClickParam>"), std::string::npos);
        EXPECT_EQ(text.find("NO_CMD</Msg>\n\t\t<Icon />\n\t\t<Shown>0</Shown>\n\t\t<ClickParam>"), std::string::npos);
    }
    // The dictionary now names another screen for the key.
    writeDictionary("<Other><achievements>Achievements</achievements><artifacts>ArtifactsMenu2</artifacts></Other>");
    // The file holds the key, so the entry follows the dictionary to the new screen name. The
    // dictionary's root is now "Other" and its order is reversed, and neither matters.
    NotificationMng log;
    ASSERT_EQ(log.getNotifications().size(), 3u);
    const NotificationInfo& first = *log.getNotifications()[0];
    EXPECT_EQ(first.getClickParam(), "ArtifactsMenu2");
    EXPECT_EQ(first.getClickParamKey(), "artifacts");
    EXPECT_EQ(first.getClickHandler(), "handler");
    const NotificationInfo& unknown = *log.getNotifications()[1];
    // "Elsewhere" is no key either, so it is taken as the parameter itself and the key stays
    // empty.
    EXPECT_EQ(unknown.getClickParam(), "Elsewhere");
    EXPECT_EQ(unknown.getClickParamKey(), "");
    const NotificationInfo& noCommand = *log.getNotifications()[2];
    // Without a command, neither the parameter nor the handler survives the file.
    EXPECT_EQ(noCommand.getClickParam(), "");
    EXPECT_EQ(noCommand.getClickHandler(), "");

    // Without a dictionary parameters stand as they are.
    std::filesystem::remove(env.dir().file(LayoutsDictionary::kFileName));
    // Removing the file is not enough, since the entries already read would still answer.
    LayoutsDictionary::forget();
    EXPECT_EQ(NotificationInfo("K", "", "layout", "ArtifactsMenu", "").getClickParamKey(), "");
    EXPECT_EQ(LayoutsDictionary::valueOf("artifacts"), "");
}

TEST_F(NotificationLogTest, EveryKindAnyRootAndTimeStampsRoundTrip)
{
    // The root's name is not checked, each element's tag picks its kind, and an unknown tag is
    // skipped. The count may stand anywhere, entries after it are still read, and the last one
    // wins: 3, not 7.
    writeSaved("<Log>\n"
               "\t<Notification4><Val1>a</Val1><Val2>b</Val2><Val3>c</Val3><Msg>%s-%s-%s</Msg><Icon>i.png</Icon>"
               "<Shown>1</Shown><Time>4102444800</Time></Notification4>\n"
               "\t<Notification3><Val1>x</Val1><Msg>%s+%s</Msg></Notification3>\n"
               "\t<Notification2><Val1>v</Val1><Msg>M %s</Msg><Time>-5</Time></Notification2>\n"
               "\t<Stranger/>\n"
               "\t<NewInLogCount>7</NewInLogCount>\n"
               "\t<Notification><Msg>late</Msg><Time>12</Time></Notification>\n"
               "\t<NewInLogCount>3</NewInLogCount>\n"
               "</Log>\n");
    NotificationMng log;
    ASSERT_EQ(log.getNotifications().size(), 4u);
    EXPECT_EQ(log.getNewInLogCount(), 3);
    const auto& entries = log.getNotifications();
    EXPECT_EQ(entries[0]->getTagName(), "Notification4");
    EXPECT_EQ(entries[0]->getText(), "a-b-c");
    // Larger than a signed 32-bit number can hold, so the stamp must stay 64 bits wide from file
    // to file. The -5 below shows that negative stamps are kept as well.
    EXPECT_EQ(entries[0]->getTime(), 4102444800);
    EXPECT_TRUE(entries[0]->isShown());
    EXPECT_EQ(entries[1]->getTagName(), "Notification3");
    // The missing second value counts as empty text and still fills its place: "%s+%s" with "x"
    // gives "x+".
    EXPECT_EQ(entries[1]->getText(), "x+");
    // A missing stamp reads as now.
    EXPECT_EQ(entries[1]->getTime(), kNow);
    EXPECT_EQ(entries[2]->getText(), "M v");
    EXPECT_EQ(entries[2]->getTime(), -5);
    EXPECT_EQ(entries[3]->getTagName(), "Notification");

    log.save();
    const std::string text = saved();
    // Saving always writes its own root name and moves the count to the front, whatever the file
    // looked like.
    EXPECT_EQ(text.rfind("<Notifications>\n\t<NewInLogCount>3</NewInLogCount>\n\t<Notification4>\n\t\t<Val1>a</Val1>", 0),
              0u)
        << text;
    EXPECT_NE(text.find("<Time>4102444800</Time>"), std::string::npos);
    // The value that was missing on reading is written as an empty element.
    EXPECT_NE(text.find("\t<Notification3>\n\t\t<Val1>x</Val1>\n\t\t<Val2 />\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stranger"), std::string::npos);
    NotificationMng again;
    ASSERT_EQ(again.getNotifications().size(), 4u);
    EXPECT_EQ(again.getNotifications()[0]->getTime(), 4102444800);
    EXPECT_EQ(again.getNotifications()[1]->getTime(), kNow);
}

// A message, icon or command holding spaces at an end or in a row, a line
// break or a control byte reads back from the file as it was logged.
TEST_F(NotificationLogTest, EveryTextReadsBackAsItWasLogged)
{
    // The space after \x01 is needed: it ends the hex escape, which would otherwise take the
    // following "a" as another digit.
    const std::string message = "Two  spaces\nand \x01 a byte ";
    const std::string icon = " icon.png";
    {
        NotificationMng log;
        log.add(new NotificationInfo(message, icon, "layout", "", ""));
        log.add(entry("Plain text"));
    }
    // Ordinary text must stay readable in the file, whatever is done to keep the difficult ones.
    EXPECT_NE(saved().find("<Msg>Plain text</Msg>"), std::string::npos) << saved();
    NotificationMng again;
    ASSERT_EQ(again.getNotifications().size(), 2u);
    EXPECT_EQ(again.getNotifications()[0]->getMessageKey(), message);
    EXPECT_EQ(again.getNotifications()[0]->getIcon(), icon);
    EXPECT_EQ(again.getNotifications()[1]->getMessageKey(), "Plain text");
}

TEST_F(NotificationLogTest, TextsThatDoNotFitTheirValuesShowAsTheyStand)
{
    // The values are filled in only when the text has exactly one %s for each of them and no other
    // conversion. "%s %n %s" and "%d" fail this and come back unchanged, so odd text in a file
    // never reaches formatting with missing arguments.
    EXPECT_EQ(NotificationInfo2("A %s!", "x", "", "", "", "").getText(), "A x!");
    EXPECT_EQ(NotificationInfo2("%s %n %s", "x", "", "", "", "").getText(), "%s %n %s");
    EXPECT_EQ(NotificationInfo3("%s %s %s", "x", "y", "", "", "", "").getText(), "%s %s %s");
    EXPECT_EQ(NotificationInfo3("%d", "x", "y", "", "", "", "").getText(), "%d");
    EXPECT_EQ(NotificationInfo2("no value", "x", "", "", "", "").getText(), "no value");
    // A copy keeps what the log screen shows.
    NotificationInfo original("K", "icon", "layout", "ArtifactsMenu", "h");
    original.setShown(true);
    // The copy carries the shown flag, the key found from the dictionary and the time stamp.
    NotificationInfo copy(original);
    EXPECT_TRUE(copy.isShown());
    EXPECT_EQ(copy.getClickParamKey(), "artifacts");
    EXPECT_EQ(copy.getTime(), kNow);
}

TEST_F(NotificationLogTest, ReloadReadsTheFileAgainAndDamagedFilesGiveAnEmptyLog)
{
    NotificationMng log;
    log.add(entry("A"));
    log.add(entry("B"));
    writeSaved("<Notifications><NewInLogCount>9</NewInLogCount><Notification><Msg>C</Msg></Notification>"
               "</Notifications>");
    // The log is reached through the reload interface, not called directly. What it reads replaces
    // the entries in memory: A and B are gone and nothing is merged.
    IReload::reloadAll();
    ASSERT_EQ(log.getNotifications().size(), 1u);
    EXPECT_EQ(log.getNotifications()[0]->getMessageKey(), "C");
    EXPECT_EQ(log.getNewInLogCount(), 9);

    // The file gone: an empty log that keeps its count.
    removeFile();
    log.reload();
    EXPECT_TRUE(log.getNotifications().empty());
    EXPECT_EQ(log.getNewInLogCount(), 9);

    // An empty file, one cut off inside an element, plain text and control bytes all end the same
    // way: no entries, a message on the output, and the count kept from before.
    for (const char* damaged : {"", "<Notifications><Notification><Msg>cut", "not xml at all", "\x01\x02"}) {
        // Written in every pass, because the fresh log at the end of the previous one has saved a
        // valid file over the damaged text.
        writeSaved(damaged);
        StdoutCapture capture;
        log.reload();
        const std::string output = capture.finish();
        EXPECT_TRUE(log.getNotifications().empty()) << damaged;
        EXPECT_EQ(log.getNewInLogCount(), 9) << damaged;
        EXPECT_NE(output.find("is no log file"), std::string::npos) << output;
        NotificationMng fresh;
        EXPECT_TRUE(fresh.getNotifications().empty());
        // A new log has no earlier count to keep, so it starts at 0 where the reloaded one still
        // says 9.
        EXPECT_EQ(fresh.getNewInLogCount(), 0);
    }
}

TEST_F(NotificationLogTest, AFailedWriteLogsOneWarningAndKeepsTheLog)
{
    NotificationMng log;
    env.device().failWrites = true;
    StdoutCapture capture;
    log.add(entry("A"));
    const std::string output = capture.finish();
    EXPECT_NE(output.find("could not be written"), std::string::npos) << output;
    // The entry stays in memory although it could not be saved.
    EXPECT_EQ(log.getNotifications().size(), 1u);
    // Writes are allowed again before the log is destroyed, since its destructor saves once more.
    env.device().failWrites = false;
}

TEST_F(NotificationLogTest, TheLogIsSavedWhenDestroyed)
{
    {
        NotificationMng log;
        log.add(entry("A"));
        // Deletes what add() wrote, so the file found after the scope can only come from the
        // destructor.
        removeFile();
    }
    EXPECT_NE(saved().find("<Msg>A</Msg>"), std::string::npos);
}

} // namespace
