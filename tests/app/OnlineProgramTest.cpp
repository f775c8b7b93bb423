// The game against the services stub: its server requests, a pushed news box
// whose button runs its command, the reminders planned on leaving; the
// notification popup of the main menu; and, without a push service, no push
// switch while launched and pushed messages still show.
#include "ProgramSupport.h"
#include "core/ConfigText.h"
#include "core/Json.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test runs the whole game as a child process on a written script and judges it by what it
// leaves behind: widget dumps, trace, settings file, planned reminders, and what the stub logged.
// The fixture's tests share one stub server, so an answer set through /control holds for later
// runs until it is replaced. They call fakeTools before runOnline, which puts that folder first on
// the PATH and passes the stub's address and the signing key. The two plain tests call runProgram
// directly and give no server address.
const char* const kNews =
    R"(push {"aps":{"alert":"Hi"},"zemble":{"id":"n","number":7,"params":{"b":"OK","a":"layout","p":["Credits"]}}})";

// The desktop's reminder tools, answering nothing.
void fakeTools(const TempDir& dir)
{
    // One script that exits with 0 stands behind all four tool names, so a reminder or
    // notification sent through them succeeds without touching the real desktop.
    std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    // The file has to exist before its mode is changed, and it needs the execute bit to be run
    // when found on the PATH.
    dir.write("bin/fake.sh", "#!/bin/sh\nexit 0\n");
    ::chmod(dir.file("bin/fake.sh").c_str(), 0755);
    // The negation before the cast to void quiets the unused-result warning that a bare cast
    // leaves with some compilers; a failed link is ignored.
    for (const char* tool : {"systemd-run", "systemctl", "notify-send", "xdg-open"})
        (void)!::symlink(dir.file("bin/fake.sh").c_str(), (bin + "/" + tool).c_str());
}

// The documents folder decides which saved state a run sees: a new folder starts afresh. The
// script always goes to the same s.txt in the temporary folder, so runs sharing that folder must
// follow one another.
ProgramRun runOnline(const TempDir& dir, const std::string& documents, const std::string& script,
                     const std::string& url)
{
    dir.write("s.txt", script);
    // getenv gives null when PATH is unset, and null must not be added to a string.
    const char* path = std::getenv("PATH");
    // The fake tools come first on the PATH and win over real ones, while other programs are still
    // found. TZ=UTC makes the game's local hours equal those the reminder check reads with
    // gmtime_r.
    return runProgram(dir,
                      "--headless --fixed-step 50 --documents " + documents + " --trace " + documents +
                          "/t.txt --script " + dir.file("s.txt"),
                      "TZ=UTC PATH=" + dir.file("bin") + ":" + (path != nullptr ? path : "") +
                          " ZEMBLE_ORIN_SECRET_KEY=" + kTestSecretKey + " ZEMBLE_ORIN_SERVER_URL=" + url);
}

class OnlineProgramTest : public ::testing::Test {
protected:
    // The key enters this process's environment before the server is created, so that a process
    // started by the constructor can inherit it and check signatures with the key the game signs
    // with.
    static void SetUpTestSuite()
    {
        ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestSecretKey, 1);
        server_ = new HttpTestServer("services_stub.py");
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    }
    // Static because the suite's set-up and tear-down run without a fixture object; inline lets it
    // be defined inside the class.
    static inline HttpTestServer* server_ = nullptr;
};

} // namespace

