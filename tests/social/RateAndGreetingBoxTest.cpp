// The rate box: its buttons (stars, rate or like, dislike, close), the
// feedback box's ways out (close, back, a standard button, "complain") and
// the life of the feedback boxes through the program's dialog queue, also
// when a second one replaces the first and when the rate box is deleted while
// its feedback box shows. The greeting box: its game-network connect leaves
// it up until the completion takes the shown dialog down; its close button.
#include "AchievementsTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/WeakRef.h"
#include "online/Networking.h"
#include "social/GameSocialNetwork.h"
#include "social/MessageBoxFacebookGreeting.h"
#include "social/MessageBoxRateNew.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class RateBoxDevice : public NullDevice {
public:
    void openLink(const std::string& address) override { links.push_back(address); }
    void rateGame() override { ++ratings; }
    std::vector<std::string> links;
    int ratings = 0;
};

// Hears the commands of one handler name as "WORD PARAM…".
class RateBoxCommands : public CommandHandler {
public:
    explicit RateBoxCommands(const std::string& name) : name_(name)
    {
        CommandDispatcher::instance().registerHandler(name_, this);
    }
    ~RateBoxCommands() override { CommandDispatcher::instance().unregisterHandler(name_, this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        words.push_back(cmd + " " + std::to_string(params.size()));
        return true;
    }
    std::vector<std::string> words;

private:
    std::string name_;
};

class RateBoxHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

std::string rateBoxStars()
{
    std::string stars;
    for (int i = 1; i <= 5; ++i)
        stars += "<Button name=\"star" + std::to_string(i) + "\" width=\"40\" height=\"40\">"
                 "<Widget name=\"star_empty\"/><Widget name=\"star_full\"/></Button>";
    return stars;
}

class SocialBoxTest : public ::testing::Test {
protected:
    SocialBoxTest()
    {
        device = new RateBoxDevice;
        Device::setInstance(device);
        writeLayout(MessageBoxRateNew::kDefaultLayoutFile,
                    "<Dialog name=\"rate_box\" width=\"400\" height=\"300\"><Widget name=\"stars\">" + rateBoxStars() +
                        "</Widget><Widget name=\"gray\"/><Widget name=\"red\"/>"
                        "<Button name=\"rate\"/><Button name=\"like\"/><Button name=\"dislike\"/>"
                        "<Button name=\"close\"/></Dialog>");
        writeLayout(MessageBoxRateNew::kFeedbackLayoutFile,
                    "<Dialog name=\"feedback\" width=\"400\" height=\"300\"><Button name=\"complain\"/>"
                    "<Button name=\"middle\"/><Button name=\"close\"/></Dialog>");
        writeLayout(MessageBoxFacebookGreeting::kDefaultLayoutFile,
                    "<Dialog name=\"greeting\" width=\"400\" height=\"300\"><Button name=\"connect_facebook\"/>"
                    "<Button name=\"connect_googleplus\"/><Button name=\"close_button\"/></Dialog>");
        writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        config().setBool(cfgkey::config_should_suggest_rate_and_review, true);
        config().setString(cfgkey::support_url, "https://support.test/page");
        dialogs().setHost(&host);
        CommandDispatcher::instance().registerHandler("", &env.application());
    }
    ~SocialBoxTest() override
    {
        CommandDispatcher::instance().unregisterHandler("", &env.application());
        dialogs().closeAll(true);
        dialogs().setHost(nullptr);
    }

    void writeLayout(const std::string& name, const std::string& content)
    {
        const std::string path = env.application().getAspectPath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        env.dir().write(path.substr(env.dir().path().size() + 1), content);
    }
    Config& config() { return *env.application().getConfig(); }
    DialogManager& dialogs() { return *env.application().getDialogManager(); }
    bool suggesting() { return config().getBool(cfgkey::config_should_suggest_rate_and_review); }

    // One frame of the program's dialogs and timers, in the program's order.
    void frame(int count = 1)
    {
        const JTime step = JTime::fromSeconds(0.05);
        for (int i = 0; i < count; ++i) {
            env.application().getOverlayRoot().update(step);
            dialogs().update(step);
            env.application().getScheduler().update(step);
        }
    }
    // Frames until the queue shows `dialog` (bounded).
    bool showUntil(const Widget* dialog)
    {
        for (int i = 0; i < 100 && dialogs().currentDialog() != dialog; ++i)
            frame();
        frame(10);  // the appear animation ends
        return dialogs().currentDialog() == dialog;
    }
    // Frames until nothing shows or waits (bounded).
    bool drain()
    {
        for (int i = 0; i < 200 && !dialogs().isEmpty(); ++i)
            frame();
        frame(3);
        return dialogs().isEmpty();
    }
    // Queues and shows a box with the given delegate and no texts.
    void showBox(JMessageBox& box, DialogDelegate* delegate)
    {
        env.application().fillMessageBox(&box, delegate, 0, std::string(), std::string(), std::string(), false);
        ASSERT_TRUE(showUntil(&box));
    }
    // Queues and shows the box as the current-game object does.
    void showRateBox(MessageBoxRateNew& box) { showBox(box, nullptr); }
    static void tap(JMessageBox& box, const std::string& name)
    {
        auto* button = box.findChildAs<JButton>(name, true);
        ASSERT_NE(button, nullptr) << name;
        // As a tap reaches it: through the button's delegate.
        ASSERT_NE(button->getDelegate(), nullptr) << name;
        button->getDelegate()->buttonClicked(button);
    }
    static std::string fullStars(MessageBoxRateNew& box)
    {
        std::string full;
        for (int i = 1; i <= 5; ++i) {
            Widget* star = box.findChild("star" + std::to_string(i), true);
            const bool on = star->findChild("star_full", true)->isVisible();
            EXPECT_NE(on, star->findChild("star_empty", true)->isVisible());
            full += on ? "1" : "0";
        }
        return full;
    }
    std::string supportPage() const { return "https://support.test/page?" + Networking::commonQuery(); }

