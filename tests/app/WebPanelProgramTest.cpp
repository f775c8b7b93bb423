// The web panel in a real X11 window (a private Xvfb): the page, served by
// the services stub, shows inside the panel's web view rectangle once it has
// loaded, told the window's orientation by the panel's script; a page that
// cannot load closes the panel; a real click on the close button closes it,
// the engine's helper processes end, and the game takes clicks again; the
// helpers also end when the game quits with a page up. A page reaches nothing
// outside its panel (no file, no window, no dialog that holds the game's
// frames), the player's keys and clicks go where they would in any web view,
// and the game's window destroyed from outside ends the game in order. A
// start that shows no page maps none of the engine's libraries.
#include "MappedLibraries.h"
#include "ProgramSupport.h"
#include "ProgramWithoutModules.h"
#include "platform/host/HostWebView.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/HttpTestServer.h"
#include "support/XWindowPixels.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The environment of a program on the X server. Where WebKit's process
// sandbox cannot run (a container without user namespaces), this test alone
// runs the engine without it.
std::string onDisplay(const XvfbServer& xvfb)
{
    std::string ignored;
    const bool sandbox = runCommand("bwrap --ro-bind / / --dev /dev --proc /proc --unshare-all --die-with-parent -- "
                                    "/bin/true",
                                    ignored) == 0;
    return "SDL_VIDEODRIVER=x11 DISPLAY=" + xvfb.display() + " " + kQuitInOrder +
           (sandbox ? std::string() : " ZEMBLE_ORIN_WEB_SANDBOX=off");
}

// A loopback port nothing listens on.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 || TempDir::read("/proc/" + std::to_string(pid) + "/stat").find(") Z ") !=
                                      std::string::npos;
}

// A click as a player's mouse makes it: onto the point from the middle of
// the window, a step within it, then the button.
void click(const XvfbServer& xvfb, unsigned long window, int x, int y)
{
    const std::string to = "DISPLAY=" + xvfb.display() + " xdotool mousemove --window " + std::to_string(window) + " ";
    std::string ignored;
    runCommand(to + "300 300 sleep 0.2 mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " sleep 0.2 mousemove --window " + std::to_string(window) + " " +
                   std::to_string(x + 1) + " " + std::to_string(y + 1) + " sleep 0.2 click 1",
               ignored);
}

// Runs xdotool's commands on the display.
void xdotool(const XvfbServer& xvfb, const std::string& commands)
{
    std::string ignored;
    runCommand("DISPLAY=" + xvfb.display() + " xdotool " + commands, ignored);
}

// Everything in the folder and below it, one relative path a line.
std::string everythingIn(const std::string& folder)
{
    std::string found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        found += std::filesystem::relative(it->path(), folder).string() + "\n";
    return found;
}

// The engine's temporary folders in the folder.
std::vector<std::string> engineFolders(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().filename().string().rfind("zemble-orin-web-", 0) == 0)
            found.push_back(it->path().string());
    return found;
}

// The engine's libraries mapped into the process.
std::string webEngineMapped(pid_t pid)
{
    std::string found;
    for (const std::string& library : mapped_libraries::mapped(pid, "web"))
        found += library + " ";
    return found;
}

