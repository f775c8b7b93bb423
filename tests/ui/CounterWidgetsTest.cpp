/*
 * Loads small layouts around a number label, drives them with events, forced progress counts or a
 * fixed good, and reads back the label's text and the frames of the pictures beside it. The tests
 * load under a root, make it appear and then compare; one that loads again into the same root
 * removes the old children first, because widgets are looked up by name. Progress counts and the
 * good are global state, put back by the destructors of CounterEnvironment and of the mana
 * fixture.
 */
#include "CounterTestSupport.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "graphics/FontManager.h"
#include "resources/Localization.h"
#include "shop/Commodity.h"
#include "shop/CommodityOverride.h"
#include "support/FixedAdvanceFont.h"
#include "support/FixedGood.h"

#include <tinyxml.h>
#include "support/StdoutCapture.h"
#include "ui/GameProgressWidget.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/ManaWidget.h"
#include "ui/ScoreWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---------------------------------------------------------------- score

class ScoreTest : public ::testing::Test {
protected:
    ScoreWidget* load(const std::string& attributes, const std::string& label = "<Text name=\"value\" font=\"test\"/>")
    {
        counters.load(root, "<Widget><ScoreWidget name=\"score\" catch=\"e_score\" send=\"e_play\" " + attributes +
                                ">" + label + "</ScoreWidget></Widget>");
        auto* score = dynamic_cast<ScoreWidget*>(root.findChild("score", false));
        EXPECT_NE(score, nullptr);
        return score;
    }
    std::string text() const
    {
        auto* label = dynamic_cast<Label*>(const_cast<Widget&>(root).findChild("value", true));
        return label != nullptr ? label->getText() : "<none>";
    }
    void send(const std::string& json)
    {
        // The record is a local whose address the event carries, so it must be used up before the
        // call returns.
        Json record(json);
        sendNamedEvent("e_score", EventValue(), EventValue(&record));
    }

    // Declared first so that the environment is built before root and outlives it: members are
    // destroyed in reverse order.
    CounterEnvironment counters;
    Widget root;
    EventLog plays{"e_play"};
};

TEST_F(ScoreTest, ShowsOneOrTwoNumbersThroughItsFormat)
{
    load("");
    root.willAppear();
    EXPECT_EQ(text(), "0");
    EXPECT_TRUE(plays.lines.empty()); // the first 0 is not announced
    // Without "two" a single number is shown, the first of the list; with it the first two are,
    // and further ones are ignored.
    send("{\"value\":[12,99]}");
    EXPECT_EQ(text(), "12");
    send("{\"value\":[5]}");
    EXPECT_EQ(text(), "5");

    root.willDisappear();
    root.didDisappear();
    send("{\"value\":[7]}");
    EXPECT_EQ(text(), "5"); // not listening while hidden

    root.removeAllChildren();
    load("two=\"1\"");
    root.willAppear();
    EXPECT_EQ(text(), "0/0");
    send("{\"value\":[3,7]}");
    EXPECT_EQ(text(), "3/7");
    send("{\"value\":[1,2,3]}");
    EXPECT_EQ(text(), "1/2");
    // "value" missing or not an array keeps the text; other data changes nothing.
    for (const char* record : {"{\"other\":1}", "{\"value\":4}", "{\"value\":\"9\"}", "{}"})
        send(record);
    sendNamedEvent("e_score", EventValue(), EventValue(int64_t{42}));
    sendNamedEvent("e_score");
    EXPECT_EQ(text(), "1/2");
}

TEST_F(ScoreTest, AnAliasKeyFormatsWithItsTranslation)
{
    counters.env.dir().write("localization/EN/interface.xml",
                             "<Localization><String name=\"SCORE_FMT\">%d of %d</String></Localization>");
    Localization localization(counters.env.dir().file("localization"), "EN");
    localization.setLanguage("EN", nullptr);
    // The instance is a pointer to a local, so it has to be reset before the test ends; root and
    // the environment are destroyed only after that.
    Localization::setInstance(&localization);
    // The format holds two conversions, so both numbers appear although "two" is not set.
    load("alias=\"SCORE_FMT\"");
    root.willAppear();
    EXPECT_EQ(text(), "0 of 0");
    send("{\"value\":[4,10]}");
    EXPECT_EQ(text(), "4 of 10");
    Localization::setInstance(nullptr);
}