    AchievementsEnvironment env;
    RateBoxDevice* device = nullptr;
    RateBoxHost host;
};

using RateBoxTest = SocialBoxTest;
using GreetingBoxTest = SocialBoxTest;

TEST_F(RateBoxTest, ButtonsActOnTheRating)
{
    struct Case {
        std::vector<std::string> taps;
        const char* stars;
        bool red;
        bool closed;
        bool feedback;
        bool suggesting;
        int ratings;  // store rating pages opened
        std::vector<std::string> blinks;
    };
    const Case cases[] = {
        {{"star3", "rate"}, "11100", true, true, true, true, 0, {}},
        {{"star5", "like"}, "11111", true, true, false, false, 1, {}},
        {{"star4", "star2"}, "11000", true, false, false, true, 0, {}},
        {{"rate"}, "00000", false, false, false, true, 0, {"play 1"}},
        {{"like"}, "00000", false, false, false, true, 0, {"play 1"}},
        {{"star5", "dislike"}, "11111", true, true, true, false, 0, {}},
        {{"dislike"}, "00000", false, true, true, false, 0, {}},
        {{"star1", "close"}, "10000", true, true, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& t : c.taps)
            name += t + " ";
        SCOPED_TRACE(name);
        config().setBool(cfgkey::config_should_suggest_rate_and_review, true);
        device->ratings = 0;
        RateBoxCommands blink("blink");
        MessageBoxRateNew box(MessageBoxRateNew::kDefaultLayoutFile);
        showRateBox(box);
        EXPECT_EQ(fullStars(box), "00000");
        EXPECT_TRUE(box.findChild("gray", true)->isVisible());
        EXPECT_FALSE(box.findChild("red", true)->isVisible());
        for (const std::string& t : c.taps)
            tap(box, t);
        EXPECT_EQ(fullStars(box), c.stars);
        EXPECT_EQ(box.findChild("red", true)->isVisible(), c.red);
        EXPECT_NE(box.findChild("gray", true)->isVisible(), c.red);
        EXPECT_EQ(box.isDismissed(), c.closed);
        EXPECT_EQ(box.getFeedbackBox() != nullptr, c.feedback);
        EXPECT_EQ(suggesting(), c.suggesting);
        EXPECT_EQ(device->ratings, c.ratings);
        EXPECT_EQ(blink.words, c.blinks);
        if (std::string(c.taps.back()) == "close") {
            EXPECT_EQ(box.getResult(), JMessageBox::kResultClosed);
        }
        // Whatever is still up closes with its close button.
        if (!box.isDismissed())
            tap(box, "close");
        if (JMessageBox* feedback = box.getFeedbackBox()) {
            ASSERT_TRUE(showUntil(feedback));
            tap(*feedback, "close");
        }
        ASSERT_TRUE(drain());
        EXPECT_TRUE(device->links.empty());
        EXPECT_FALSE(box.hasOpenFeedback());
    }
}

TEST_F(RateBoxTest, EachAppearanceStartsWithoutStars)
{
    MessageBoxRateNew box(MessageBoxRateNew::kDefaultLayoutFile);
    showRateBox(box);
    tap(box, "star4");
    tap(box, "close");
    ASSERT_TRUE(drain());
    showRateBox(box);
    EXPECT_EQ(box.getRating(), 0);
    EXPECT_EQ(fullStars(box), "00000");
    EXPECT_TRUE(box.findChild("gray", true)->isVisible());
}

TEST_F(RateBoxTest, TheFeedbackBoxOpensTheSupportPageOnceExceptWhenClosed)
{
    struct Case {
        const char* way;  // "close", "back", "middle" or "complain"
        size_t pages;
    };
    for (const Case& c : {Case{"close", 0}, Case{"back", 0}, Case{"middle", 1}, Case{"complain", 1}}) {
        SCOPED_TRACE(c.way);
        device->links.clear();
        MessageBoxRateNew box(MessageBoxRateNew::kDefaultLayoutFile);
        showRateBox(box);
        tap(box, "dislike");
        JMessageBox* feedback = box.getFeedbackBox();
        ASSERT_TRUE(showUntil(feedback));
        if (std::string(c.way) == "back")
            feedback->onBack();
        else
            tap(*feedback, c.way);
        ASSERT_TRUE(drain());
        EXPECT_FALSE(box.hasOpenFeedback());
        ASSERT_EQ(device->links.size(), c.pages);
        if (c.pages == 1) {
            EXPECT_EQ(device->links[0], supportPage());
        }
    }
}

TEST_F(RateBoxTest, AnEmptySupportAddressStillOpensTheQuery)
{
    config().setString(cfgkey::support_url, "");
    MessageBoxRateNew box(MessageBoxRateNew::kDefaultLayoutFile);
    showRateBox(box);
    tap(box, "dislike");
    ASSERT_TRUE(showUntil(box.getFeedbackBox()));
    tap(*box.getFeedbackBox(), "complain");
    ASSERT_TRUE(drain());
    EXPECT_EQ(device->links, std::vector<std::string>{"?" + Networking::commonQuery()});
}

// Under AddressSanitizer: the first feedback box, replaced while it shows, is
// taken down and deleted only after the queue reported its close, in a later
// frame; the second one shows and works.
TEST_F(RateBoxTest, ASecondFeedbackBoxReplacesTheFirstSafely)
{
    MessageBoxRateNew box(MessageBoxRateNew::kDefaultLayoutFile);
    showRateBox(box);
    tap(box, "dislike");
    WeakRef<Widget> first(box.getFeedbackBox());
    ASSERT_TRUE(showUntil(first.get()));
    // A second dislike reaches the box while its first feedback box shows.
    box.onButtonClicked(box.findChildAs<JButton>("dislike", true));
    JMessageBox* second = box.getFeedbackBox();
    ASSERT_NE(second, first.get());
    EXPECT_TRUE(first.get() != nullptr);
    EXPECT_EQ(box.getFeedbackBoxCount(), 2u);
    ASSERT_TRUE(showUntil(second));
    frame(3);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(box.getFeedbackBoxCount(), 1u);
    // The replaced box opened nothing; the second one's complaint opens the page once.
    EXPECT_TRUE(device->links.empty());
    tap(*second, "complain");
    ASSERT_TRUE(drain());
    EXPECT_EQ(device->links.size(), 1u);
    EXPECT_EQ(box.getFeedbackBox(), second);
}

// Under AddressSanitizer: the rate box deleted while its feedback box shows
// takes that box down; the queue goes on to the next dialog.
TEST_F(RateBoxTest, DeletingTheRateBoxTakesItsFeedbackBoxDown)
{
    auto box = std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kDefaultLayoutFile);
    showRateBox(*box);
    tap(*box, "star2");
    tap(*box, "rate");
    WeakRef<Widget> feedback(box->getFeedbackBox());
    ASSERT_TRUE(showUntil(feedback.get()));
    JMessageBox next(MessageBoxRateNew::kFeedbackLayoutFile);
    env.application().fillMessageBox(&next, nullptr, 0, std::string(), std::string(), std::string(), false);
    box.reset();
    EXPECT_EQ(feedback.get(), nullptr);
    EXPECT_TRUE(showUntil(&next));
    next.dismiss();
    ASSERT_TRUE(drain());
    EXPECT_TRUE(device->links.empty());
}

