#include "platform/host/HostNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "FakeTools.h"
#include "StderrCapture.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostTools.h"
#include "support/TestBounds.h"

namespace {

std::string fileOf(const TempDir& documents)
{
    return documents.path() + "/host/notifications.json";
}

// The fake tools' log line of the question to the user's service manager.
const std::string kManagerAsked = "[\"systemctl\", \"--user\", \"show\", \"--property=Version\"]";

size_t countRuns(const std::vector<std::string>& runs, const std::string& tool)
{
    return static_cast<size_t>(std::count_if(runs.begin(), runs.end(), [&](const std::string& line) {
        return line.rfind("[\"" + tool + "\"", 0) == 0;
    }));
}

TEST(HostNotificationsTest, UserTimerShowsTheReminder)
{
    FakeTools tools({"systemd-run", "notify-send", "systemctl"});
    TempDir documents;
    HostNotifications notifications(documents.path(), 1000);
    notifications.schedule("Hi & <b>", "Open", 60, 1000);
    ASSERT_EQ(notifications.entries().size(), 1u);
    EXPECT_EQ(notifications.entries()[0].fireTime, 1060);
    struct stat info;
    ASSERT_EQ(::stat(fileOf(documents).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The service manager is asked first, once.
    std::vector<std::string> runs = tools.waitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], kManagerAsked);
    EXPECT_EQ(runs[1], "[\"systemd-run\", \"--user\", \"--quiet\", \"--unit=zemble-orin-notify-1\", "
                       "\"--on-active=60\", \"notify-send\", \"--app-name=zemble-orin\", \"Zemble Orin\", "
                       "\"Hi &amp; &lt;b&gt;\"]");
    // The timer shows it: the running game does not show it again.
    notifications.update(1061);
    HostTools::shutdown();
    EXPECT_EQ(countRuns(tools.runs(), "notify-send"), 0u);
    EXPECT_TRUE(notifications.entries().empty());

    notifications.schedule("Later", "Open", 600, 1100);
    tools.waitForRuns(3);
    notifications.cancelAll();
    EXPECT_TRUE(notifications.entries().empty());
    runs = tools.waitForRuns(4);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3], "[\"systemctl\", \"--user\", \"stop\", \"zemble-orin-notify-*.timer\"]");
    std::vector<HostNotifications::Entry> stored;
    ASSERT_TRUE(HostNotifications::parse(TempDir::read(fileOf(documents)), stored));
    EXPECT_TRUE(stored.empty());
}

