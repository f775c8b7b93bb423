// The phone's language screen: the marks, the confirmation and its answers.
#include "MenusTestSupport.h"

#include "core/Config.h"
#include "menus/LayoutLanguage.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Calls = std::vector<std::string>;

// Runs the screen against a bench that records the calls it makes and supplies the answers to its
// message box. The bench is declared first, so it outlives the screen.
class LanguageScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string field = "<Layout><Widget name=\"field\">";
        for (const char* code : {"EN", "RU", "AUTO"})
            field += std::string("<Button name=\"") + code + "\"><Widget name=\"ON\"/><Widget name=\"OFF\"/></Button>";
        // The extra "ON" lies beside the buttons and belongs to no language, so a mark has to be
        // looked up inside its own button, as marked() does.
        bench.env.writeLayout("language.xml", field + "<Widget name=\"ON\"/></Widget></Layout>");
        screen.setXmlFile("language.xml");
    }
    bool marked(const char* code)
    {
        Widget* button = screen.findChild(code, true);
        return button->findChild("ON", false)->isVisible() && !button->findChild("OFF", false)->isVisible();
    }
    void click(const char* code) { screen.findChildAs<JButton>(code, true)->performClick(); }

    menustest::Bench bench;
    LayoutLanguage screen;
};

TEST_F(LanguageScreenTest, MarksMoveWithoutStoringAndNoChangeGoesBackAtOnce)
{
    bench.config().setString("options_language", "EN");
    screen.willAppear();
    EXPECT_TRUE(marked("EN"));
    EXPECT_FALSE(marked("RU"));
    click("RU");
    EXPECT_TRUE(marked("RU"));
    EXPECT_FALSE(marked("EN"));
    EXPECT_EQ(bench.config().getString("options_language"), "EN");
    // Back to the stored language, so the command finds no change. The whole list of calls is
    // compared, which also proves that no box was opened.
    click("EN");
    EXPECT_TRUE(screen.handleCommand("language_change", {}));
    EXPECT_FALSE(screen.handleCommand("other", {}));
    EXPECT_EQ(bench.services.take(), (Calls{"layout back crossfade"}));
}

TEST_F(LanguageScreenTest, YesStoresAnnouncesReloadsAndDropsUnusedScreens)
{
    bench.env.setLandscape(false);
    LayoutManager& layouts = *bench.app().getLayoutManager();
    bench.env.writeLayout("plain.xml", "<Layout/>");
    layouts.registerLayout("Plain", "plain.xml", "Layout");
    // Acquired and released once, so no one holds this screen when the language changes.
    ASSERT_NE(layouts.acquireLayout("Plain"), nullptr);
    layouts.releaseLayout("Plain");

    screen.willAppear();
    // No language has been stored in this test, and that counts as AUTO.
    EXPECT_TRUE(marked("AUTO"));
    click("RU");
    EXPECT_TRUE(screen.handleCommand("language_change", {}));
    // "right" refuses: nothing is stored, and the next appearance marks AUTO again.
    bench.answer("right");
    EXPECT_EQ(bench.config().getString("options_language"), "AUTO");
    EXPECT_EQ(bench.services.take(), (Calls{"box MESSAGEBOX_LANG_CONFIRM 0", "layout back crossfade"}));
    screen.willAppear();
    EXPECT_TRUE(marked("AUTO"));

    // Drops what was traced so far, so the event found below can come only from the accepted
    // change.
    bench.clearTrace();
    click("RU");
    screen.handleCommand("language_change", {});
    bench.answer("left");
    EXPECT_EQ(bench.config().getString("options_language"), "RU");
    const Calls events = bench.trace("event");
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& line) {
        // The length 9 is that of " AUTO->RU". The prefix is tested first and is 21 characters
        // long, so the subtraction can't go below zero.
        return line.rfind("event_change_language", 0) == 0 && line.substr(line.size() - 9) == " AUTO->RU";
    }));
    // The order counts: the reload is requested before the screen goes back.
    EXPECT_EQ(bench.services.take(),
              (Calls{"box MESSAGEBOX_LANG_CONFIRM 0", "reload waiting", "layout back crossfade"}));
    EXPECT_EQ(layouts.getLoaded().count("Plain"), 0u);
}

} // namespace