TEST_F(ScoreTest, ThePlayEventFollowsPlayAni)
{
    load("");
    root.willAppear();
    // Of these records, just an explicit false or 0 silences the play event; a missing or null
    // "playAni" still plays.
    struct Case {
        const char* record;
        bool plays;
    } cases[] = {
        {"{\"value\":[1]}", true},
        {"{\"value\":[1],\"playAni\":true}", true},
        {"{\"value\":[1],\"playAni\":null}", true},
        {"{\"value\":[1],\"playAni\":false}", false},
        {"{\"value\":[1],\"playAni\":0}", false},
    };
    for (const Case& c : cases) {
        plays.lines.clear();
        send(c.record);
        EXPECT_EQ(plays.lines, c.plays ? std::vector<std::string>{"e_play play"} : std::vector<std::string>{})
            << c.record;
    }
}

TEST_F(ScoreTest, AFormatWithOtherConversionsShowsItsOwnText)
{
    // Two integers are at hand. %s, %n and %p would treat a number as a pointer and a third %d has
    // no value, so those formats appear unchanged; "%i%%" and "%04d" are integer conversions and
    // turn 3 into "3%" and "0003".
    struct Case {
        const char* alias;
        const char* shown;
    } cases[] = {
        {"%s pts", "%s pts"},
        {"%n", "%n"},
        {"%p", "%p"},
        {"%d %d %d", "%d %d %d"},
        {"%i%% done", "3% done"},
        {"[%04d]", "[0003]"},
    };
    for (const Case& c : cases) {
        root.removeAllChildren();
        load(std::string("alias=\"") + c.alias + "\"");
        root.willAppear();
        StdoutCapture capture;
        send("{\"value\":[3,4]}");
        std::string log = capture.finish();
        EXPECT_EQ(text(), c.shown) << c.alias;
        // Where the text equals the alias the format was refused, and the output must say so; a
        // format that was used leaves no output.
        if (std::string(c.alias) != c.shown)
            EXPECT_EQ(log, "") << c.alias;
        else
            EXPECT_NE(log.find("format"), std::string::npos) << c.alias;
        root.willDisappear();
        root.didDisappear();
    }
}

TEST_F(ScoreTest, WithoutAValueLabelNothingIsShown)
{
    // An image under the name "value" is not taken for a label, so the widget has nowhere to write
    // and sends no play event either.
    ScoreWidget* score = load("", "<Image name=\"value\"/>");
    root.willAppear();
    EXPECT_EQ(score->getValueLabel(), nullptr);
    send("{\"value\":[3]}");
    EXPECT_TRUE(plays.lines.empty());
}

// ---------------------------------------------------------------- package progress