// The share of the pixels in the rectangle that are within 16 of the colour.
double shareOf(const PngImage& image, int x0, int y0, int x1, int y1, const int rgb[3])
{
    size_t inside = 0, all = 0;
    for (int y = y0; y < y1; y += 3) {
        for (int x = x0; x < x1; x += 3) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
            ++all;
            inside += std::abs(p[0] - rgb[0]) <= 16 && std::abs(p[1] - rgb[1]) <= 16 && std::abs(p[2] - rgb[2]) <= 16;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(inside) / static_cast<double>(all);
}

// A program on the private X server with the services stub: its script ends
// in a long wait, during which the test looks at the window and clicks.
class WebPanelProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_.ok())
            GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(stub_.running());
        quietBonuses(d_);
    }
    void TearDown() override
    {
        if (program_ > 0)
            killProgram(program_);
    }

    // Starts the program with the script lines and waits until they have
    // written the dump "shown"; false (the program ended) when they do not.
    bool start(const std::string& options, const std::string& lines, const std::string& env = "")
    {
        dir_.write("s.txt", "wait 12\n" + lines + "dump " + d_ + "/shown\nwait 36000\nquit\n");
        program_ = startProgram(dir_, options + " --documents " + d_ + " --trace " + d_ + "/t.txt --script " +
                                          dir_.file("s.txt"),
                                onDisplay(xvfb_) + " " + env);
        if (program_ > 0 && waitFor([&] { return !TempDir::read(d_ + "/shown").empty(); }, 180))
            return true;
        killProgram(program_);
        program_ = -1;
        return false;
    }
    // Ends the program as the desktop does (SIGTERM): its wait status.
    int quit()
    {
        const int status = terminateProgram(program_);
        program_ = -1;
        return status;
    }
    // Destroys the game's window as another program may (xdotool's
    // windowclose): the game's wait status, or -1 when it is still there
    // after two minutes (then it is killed).
    int closeWindowFromOutside(unsigned long window)
    {
        xdotool(xvfb_, "windowclose " + std::to_string(window));
        int status = 0;
        const bool ended = waitFor([&] { return ::waitpid(program_, &status, WNOHANG) == program_; }, 120);
        if (!ended)
            killProgram(program_);
        program_ = -1;
        return ended ? status : -1;
    }
    std::string read(const std::string& name) const { return TempDir::read(d_ + "/" + name); }
    std::string errors() const { return TempDir::read(dir_.file("stderr.txt")); }

    XvfbServer xvfb_;
    HttpTestServer stub_{"services_stub.py"};
    TempDir dir_;
    const std::string d_ = dir_.file("D");
    pid_t program_ = -1;
};

} // namespace

TEST_F(WebPanelProgram, ThePageShowsInThePanelAndTheCloseButtonEndsIt)
{
    const std::string failing = "http://127.0.0.1:" + std::to_string(closedPort()) + "/page/ff0000";
    ASSERT_TRUE(start("", "device web " + failing + "\n"
                          "wait until web 60\nwait 40\n"
                          "dump " + d_ + "/failed\n"
                          "device web " + stub_.url("/page/00c040?delay=2") + "\n"
                          "wait 2\n"
                          "dump " + d_ + "/loading\n"
                          "wait until web 60\nwait 40\n"))
        << errors();

    // The page that cannot load closed its panel; the spinner stood while the next one loaded.
    EXPECT_EQ(read("failed").find("webpanel"), std::string::npos) << read("failed");
    EXPECT_EQ(missingInOrder(read("t.txt"), {"device web " + failing, "device web closed"}), "");
    const std::string address = stub_.url("/page/00c040");
    EXPECT_NE(read("loading").find("  webpanel url=" + address + " state=loading"), std::string::npos)
        << read("loading");
    EXPECT_NE(read("shown").find("  webpanel url=" + address + " state=loaded scale=1 alpha=1 view=page\n"),
              std::string::npos)
        << read("shown");

    // The page's colour fills the web view rectangle (11, 11, 1002, 747) of
    // the 1024 x 768 window, and nothing outside it.
    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    PngImage image;
    const int green[3] = {0, 192, 64};
    ASSERT_TRUE(waitFor(
        [&] {
            return x_window::grab(xvfb_.display(), window, image) && image.width == 1024 &&
                   shareOf(image, 40, 40, 1000, 750, green) > 0.99;
        },
        30));
    EXPECT_GT(shareOf(image, 11, 11 + 21, 1013, 758, green), 0.99);
    EXPECT_EQ(shareOf(image, 0, 0, 1024, 9, green), 0.0);
    EXPECT_EQ(shareOf(image, 1016, 0, 1024, 768, green), 0.0);
    EXPECT_EQ(shareOf(image, 0, 760, 1024, 768, green), 0.0);
    // The game's frames go on under the page: the close button it draws
    // (white strokes) stands over the page's corner.
    const int white[3] = {250, 250, 250};
    EXPECT_GT(shareOf(image, 11, 11, 31, 31, white), 0.1);
    // The page, told the window is landscape, reported its body's attribute.
    EXPECT_TRUE(waitFor([&] { return stub_.log().find("GET /page/report/orientation/90\n") != std::string::npos; }, 30))
        << stub_.log();
    EXPECT_FALSE(HostWebView::helperProcesses(program_).empty());

    // The close button (2, 2, 29, 29), part of it over the page's corner.
    click(xvfb_, window, 20, 20);
    EXPECT_TRUE(waitFor([&] { return occurrences(read("t.txt"), "device web closed\n") == 2; }, 30)) << read("t.txt");
    EXPECT_TRUE(waitFor([&] { return HostWebView::helperProcesses(program_).empty(); }, 30));
    // The game takes clicks again: the main menu's Options button.
    const Point options = buttonCentre("1024x768", "main_menu.xml", "options");
    click(xvfb_, window, static_cast<int>(options.x), static_cast<int>(options.y));
    EXPECT_TRUE(waitFor([&] { return read("t.txt").find("\nlayout Options\n") != std::string::npos; }, 30))
        << read("t.txt");

    const int status = quit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
}

