// The options screens: the option pairs and their clicks, the one redraw per
// frame, the kids-safe, window-mode, in-app and push buttons, the tabs, the
// social check buttons and their answers (also after the screen has gone),
// and the tablet's language choice.
#include "MenusTestSupport.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/Factory.h"
#include "menus/LayoutOptions.h"
#include "menus/LayoutOptionsLandscape.h"
#include "online/RemoteNotificationManager.h"
#include "social/SocialHandler.h"
#include "support/NullDevice.h"
#include "ui/JCheckButton.h"
#include "ui/LayoutManager.h"
#include "ui/TabWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Calls = std::vector<std::string>;

// The "facebook" handler: a connection waits until the test answers it.
struct SocialState {
    bool connected = false;
    std::vector<std::string> requests;
    // Points at the handler started last and owns nothing. start() sets it, and the handler's
    // destructor clears it, so a null here after an answer also shows that the handler is gone.
    SocialHandler* waiting = nullptr;
};
SocialState& social()
{
    // One state for the whole process, because the screen creates the handlers itself and the
    // tests can reach them only through this object. It outlives a test, so SetUp has to reset it.
    static SocialState state;
    return state;
}

// SetUp registers this class under both "facebook" and "twitter", so handlers of either name write
// to the same request list and the same waiting pointer.
class WaitingFacebookHandler : public SocialHandler {
public:
    ~WaitingFacebookHandler() override
    {
        // Clears the pointer only if it is still its own. An older handler that dies after a newer
        // one has started must not take the newer one's place in the test away.
        if (social().waiting == this)
            social().waiting = nullptr;
    }
    // Reads only the flag set by the test. A successful answer does not change it, so a test that
    // needs a connected account at the next appearance sets it by hand.
    bool isConnected() override { return social().connected; }
    void disconnect() override { social().requests.push_back("disconnect"); }
    void start() override
    {
        // Records the action the screen asked for, "connect" in these tests, and returns without
        // completing. The check button therefore stays between off and on until answer() is
        // called.
        social().requests.push_back(getShareInfo().action);
        social().waiting = this;
    }
    void answer(int status, const std::string& text)
    {
        // The result goes out first and the handler ends afterwards. After finish() the object may
        // already be destroyed, so nothing may touch a member behind that line.
        complete(status, text);
        finish();
    }
};

// A device whose Facebook, Twitter and Google+ support the test chooses.
class SocialChecksDevice : public NullDevice {
public:
    SocialChecksDevice() { facebook = true; }
    bool hasTwitterSupport() override { return twitter; }
    bool hasGooglePlusSupport() override { return googlePlus; }
    bool twitter = false;
    bool googlePlus = false;
};

// A device that offers push notifications, switched off.
class PushDevice : public NullDevice {
public:
    bool hasRemoteNotifications() override { return true; }
};

void answerSocial(int status, const std::string& text)
{
    // A failed ASSERT leaves only this helper, not the test that called it, but it does keep the
    // cast below from running on a null pointer. The cast holds because
    // WaitingFacebookHandler::start is the only code that fills the pointer with a handler.
    ASSERT_NE(social().waiting, nullptr);
    static_cast<WaitingFacebookHandler*>(social().waiting)->answer(status, text);
}

std::string pairLayout(const char* name)
{
    // For "sound" this gives the buttons sound_on and sound_off. Both are always in the layout,
    // and the screen decides which of them shows.
    return std::string("<Button name=\"") + name + "_on\" width=\"10\" height=\"10\"/><Button name=\"" + name +
           "_off\" width=\"10\" height=\"10\"/>";
}

std::string languageButton(const char* code)
{
    // The two children are the marks of a language button. The landscape test reads the one named
    // "ON" to learn which language is chosen.
    return std::string("<Button name=\"language_") + code + "\"><Widget name=\"ON\"/><Widget name=\"OFF\"/></Button>";
}

