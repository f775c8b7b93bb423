// The statistics queue of the running program: events queued while the server
// fails survive a kill at once, and the next run sends each of them once, in
// order, signed.
#include "ProgramSupport.h"
#include "core/Json.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both sides need this same value: the stub is constructed while it stands in this process's
// environment, and the program receives it through env(). The "sig_ok" check in the stub's log
// rests on the two matching.
const char* const kStatisticsKey = "TestKey123456789";

// The "event=" of each "stat" request the stub logged, from entry `from` on.
std::vector<std::string> statEvents(HttpTestServer& server, size_t from, bool* allSigned = nullptr)
{
    std::vector<std::string> events;
    std::istringstream log(server.get("/log/server"));
    std::string line;
    for (size_t n = 0; std::getline(log, line); ++n) {
        Json entry(line);
        // `from` counts log lines of every command, not "stat" events, so it has to be a value
        // taken from serverLogSize().
        if (n < from || entry.get("command").asString() != "stat")
            continue;
        // The flag is only ever lowered, so the caller must set it to true first, and it stays
        // true when no event matches.
        if (allSigned != nullptr && !entry.get("sig_ok").asBool())
            *allSigned = false;
        const std::string query = entry.get("query").asString();
        const size_t at = query.find("&event=");
        // The 7 is the length of "&event=". In "a=1&event=STAT_T1&amount=one" `at` is 3 and the
        // next '&' is at 17, so 17 - 3 - 7 = 7 characters from position 10 give "STAT_T1". With no
        // later '&' the length becomes huge and substr stops at the end of the query.
        events.push_back(query.substr(at + 7, query.find('&', at + 1) - at - 7));
    }
    return events;
}

size_t serverLogSize(HttpTestServer& server)
{
    return lines(server.get("/log/server")).size();
}

std::string env(const std::string& url)
{
    return std::string("TZ=UTC ZEMBLE_ORIN_SECRET_KEY=") + kStatisticsKey + " ZEMBLE_ORIN_SERVER_URL=" + url;
}

} // namespace

TEST(StatisticsProgramTest, QueuedEventsSurviveAKillAndGoOnceAfterTheRestart)
{
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kStatisticsKey, 1);
    HttpTestServer server("services_stub.py");
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    ASSERT_TRUE(server.running());
    TempDir dir;
    const std::string d = dir.file("D");
    const std::string args = "--headless --fixed-step 50 --documents " + d + " --trace " + d + "/t.txt --script ";

    server.post("/control", R"({"server":{"stat":{"status":500}}})");
    // The long last wait keeps the program running until it is killed, so an orderly exit cannot
    // be what writes the queue.
    dir.write("s1.txt", "wait 20\nstat STAT_T1 one\nstat STAT_T2 two\nstat STAT_T3 three\nwait 100000\n");
    pid_t first = startProgram(dir, args + dir.file("s1.txt"), env(server.url("")));
    ASSERT_GT(first, 0);
    const bool traced = waitFor([&] { return TempDir::read(d + "/t.txt").find("stat STAT_T3 three") != std::string::npos; },
                                120);
    killProgram(first);
    // Checked only after the kill, so a wait that runs out does not leave the first program
    // running.
    ASSERT_TRUE(traced) << TempDir::read(d + "/t.txt") << TempDir::read(dir.file("stderr.txt"));
    const std::string queue = TempDir::read(d + "/statistics.xml");
    const size_t t1 = queue.find("event=STAT_T1&amp;amount=one");
    const size_t t2 = queue.find("event=STAT_T2&amp;amount=two");
    const size_t t3 = queue.find("event=STAT_T3&amp;amount=three");
    // A missing event gives npos, the largest size_t, so the rising chain together with the test
    // on t3 holds only if all three were found in order.
    EXPECT_TRUE(t1 != std::string::npos && t1 < t2 && t2 < t3 && t3 != std::string::npos) << queue;

    server.post("/control", R"({"server":{"stat":{"status":200}}})");
    // Taken when the first program is dead, so its failed requests lie before this mark and cannot
    // count as sent by the second.
    const size_t before = serverLogSize(server);
    dir.write("s2.txt", "wait 100000\n");
    // The arguments name the same documents folder as before, which is how the second run comes to
    // the queue the first one left.
    pid_t second = startProgram(dir, args + dir.file("s2.txt"), env(server.url("")));
    ASSERT_GT(second, 0);
    const bool sent = waitFor(
        [&] {
            std::vector<std::string> events = statEvents(server, before);
            return std::count(events.begin(), events.end(), "STAT_T3") > 0;
        },
        120);
    killProgram(second);
    ASSERT_TRUE(sent) << server.get("/log/server");
    bool allSigned = true;
    std::vector<std::string> events = statEvents(server, before, &allSigned);
    std::vector<std::string> ours;
    for (const std::string& event : events)
        if (event.rfind("STAT_T", 0) == 0)
            ours.push_back(event);
    // Other "stat" events of the program were filtered out by the prefix. Comparing whole vectors
    // catches a lost event, a repeated one and a wrong order alike.
    EXPECT_EQ(ours, (std::vector<std::string>{"STAT_T1", "STAT_T2", "STAT_T3"}));
    EXPECT_TRUE(allSigned);
}