// The completions the game network's connect event carries.
class ConnectEvents : public EventListener {
public:
    ConnectEvents() { subscribe(kEventGamecenterConnect); }
    ~ConnectEvents() override { unsubscribeAll(); }
    bool onEvent(const Event& event) override
    {
        completions.push_back(event.data.object<GameSocialNetwork::Completion>());
        return false;
    }
    std::vector<GameSocialNetwork::Completion*> completions;
};

TEST_F(GreetingBoxTest, TheGameNetworkConnectLeavesTheBoxUpUntilItsCompletion)
{
    ConnectEvents events;
    MessageBoxFacebookGreeting box{std::string()};
    showBox(box, &box);
    tap(box, "connect_googleplus");
    ASSERT_EQ(events.completions.size(), 1u);
    ASSERT_NE(events.completions[0], nullptr);
    frame(5);
    EXPECT_FALSE(box.isDismissed());
    EXPECT_EQ(dialogs().currentDialog(), &box);
    // The completion takes down the dialog shown then, whichever it is.
    events.completions[0]->done(true);
    EXPECT_TRUE(box.isDismissed());
    ASSERT_TRUE(drain());
    // With nothing shown it finds nothing to take down.
    events.completions[0]->done(false);
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(GreetingBoxTest, ItsCloseButtonClosesItWithoutConnecting)
{
    ConnectEvents events;
    MessageBoxFacebookGreeting box{std::string()};
    showBox(box, &box);
    tap(box, "close_button");
    EXPECT_TRUE(box.isDismissed());
    ASSERT_TRUE(drain());
    EXPECT_TRUE(events.completions.empty());
}

} // namespace