std::string optionsLayout()
{
    // The tab buttons lie inside the TabWidget and everything else in sibling widgets, so the
    // tests look names up through the whole tree and not just among direct children.
    std::string layout = "<Layout><TabWidget name=\"tabs\"><Button name=\"tab_general\" width=\"10\" height=\"10\"/>"
                         "<Button name=\"tab_about\" x=\"20\" width=\"10\" height=\"10\"/></TabWidget>"
                         "<Widget name=\"pane\">";
    for (const char* name : {"sound", "voice", "music", "kids", "notifications", "ads", "fullscreen", "inapps",
                             "vibration", "bonus"})
        layout += pairLayout(name);
    // The check buttons get a position and a size of 50 by 50 because tapCheck reaches them by
    // touch coordinates. Plain buttons are clicked directly and need no place of their own.
    layout += "<Button name=\"notifications_dummy\"/><Widget name=\"group_voice\"/><Widget name=\"bonus\"/>"
              "<CheckButton name=\"facebook\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
              "<Widget name=\"on\"/><Widget name=\"off\"/></CheckButton>"
              // The other social checks sit in the pane as well, as in the game's layouts.
              "<CheckButton name=\"twitter\" x=\"100\" y=\"200\" width=\"50\" height=\"50\">"
              "<Widget name=\"on\"/><Widget name=\"off\"/></CheckButton>"
              "<CheckButton name=\"googleplus\" x=\"100\" y=\"300\" width=\"50\" height=\"50\">"
              "<Widget name=\"on\"/><Widget name=\"off\"/></CheckButton></Widget>"
              "<Widget name=\"field\">" +
              languageButton("EN") + languageButton("RU") + languageButton("AUTO") + "</Widget></Layout>";
    return layout;
}

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() : bench({"new_element"}) {}
    void SetUp() override
    {
        // Both names must be registered before a check button is tapped, since the screen gets its
        // handler by the name of the service.
        IM_FACTORY_REGISTER("facebook", WaitingFacebookHandler);
        IM_FACTORY_REGISTER("twitter", WaitingFacebookHandler);
        // Drops the requests and the connected flag of the test before, which would otherwise show
        // up in the exact request lists compared below.
        social() = SocialState();
        bench.env.writeLayout("options.xml", optionsLayout());
        // A login service offers Facebook.
        bench.env.device().facebook = true;
    }
    template <class Screen>
    std::unique_ptr<Screen> make()
    {
        // The order matters: the layout file is named before the screen appears, and the one
        // update makes the first redraw, so every test starts with a redraw count of 1. The screen
        // becomes the current one last; without that, answers from a social handler are dropped.
        auto screen = std::make_unique<Screen>();
        screen->setXmlFile("options.xml");
        screen->willAppear();
        screen->update(JTime::fromMilliseconds(20));
        bench.services.current = screen.get();
        return screen;
    }
    static void click(Widget& screen, const char* name)
    {
        // performClick goes straight to the button, without touch coordinates, and works on a
        // hidden button too; the bonus buttons are clicked that way below. The ASSERT ends only
        // this helper, so a missing name is reported as a failure while the test runs on.
        auto* button = screen.findChildAs<JButton>(name, true);
        ASSERT_NE(button, nullptr) << name;
        button->performClick();
    }
    static bool visible(Widget& screen, const char* name) { return screen.findChild(name, true)->isVisible(); }
    // A tap on a check button, as the player makes it.
    static void tapCheck(Widget& screen, const char* name)
    {
        JCheckButton* check = screen.findChildAs<JCheckButton>(name, true);
        Widget* pane = check->getParent();
        // The touch is given to the parent in the parent's coordinates, and 25 is half the side of
        // a check button. Facebook at (100, 100) is touched at (125, 125), twitter at (100, 200)
        // at (125, 225).
        const ofPoint centre(check->getFrame().x + 25, check->getFrame().y + 25);
        pane->touchDown(centre);
        pane->touchUp(centre);
    }
    static void tapFacebook(Widget& screen) { tapCheck(screen, "facebook"); }
    static int checkState(Widget& screen, const char* name = "facebook")
    {
        return screen.findChildAs<JCheckButton>(name, true)->getCheckState();
    }
    Config& config() { return bench.config(); }

    menustest::Bench bench;
};