TEST_F(OnlineProgramTest, ServerRequestsPushedNewsAndRemindersOnLeaving)
{
    ASSERT_TRUE(server_->running());
    TempDir dir;
    fakeTools(dir);
    const std::string url = server_->url("");

    // Where the box's left button is.
    const std::string first = dir.file("A");
    // The probe shows the same box in documents folder A only to learn where the button is. The
    // real run uses folder D, where number 7 is not yet recorded as processed and the box appears
    // again.
    ProgramRun probe =
        runOnline(dir, first, "wait 20\n" + std::string(kNews) + "\nwait 30\ndump " + first + "/a.txt\nquit\n", url);
    ASSERT_EQ(probe.code, 0) << probe.err;
    float x = 0, y = 0;
    ASSERT_TRUE(dumpCentre(TempDir::read(first + "/a.txt"), "left", x, y)) << TempDir::read(first + "/a.txt");

    const std::string d = dir.file("D");
    std::ostringstream script;
    // The same news is pushed twice: the first box is dumped and its button tapped, the second
    // push must show nothing in b.txt. Losing focus before quitting is what counts as leaving the
    // game.
    script << "wait 20\n" << kNews << "\nwait 30\ndump " << d << "/a.txt\nscreenshot " << d << "/news.png\n"
           << "tap " << x << " " << y << "\nwait 30\n" << kNews << "\nwait 30\ndump " << d << "/b.txt\n"
           << "focus lost\nwait 2\nquit\n";
    ProgramRun r = runOnline(dir, d, script.str(), url);
    ASSERT_EQ(r.code, 0) << r.err;

    // The server heard the start, the configuration and the reward request, all signed.
    std::istringstream log(server_->get("/log/server"));
    std::string line;
    // The three requests may come in any order, repeatedly and among others; each flag stays set
    // once its command has been seen. The signature is checked on every logged line, whatever its
    // command.
    bool start = false, config = false, reward = false;
    while (std::getline(log, line)) {
        Json entry(line);
        EXPECT_TRUE(entry.get("sig_ok").asBool()) << line;
        const std::string command = entry.get("command").asString();
        start = start || command == "start_game";
        config = config || command == "get_config";
        reward = reward || command == "reward";
    }
    EXPECT_TRUE(start && config && reward) << server_->get("/log/server");

    const std::string a = TempDir::read(d + "/a.txt");
    EXPECT_NE(a.find("text=\"Hi\""), std::string::npos) << a;
    EXPECT_NE(a.find("JMessageBox"), std::string::npos) << a;
    const std::string trace = TempDir::read(d + "/t.txt");
    // The button's action "layout" with the parameter "Credits" shows up in the trace as this
    // command.
    size_t tapped = trace.find("layout Credits");
    EXPECT_NE(tapped, std::string::npos) << trace;
    EXPECT_NE(configValue(TempDir::read(d + "/config.txt"), "processed_remote_notifications"), "");
    // Exactly "7" also shows that the second delivery was not added to the list; two different
    // numbers would read like "5,6".
    EXPECT_EQ(configValue(TempDir::read(d + "/config.txt"), "processed_remote_notifications"), "7");
    const std::string b = TempDir::read(d + "/b.txt");
    EXPECT_EQ(b.find("text=\"Hi\""), std::string::npos) << "the same number runs once\n" << b;

    // Reminders inside 12:00-21:59 UTC.
    Json plan(TempDir::read(d + "/host/notifications.json"));
    int reminders = 0;
    for (JsonNode item = plan.get("notifications").firstChild(); !item.isNull(); item.next()) {
        if (item.get("badge_only").asBool())
            continue;
        ++reminders;
        // The time is in seconds since 1970, read as text and parsed; stoll throws when the text
        // does not begin with a number.
        const time_t fire = static_cast<time_t>(std::stoll(item.get("fire").asString()));
        struct tm utc {};
        gmtime_r(&fire, &utc);
        EXPECT_GE(utc.tm_hour, 12) << item.toString("");
        EXPECT_LE(utc.tm_hour, 21) << item.toString("");
    }
    // Two after the plan file's intervals and one about the package the player is on.
    EXPECT_GE(reminders, 3) << TempDir::read(d + "/host/notifications.json");

    // Neither the signature parameter nor the key itself may show up in the trace or in the
    // program's two output streams.
    for (const std::string& text : {trace, r.err, r.out}) {
        EXPECT_EQ(text.find("sig="), std::string::npos);
        EXPECT_EQ(text.find(kTestSecretKey), std::string::npos);
    }
}

