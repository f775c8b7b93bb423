// A statistics event and the Facebook sign-in of the running program against
// the services stub and its Graph stand-in, the browser a fake desktop tool:
// what reaches the server, what is kept, and that no token, secret or
// signature reaches the trace, the error output or the queue file.
#include "ProgramSupport.h"
#include "core/Json.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kKey = "TestKey123456789";

} // namespace

TEST(SocialProgramTest, StatisticsAndTheFacebookSignIn)
{
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kKey, 1);
    HttpTestServer server("services_stub.py");
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    ASSERT_TRUE(server.running());
    TempDir dir;
    const std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    const std::string tool = BuildPaths::sourceDir() + "/tests/servers/fake_tool.py";
    (void)!::symlink(tool.c_str(), (bin + "/xdg-open").c_str());
    const std::string d = dir.file("D");
    dir.write("s.txt", "wait 20\nstat STAT_TEST \"a b\"\ncmd - social_connect facebook\nwait 100000\n");
    const char* path = std::getenv("PATH");
    const std::string env = std::string("TZ=UTC FAKE_TOOL_FETCH=1 PATH=") + bin + ":" + (path != nullptr ? path : "") +
                            " ZEMBLE_ORIN_SECRET_KEY=" + kKey + " ZEMBLE_ORIN_SERVER_URL=" + server.url("") +
                            " ZEMBLE_ORIN_LOGIN_URL=" + server.url("/login") +
                            " ZEMBLE_ORIN_GRAPH_URL=" + server.url("/graph/");
    pid_t program = startProgram(dir, "--headless --fixed-step 50 --documents " + d + " --trace " + d +
                                          "/t.txt --script " + dir.file("s.txt"),
                                 env);
    ASSERT_GT(program, 0);
    const bool done = waitFor(
        [&] {
            const std::string log = server.get("/log/server");
            return log.find("event=STAT_TEST&amount=a%2520b") != std::string::npos &&
                   log.find("\"path\": \"me\"") != std::string::npos &&
                   log.find("\"path\": \"oauth/access_token\"") != std::string::npos &&
                   !configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken").empty();
        },
        120);
    killProgram(program);
    ASSERT_TRUE(done) << server.get("/log/server") << TempDir::read(d + "/t.txt");

    std::string token;
    std::istringstream log(server.get("/log/server"));
    for (std::string line; std::getline(log, line);) {
        Json entry(line);
        if (entry.get("command").asString() == "stat" &&
            entry.get("query").asString().find("&event=STAT_TEST&") != std::string::npos) {
            EXPECT_TRUE(entry.get("sig_ok").asBool()) << line;
        }
        if (entry.get("path").asString() == "me")
            token = entry.get("query").asString().substr(std::string("access_token=").size());
    }
    ASSERT_FALSE(token.empty());
    const std::string stored = configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken");
    EXPECT_TRUE(stored == token || stored == "LONG-TOKEN") << stored;

    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"stat STAT_TEST a%20b", "event event_social_net_connection_success facebook"}), "")
        << trace;
    for (const std::string& file : {d + "/t.txt", dir.file("stderr.txt"), d + "/statistics.xml"}) {
        const std::string text = TempDir::read(file);
        EXPECT_EQ(text.find(token), std::string::npos) << file;
        EXPECT_EQ(text.find("LONG-TOKEN"), std::string::npos) << file;
        EXPECT_EQ(text.find("5f0c8e2a9b7d4c1e6a3f8b2d7e9c4a10"), std::string::npos) << file;
        EXPECT_EQ(text.find("sig="), std::string::npos) << file;
    }
}
