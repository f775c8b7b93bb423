#pragma once

// Running the desktop program (the test tree's build) headless from the
// end-to-end tests, and reading what it leaves behind.
#include "support/BuildPaths.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline const std::string kProgram = BuildPaths::binaryDir() + "/zemble-orin";
inline const std::string kBundle = BuildPaths::bundleDir();
// intercept_tls_get_addr=0: the leak check at exit otherwise walks a dynamic
// TLS block of the GL driver's threads that the toolchain's sanitizer
// misreads, and its tracer crashes now and then. No store: the traces stay as
// they were without one (a test of the bank sets ZEMBLE_ORIN_STORE= to get the
// local test store). Only the frames a screenshot takes are drawn in full
// (ZEMBLE_ORIN_DRAW=shots): the rest run their draw steps into one pixel.
inline const std::string kEnv =
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 SDL_VIDEODRIVER=offscreen "
    "ZEMBLE_ORIN_STORE=off ZEMBLE_ORIN_DRAW=shots "
    "ZEMBLE_ORIN_REWARDED_VIDEO=none ";
// The setting of a run that is ended by SIGTERM and whose quit-time writes are
// checked: its orderly quit gets ten minutes before the watchdog ends it, so
// a busy sanitizer run is waited for, never raced (`terminateProgram`).
inline const std::string kQuitInOrder = "ZEMBLE_ORIN_QUIT_GRACE_MS=600000";
// The sanitizer's options for a run with a library preloaded before its
// runtime (LD_PRELOAD of a test shim such as libfail_writes.so).
inline const std::string kPreloadAsan =
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:verify_asan_link_order=0";

// Polls until `done` holds, at most `seconds` (for outcomes that depend on
// another process: a server, a tool).
inline bool waitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// A place on the design screen, and its text in a script line ("X Y").
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

inline std::string at(const Point& p)
{
    std::ostringstream out;
    out << p.x << " " << p.y;
    return out.str();
}

inline ProgramRun runProgram(const TempDir& dir, const std::string& args, const std::string& env = "",
                             const std::string& program = kProgram)
{
    ProgramRun run;
    std::string out = dir.file("stdout.txt");
    std::string err = dir.file("stderr.txt");
    std::string ignored;
    run.code = runCommand("( env -u DISPLAY -u WAYLAND_DISPLAY " + kEnv + env + " " + program + " " + args + " >" +
                              out + " 2>" + err + " )",
                          ignored);
    run.out = TempDir::read(out);
    run.err = TempDir::read(err);
    return run;
}

