// zemble-orin: the desktop program. Reads its options, checks the bundle and
// the documents folder, then runs the game in the shell's window.
#include "core/Trace.h"
#include "application/ZOApp.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneExtras.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostSignals.h"
#include "online/RemoteNotificationPayload.h"
#include "automation/ProgramAutomation.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: zemble-orin [options]\n"
    "  --bundle DIR        the bundle folder (default: \"bundle\" beside the program, else the source tree's)\n"
    "  --documents DIR     the documents folder (default: $XDG_DATA_HOME/zemble-orin)\n"
    "  --headless          no window: offscreen GL, dummy audio, fixed frame step\n"
    "  --frames N          stop after N steps\n"
    "  --fixed-step MS     advance the clock MS milliseconds a step (headless default 16.667)\n"
    "  --size WxH          the screen in pixels\n"
    "  --profile NAME      phone or tablet (default tablet)\n"
    "  --script FILE       play a script of commands (\"clock +SECONDS\" moves the wall clock\n"
    "                      forward; frames, timers and animations keep their step)\n"
    "  --trace FILE        write the trace of events, commands and screens\n"
    "  --screenshot FILE   write the last frame as a PNG at the end\n"
    "  --overlay FILE      show a layout file (below the aspect folder) over the screen\n"
    "  --seed N            seed the random choices (fixed-step runs default to a constant)\n"
    "  --launch-push FILE  launch as if opened by the push message whose JSON payload the file holds\n"
    "  --clock-start SECS  start the clock of a fixed-step run at SECS seconds since 1970 (UTC)\n"
    "  --autoplay          let the automatic player play the main game once the main menu shows;\n"
    "                      headless (its moves ten times as fast), exit 0 when it has played\n"
    "                      it to the end, 1 when it stops short (its log line says why) or\n"
    "                      --frames runs out first\n"
    "  --help              this text\n";

// Where the clock of a scripted fixed-step run starts (2026-01-01 00:00:00 UTC),
// and the seed of a fixed-step run's random choices unless --seed names one.
const uint64_t kFixedStepStartMicros = 1767225600ULL * 1000000ULL;
const unsigned kFixedStepSeed = 1;

// Command-line mistakes print the usage and exit with 2, which keeps them apart from the 1 of a
// failed start or run.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "zemble-orin: %s\n%s", message.c_str(), kUsage);
    return 2;
}

int startupError(const std::string& message)
{
    std::fprintf(stderr, "zemble-orin: %s\n", message.c_str());
    return 1;
}

// Accepts decimal numbers from zero up. The end check refuses "12x", errno catches a number too
// large for long, and a negative one fails the last test. `value` is overwritten even when the
// answer is false, so callers must stop then.
bool readWhole(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= 0;
}

// The upper bound also refuses "inf", which strtod accepts, and "nan" fails both comparisons.
bool readPositive(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && value > 0.0 && value < 1e7;
}

