#pragma once

// The menus' test bench: an application over the package fixture
// "menus/packages" (main_game_1, quest_1, quest_2, puzzle_1, puzzle_2,
// zuzaverur, zarovuda; types by name), whose message boxes come up at once,
// whose program commands, screen changes, language reloads and pin-code
// checks are recorded instead of run, and whose sounds, events and commands
// go to a trace the test reads.
#include "../platform/AudioFakes.h"
#include "../screens/ScreensTestSupport.h"
#include "../ui/MessageBoxTestSupport.h"
#include "application/ApplicationServices.h"
#include "core/Trace.h"
#include "platform/audio/SoundFactory.h"
#include "platform/audio/SoundManager.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/SizedImage.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

#include <fstream>
#include <string>
#include <vector>

namespace menustest {

// Records what the screens ask of the program.
class RecordingServices : public ApplicationServices {
public:
    RecordingServices()
        : previousScreen_(ScreenServices::instance()), previousModel_(ModelServices::instance()),
          previousWidget_(WidgetServices::instance()), previousHooks_(ServiceHooks::instance())
    {
        ScreenServices::setInstance(this);
    }
    ~RecordingServices() override
    {
        ScreenServices::setInstance(previousScreen_);
        ModelServices::setInstance(previousModel_);
        WidgetServices::setInstance(previousWidget_);
        ServiceHooks::setInstance(previousHooks_);
    }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    bool runProgramCommand(const std::string& word, const std::vector<std::string>& params) override
    {
        std::string line = word;
        for (const std::string& param : params)
            line += " [" + param + "]";
        calls.push_back(line);
        return true;
    }
    void changeLayout(const std::string& name, const std::string& param) override
    {
        calls.push_back("layout " + name + " " + param);
    }
    void goBackFrom(const std::string& name, const std::string& param) override
    {
        calls.push_back("back from " + name + " " + param);
    }
    // Recorded as "box TEXT TAG", then queued as the program would.
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& first, const std::string& second) override
    {
        calls.push_back("box " + text + " " + std::to_string(tag));
        return ApplicationServices::showMessageBox(delegate, tag, text, first, second);
    }
    void openWikipediaLink(const std::string& key) override { calls.push_back("wiki " + key); }
    void reloadLanguage(bool withWaitScreen) override
    {
        calls.push_back(withWaitScreen ? "reload waiting" : "reload");
    }
    void checkPinCodeCheat(const std::vector<int>& first, const std::vector<int>& confirmation) override
    {
        std::string line = "cheat ";
        for (int digit : first)
            line += std::to_string(digit);
        line += " ";
        for (int digit : confirmation)
            line += std::to_string(digit);
        calls.push_back(line);
    }
    // The screen the program shows; none unless the test sets one.
    Widget* getCurrentScreen() const override { return current; }
    Widget* current = nullptr;
    // The push-notification manager; none unless the test sets one.
    RemoteNotificationManager* getRemoteNotificationManager() const override { return notifications; }
    RemoteNotificationManager* notifications = nullptr;

    // The calls since the last take, then none.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    std::vector<std::string> calls;

private:
    ScreenServices* previousScreen_;
    ModelServices* previousModel_;
    WidgetServices* previousWidget_;
    ServiceHooks* previousHooks_;
};

class AlwaysHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

class Bench {
public:
    // `sounds`: names of preloaded effects the trace then shows when played.
    explicit Bench(const std::vector<std::string>& sounds = {})
    {
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/menus/packages/data", "main_game_1");
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        env.cache().addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        dialogs().setHost(&host);
        if (!sounds.empty()) {
            SoundFactory::setInstance(new audiotest::FakeFactory);
            std::string list = "<Sounds>";
            for (const std::string& name : sounds) {
                env.dir().write("sounds/" + name + ".wav", "RIFF");
                list += "<Sound name=\"" + name + "\" preload=\"1\">" + name + ".wav</Sound>";
            }
            env.dir().write("sounds/sounds.xml", list + "</Sounds>");
            env.application().getSoundManager()->load(env.dir().file("sounds/sounds.xml"));
            soundsLoaded_ = true;
        }
        Trace::open(env.dir().file("trace.txt"));
        Trace::observeEventsAndCommands();
    }
    ~Bench()
    {
        Trace::close();
        dialogs().closeAll(true);
        dialogs().setHost(nullptr);
        if (soundsLoaded_) {
            env.application().getSoundManager()->clear();
            SoundFactory::setInstance(nullptr);
        }
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    Application& app() { return env.application(); }
    GameFlow& flow() { return *env.application().getGameFlow(); }
    Config& config() { return *env.application().getConfig(); }
    DialogManager& dialogs() { return *env.application().getDialogManager(); }
    void dialogFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            dialogs().update(JTime::fromMilliseconds(20));
    }
    // The box the queue shows now; null without one.
    JMessageBox* shownBox()
    {
        dialogFrames(30);
        return dynamic_cast<JMessageBox*>(dialogs().currentDialog());
    }
    // Answers the shown box with its button ("left", "right", "close") and lets it close.
    void answer(const char* button)
    {
        JMessageBox* box = shownBox();
        if (box == nullptr)
            return;
        box->buttonClicked(box->findChildAs<JButton>(button, true));
        dialogFrames(60);
    }
    // The trace lines of a kind ("sound", "event", "command"), without the kind.
    std::vector<std::string> trace(const std::string& kind)
    {
        std::ifstream in(env.dir().file("trace.txt"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(kind + " ", 0) == 0)
                out.push_back(line.substr(kind.size() + 1));
        }
        return out;
    }
    // Starts the trace afresh.
    void clearTrace()
    {
        Trace::close();
        Trace::open(env.dir().file("trace.txt"));
    }

    ScreensEnvironment env;
    RecordingServices services;
    AlwaysHost host;

private:
    bool soundsLoaded_ = false;
};

} // namespace menustest