// On the phone the panel stands in portrait: the page's attribute it brought
// is taken away, and its colour fills the rectangle in window pixels (twice
// the points). A quit with the page up ends the engine's helpers with it and
// removes the engine's temporary folder.
TEST_F(WebPanelProgram, PortraitPageAndAQuitWithThePageUp)
{
    TempDir tmp;
    ASSERT_TRUE(start("--profile phone",
                      "device web " + stub_.url("/page/3060d0?orientation=90") + "\nwait until web 60\nwait 40\n",
                      "TMPDIR=" + tmp.path()))
        << errors();
    EXPECT_EQ(engineFolders(tmp.path()).size(), 1u) << everythingIn(tmp.path());
    EXPECT_NE(read("shown").find(" state=loaded scale=1 alpha=1 view=page\n"), std::string::npos) << read("shown");
    EXPECT_TRUE(waitFor([&] { return stub_.log().find("GET /page/report/orientation/none\n") != std::string::npos; }, 30))
        << stub_.log();

    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    PngImage image;
    const int blue[3] = {48, 96, 208};
    // (11, 11, 298, 547) points: (22, 22, 596, 1094) pixels of the 640 x 1136 window.
    EXPECT_TRUE(waitFor(
        [&] {
            return x_window::grab(xvfb_.display(), window, image) && image.width == 640 &&
                   shareOf(image, 22, 64, 618, 1116, blue) > 0.99;
        },
        30));
    EXPECT_EQ(shareOf(image, 0, 0, 640, 18, blue), 0.0);
    EXPECT_EQ(shareOf(image, 622, 0, 640, 1136, blue), 0.0);

    const std::vector<int> helpers = HostWebView::helperProcesses(program_);
    EXPECT_FALSE(helpers.empty());
    const int status = quit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    for (int helper : helpers)
        EXPECT_TRUE(waitFor([helper] { return processGone(helper); }, 10)) << helper;
    EXPECT_EQ(engineFolders(tmp.path()), std::vector<std::string>{}) << everythingIn(tmp.path());
}

// The engine's temporary folder removed by another program while the page
// is up: the quit that closes the page has nothing left to remove, and says
// nothing of it.
TEST_F(WebPanelProgram, TheEngineFolderRemovedFromOutside)
{
    TempDir tmp;
    ASSERT_TRUE(start("", "device web " + stub_.url("/page/3060d0") + "\nwait until web 60\nwait 40\n",
                      "TMPDIR=" + tmp.path()))
        << errors();
    const std::vector<std::string> folders = engineFolders(tmp.path());
    ASSERT_EQ(folders.size(), 1u) << everythingIn(tmp.path());
    std::filesystem::remove_all(folders[0]);
    const int status = quit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_EQ(errors().find("web panel: the web engine's temporary folder"), std::string::npos) << errors();
    EXPECT_EQ(engineFolders(tmp.path()), std::vector<std::string>{}) << everythingIn(tmp.path());
}

