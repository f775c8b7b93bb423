// The debug actions of the pin-code screen: the packing of entries, arming by
// the environment, the first registration winning, the free mana, the
// developer switch, and the configuration viewer with its masked secrets and
// its coasting list.
#include "application/Application.h"
#include "application/ApplicationServices.h"
#include "application/CheatManager.h"
#include "application/MessageBoxDebugCheat.h"
#include "core/Config.h"
#include "online/Networking.h"
#include "online/NetworkingDelegate.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The program's services with the actions' requests recorded instead of run.
class CheatServices : public ApplicationServices {
public:
    // The four instances found here are kept for the destructor. Only the screen services are then
    // set explicitly to this recorder.
    CheatServices()
        : previousScreen_(ScreenServices::instance()), previousModel_(ModelServices::instance()),
          previousWidget_(WidgetServices::instance()), previousHooks_(ServiceHooks::instance())
    {
        ScreenServices::setInstance(this);
    }
    // The instances are process-wide, so they are put back before this object goes. Without that,
    // the screen services would still point to a destroyed recorder.
    ~CheatServices() override
    {
        ScreenServices::setInstance(previousScreen_);
        ModelServices::setInstance(previousModel_);
        WidgetServices::setInstance(previousWidget_);
        ServiceHooks::setInstance(previousHooks_);
    }
    // A copy would hold the same saved pointers and restore them a second time, perhaps while the
    // first recorder is still in use.
    CheatServices(const CheatServices&) = delete;
    CheatServices& operator=(const CheatServices&) = delete;

    void addGood(const std::string& name, uint64_t amount, bool paid) override
    {
        // The tests compare whole lines: 10000 unpaid mana is recorded as "add mana 10000 free".
        calls.push_back("add " + name + " " + std::to_string(amount) + (paid ? " paid" : " free"));
    }
    JMessageBox* showMessageBox(DialogDelegate*, uint64_t, const std::string& text, const std::string& first,
                                const std::string&) override
    {
        // Only the text and the first button are kept. The delegate, the number and the last
        // string are dropped, so the tests do not check them.
        calls.push_back("box " + text + " " + first);
        return nullptr;
    }
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate*, uint64_t, const std::string&, const std::string&,
                                const std::string&) override
    {
        // The cast tells by the object's real type whether the configuration viewer was asked for.
        // A null box is recorded as "other box".
        calls.push_back(dynamic_cast<MessageBoxDebugCheat*>(box) != nullptr ? "viewer" : "other box");
        return box;
    }
    bool runProgramCommand(const std::string& word, const std::vector<std::string>& params) override
    {
        // The word and its parameters are joined with single spaces, which gives lines such as
        // "layout GameOver crossfade".
        std::string line = word;
        for (const std::string& param : params)
            line += " " + param;
        calls.push_back(line);
        return true;
    }

    Networking* getNetworking() const override { return networking; }

    Calls calls;
    // Null unless a test lends its own server, which it must take back before that server is
    // destroyed.
    Networking* networking = nullptr;

private:
    ScreenServices* previousScreen_;
    ModelServices* previousModel_;
    WidgetServices* previousWidget_;
    ServiceHooks* previousHooks_;
};

// Counts the configuration answers, failed requests included.
class ConfigAnswers : public NetworkingDelegate {
public:
    void onConfigReceived(const std::string&) override { ++answers; }
    void onFeaturedReceived(const std::string&) override {}
    int answers = 0;
};

// Turns "1234" into {1, 2, 3, 4}, the form that check takes. Characters are not checked, so
// callers pass digits only.
std::vector<int> digits(const std::string& text)
{
    std::vector<int> out;
    for (char c : text)
        out.push_back(c - '0');
    return out;
}

class CheatManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        Application::setInstance(&app);
        app.setDataRoot(dir.file("bundle"));
        app.setDocumentsRoot(dir.file("documents"));
        // The documents folder has to exist on disk, while the bundle root is only a path here and
        // its folder is not created.
        std::filesystem::create_directories(dir.file("documents"));
        app.createConfig();
    }
    // The application is a member of the fixture, so the process-wide pointer is cleared before it
    // is destroyed.
    void TearDown() override { Application::setInstance(nullptr); }
    void run(CheatManager& cheats, const std::string& first, const std::string& confirmation)
    {
        cheats.check(digits(first), digits(confirmation));
    }

    TempDir dir;
    Application app;
    // Declared last, so it is built after the application and destroyed before it. The recorder is
    // therefore the latest to take the screen services, and gives them back first.
    CheatServices services;
};