// Starts the program in the background (its output in the folder's stdout.txt
// and stderr.txt); its process id, or -1.
inline pid_t startProgram(const TempDir& dir, const std::string& args, const std::string& env = "")
{
    const std::string command = "exec env -u DISPLAY -u WAYLAND_DISPLAY " + kEnv + env + " " + kProgram + " " + args +
                                " >" + dir.file("stdout.txt") + " 2>" + dir.file("stderr.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Kills a program started by startProgram at once (SIGKILL) and reaps it.
inline void killProgram(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Sends SIGTERM to a program started by startProgram and waits for it to end:
// its wait status, or -1 when it is still there after `seconds` (then it is
// killed), which only a hang reaches.
inline int terminateProgram(pid_t pid, int seconds = 120)
{
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    killProgram(pid);
    return -1;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// The trace lines that start with the texts, in this order; the first one
// missing is named.
inline std::string missingInOrder(const std::string& trace, const std::vector<std::string>& wanted)
{
    std::vector<std::string> all = lines(trace);
    size_t from = 0;
    for (const std::string& want : wanted) {
        size_t i = from;
        while (i < all.size() && all[i].rfind(want, 0) != 0)
            ++i;
        if (i == all.size())
            return want;
        from = i + 1;
    }
    return "";
}

inline std::string configValue(const std::string& config, const std::string& key)
{
    for (const std::string& line : lines(config))
        if (line.rfind(key + " ", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}

// Positions of the trace lines, in order; npos for a missing one.
inline size_t traceLine(const std::string& trace, const std::string& line, size_t from = 0)
{
    std::vector<std::string> all = lines(trace);
    for (size_t i = from; i < all.size(); ++i)
        if (all[i] == line)
            return i;
    return std::string::npos;
}

// The dump line of the widget with the name; empty when there is none.
inline std::string widgetLine(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump))
        if (line.find("name=\"" + name + "\"") != std::string::npos)
            return line;
    return "";
}

// The text of `key="…"` in a line of a dump; empty when the line has no such
// item.
inline std::string quotedField(const std::string& line, const std::string& key)
{
    size_t at = line.find(" " + key + "=\"");
    if (at == std::string::npos)
        return "";
    at += key.size() + 3;
    return line.substr(at, line.find('"', at) - at);
}

// The value of "key=" in a line of a dump (up to the next space); empty when
// the line has no such item.
inline std::string dumpField(const std::string& line, const std::string& key)
{
    size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "";
    at += key.size() + 2;
    return line.substr(at, line.find(' ', at) - at);
}

// The amount of a good from a dump's goods section; -1 when it is not listed.
inline long long goodAmount(const std::string& dump, const std::string& good)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("  good " + good + " ", 0) == 0)
            return std::atoll(dumpField(line, "amount").c_str());
    return -1;
}

// The secret key the program tests give the game for its signed requests to
// the test servers.
inline const char* const kTestSecretKey = "TestKey123456789";

// A free-to-play copy of the sample bundle in `dir` (links, and its own
// Info.plist); empty when it could not be made.
inline std::string f2pBundle(const TempDir& dir)
{
    const std::string bundle = dir.file("bundle");
    std::string ignored;
    if (runCommand("cp -rs " + kBundle + " " + bundle + " && rm " + bundle + "/Info.plist", ignored) != 0)
        return "";
    std::string plist = TempDir::read(kBundle + "/Info.plist");
    size_t type = plist.find("<key>VTGameType</key>");
    if (type == std::string::npos)
        return "";
    size_t open = plist.find("<string>", type) + 8;
    plist.replace(open, plist.find("</string>", open) - open, "f2p");
    dir.write("bundle/Info.plist", plist);
    return bundle;
}

// Switches off the bonuses that come up by themselves (the daily bonus) in a
// documents folder: its "config.txt" (made when missing) gets the switches
// after the lines it holds (the daily bonus, the automatic offers and the
// timed actions off, the shop's first-visit present given, the sign-in
// invitations and the rate box put off, no reward for connecting Facebook).
// For runs that play reactions but are not about bonuses.
inline void quietBonuses(const std::string& documents)
{
    std::filesystem::create_directories(documents);
    std::string config = TempDir::read(documents + "/config.txt");
    if (!config.empty() && config.back() != '\n')
        config += "\n";
    std::ofstream(documents + "/config.txt", std::ios::binary | std::ios::trunc) << config << "social_net_db_enabled 0\n"
                                                                               << "auto_offers_enabled 0\n"
                                                                               << "auto_action_enable 0\n"
                                                                               << "first_visit_shop 1\n"
                                                                               << "social_net_messagebox_game_progress_next_show 1000000\n"
                                                                               << "config_should_suggest_rate_and_review 0\n"
                                                                               << "facebook_login_enable 0\n";
}

// Runs `script` (a "quit" line added) headless on the profile at 20 ms a
// step over the documents folder "D" of `dir`, made anew (`config`, when
// given, is its "config.txt" before the bonuses are kept quiet); the script is
// "s.txt" and the trace "D/t.txt".
inline ProgramRun runOnFreshDocuments(const TempDir& dir, const std::string& profile, const std::string& script,
                                      const std::string& config = "")
{
    std::filesystem::remove_all(dir.file("D"));
    std::filesystem::create_directories(dir.file("D"));
    if (!config.empty())
        dir.write("D/config.txt", config + "\n");
    quietBonuses(dir.file("D"));
    dir.write("s.txt", script + "quit\n");
    return runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --documents " + dir.file("D") +
                               " --trace " + dir.file("D/t.txt") + " --script " + dir.file("s.txt"));
}

// How many times `part` occurs in `text`, not overlapping.
inline size_t occurrences(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// The depth of a dump line: its leading spaces.
inline size_t indentOf(const std::string& line)
{
    return line.find_first_not_of(' ');
}

// The widget line named `child` below the first line named `parent`; empty for none.
inline std::string childWidgetLine(const std::string& dump, const std::string& parent, const std::string& child)
{
    std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("name=\"" + parent + "\"") == std::string::npos)
            continue;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find("name=\"" + child + "\"") != std::string::npos)
                return all[j];
    }
    return "";
}

// The `text="…"` of a dump line; empty for none.
inline std::string dumpText(const std::string& line)
{
    size_t at = line.find(" text=\"");
    return at == std::string::npos ? "" : line.substr(at + 7, line.find('"', at + 7) - at - 7);
}