// A page that tries to reach beyond its panel, in a game whose home and
// temporary folders are empty ones of the test's (no sound device: the
// desktop's sound library keeps files of its own there). Its downloads (a
// data: address, a blob, an http address with a download name, a response
// to be saved) are refused with a line each, naming only the page's host; its
// dialogs, printing, permissions and full screen are answered at once, so
// that the script's next steps run; a click on its file input opens no
// window; Escape with the pointer over the page closes the panel, and the
// engine's processes end with it. Then the game's window, destroyed from
// outside, ends the game in order, and nothing was written in either folder.
TEST_F(WebPanelProgram, APageReachesNothingOutsideItsPanel)
{
    TempDir home;
    TempDir tmp;
    ASSERT_TRUE(start("", "device web " + stub_.url("/page/test/escapes") + "\nwait until web 60\nwait 40\n",
                      "HOME=" + home.path() + " TMPDIR=" + tmp.path() + " SDL_AUDIODRIVER=dummy"))
        << errors();
    ASSERT_TRUE(waitFor([&] { return stub_.log().find("GET /page/report/done/1\n") != std::string::npos; }, 60))
        << stub_.log();
    const std::string log = stub_.log();
    for (const char* answer : {"download/data", "download/blob", "download/link", "alert/undefined", "confirm/false",
                               "prompt/null", "print/returned", "location/refused-1", "notifications/denied"})
        EXPECT_NE(log.find("GET /page/report/" + std::string(answer) + "\n"), std::string::npos) << answer << log;
    EXPECT_EQ(log.find("/granted"), std::string::npos) << log;
    EXPECT_TRUE(waitFor(
        [&] { return occurrences(errors(), "web panel: a download from 127.0.0.1 is refused\n") == 4; }, 30))
        << errors();

    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    const std::vector<std::string> alone = {"Zemble Orin"};
    EXPECT_EQ(x_window::shownTopLevels(xvfb_.display()), alone);
    // The file input fills the page's upper half: its chooser is cancelled
    // (the page says so) without a window.
    xdotool(xvfb_, "mousemove --window " + std::to_string(window) + " 500 200 sleep 0.3 click 1");
    EXPECT_TRUE(waitFor([&] { return stub_.log().find("GET /page/report/file/cancel\n") != std::string::npos; }, 30))
        << stub_.log();
    EXPECT_EQ(x_window::shownTopLevels(xvfb_.display()), alone);
    EXPECT_EQ(stub_.log().find("GET /page/report/file/change"), std::string::npos) << stub_.log();
    EXPECT_FALSE(HostWebView::helperProcesses(program_).empty());
    xdotool(xvfb_, "mousemove --window " + std::to_string(window) + " 500 500 sleep 0.3 key Escape");
    ASSERT_TRUE(waitFor([&] { return read("t.txt").find("device web closed\n") != std::string::npos; }, 30))
        << read("t.txt");
    EXPECT_TRUE(waitFor([&] { return HostWebView::helperProcesses(program_).empty(); }, 30));

    const int status = closeWindowFromOutside(window);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_NE(errors().find("window: the game's window was destroyed from outside; the game quits\n"),
              std::string::npos)
        << errors();
    EXPECT_FALSE(configValue(read("config.txt"), "social_net_session_end").empty());
    EXPECT_EQ(everythingIn(home.path()), "");
    EXPECT_EQ(everythingIn(tmp.path()), "");
    EXPECT_EQ(everythingIn(d_).find("zemble-"), std::string::npos) << everythingIn(d_);
}

// The player's keys and clicks go where they would in any web view: typed
// after a click into the page's field, they land there, also once the
// pointer has left the page; a button's window.open() loads its address in
// the panel (a page that spins in a script); the close button takes a click
// straight after the pointer jumped onto it from the page, and the page's
// processes end at once, busy as it is. The game's window destroyed from
// outside then ends the game in order.
TEST_F(WebPanelProgram, KeysAndClicksOnAPageAndItsEnd)
{
    ASSERT_TRUE(start("", "device web " + stub_.url("/page/test/fields") + "\nwait until web 60\nwait 40\n"))
        << errors();
    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    const std::string on = "mousemove --window " + std::to_string(window) + " ";
    xdotool(xvfb_, on + "500 200 sleep 0.3 click 1 sleep 0.5 type zemble");
    EXPECT_TRUE(waitFor([&] { return stub_.log().find("GET /page/report/text/zemble\n") != std::string::npos; }, 30))
        << stub_.log();
    // On the panel's frame, outside the page.
    xdotool(xvfb_, on + "4 400 sleep 0.3 type ' x'");
    EXPECT_TRUE(
        waitFor([&] { return stub_.log().find("GET /page/report/text/zemble%20x\n") != std::string::npos; }, 30))
        << stub_.log();
    EXPECT_EQ(read("t.txt").find("device web closed"), std::string::npos);

    // The button fills the page's lower half.
    xdotool(xvfb_, on + "500 600 sleep 0.3 click 1");
    ASSERT_TRUE(
        waitFor([&] { return stub_.log().find("GET /page/report/busy/started\n") != std::string::npos; }, 30))
        << stub_.log();
    EXPECT_FALSE(HostWebView::helperProcesses(program_).empty());
    xdotool(xvfb_, on + "500 400 sleep 0.5 " + on + "20 20 click 1");
    ASSERT_TRUE(waitFor([&] { return read("t.txt").find("device web closed\n") != std::string::npos; }, 30))
        << read("t.txt");
    EXPECT_TRUE(waitFor([&] { return HostWebView::helperProcesses(program_).empty(); }, 30));

    const int status = closeWindowFromOutside(window);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_FALSE(configValue(read("config.txt"), "social_net_session_end").empty());
}