TEST_F(OptionsTest, EitherWidgetOfAPairFlipsItsKeyAndTheNextFrameRedrawsOnce)
{
    auto options = make<LayoutOptions>();
    // This is the redraw made by the update inside make().
    EXPECT_EQ(options->getRedrawCount(), 1);
    struct Flip {
        const char* button;
        const char* key;
    };
    // The sound pair stands here with both buttons, so its key flips twice and ends where it
    // began. The dummy button of the notifications shares its key with the pair in the same way.
    for (const Flip& flip : {Flip{"sound_on", "options_sound"}, Flip{"sound_off", "options_sound"},
                             Flip{"voice_off", "options_voice"}, Flip{"music_on", "options_music"},
                             Flip{"notifications_dummy", "options_notifications"},
                             Flip{"notifications_off", "options_notifications"},
                             Flip{"vibration_on", "options_vibration"}, Flip{"ads_on", "ad_user_enabled"}}) {
        SCOPED_TRACE(flip.button);
        const bool before = config().getBool(flip.key);
        // No frame runs between the clicks, so the screen stays dirty through the whole loop and
        // the eight changes pile up for a single redraw.
        click(*options, flip.button);
        EXPECT_NE(config().getBool(flip.key), before);
        EXPECT_TRUE(options->areControlsDirty());
    }
    // The first update redraws and clears the dirty flag, the second finds nothing to do. The
    // count goes from 1 to 2, not to 3.
    options->update(JTime::fromMilliseconds(20));
    options->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(options->getRedrawCount(), 2);
    EXPECT_EQ(visible(*options, "vibration_on"), config().getBool("options_vibration"));
    EXPECT_NE(visible(*options, "vibration_off"), config().getBool("options_vibration"));
}

TEST_F(OptionsTest, SoundPlaysOnlyWhenTurnedOnAndAdvertisingShowsTheOtherWayRound)
{
    auto options = make<LayoutOptions>();
    bench.clearTrace();
    // The same button is clicked twice on purpose. The first click turns the sound off and stays
    // silent, the second turns it on again and plays, which shows that the sound depends on the
    // new value and not on the button's name.
    click(*options, "sound_off");
    EXPECT_FALSE(config().getBool("options_sound"));
    EXPECT_TRUE(bench.trace("sound").empty());
    click(*options, "sound_off");
    EXPECT_EQ(bench.trace("sound"), (Calls{"new_element"}));

    // Here ads_off shows while ad_user_enabled is still true, the reverse of the vibration pair,
    // where the "on" button shows for a true key.
    EXPECT_TRUE(visible(*options, "ads_off"));
    EXPECT_FALSE(visible(*options, "ads_on"));
    click(*options, "ads_off");
    EXPECT_FALSE(config().getBool("ad_user_enabled"));
    const Calls events = bench.trace("event");
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& line) {
                                // The prefix is tested first, so the substr runs only on lines of
                                // at least 24 characters and size() - 4 cannot wrap below zero.
                                return line.rfind("event_change_options_ads", 0) == 0
                                       && line.substr(line.size() - 4) == " off";
                            }),
              1);
    // The click changes the setting at once, but the buttons swap only when the next frame redraws
    // them.
    options->update(JTime::fromMilliseconds(20));
    EXPECT_FALSE(visible(*options, "ads_off"));
    EXPECT_TRUE(visible(*options, "ads_on"));
}