// Exactly three conversions must succeed. "2048x1536" gives three; "2048x1536px" fills `extra` as
// a fourth and is refused, as is "2048x" with only two. Each side must lie between 1 and 16384.
bool readSize(const std::string& text, unsigned& width, unsigned& height)
{
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%u%c%u%c", &width, &x, &height, &extra) == 3 && x == 'x' && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

std::string programFolder()
{
    char path[PATH_MAX];
    // readlink() writes no terminating zero, so the string is built from the returned length. An
    // executable at /opt/game/zemble-orin gives "/opt/game"; a failed read gives an empty string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string defaultBundle()
{
    std::string beside = programFolder() + "/bundle";
    if (HostFiles::isFolder(beside))
        return beside;
    return ZEMBLE_SOURCE_BUNDLE_DIR;
}

std::string defaultDocuments()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the usual
    // .local/share below HOME is used instead.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/zemble-orin";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/zemble-orin";
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string profileName = "tablet";
    std::string size;
    bool fixedStepGiven = false;
    // -1 stands for "not given", since 0 is a valid start: the first second of 1970.
    long clockStart = -1;
    bool autoplay = false;
    std::string launchPushFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Arguments are handled from left to right, so --help ends the program only if nothing
        // before it was refused.
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--autoplay") {
            autoplay = true;
            continue;
        }
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        // Options that take a value. A new one needs its name here and a branch in the chain
        // below: without the name it is reported as unknown, without the branch its value is
        // swallowed silently.
        static const char* const valued[] = {"--bundle", "--documents", "--frames", "--fixed-step", "--size",
                                             "--profile", "--script", "--trace", "--screenshot",
                                             "--overlay", "--seed", "--clock-start", "--launch-push"};
        bool known = false;
        for (const char* name : valued)
            known = known || arg == name;
        if (!known)
            return usageError("unknown option " + arg);
        if (i + 1 >= argc)
            return usageError("option " + arg + " needs a value");
        // The next argument is the value whatever it looks like: "--trace --headless" names a
        // trace file "--headless" and leaves the run windowed. When an option is repeated, the
        // last value wins.
        std::string value = argv[++i];
        if (arg == "--bundle") {
            options.bundle = value;
        } else if (arg == "--documents") {
            options.documents = value;
        } else if (arg == "--frames") {
            if (!readWhole(value, options.frames))
                return usageError("--frames needs a whole number");
        } else if (arg == "--fixed-step") {
            if (!readPositive(value, options.fixedStep))
                return usageError("--fixed-step needs a positive number of milliseconds");
            fixedStepGiven = true;
        } else if (arg == "--size") {
            // Kept as text until the loop is over, because turning pixels into points needs the
            // scale of the profile, and --profile may come later.
            size = value;
        } else if (arg == "--profile") {
            profileName = value;
        } else if (arg == "--script") {
            options.script = value;
        } else if (arg == "--trace") {
            options.trace = value;
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--overlay") {
            options.overlay = value;
        } else if (arg == "--clock-start") {
            // The upper limit also keeps the later conversion to microseconds well inside 64 bits.
            if (!readWhole(value, clockStart) || clockStart > 253402300799L)
                return usageError("--clock-start needs whole seconds since 1970");
        } else if (arg == "--launch-push") {
            launchPushFile = value;
        } else if (arg == "--seed") {
            long seed = 0;
            // The limit is the largest 32-bit unsigned value, so the cast below loses nothing.
            if (!readWhole(value, seed) || seed > 4294967295L)
                return usageError("--seed needs a whole number below 2^32");
            options.seed = static_cast<unsigned>(seed);
            options.seedGiven = true;
        }
    }

    // An empty file is refused too, and any failure here counts as a command-line mistake.
    if (!launchPushFile.empty()) {
        // A regular file only, and no larger than a payload may be: a FIFO or
        // a device is refused at once instead of read without end.
        if (!HostFiles::readAll(launchPushFile, options.launchPush, nullptr, kRemotePayloadMaxBytes) ||
            options.launchPush.empty())
            return usageError("--launch-push needs a regular file of at most " +
                              HostFiles::sizeText(kRemotePayloadMaxBytes) + " with the payload");
    }
    // Checked after the loop because --headless or --fixed-step may follow --clock-start. Later
    // code relies on it: a start given here always meets a fixed-step clock.
    if (clockStart >= 0 && !options.headless && !fixedStepGiven)
        return usageError("--clock-start needs a fixed-step run (--headless or --fixed-step)");

    DeviceProfile profile;
    if (!DeviceProfile::byName(profileName, profile))
        return usageError("--profile takes phone or tablet");
    // The profile holds points, the option pixels: 2048x1536 on a profile of scale 2 gives a
    // screen of 1024 x 768 points. Without --size the profile keeps its own screen.
    if (!size.empty()) {
        unsigned width = 0, height = 0;
        if (!readSize(size, width, height))
            return usageError("--size takes WIDTHxHEIGHT in pixels");
        profile.screenWidth = static_cast<float>(width) / profile.scale;
        profile.screenHeight = static_cast<float>(height) / profile.scale;
    }

    if (options.bundle.empty())
        options.bundle = defaultBundle();
    // Trailing slashes go because paths are built by adding "/" and a name; a lone "/" stays, so
    // the root folder does not become an empty path.
    while (options.bundle.size() > 1 && options.bundle.back() == '/')
        options.bundle.pop_back();
    // Info.plist serves as the sign of a bundle, so a wrong folder ends the program before any
    // window is made.
    if (!HostFiles::exists(options.bundle + "/Info.plist"))
        return startupError("no Info.plist in the bundle folder " + options.bundle);
    if (options.documents.empty())
        options.documents = defaultDocuments();
    // A new folder is open to its owner only. The result is not looked at here, because the next
    // test catches a failed creation along with a path that is a plain file or cannot be written.
    if (!HostFiles::exists(options.documents))
        HostFiles::makeFolders(options.documents, 0700);
    // Creating files in a folder takes both write and search permission, hence the two flags.
    if (!HostFiles::isFolder(options.documents) || access(options.documents.c_str(), W_OK | X_OK) != 0)
        return startupError("the documents path is not a writable folder: " + options.documents);
    if (!options.trace.empty() && !Trace::open(options.trace))
        return startupError("cannot write the trace file " + options.trace);

    if (options.headless) {
        // Test runs that look only at screenshots, dumps and traces: every
        // frame still runs its draw steps, but only those a screenshot takes
        // are drawn in full (the software renderer is most of their cost).
        const char* draw = std::getenv("ZEMBLE_ORIN_DRAW");
        options.fullFramesForShotsOnly = draw != nullptr && std::string(draw) == "shots";
        // The final 0 leaves a driver already set in the environment alone. Both variables must be
        // in place before SDL starts its video and audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (options.headless || fixedStepGiven) {
        // A fixed-step run makes its random choices from the same seed every
        // time, and a scripted one also starts its clock at the same instant,
        // so the run repeats exactly (saves and trace alike). Without a script
        // the clock starts at the real time, as a player's run would.
        HostClock::setFixedStep(fixedStepGiven ? options.fixedStep : 1000.0 / 60.0);
        // An explicit start wins over the scripted default. The clock counts microseconds, so
        // --clock-start 10 becomes 10,000,000.
        if (clockStart >= 0)
            HostClock::setVirtualTime(static_cast<uint64_t>(clockStart) * 1000000ULL);
        else if (!options.script.empty())
            HostClock::setVirtualTime(kFixedStepStartMicros);
        // A seed from the command line stays. Setting seedGiven as well makes the constant count
        // as a chosen seed from here on.
        if (!options.seedGiven) {
            options.seed = kFixedStepSeed;
            options.seedGiven = true;
        }
    }

    // Profile, bundle and documents folder are set before the application is constructed. The
    // bundle matters most: the delegate works out its orientation from the bundle and profile
    // once, and caches a fallback if it finds no bundle.
    DeviceProfile::setCurrent(profile);
    BundleInfo::loadMain(options.bundle);
    ofxiPhoneSetDocumentsDirectory(options.documents);
    Trace::observeEventsAndCommands();
    HostLoop& loop = HostLoop::instance();
    loop.setOptions(options);
    // Static, so the address given to the loop stays valid even after main() returns.
    static ProgramAutomation automation(loop);
    std::string scriptError;
    // A bad script ends the program here, before the window and the application exist.
    if (!automation.loadScript(options.script, scriptError))
        return startupError(scriptError);
    if (autoplay)
        automation.setAutoplay(options.headless);
    loop.setAutomation(&automation);

    HostSignals::install();
    // The window has to be set up before ofRunApp(), since the delegate's launch fails without
    // one.
    ofSetupOpenGL(1024, 768, 1);
    int code = ofRunApp(new ZOApp());
    // Only a headless automatic run has its exit code changed, and only from 0, so an error code
    // from the loop itself is kept. An unfinished player gets a message here; a finished one that
    // failed just gives 1, as its own log line holds the reason.
    if (autoplay && options.headless && code == 0 && !automation.isAutoplayDone()) {
        std::fprintf(stderr, "zemble-orin: the automatic player had not finished when the frames ran out\n");
        code = 1;
    } else if (autoplay && options.headless && code == 0 && automation.isAutoplayFailed()) {
        code = 1;
    }
    Trace::close();
    // Gets the final code, after the automatic player's result has been counted in.
    HostSignals::finishing(code);
    return code;
}