// Without a timer the running game shows the reminder: where the timer tool
// fails, and where the service manager does not answer (a headless machine),
// which is asked once, quietly, and then left alone: no timer is tried, the
// start's cancelling runs nothing, one log line says so.
TEST(HostNotificationsTest, WithoutATimerTheRunningGameShowsIt)
{
    struct Case {
        const char* failing; // the fake tool that says an error and exits with 1 at once
        size_t timerRuns;    // per reminder
        const char* logged;
    };
    const Case cases[] = {
        {"SYSTEMD_RUN", 1, "systemd-run: ended with code 1"},
        {"SYSTEMCTL", 0, "notifications: the user service manager does not answer; reminders are shown while the game runs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        FakeTools tools({"systemd-run", "notify-send", "systemctl"});
        const std::string exit = std::string("FAKE_TOOL_EXIT_") + c.failing;
        const std::string say = std::string("FAKE_TOOL_SAY_") + c.failing;
        ::setenv(exit.c_str(), "1", 1);
        ::setenv(say.c_str(), "Failed to connect to bus: No medium found", 1);
        TempDir documents;
        StderrCapture log;
        {
            HostNotifications notifications(documents.path(), 1000);
            notifications.cancelAll();
            notifications.schedule("Hi", "Open", 60, 1000);
            notifications.schedule("Later", "Open", 600, 1000);
            HostTools::shutdown(); // a failed timer has been reported
            ASSERT_EQ(notifications.entries().size(), 2u);
            EXPECT_FALSE(notifications.entries()[0].timer);
            notifications.update(1059);
            notifications.update(1060);
            notifications.update(1200);
            HostTools::shutdown();
        }
        ::unsetenv(exit.c_str());
        ::unsetenv(say.c_str());
        std::vector<std::string> runs = tools.runs();
        EXPECT_EQ(countRuns(runs, "systemd-run"), 2 * c.timerRuns);
        EXPECT_EQ(std::count(runs.begin(), runs.end(), kManagerAsked), 1);
        ASSERT_EQ(countRuns(runs, "notify-send"), 1u);
        EXPECT_NE(std::find(runs.begin(), runs.end(), "[\"notify-send\", \"--app-name=zemble-orin\", \"Zemble Orin\", \"Hi\"]"),
                  runs.end());
        // The manager's answer is never printed.
        const std::string text = log.finish();
        if (c.timerRuns == 0) {
            EXPECT_EQ(text, std::string(c.logged) + "\n");
            EXPECT_EQ(countRuns(runs, "systemctl"), 1u); // the question only
        } else {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        }
        // The second reminder is kept timer-less for the next run.
        std::vector<HostNotifications::Entry> stored;
        ASSERT_TRUE(HostNotifications::parse(TempDir::read(fileOf(documents)), stored));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_FALSE(stored[0].timer);
    }
}

// The game quits while the timer tool is still being set up. A tool that
// finishes within its bound keeps the reminder on its timer; one that has to be
// ended leaves the reminder timer-less on disk, and the next run shows it.
TEST(HostNotificationsTest, QuitWhileTheTimerIsBeingSetUpLosesNoReminder)
{
    struct Case {
        const char* sleep;
        bool timerKept;
    };
    for (const Case& c : {Case{"2", true}, Case{"30", false}}) {
        FakeTools tools({"systemd-run", "notify-send", "systemctl"});
        ::setenv("FAKE_TOOL_SLEEP_SYSTEMD_RUN", c.sleep, 1);
        // The finishing tool gets a bound no busy machine reaches; the other
        // one meets the usual bound.
        HostTools::setTimeLimit(c.timerKept ? scaledBound(std::chrono::seconds(60)) : std::chrono::seconds(0));
        TempDir documents;
        {
            StderrCapture log;
            HostNotifications notifications(documents.path(), 1000);
            notifications.schedule("Come back", "Open", 60, 1000);
            tools.waitForRuns(2); // the service manager asked, the timer tool started
        } // quitting: the destructor ends the tools
        ::unsetenv("FAKE_TOOL_SLEEP_SYSTEMD_RUN");
        HostTools::setTimeLimit(std::chrono::seconds(0));
        std::vector<HostNotifications::Entry> stored;
        ASSERT_TRUE(HostNotifications::parse(TempDir::read(fileOf(documents)), stored)) << c.sleep;
        ASSERT_EQ(stored.size(), 1u) << c.sleep;
        EXPECT_EQ(stored[0].timer, c.timerKept) << c.sleep;

        HostNotifications next(documents.path(), 1010);
        ASSERT_EQ(next.entries().size(), 1u);
        next.update(1060);
        HostTools::shutdown();
        EXPECT_EQ(countRuns(tools.runs(), "notify-send"), c.timerKept ? 0u : 1u) << c.sleep;
    }
}

TEST(HostNotificationsTest, StartDropsPastDueAndCorruptEntries)
{
    FakeTools tools({}, false); // no timers: entries stay with the game
    TempDir documents;
    {
        HostNotifications notifications(documents.path(), 1000);
        notifications.schedule("soon", "Open", 10, 1000);
        notifications.schedule("later", "Open", 500, 1000);
    }
    {
        StderrCapture log;
        HostNotifications notifications(documents.path(), 1100);
        ASSERT_EQ(notifications.entries().size(), 1u);
        EXPECT_EQ(notifications.entries()[0].body, "later");
        EXPECT_EQ(notifications.entries()[0].fireTime, 1500);
        std::string text = log.finish();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    // A damaged file is kept aside, each under a name of its own, before the
    // file is written again.
    int number = 0;
    for (const char* bad : {"{\"notifications\":[{\"id\":\"x\"}]}", "garbage", "{\"notifications\":{}}"}) {
        ASSERT_TRUE(HostFiles::writeAtomic(fileOf(documents), bad));
        StderrCapture log;
        HostNotifications notifications(documents.path(), 1000);
        EXPECT_TRUE(notifications.entries().empty()) << bad;
        const std::string kept = HostFiles::asideName(fileOf(documents), ++number);
        EXPECT_EQ(log.finish(), "notifications: " + fileOf(documents) + " is unreadable; kept as " + kept +
                                    "; starting with none\n");
        EXPECT_EQ(TempDir::read(kept), bad);
        EXPECT_EQ(TempDir::read(fileOf(documents)), HostNotifications::serialize({})) << "written again";
    }
    // A 64-bit fire time and texts with quotes survive the file.
    std::vector<HostNotifications::Entry> entries(1);
    entries[0].id = 7;
    entries[0].fireTime = 4102444800LL;
    entries[0].body = "say \"hi\"\\\n";
    std::vector<HostNotifications::Entry> read;
    ASSERT_TRUE(HostNotifications::parse(HostNotifications::serialize(entries), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fireTime, 4102444800LL);
    EXPECT_EQ(read[0].body, entries[0].body);
}

TEST(HostNotificationsTest, BadgeRemindersAreKeptButNeverShown)
{
    FakeTools tools({"systemd-run", "notify-send", "systemctl"});
    TempDir documents;
    {
        HostNotifications notifications(documents.path(), 1000);
        notifications.scheduleBadge(3, 3600, 1000);
        notifications.scheduleBadge(-3, 75600, 1000);
        HostTools::shutdown();
        EXPECT_TRUE(tools.runs().empty()); // no timer for a badge
    }
    HostNotifications notifications(documents.path(), 1000);
    std::vector<HostNotifications::Entry> kept = notifications.entries();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].badge, 3);
    EXPECT_TRUE(kept[0].badgeOnly);
    EXPECT_EQ(kept[0].fireTime, 4600);
    EXPECT_EQ(kept[1].badge, -3);
    EXPECT_EQ(kept[1].fireTime, 76600);
    notifications.update(80000);
    HostTools::shutdown();
    EXPECT_EQ(countRuns(tools.runs(), "notify-send"), 0u);
    EXPECT_TRUE(notifications.entries().empty());
}

} // namespace