TEST_F(OptionsTest, ButtonsThatChangeNothingHere)
{
    auto options = make<LayoutOptions>();
    // Window mode on a device that cannot switch it, the in-app flag.
    options->findChild("fullscreen_on", true)->setVisible(true);
    // Both buttons of the pair are made visible by hand. If the later redraw touched them, one
    // would be hidden again, so finding both visible shows that it leaves the pair alone.
    options->findChild("fullscreen_off", true)->setVisible(true);
    for (const char* name : {"kids_on", "kids_off", "fullscreen_on", "fullscreen_off", "inapps_on", "inapps_off"})
        click(*options, name);
    EXPECT_FALSE(options->areControlsDirty());
    EXPECT_FALSE(config().getBool("options_kids_safe"));
    // The two entries come from kids_on and kids_off: each opens the pin-code screen, and the flag
    // itself stays as it was. take() also empties the record, so the next take() sees only what
    // came after it.
    EXPECT_EQ(bench.services.take(), (Calls{"layout PinCode crossfade", "layout PinCode crossfade"}));
    // None of the clicks made the screen dirty, so a redraw has to be forced before the visibility
    // can be checked.
    options->setControlsDirty();
    options->update(JTime::fromMilliseconds(20));
    EXPECT_TRUE(visible(*options, "fullscreen_on"));
    EXPECT_TRUE(visible(*options, "fullscreen_off"));
    EXPECT_FALSE(visible(*options, "inapps_on"));
    EXPECT_FALSE(visible(*options, "twitter"));

    // Push notifications: no manager in this build, so their controls hide;
    // a click still asks the program.
    for (const char* name : {"bonus", "bonus_on", "bonus_off"})
        EXPECT_FALSE(visible(*options, name)) << name;
    // The button is named after the state it shows and asks for the opposite: bonus_on requests
    // "off" and bonus_off requests "on". The last parameter of both requests names the event for
    // updating the controls.
    click(*options, "bonus_on");
    click(*options, "bonus_off");
    EXPECT_EQ(bench.services.take(),
              (Calls{"setup_remote_notifications [off] [OPTIONS_UPDATE_CONTROLS]",
                     "setup_remote_notifications [on] [OPTIONS_UPDATE_CONTROLS]"}));
}

TEST_F(OptionsTest, ARegistrationWithoutATokenIsReportedWithOneDismissButton)
{
    // The device has to be in place before make(), because the first redraw already decides
    // whether the bonus controls show.
    Device::setInstance(new PushDevice);
    RemoteNotificationManager notifications;
    bench.services.notifications = &notifications;
    auto options = make<LayoutOptions>();
    EXPECT_TRUE(visible(*options, "bonus_off"));
    EXPECT_TRUE(bench.services.take().empty());
    // The player switched them on; the answer came back without a token.
    sendNamedEvent("event_remote_notification_token_changed", EventValue(), EventValue("on"));
    // The event alone is followed by a frame before the box is expected, so the check holds
    // whether the box opens at once or with the update.
    options->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(bench.services.take(), (Calls{"box MESSAGEBOX_FAIL_SET_BONUS 0"}));
    JMessageBox* box = bench.shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMiddle), "DISMISS");
    // Only the middle text may be set. A left or right text would give the player a second button
    // where there is nothing to choose.
    EXPECT_EQ(box->getTexts().count(JMessageBox::kTextLeft) + box->getTexts().count(JMessageBox::kTextRight), 0u);
    bench.answer("middle");
    // The manager is a local of this test while the bench belongs to the fixture and lives longer,
    // so the pointer is taken back before the manager goes.
    bench.services.notifications = nullptr;
}

TEST_F(OptionsTest, TheTabsStayTheirTabWidgets)
{
    auto options = make<LayoutOptions>();
    auto* about = options->findChildAs<JButton>("tab_about", true);
    auto* general = options->findChildAs<JButton>("tab_general", true);
    // The first tab is selected without a click. Clicking the other one must move the selection,
    // so both buttons are checked afterwards.
    EXPECT_EQ(general->getState(), JButton::kStateSelected);
    about->performClick();
    EXPECT_EQ(about->getState(), JButton::kStateSelected);
    EXPECT_EQ(general->getState(), JButton::kStateNormal);
}

TEST_F(OptionsTest, AConnectionEndsOnOnlyAfterSuccess)
{
    auto options = make<LayoutOptions>();
    struct Answer {
        int status;
        const char* text;
        int state;
    };
    // Status 0 alone does not mean connected: with the text "disconnected" the button falls back
    // to off. The successful answer has to come last, because each round begins with a tap on a
    // button that is off.
    for (const Answer& answer : {Answer{1, "failed", JCheckButton::kOff}, Answer{0, "disconnected", JCheckButton::kOff},
                                 Answer{0, "", JCheckButton::kOn}}) {
        SCOPED_TRACE(answer.text);
        tapFacebook(*options);
        EXPECT_EQ(checkState(*options), JCheckButton::kTurningOn);
        // The pending entry lives exactly from the tap to the answer, whatever the answer is.
        EXPECT_TRUE(options->hasPendingSocial("facebook"));
        answerSocial(answer.status, answer.text);
        EXPECT_EQ(checkState(*options), answer.state);
        EXPECT_FALSE(options->hasPendingSocial("facebook"));
    }
    // While on, a tap disconnects at once.
    tapFacebook(*options);
    // No answer is given before this check: disconnecting does not pass through the turning-on
    // state.
    EXPECT_EQ(checkState(*options), JCheckButton::kOff);
    EXPECT_EQ(social().requests, (Calls{"connect", "connect", "connect", "disconnect"}));

    // Connected at the next appearance: on without being asked.
    social().connected = true;
    // The screen asks the handler for its state when it appears, so the flag set above is seen
    // only after this pair of calls.
    options->didDisappear();
    options->willAppear();
    EXPECT_EQ(checkState(*options), JCheckButton::kOn);
}