// A start on a display that shows no page maps none of the web engine's
// libraries (a headless start maps none either: UnusedLibrariesProgramTest),
// and the game's window destroyed from outside ends the game in order.
TEST_F(WebPanelProgram, AStartWithoutAPageHasNoEngineAndEndsWithItsWindow)
{
    ASSERT_TRUE(start("", "")) << errors();
    EXPECT_EQ(webEngineMapped(program_), "");
    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    const int status = closeWindowFromOutside(window);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_FALSE(configValue(read("config.txt"), "social_net_session_end").empty());
}

// The game's window destroyed from outside with a page up (the page's window,
// a child of the game's, goes with it) ends the game in order, and the
// engine's processes with it.
TEST_F(WebPanelProgram, TheWindowDestroyedFromOutsideWithAPageUp)
{
    ASSERT_TRUE(start("", "device web " + stub_.url("/page/3060d0") + "\nwait until web 60\nwait 40\n")) << errors();
    EXPECT_NE(webEngineMapped(program_), "");
    const std::vector<int> helpers = HostWebView::helperProcesses(program_);
    EXPECT_FALSE(helpers.empty());
    const unsigned long window = x_window::find(xvfb_.display(), "Zemble Orin");
    ASSERT_NE(window, 0u);
    const int status = closeWindowFromOutside(window);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_FALSE(configValue(read("config.txt"), "social_net_session_end").empty());
    for (int helper : helpers)
        EXPECT_TRUE(waitFor([helper] { return processGone(helper); }, 10)) << helper;
}

// Where the web engine's module cannot be loaded (the program alone in a
// folder), the page goes to the desktop's browser, said once in the log.
TEST_F(WebPanelProgram, WithoutTheModuleThePageGoesToTheBrowser)
{
    const ProgramWithoutModules alone;
    ASSERT_FALSE(alone.program().empty());
    const std::string bin = dir_.file("bin");
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    ASSERT_EQ(::symlink((BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh").c_str(), (bin + "/xdg-open").c_str()),
              0);
    dir_.write("s.txt", "wait 12\ndevice web " + stub_.url("/page/3060d0") + "\nwait until web 60\nwait 40\ndump " +
                            d_ + "/shown\nwait 30\nwait until tools\nquit\n");
    const char* path = std::getenv("PATH");
    const ProgramRun run = runProgram(dir_, "--documents " + d_ + " --script " + dir_.file("s.txt"),
                                      onDisplay(xvfb_) + " PATH=" + bin + ":" + (path != nullptr ? path : "") +
                                          " FAKE_TOOL_LOG=" + dir_.file("tools.log"),
                                      alone.program());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(occurrences(run.err, "web panel: the web engine cannot be loaded: there is no zemble-orin-web.so beside "
                                   "the program; pages open in the desktop's browser\n"),
              1u)
        << run.err;
    EXPECT_NE(read("shown").find(" state=loaded scale=1 alpha=1 view=browser\n"), std::string::npos) << read("shown");
    EXPECT_NE(TempDir::read(dir_.file("tools.log")).find("[\"xdg-open\", \"" + stub_.url("/page/3060d0") + "\"]"),
              std::string::npos)
        << TempDir::read(dir_.file("tools.log"));
}