TEST(GameProgressWidget, PercentIsTheQuotientFirstInSinglePrecision)
{
    // 69 of 115 is exactly 60 in integer arithmetic (6900 / 115), yet 59 is expected, so such a
    // formula cannot stand in for percentOf(). A total of 0 gives 0 even with 5 done, and 1 of 3
    // is cut to 33.
    struct Case {
        unsigned done, total;
        int percent;
    } cases[] = {{69, 115, 59}, {0, 0, 0}, {5, 0, 0}, {1, 3, 33}, {115, 115, 100}, {1, 2, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(GameProgressWidget::percentOf(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(GameProgressWidget, ShowsAndHidesByThePackagesState)
{
    CounterEnvironment counters;
    GameFlow& flow = counters.loadFlow();
    FixedProgressGame::forced = true;
    FixedProgressGame::counts = {69, 115};
    // Shows the widget in a fresh root and returns its visibility and text. The visibility is set
    // before the appearance, so starting from the opposite of the expected value proves that the
    // widget changed it; "LAID_OUT" surviving means that no number was written.
    auto show = [&](const std::string& attributes, bool startVisible = true) {
        Widget root;
        counters.load(root, "<Widget><GameProgressWidget name=\"p\" " + attributes +
                                "><Text name=\"value\" font=\"test\" text=\"LAID_OUT\"/></GameProgressWidget></Widget>");
        Widget* widget = root.findChild("p", false);
        widget->setVisible(startVisible);
        root.willAppear();
        std::string text = dynamic_cast<Label*>(widget->findChild("value", true))->getText();
        return std::make_pair(widget->isVisible(), text);
    };

    // A locked package is hidden, with its number written.
    ASSERT_FALSE(flow.getGame("q1")->isUnlocked());
    EXPECT_EQ(show("game=\"q1\""), std::make_pair(false, std::string("59%")));
    flow.unlockGame("q1", true);
    EXPECT_EQ(show("game=\"q1\"", false), std::make_pair(true, std::string("59%")));

    flow.getGame("q1")->setCompleted(true);
    // Completion hides the widget although it starts visible, and hide="0" shows it from a hidden
    // start.
    EXPECT_FALSE(show("game=\"q1\"").first);
    EXPECT_TRUE(show("game=\"q1\" hide=\"0\"", false).first);

    // An unknown package leaves the widget as laid out.
    EXPECT_EQ(show("game=\"nowhere\"", false), std::make_pair(false, std::string("LAID_OUT")));
    EXPECT_EQ(show("game=\"nowhere\"", true), std::make_pair(true, std::string("LAID_OUT")));
}

// ---------------------------------------------------------------- mana

class ManaTest : public ::testing::Test {
protected:
    // The override was given the address of good, so it is cleared here, before the members are
    // destroyed.
    ~ManaTest() override { setCommodityOverride("mana", nullptr); }

    void load(const std::string& labelAttributes, bool withGood = true)
    {
        // Set before the widget appears, because that is when it writes the amount.
        setCommodityOverride("mana", withGood ? &good : nullptr);
        counters.load(root, "<Widget><ManaWidget name=\"mana\">"
                            "<Text name=\"value\" x=\"100\" y=\"4\" width=\"200\" height=\"20\" text=\"LAID_OUT\" " +
                                labelAttributes +
                                "/>"
                                "<Image name=\"icon\" x=\"0\" y=\"5\" width=\"20\" height=\"20\"/>"
                                "<Image name=\"glow\" x=\"1\" y=\"2\" width=\"30\" height=\"30\"/>"
                                "</ManaWidget></Widget>");
        root.willAppear();
    }
    Label& label() { return *dynamic_cast<Label*>(root.findChild("value", true)); }
    ofRectangle frame(const char* name) { return root.findChild(name, true)->getFrame(); }

    CounterEnvironment counters;
    FixedGood good{1234};
    Widget root;
};

TEST_F(ManaTest, WritesTheAmountAndPlacesIconAndGlowByTheAlignment)
{
    // The label spans 100 to 300 and the four digits are 40 wide, the colour tags not counting.
    // With "E" the 20 wide icon ends where the text begins, 300 - 40 - 20 = 240; with "W" it ends
    // at the label's left edge, 100 - 20 = 80. The glow, 30 wide, is at 265 each time, which
    // centres it on right-aligned digits: 280 - 15.
    struct Case {
        const char* align;
        float iconX;
    } cases[] = {{"E", 240}, {"W", 80}, {"C", 0}};
    for (const Case& c : cases) {
        root.removeAllChildren();
        load(std::string("font=\"test\" align=\"") + c.align + "\"");
        EXPECT_EQ(label().getText(), "{{color=ffffffff}}1234{{/color}}") << c.align;
        EXPECT_FALSE(label().isTextId());
        EXPECT_EQ(frame("icon"), ofRectangle(c.iconX, 5, 20, 20)) << c.align;
        EXPECT_EQ(frame("glow"), ofRectangle(265, 2, 30, 30)) << c.align;
    }
}

TEST_F(ManaTest, ANarrowLabelKeepsTheNumberOnOneLine)
{
    // The label is 30 wide and the number needs 40, so ordinary wrapping would break it.
    setCommodityOverride("mana", &good);
    counters.load(root, "<Widget><ManaWidget><Text name=\"value\" font=\"test\" width=\"30\" height=\"20\"/>"
                        "</ManaWidget></Widget>");
    root.willAppear();
    EXPECT_EQ(label().getText(), "{{color=ffffffff}}1234{{/color}}");
    EXPECT_EQ(label().getWrappedText().find('\n'), std::string::npos) << label().getWrappedText();
}

TEST_F(ManaTest, UnlimitedManaPlacesThePicturesForItsOwnWidth)
{
    counters.env.application().createConfig();
    Config& config = *counters.env.application().getConfig();
    config.setString("mana_unlimited_enable", "1");
    config.setString("mana_unlimited_purchased", "1");
    load("font=\"test\" align=\"E\"");
    EXPECT_EQ(label().getText(), "{{color=ffffffff}}1234{{/color}}");
    // The places fit a text 30 wide rather than 40, though the label still holds four digits: 300
    // - 30 - 20 = 250 and 285 - 15 = 270.
    EXPECT_EQ(frame("icon").x, 250);
    EXPECT_EQ(frame("glow").x, 270);
    // One flag alone is not enough.
    config.setString("mana_unlimited_purchased", "0");
    root.findChild("mana", false)->willAppear();
    EXPECT_EQ(frame("icon").x, 240);
}

TEST_F(ManaTest, GoodsEventsRewriteTheNumberAtOnce)
{
    load("font=\"test\" align=\"E\"");
    // The icon follows the number of digits: one gives 300 - 10 - 20 = 270, twenty give 300 - 200
    // - 20 = 80, two give 260. The twenty-digit value is the largest uint64_t, so a signed
    // conversion would show. The last event is not one the widget reacts to, so 55 stays although
    // the amount is now 1.
    struct Case {
        const char* event;
        uint64_t amount;
        const char* text;
        float iconX;
    } cases[] = {
        {"commodity_cgf_changed", 7, "{{color=ffffffff}}7{{/color}}", 270},
        {"blink_mana", 18446744073709551615u, "{{color=ffffffff}}18446744073709551615{{/color}}", 80},
        {"update_mana_widget", 55, "{{color=ffffffff}}55{{/color}}", 260},
        {"another_event", 1, "{{color=ffffffff}}55{{/color}}", 260},
    };
    for (const Case& c : cases) {
        good.amount = c.amount;
        sendNamedEvent(c.event);
        EXPECT_EQ(label().getText(), c.text) << c.event;
        EXPECT_EQ(frame("icon").x, c.iconX) << c.event;
    }
    root.willDisappear();
    root.didDisappear();
    good.amount = 3;
    sendNamedEvent("blink_mana");
    EXPECT_EQ(label().getText(), "{{color=ffffffff}}55{{/color}}");
}

TEST_F(ManaTest, WithoutAGoodALabelOrAFontThePicturesStay)
{
    load("font=\"test\" align=\"E\"", false);
    EXPECT_EQ(label().getText(), "LAID_OUT");
    EXPECT_EQ(frame("icon"), ofRectangle(0, 5, 20, 20));

    root.removeAllChildren();
    // The number needs no font, but without one its width is unknown and the pictures stay where
    // the layout put them.
    load("font=\"no_such_font\" align=\"E\"");
    EXPECT_EQ(label().getText(), "{{color=ffffffff}}1234{{/color}}");
    EXPECT_EQ(frame("icon"), ofRectangle(0, 5, 20, 20));
    EXPECT_EQ(frame("glow"), ofRectangle(1, 2, 30, 30));

    root.removeAllChildren();
    counters.load(root, "<Widget><ManaWidget><Image name=\"icon\" x=\"3\" width=\"20\" height=\"20\"/>"
                        "</ManaWidget></Widget>");
    root.willAppear();
    EXPECT_EQ(frame("icon"), ofRectangle(3, 0, 20, 20));
}

// A screen shown before the fonts are loaded (the window's first screen at
// start-up): the number is written at once, the pictures wait for the font
// and take their places in the first frame that finds it.
TEST_F(ManaTest, ThePicturesArePlacedOnceTheFontArrives)
{
    load("font=\"late\" align=\"E\"");
    EXPECT_EQ(label().getText(), "{{color=ffffffff}}1234{{/color}}");
    // This frame still finds no font; the placement has to stay pending, since no event asks for
    // it again later.
    root.update(JTime());
    EXPECT_EQ(frame("icon"), ofRectangle(0, 5, 20, 20));
    EXPECT_EQ(frame("glow"), ofRectangle(1, 2, 30, 30));

    counters.env.application().getFontManager()->addFont("late", std::make_unique<FixedAdvanceFont>());
    root.update(JTime());
    EXPECT_EQ(frame("icon"), ofRectangle(240, 5, 20, 20));
    EXPECT_EQ(frame("glow"), ofRectangle(265, 2, 30, 30));
}

} // namespace