TEST_F(OptionsTest, AnAnswerForAScreenThatIsGoneOrNotCurrentDoesNothing)
{
    auto options = make<LayoutOptions>();
    tapFacebook(*options);
    // Another screen is current: the answer is dropped and the button waits.
    Widget other;
    // The answer arrives while the screen still exists but is not current. It is dropped, and the
    // button keeps waiting instead of changing behind another screen.
    bench.services.current = &other;
    answerSocial(0, "");
    EXPECT_EQ(checkState(*options), JCheckButton::kTurningOn);

    // The screen goes (a language change purges it) while a connection waits.
    options.reset();
    // make() also makes the new screen current, which replaces the pointer to the local widget
    // above.
    options = make<LayoutOptions>();
    tapFacebook(*options);
    ASSERT_NE(social().waiting, nullptr);
    options.reset();
    // The current pointer still names the destroyed screen and must be cleared before the answer,
    // or the lookup of the current screen would meet a dead object.
    bench.services.current = nullptr;
    answerSocial(0, "");
    // The handler has to end even with nobody left to hear it. Only its destructor clears this
    // pointer, so null means that it is gone.
    EXPECT_EQ(social().waiting, nullptr);
}

TEST_F(OptionsTest, ACompletionMayReachTheScreenAgain)
{
    auto options = make<LayoutOptions>();
    auto* check = options->findChildAs<JCheckButton>("facebook", true);
    LayoutOptions* screen = options.get();
    bool called = false;
    // Starts as true, so the check below passes only if the completion ran and found the entry
    // already removed from the pending table.
    bool pendingDuringCompletion = true;
    // A completion that asks the screen about its pending table while it settles.
    JCheckButtonDelegate::Confirmation confirm = [screen, &called, &pendingDuringCompletion](bool accept) {
        called = accept;
        pendingDuringCompletion = screen->hasPendingSocial("facebook");
    };
    tapFacebook(*options);
    // Called directly, as the button would call its delegate, while the tap's connection still
    // waits. The next answer must reach this confirmation.
    options->checkButtonChanged(check, confirm);
    answerSocial(0, "");
    EXPECT_TRUE(called);
    EXPECT_FALSE(pendingDuringCompletion);
    // The second connection asked for above.
    answerSocial(1, "failed");
}

TEST_F(OptionsTest, TheSocialChecksInThePaneFollowTheDevice)
{
    struct Case {
        bool facebook;
        bool twitter;
        bool googlePlus;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{true, false, true},
                          Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.facebook ? "facebook " : "") + (c.twitter ? "twitter " : "") +
                     (c.googlePlus ? "googleplus" : ""));
        // A new device for each case. The raw pointer is kept after setInstance, because the case
        // changes the Twitter support later while the screen is alive.
        auto* device = new SocialChecksDevice;
        device->facebook = c.facebook;
        device->twitter = c.twitter;
        device->googlePlus = c.googlePlus;
        Device::setInstance(device);
        auto options = make<LayoutOptions>();
        // Without a login service the Facebook check goes; with one it keeps
        // the layout's visibility.
        EXPECT_EQ(visible(*options, "facebook"), c.facebook);
        EXPECT_EQ(visible(*options, "twitter"), c.twitter);
        EXPECT_EQ(visible(*options, "googleplus"), c.googlePlus);
        // The same when the pane comes after the screen was drawn.
        device->twitter = !c.twitter;
        // The changed support shows after this event and one more frame; the screen is not built
        // anew.
        sendNamedEvent("event_widget_did_change");
        options->update(JTime::fromMilliseconds(20));
        EXPECT_EQ(visible(*options, "twitter"), !c.twitter);
    }
}