// Adds to x and y the origins of every ancestor of the dump line at `at`
// (nothing for a line past the end).
inline void addAncestorOrigins(const std::vector<std::string>& all, size_t at, float& x, float& y)
{
    if (at >= all.size())
        return;
    size_t level = indentOf(all[at]);
    for (size_t j = at; j-- > 0 && level > 0;) {
        if (indentOf(all[j]) >= level)
            continue;
        level = indentOf(all[j]);
        float ax = 0, ay = 0, aw = 0, ah = 0;
        if (std::sscanf(dumpField(all[j], "frame").c_str(), "%f,%f,%f,%f", &ax, &ay, &aw, &ah) == 4) {
            x += ax;
            y += ay;
        }
    }
}

// The centre of the widget named `name`, from its frame and its ancestors'
// origins in the dump.
inline bool dumpCentre(const std::string& dump, const std::string& name, float& x, float& y)
{
    std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("name=\"" + name + "\"") == std::string::npos)
            continue;
        float fx = 0, fy = 0, w = 0, h = 0;
        std::sscanf(dumpField(all[i], "frame").c_str(), "%f,%f,%f,%f", &fx, &fy, &w, &h);
        x = fx + w / 2;
        y = fy + h / 2;
        addAncestorOrigins(all, i, x, y);
        return true;
    }
    return false;
}

// The sample's aspect folder of a device profile ("tablet" or "phone").
inline std::string aspectOf(const std::string& profile)
{
    return profile == "tablet" ? "1024x768" : "320x568";
}

// The centre of the named button of a sample layout file.
inline Point buttonCentre(const std::string& aspect, const std::string& file, const std::string& name)
{
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/aspect/" + aspect + "/" + file;
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    for (const TiXmlElement* e = document.RootElement() != nullptr ? document.RootElement()->FirstChildElement("Button")
                                                                    : nullptr;
         e != nullptr; e = e->NextSiblingElement("Button")) {
        if (e->Attribute("name") != nullptr && name == e->Attribute("name")) {
            double x = 0, y = 0, w = 0, h = 0;
            e->Attribute("x", &x);
            e->Attribute("y", &y);
            e->Attribute("width", &w);
            e->Attribute("height", &h);
            return Point{static_cast<float>(x + w / 2), static_cast<float>(y + h / 2)};
        }
    }
    ADD_FAILURE() << "no button " << name << " in " << path;
    return Point{};
}

// The centre of the named widget of a sample layout file on the design
// screen: its frame plus every ancestor's origin, the root's included. For
// widgets that stand where their layout puts them.
inline Point layoutCentre(const std::string& aspect, const std::string& file, const std::string& name)
{
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/aspect/" + aspect + "/" + file;
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    std::vector<const TiXmlElement*> chain;
    std::function<bool(const TiXmlElement*)> search = [&](const TiXmlElement* e) {
        chain.push_back(e);
        if (e->Attribute("name") != nullptr && name == e->Attribute("name"))
            return true;
        for (const TiXmlElement* child = e->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
            if (search(child))
                return true;
        chain.pop_back();
        return false;
    };
    if (document.RootElement() == nullptr || !search(document.RootElement())) {
        ADD_FAILURE() << "no " << name << " in " << path;
        return Point{};
    }
    double x = 0, y = 0, w = 0, h = 0;
    chain.back()->Attribute("width", &w);
    chain.back()->Attribute("height", &h);
    for (const TiXmlElement* e : chain) {
        double ex = 0, ey = 0;
        e->Attribute("x", &ex);
        e->Attribute("y", &ey);
        x += ex;
        y += ey;
    }
    return Point{static_cast<float>(x + w / 2), static_cast<float>(y + h / 2)};
}

// Whether the widget named `name` in the dump has its centre at `p`: a place
// taken from a layout file is where the running screen shows the widget.
inline ::testing::AssertionResult dumpCentreIs(const std::string& dump, const std::string& name, const Point& p)
{
    float x = 0, y = 0;
    if (!dumpCentre(dump, name, x, y))
        return ::testing::AssertionFailure() << "no " << name << " in the dump";
    if (std::abs(x - p.x) > 0.5f || std::abs(y - p.y) > 0.5f)
        return ::testing::AssertionFailure() << name << " is at " << x << " " << y << ", not at " << at(p);
    return ::testing::AssertionSuccess();
}