// The configuration answer is merged only when it reads as configuration:
// garbage holding a zero byte and control characters is refused whole, with
// one log line, and nothing of it reaches the settings file.
TEST_F(OnlineProgramTest, AConfigurationAnswerThatIsNoConfigurationIsRefusedWhole)
{
    ASSERT_TRUE(server_->running());
    TempDir dir;
    fakeTools(dir);
    struct Case {
        const char* name;
        const char* body; // JSON text
        bool taken;
    };
    const Case cases[] = {
        {"garbage", R"("config_update_time 7\nmana\u0000x 99\n\u0001\u0002\u001b[2J junk 1\nserver_note hello\n")", false},
        {"configuration", R"("config_update_time 7\r\nserver_note hello  there\n")", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_->post("/control", std::string(R"({"server": {"get_config": {"body": )") + c.body + "}}}");
        // A folder for each case keeps the settings of one from reaching the other.
        const std::string docs = dir.file(c.name);
        ProgramRun r = runOnline(dir, docs, "wait 200\nquit\n", server_->url(""));
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string config = TempDir::read(docs + "/config.txt");
        EXPECT_TRUE(ConfigText::readsCleanly(config)) << config;
        EXPECT_EQ(configValue(config, "config_update_time"), c.taken ? "7" : "3600") << config;
        EXPECT_EQ(configValue(config, "server_note"), c.taken ? "hello  there" : "") << config;
        EXPECT_EQ(config.find("junk"), std::string::npos) << config;
        size_t refused = 0;
        for (const std::string& line : lines(r.out))
            refused += line.find("does not read as configuration") != std::string::npos ? 1 : 0;
        EXPECT_EQ(refused, c.taken ? 0u : 1u) << r.out;
    }
    // An empty entry replaces the last case's body, since the server outlives this test.
    server_->post("/control", R"({"server": {"get_config": {}}})");
}

TEST(PopupProgram, TheMainMenuShowsAnUnseenLogEntry)
{
    TempDir dir;
    const std::string d = dir.file("D");
    dir.write("D/config.txt", "showed_intro 1\n");
    // The entry starts with Shown at 0. The file is read again after the program has quit, so
    // finding 1 proves that showing the popup was saved.
    dir.write("D/notifications_save.xml",
              "<Notifications>\n\t<NewInLogCount>1</NewInLogCount>\n\t<Notification>\n\t\t<Msg>Fresh news</Msg>\n"
              "\t\t<Icon></Icon>\n\t\t<Shown>0</Shown>\n\t\t<Time>1767225000</Time>\n\t</Notification>\n"
              "</Notifications>\n");
    dir.write("s.txt", "wait 60\ndump " + d + "/a.txt\nwait 40\nquit\n");
    ProgramRun r = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --script " + dir.file("s.txt"));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string msg = widgetLine(TempDir::read(d + "/a.txt"), "msg");
    EXPECT_EQ(dumpText(msg), "Fresh news") << TempDir::read(d + "/a.txt");
    EXPECT_NE(TempDir::read(d + "/notifications_save.xml").find("<Shown>1</Shown>"), std::string::npos);
}

// This desktop has no push service to register with: Options → General
// offers no push switch ("bonus", "bonus_on", "bonus_off" stay hidden), while
// the messages a launch and a script hand the game still show. Both profiles.
TEST(PushProgram, NoPushSwitchYetLaunchedAndPushedMessagesShow)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string d = dir.file("D");
        quietBonuses(d);
        // The launched message has number 5 and the pushed one 6; with equal numbers the second
        // would be dropped as already processed.
        dir.write("launch.json", R"({"aps":{"alert":"x"},"zemble":{"id":"n","number":5,"params":{"m":"Launched"}}})");
        // The launched message shows over the first screen, however late the
        // platform hands it over; the pushed one over the options.
        dir.write("s.txt", "wait 40\ndump " + dir.file("a.txt") +
                               "\nkey back\nwait 20\ncmd - layout Options crossfade\nwait 40\n" +
                               R"(push {"aps":{"alert":"x"},"zemble":{"id":"n","number":6,"params":{"m":"Pushed"}}})" +
                               "\nwait 30\ndump " + dir.file("b.txt") + "\nkey back\nwait 20\ndump " +
                               dir.file("c.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile +
                                             " --documents " + d + " --launch-push " + dir.file("launch.json") +
                                             " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_NE(a.find("current=MainMenu "), std::string::npos) << a;
        EXPECT_NE(a.find("text=\"Launched\""), std::string::npos) << a;
        const std::string b = TempDir::read(dir.file("b.txt"));
        EXPECT_NE(b.find("text=\"Pushed\""), std::string::npos) << b;
        EXPECT_EQ(configValue(TempDir::read(d + "/config.txt"), "processed_remote_notifications"), "5,6");

        const std::string c = TempDir::read(dir.file("c.txt"));
        // This dump follows the second back key: Options is still current, so the key closed the
        // message and not the screen.
        EXPECT_NE(c.find("current=Options"), std::string::npos) << c;
        EXPECT_EQ(dumpField(widgetLine(c, "options_panes"), "pane"), "general") << c;
        for (const char* name : {"bonus", "bonus_on", "bonus_off"}) {
            const std::string line = widgetLine(c, name);
            // The widgets must exist and be hidden; a layout that lacks them fails here.
            EXPECT_NE(line, "") << name << "\n" << c;
            EXPECT_EQ(dumpField(line, "visible"), "0") << line;
        }
    }
}