TEST_F(CheatManagerTest, EntriesPackADigitPlusOneInEachByte)
{
    struct Packed {
        std::vector<int> digits;
        uint32_t code;
    };
    // The first digit goes to the highest byte: 1, 2, 3, 4 become 02, 03, 04, 05. Adding one keeps
    // 0000 (0x01010101) apart from 0, the answer for a wrong length or a digit outside 0 to 9.
    for (const Packed& packed : {Packed{{1, 2, 3, 4}, 0x02030405u}, Packed{{0, 0, 0, 0}, 0x01010101u},
                                 Packed{{9, 0, 9, 0}, 0x0A010A01u}, Packed{{1, 2, 3}, 0u}, Packed{{}, 0u},
                                 Packed{{1, 2, 3, 4, 5}, 0u}, Packed{{1, -1, 3, 4}, 0u}, Packed{{1, 2, 10, 4}, 0u}})
        EXPECT_EQ(CheatManager::pack(packed.digits), packed.code);
    EXPECT_EQ(CheatManager::packText("1234"), 0x02030405u);
    // "12a4" and "-123" have the right length, so it is their characters that make them fail.
    for (const char* text : {"", "123", "12345", "12a4", "-123"})
        EXPECT_EQ(CheatManager::packText(text), 0u) << text;
}

TEST_F(CheatManagerTest, AnActionRunsOnlyWhenTheConfirmationIsTheArmingCode)
{
    CheatManager cheats("1234");
    ASSERT_TRUE(cheats.isArmed());
    EXPECT_EQ(cheats.size(), 7u);
    // Four entries that must do nothing: the two codes swapped, the arming code as an action, a
    // code without an action, and one that is too short.
    run(cheats, "1234", CheatManager::kFreeMana);
    run(cheats, "1234", "1234");
    run(cheats, "0000", "1234");
    run(cheats, "123", "1234");
    EXPECT_TRUE(services.calls.empty());
    // The action code comes first and the arming code confirms it. One entry both adds the mana
    // and reports it in a box.
    run(cheats, CheatManager::kFreeMana, "1234");
    EXPECT_EQ(services.calls, (Calls{"add mana 10000 free", "box +10000 DISMISS"}));
    services.calls.clear();
    run(cheats, CheatManager::kShowGameOver, "1234");
    EXPECT_EQ(services.calls, (Calls{"layout GameOver crossfade"}));
}