TEST_F(OptionsTest, TheTwitterCheckConnectsThroughItsOwnHandler)
{
    auto* device = new SocialChecksDevice;
    device->twitter = true;
    Device::setInstance(device);
    auto options = make<LayoutOptions>();
    tapCheck(*options, "twitter");
    EXPECT_EQ(checkState(*options, "twitter"), JCheckButton::kTurningOn);
    // Pending connections are kept by service name, so a waiting Twitter connection leaves the
    // Facebook entry and its check button untouched.
    EXPECT_TRUE(options->hasPendingSocial("twitter"));
    EXPECT_FALSE(options->hasPendingSocial("facebook"));
    answerSocial(0, "");
    EXPECT_EQ(checkState(*options, "twitter"), JCheckButton::kOn);
    EXPECT_EQ(checkState(*options, "facebook"), JCheckButton::kOff);
    tapCheck(*options, "twitter");
    EXPECT_EQ(checkState(*options, "twitter"), JCheckButton::kOff);
    EXPECT_EQ(social().requests, (Calls{"connect", "disconnect"}));
}

// Adds nothing to the fixture; it only gives the landscape screen a test suite name of its own.
class OptionsLandscapeTest : public OptionsTest {};

TEST_F(OptionsLandscapeTest, ChoosingALanguageAsksAndYesRebuildsTheScreens)
{
    bench.env.setLandscape(true);
    // A layout that was acquired and released again has no user left. It serves as the probe at
    // the end: after a language change the manager may no longer hold it.
    LayoutManager& layouts = *bench.app().getLayoutManager();
    bench.env.writeLayout("plain.xml", "<Layout/>");
    layouts.registerLayout("Plain", "plain.xml", "Layout");
    ASSERT_NE(layouts.acquireLayout("Plain"), nullptr);
    layouts.releaseLayout("Plain");

    auto options = make<LayoutOptionsLandscape>();
    // The "ON" widget is searched among the direct children of the language button only, as each
    // language button has one of the same name.
    auto marked = [&options](const char* code) {
        return options->findChild(std::string("language_") + code, true)->findChild("ON", false)->isVisible();
    };
    EXPECT_TRUE(marked("AUTO"));
    EXPECT_FALSE(marked("RU"));
    // A click on the language already chosen asks no question.
    click(*options, "language_AUTO");
    EXPECT_TRUE(bench.services.take().empty());

    click(*options, "language_RU");
    // The mark moves to the new language while the question is still open; the stored setting is
    // not changed by that.
    EXPECT_TRUE(marked("RU"));
    EXPECT_FALSE(marked("AUTO"));
    EXPECT_EQ(bench.services.take(), (Calls{"box MESSAGEBOX_LANG_CONFIRM 1"}));
    // "No" has to undo the early mark, so both the mark and the stored language are back at AUTO.
    bench.answer("right");
    EXPECT_TRUE(marked("AUTO"));
    EXPECT_FALSE(marked("RU"));
    EXPECT_EQ(config().getString("options_language"), "AUTO");

    bench.clearTrace();
    click(*options, "language_RU");
    bench.answer("left");
    EXPECT_EQ(config().getString("options_language"), "RU");
    const Calls events = bench.trace("event");
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& line) {
        // The last nine characters hold the old and the new language. The prefix test before it
        // keeps size() - 9 from wrapping on short lines.
        return line.rfind("event_change_language", 0) == 0 && line.substr(line.size() - 9) == " AUTO->RU";
    }));
    // The order is part of the check: the question, then the request to reload, and the way back
    // to the former screen last.
    EXPECT_EQ(bench.services.take(), (Calls{"box MESSAGEBOX_LANG_CONFIRM 1", "reload waiting", "layout back crossfade"}));
    EXPECT_EQ(layouts.getLoaded().count("Plain"), 0u);
}

} // namespace
