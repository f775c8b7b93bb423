// The application's screen-history command words over a real switcher with
// plain screens.
#include "UiTestSupport.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using History = std::deque<std::string>;

// The fixture for the word tests. A test builds a known history with visit(), sends one word
// through handleCommand(), and reads the switcher's current name and history, calling settle() in
// between where a switch has to finish first.
class CommandWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenScaler::instance().setDesignSize(1024, 768);
        std::string layouts = "<Layouts>";
        // These are the screens the tests may ask for. They share one empty layout file, so they
        // differ in name only, and a new test that needs another screen has to add its name here.
        for (const char* name : {"MainMenu", "PlayMenu", "Shop", "Options", "A", "B"})
            layouts += std::string("<Layout name=\"") + name + "\" xml=\"s.xml\"/>";
        env.writeLayout("layouts.xml", layouts + "</Layouts>");
        env.writeLayout("s.xml", "<Layout/>");
        // The list is loaded only after both files have been written.
        app().loadLayouts();
    }

    Application& app() { return env.application(); }
    ChangeWidgetController& switcher() { return app().getLayoutSwitcher(); }
    // Gives the switcher five steps of 20 ms, 100 ms in all. Only the switcher is stepped;
    // Application::update() is not called.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            switcher().update(JTime::fromMilliseconds(20));
    }
    // Shows the screens one after another, so the history holds all but the last.
    void visit(const std::vector<std::string>& names)
    {
        // Each switch is given time to finish before the next name is requested.
        for (const std::string& name : names) {
            app().changeLayout(name, "");
            settle();
        }
    }

    UiEnvironment env;
};

} // namespace

TEST_F(CommandWordsTest, ScreenHistoryWords)
{
    // "goto_layout": the history is replaced by the later parameters, then the
    // screen is requested with the second one as transition.
    visit({"A"});
    // The word reports false although it works, so the result cannot be used as a sign of success.
    // MainMenu has two roles here: it is the transition and also the first name of the new
    // history.
    EXPECT_FALSE(app().handleCommand("goto_layout", {"Shop", "MainMenu", "PlayMenu"}));
    // Read before settle(), while the history holds just the names from the command; the switch
    // that follows may change it.
    EXPECT_EQ(switcher().getBackHistory(), (History{"MainMenu", "PlayMenu"}));
    settle();
    EXPECT_EQ(switcher().getCurrentName(), "Shop");
    // A copy, because the next command works on the history itself. With one parameter there are
    // no later names to put in its place, so the front entry must survive. The back is not
    // compared, which leaves room for what the switch adds there.
    History before = switcher().getBackHistory();
    EXPECT_FALSE(app().handleCommand("goto_layout", {"Options"}));
    settle();
    EXPECT_EQ(switcher().getCurrentName(), "Options");
    EXPECT_EQ(switcher().getBackHistory().front(), before.front());

    // "back_to_layout" over A, MainMenu, B (B on top).
    switcher().getBackHistory() = History{"A", "MainMenu", "B"};
    // One parameter carries two names separated by a semicolon and a space. PlayMenu is not in the
    // history and MainMenu is, so MainMenu becomes current, and A, which lies below it, stays at
    // the front.
    EXPECT_FALSE(app().handleCommand("back_to_layout", {"PlayMenu; MainMenu"}));
    settle();
    EXPECT_EQ(switcher().getCurrentName(), "MainMenu");
    EXPECT_EQ(switcher().getBackHistory().front(), "A");

    // "layout_pop_to" a name not in the history empties it.
    switcher().getBackHistory() = History{"A", "B"};
    EXPECT_FALSE(app().handleCommand("layout_pop_to", {"MainMenu"}));
    EXPECT_TRUE(switcher().getBackHistory().empty());

    // Compared with the count taken just before, so preloads made by the earlier steps do not
    // matter.
    size_t preloads = switcher().getPreloadCount();
    EXPECT_FALSE(app().handleCommand("preload", {"Options"}));
    EXPECT_EQ(switcher().getPreloadCount(), preloads + 1);
}

TEST_F(CommandWordsTest, UnknownWordsAndMissingParametersChangeNothing)
{
    // Leaves B on show with A in the history, so both a wrong switch and a wrong pop would be
    // noticed.
    visit({"A", "B"});
    // Must be a copy: getBackHistory() gives access to the live history, and comparing that with
    // itself would prove nothing.
    const History history = switcher().getBackHistory();
    struct Case {
        const char* word;
        std::vector<std::string> params;
        bool result;
    };
    // The result is false for unknown words and for words without their parameters alike. The
    // exception is "music_set_pl", which reports true even with no parameters.
    const Case cases[] = {
        {"no_such_word", {"A"}, false}, {"layout", {}, false},     {"goto_layout", {}, false},
        {"back_to_layout", {}, false},  {"play_episode", {}, false}, {"select_episode", {}, false},
        {"url", {}, false},             {"msg_box", {}, false},     {"buy_energy", {}, false},
        {"buy_energy2", {}, false},     {"send_banner_stat", {}, false}, {"music_set_pl", {}, true},
        {"show_promo_box", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app().handleCommand(c.word, c.params), c.result) << c.word;
        // Gives a screen requested by mistake the time to appear before the checks.
        settle();
        EXPECT_EQ(switcher().getCurrentName(), "B") << c.word;
        EXPECT_EQ(switcher().getBackHistory(), history) << c.word;
        EXPECT_EQ(app().getDialogManager()->currentDialog(), nullptr) << c.word;
    }
}

// Self-containing configuration values and credentials in an invitation body.
TEST(InviteBody, ReplacesBracesBoundedAndWithoutCredentials)
{
    UiEnvironment env;
    env.application().createConfig();
    Config* config = env.application().getConfig();
    ASSERT_NE(config, nullptr);
    // The value of x is its own placeholder, so replacing until no placeholder is left would never
    // end.
    config->setString("x", "{$config.x}");
    config->setString("social_net_FaceBookToken", "TOKEN");
    config->setString("plain", "hello");
    EXPECT_EQ(expandInviteBody("a {$config.plain} b", "p"), "a hello b");
    // The square brackets make the empty replacement visible: the token's placeholder disappears
    // and its value does not show up.
    EXPECT_EQ(expandInviteBody("[{$config.social_net_FaceBookToken}]", "p"), "[]");
    std::string endless = expandInviteBody("<{$config.x}>", "p");
    // The expansion has stopped with the placeholder still in the text, once and between its
    // original brackets.
    EXPECT_EQ(endless, "<{$config.x}>");
    // A brace that is never closed starts no placeholder, so the text stays as it is.
    EXPECT_EQ(expandInviteBody("open { here", "p"), "open { here");
}