TEST_F(CheatManagerTest, TheFirstRegistrationOfACodeWins)
{
    CheatManager cheats("1234");
    int first = 0;
    int second = 0;
    const uint32_t code = CheatManager::packText("5555");
    cheats.add(code, [&first] { ++first; });
    cheats.add(code, [&second] { ++second; });
    // Zero is also what pack returns for an invalid entry, so it cannot stand for a code that
    // someone typed.
    cheats.add(0, [&second] { ++second; });
    // An empty function is not registered, so has stays false for its code.
    cheats.add(CheatManager::packText("6666"), nullptr);
    EXPECT_FALSE(cheats.has(CheatManager::packText("6666")));
    run(cheats, "5555", "1234");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(CheatManagerTest, TheDeveloperSwitchFlipsAndSaysSo)
{
    CheatManager cheats("1234");
    Config& config = *app.getConfig();
    // The starting value is read rather than assumed, so the test holds whichever way the switch
    // stands.
    const bool before = config.getBool("internal_advanced_configuration");
    // Each switch asks the server for its configuration again; without a
    // server the request ends at the next frame.
    ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
    // Declared before the server, which keeps a pointer to it, so that it is destroyed after the
    // server.
    ConfigAnswers answers;
    Networking server(&answers);
    services.networking = &server;
    // Two flips bring the switch back to its starting value. The count of answers runs on, so it
    // must equal the number of flips so far.
    for (int i = 1; i <= 2; ++i) {
        run(cheats, CheatManager::kDeveloperConfig, "1234");
        server.update();
        EXPECT_EQ(answers.answers, i);
    }
    // The server is local to this test while the services outlive it, so the pointer is taken back
    // here.
    services.networking = nullptr;
    // Starting from off, the boxes must say enabled and then disabled; starting from on, the other
    // way round.
    EXPECT_EQ(services.calls, (Calls{before ? "box disabled DISMISS" : "box enabled DISMISS",
                                     before ? "box enabled DISMISS" : "box disabled DISMISS"}));
    EXPECT_EQ(config.getBool("internal_advanced_configuration"), before);
}

TEST_F(CheatManagerTest, WithoutTheVariableNothingRuns)
{
    // Null stands for an unset variable. The others are set but are not four digits, which must
    // count as unarmed too.
    for (const char* value : {static_cast<const char*>(nullptr), "", "12345", "abcd"}) {
        if (value == nullptr)
            unsetenv(CheatManager::kArmingVariable);
        else
            setenv(CheatManager::kArmingVariable, value, 1);
        CheatManager cheats;
        EXPECT_FALSE(cheats.isArmed());
        EXPECT_EQ(cheats.size(), 0u);
        // Even an action added by hand must not run while unarmed; FAIL would report it.
        cheats.add(CheatManager::packText("5555"), [] { FAIL(); });
        run(cheats, CheatManager::kFreeMana, "1234");
        run(cheats, "5555", "0000");
    }
    setenv(CheatManager::kArmingVariable, "4321", 1);
    CheatManager armed;
    // The variable is removed before the entry is made, which shows that the code was read when
    // the manager was constructed.
    unsetenv(CheatManager::kArmingVariable);
    run(armed, CheatManager::kConfigViewer, "4321");
    EXPECT_EQ(services.calls, (Calls{"viewer"}));
}

TEST_F(CheatManagerTest, TheViewerListsSortedKeysMasksSecretsAndCoasts)
{
    Config& config = *app.getConfig();
    // Both values are stored before the viewer is constructed, so that its list of keys can hold
    // them.
    config.setString("social_net_FaceBookToken", "token-value");
    config.setInt("options_pin_code", 1234);
    MessageBoxDebugCheat viewer(CheatManager::kViewerLayout);
    const std::vector<std::string>& keys = viewer.getKeys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (const char* key : {"social_net_FaceBookToken", "options_pin_code", "options_sound"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    EXPECT_EQ(MessageBoxDebugCheat::lineText("social_net_FaceBookToken"), "social_net_FaceBookToken = ***");
    EXPECT_EQ(MessageBoxDebugCheat::lineText("options_pin_code"), "options_pin_code = ***");
    EXPECT_EQ(MessageBoxDebugCheat::lineText("options_sound"), "options_sound = " + config.getString("options_sound"));

    // A fast drag upwards, released: the list goes on moving, slower and slower.
    viewer.touchDown(ofPoint(100, 400));
    viewer.touchMoved(ofPoint(100, 350));
    viewer.touchMoved(ofPoint(100, 300));
    // Two moves of 50 upwards, from 400 to 300, shift the list by -100.
    EXPECT_FLOAT_EQ(viewer.getOffset().y, -100.0f);
    viewer.touchUp(ofPoint(100, 300));
    float last = viewer.getOffset().y;
    // Larger than any real step, so the first frame passes the comparison with the step before it.
    float lastStep = 1e9f;
    for (int frame = 0; frame < 40; ++frame) {
        viewer.update(JTime::fromMilliseconds(20));
        // The offset falls while the list coasts upwards, so the last value minus the new one is a
        // positive distance. It must shrink on each of the 40 frames without reaching zero.
        const float step = last - viewer.getOffset().y;
        EXPECT_GT(step, 0.0f) << frame;
        EXPECT_LT(step, lastStep) << frame;
        last = viewer.getOffset().y;
        lastStep = step;
    }
    // After 40 frames of 20 ms, 800 ms in all, the list must move by less than one unit per frame.
    EXPECT_LT(lastStep, 1.0f);
}

} // namespace
