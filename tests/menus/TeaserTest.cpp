// The teaser screen: stage timing by clock, skipping by tap and back key,
// auto-named effectors and "stop", the controllers a "show" plays,
// "command" parameters, items missing or of the wrong kind, the watched time
// sent on leaving, and a script replaced in place. Its widgets: the flash,
// the fading caption, the floating row and its drop, the flight while hidden.
#include "MenusTestSupport.h"

#include "animation/AnimationController.h"
#include "core/EventNames.h"
#include "menus/BlinkFullScreen.h"
#include "menus/FloatingElements.h"
#include "menus/FlyingElements.h"
#include "menus/LayoutTeaser.h"
#include "menus/TeaserTextAlpha.h"
#include "screens/ElementImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The step of run(). Times in the tests that are multiples of 20 ms are hit exactly.
const JTime kFrame = JTime::fromMilliseconds(20);

// Each test writes its script as a layout file and shows it through show(), then moves time with
// run() or updates single widgets directly. What the teaser sends out is read back from the
// bench's trace.
class TeaserTest : public ::testing::Test {
protected:
    // A teaser over the script `body` (the root's attributes first), shown.
    LayoutTeaser& show(const std::string& attributes, const std::string& body)
    {
        // Numbering the files gives each script of a test its own. The attributes are joined
        // directly to the name attribute, so they must begin with a space, as in " skip=\"0\"".
        const std::string file = "teasers/t" + std::to_string(++files) + ".xml";
        bench.env.writeLayout(file, "<Layout name=\"Teaser\"" + attributes + ">" + body + "</Layout>");
        // This destroys the teaser of an earlier call, so a reference returned by that call must
        // not be used any more.
        teaser = std::make_unique<LayoutTeaser>();
        teaser->setXmlFile(file);
        teaser->willAppear();
        teaser->didAppear();
        return *teaser;
    }
    void run(JTime time)
    {
        // Whole frames are run until the time is reached, so a time between two frames is rounded
        // up: 250 ms would give 13 frames, 260 ms.
        for (JTime done; done < time; done += kFrame)
            teaser->update(kFrame);
    }

    // The bench is declared before the teaser, so it outlives the teaser at the end of a test.
    menustest::Bench bench;
    std::unique_ptr<LayoutTeaser> teaser;
    int files = 0;
};

} // namespace

TEST_F(TeaserTest, StagesFollowTheClockAndTheLastOneFinishes)
{
    // The three stages cover the cases: "ONE" has its own time of 2 s, "TWO" takes the root's
    // stage_time of 1 s, and "THREE" is the last one, whose time does not delay the finish.
    LayoutTeaser& t = show(" stage_time=\"1\"",
                           "<Text name=\"teaser_text\"/><Stage text=\"ONE\" time=\"2\"/><Stage text=\"TWO\"/>"
                           "<Stage text=\"THREE\" time=\"3\"/>");
    EXPECT_EQ(t.getStageIndex(), 1);
    // 99 frames stop one step short of the 2 s of the first stage, and the next frame reaches
    // them. The stage changes at the full time, not a frame later.
    run(JTime::fromMilliseconds(1980));
    EXPECT_EQ(t.getStageIndex(), 1);
    run(kFrame);
    EXPECT_EQ(t.getStageIndex(), 2);
    EXPECT_FALSE(t.isFinished());
    // 3 s in all: the third stage begins, and the teaser is finished at once, without waiting for
    // the 3 s that stage gives.
    run(JTime::fromSeconds(1));
    EXPECT_EQ(t.getStageIndex(), 3);
    EXPECT_TRUE(t.isFinished());
    EXPECT_EQ(t.findChildAs<Label>("teaser_text", true)->getText(), "THREE");
    // Finished, it stays on its last stage.
    run(JTime::fromSeconds(5));
    EXPECT_EQ(t.getStageIndex(), 3);

    // Without stages nothing runs and a tap changes nothing.
    LayoutTeaser& empty = show("", "<Widget name=\"skip\"/>");
    EXPECT_TRUE(empty.isFinished());
    empty.touchUp(ofPoint(5, 5));
    // Stages count from 1, so 0 means that none was ever entered.
    EXPECT_EQ(empty.getStageIndex(), 0);
}

TEST_F(TeaserTest, TapsSkipUnlessForbiddenTheBackKeyAlways)
{
    // No time is run in this test, so each change of stage comes from the tap or the key, not from
    // the 9 s.
    const std::string stages = "<Widget name=\"skip\"/><Stage time=\"9\"/><Stage time=\"9\"/><Stage time=\"9\"/>";
    LayoutTeaser& skippable = show("", stages);
    EXPECT_TRUE(skippable.findChild("skip", false)->isVisible());
    skippable.touchUp(ofPoint(5, 5));
    EXPECT_EQ(skippable.getStageIndex(), 2);

    LayoutTeaser& fixed = show(" skip=\"0\"", stages);
    // The hint widget named "skip" is hidden when taps are forbidden, so it never promises what a
    // tap will not do.
    EXPECT_FALSE(fixed.findChild("skip", false)->isVisible());
    fixed.touchUp(ofPoint(5, 5));
    EXPECT_EQ(fixed.getStageIndex(), 1);
    fixed.onBack();
    EXPECT_EQ(fixed.getStageIndex(), 2);
}

TEST_F(TeaserTest, EffectorsAreNamedPerItemAndStoppedByName)
{
    // Only the first two actions give an effector. The others fail one by one: a text instead of
    // an image, an item that does not exist, two without their parameters, one without a name and
    // one with an unknown name. The effectors go by the item's name and a number, "star1" and
    // "star2", which the later stages stop.
    LayoutTeaser& t = show("", "<Image name=\"star\"/><Text name=\"caption\"/>"
                               "<Stage time=\"1\">"
                               "<Action name=\"move_speed\" item=\"star\" speed_x=\"10\"/>"
                               "<Action name=\"rotate_sin\" item=\"star\" speed=\"1\"/>"
                               "<Action name=\"move_speed\" item=\"caption\"/>"
                               "<Action name=\"move_speed\" item=\"nowhere\"/>"
                               "<Action name=\"scale_sin\" item=\"star\"/>"
                               "<Action name=\"rotate_speed\" item=\"star\"/>"
                               "<Action/><Action name=\"unknown\"/>"
                               "</Stage>"
                               "<Stage time=\"1\"><Action name=\"stop\" id=\"star1\"/></Stage>"
                               "<Stage time=\"1\"><Action name=\"stop\" id=\"star2\"/></Stage>");
    // Only the two image effectors with what they need were made.
    EXPECT_EQ(t.getEffectors().size(), 2u);
    Widget* star = t.findChild("star", true);
    run(JTime::fromMilliseconds(500));
    EXPECT_GT(star->getFrame().x, 0.0f);
    // 1.02 s in all, just into the second stage, which stops one effector. The next second leads
    // to 2.02 s and the third stage, which stops the other.
    run(JTime::fromMilliseconds(520));
    EXPECT_EQ(t.getEffectors().size(), 1u);
    run(JTime::fromSeconds(1));
    EXPECT_EQ(t.getEffectors().size(), 0u);
}

TEST_F(TeaserTest, AShowPlaysTheControllersBelowItsItem)
{
    // Both items start hidden and their controllers do not play by themselves, so what is seen and
    // playing below comes from "show" alone. The waits differ on purpose: 0.1 s runs out within
    // the first stage, 5 s is still running when checked.
    LayoutTeaser& t = show("", "<Widget name=\"a\" visible=\"0\"><AnimController name=\"ca\" autoPlay=\"0\">"
                               "<EfxWait time=\"0.1\"/></AnimController></Widget>"
                               "<Widget name=\"b\" visible=\"0\"><AnimController name=\"cb\" autoPlay=\"0\">"
                               "<EfxWait time=\"5\"/></AnimController></Widget>"
                               "<Stage time=\"9\"><Action name=\"show\" item=\"a\"/></Stage>"
                               "<Stage time=\"9\"><Action name=\"show\" item=\"b\"/></Stage>");
    auto* first = t.findChildAs<AnimationController>("ca", true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(t.findChild("a", false)->isVisible());
    EXPECT_TRUE(first->isPlaying());
    run(JTime::fromSeconds(1));
    EXPECT_FALSE(first->isPlaying());
    // The next stage finishes the controllers of the last one, then plays
    // those below its own item.
    t.skip();
    EXPECT_TRUE(t.findChild("b", false)->isVisible());
    EXPECT_TRUE(t.findChildAs<AnimationController>("cb", true)->isPlaying());
}

TEST_F(TeaserTest, CommandsCarryTheirParametersAndLeavingSendsTheWatchedTime)
{
    // The param attribute comes first, then the Param children in order. A child without a value
    // adds nothing, and an action without cmd sends nothing, so the trace holds a single line:
    // handler, word, parameters.
    LayoutTeaser& t = show("", "<Stage time=\"9\"><Action name=\"command\" cmd=\"word\" param=\"p\" handler=\"h\">"
                               "<Param value=\"q\"/><Param/><Param value=\"r\"/></Action>"
                               "<Action name=\"command\" param=\"no word\"/></Stage>");
    // Sent; the bench registers no handler "h".
    EXPECT_EQ(bench.trace("nohandler"), (std::vector<std::string>{"h word p q r"}));
    run(JTime::fromMilliseconds(1500));
    // Cleared after the run, so the trace holds only what leaving sends: the watched time in
    // milliseconds, 75 frames of 20.
    bench.clearTrace();
    t.didDisappear();
    EXPECT_EQ(bench.trace("event"), (std::vector<std::string>{"event_teaser_watch_time 1500"}));
}

TEST_F(TeaserTest, AScriptReplacedInPlaceStartsAtItsFirstStage)
{
    bench.env.writeLayout("teasers/next.xml", "<Layout name=\"Teaser\"><Stage time=\"4\"/><Stage time=\"4\"/></Layout>");
    LayoutTeaser& t = show("", "<Stage time=\"1\"/><Stage time=\"1\"><Action name=\"command\" cmd=\"go\" handler=\"x\"/>"
                               "</Stage>");
    // 400 ms is still within the first stage of the old script. The stage number is therefore 1
    // before and after, and it is the clock back at zero that shows the restart.
    run(JTime::fromMilliseconds(400));
    bench.clearTrace();
    t.replaceScript("teasers/next.xml");
    EXPECT_EQ(t.getXmlFile(), "teasers/next.xml");
    EXPECT_EQ(t.getStageIndex(), 1);
    EXPECT_FALSE(t.isFinished());
    EXPECT_EQ(t.getClock(), JTime());
    // Replacing a script closes the watched time of the old one as leaving does, so the 400 ms are
    // reported once and not carried into the new script.
    EXPECT_EQ(bench.trace("event"), (std::vector<std::string>{"event_teaser_watch_time 400"}));
    std::string dump;
    t.describe(dump);
    EXPECT_NE(dump.find("stage=1 finished=0 file=teasers/next.xml"), std::string::npos) << dump;
}

TEST_F(TeaserTest, TheFlashRestartsAndNeedsADuration)
{
    LayoutTeaser& t = show("", "<BlinkFullScreen name=\"blink\" time=\"0.5\"/><BlinkFullScreen name=\"none\"/>");
    auto* blink = t.findChildAs<BlinkFullScreen>("blink", false);
    auto* none = t.findChildAs<BlinkFullScreen>("none", false);
    EXPECT_FALSE(blink->isVisible());
    blink->setVisible(true);
    blink->update(JTime::fromMilliseconds(200));
    // The flash fades linearly from 255: after 0.2 s of 0.5 s, 255 x (1 - 0.4) = 153 is left.
    EXPECT_EQ(blink->flashAlpha(), 153);
    // Showing it while it is already visible starts the fade again from full.
    blink->setVisible(true);
    EXPECT_EQ(blink->flashAlpha(), 255);
    blink->update(JTime::fromMilliseconds(500));
    EXPECT_FALSE(blink->isVisible());

    // Without a time there is nothing to fade over: the alpha stays 0, the widget does not hide
    // itself, and drawing it must still work.
    none->setVisible(true);
    none->update(JTime::fromMilliseconds(200));
    EXPECT_EQ(none->flashAlpha(), 0);
    EXPECT_TRUE(none->isVisible());
    none->draw();
}

TEST_F(TeaserTest, CaptionsAndRows)
{
    LayoutTeaser& t = show("", "<TeaserTextAlpha name=\"caption\" duration=\"0\" from=\"0.2\" to=\"0.8\"/>"
                               "<FloatingElements name=\"row\" width=\"500\" height=\"400\" elements=\"Fire,Water,Earth\"/>"
                               "<FlyingElements name=\"flight\" elements=\"Fire\" visible=\"0\"/>");
    auto* caption = t.findChildAs<TeaserTextAlpha>("caption", false);
    // With a duration of 0 the caption takes its end value at the first update, even one of no
    // time at all, so the share of the time passed must not be found by dividing by the duration.
    caption->update(JTime());
    EXPECT_NEAR(caption->getAlpha(), 0.8f, 0.01f);

    // Border cells are 80 wide here: the row of three starts at 130.
    auto* row = t.findChildAs<FloatingElements>("row", false);
    ASSERT_EQ(row->getImages().size(), 3u);
    // Three cells take 240 of the 500, and half of the rest is 130, so the images stand at 130,
    // 210 and 290.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(row->getImages()[i]->getFrame().x, 130.0f + 80.0f * i);
    EXPECT_TRUE(row->handleCommand("drop", {}));
    ElementImage* falling = row->getFallingImage();
    ASSERT_NE(falling, nullptr);
    // Half-way through its fade the dropped image has an alpha of 0.5. The row closes up
    // meanwhile: two cells centred would start at (500 - 160) / 2 = 170, and 210 was the second
    // image's old place.
    row->update(JTime::fromMilliseconds(250));
    EXPECT_LT(row->getImages()[0]->getFrame().x, 210.0f);
    EXPECT_NEAR(falling->getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE(row->handleCommand("drop", {}));
    // One image left in the row and one falling: the second drop has removed the first falling
    // image from the children, so the pointer taken above is not read again.
    EXPECT_EQ(row->getChildren().size(), 2u);
    EXPECT_TRUE(row->handleCommand("drop", {}));
    // The third drop took the last image. An empty row refuses the command, as it does an unknown
    // word.
    EXPECT_FALSE(row->handleCommand("drop", {}));
    EXPECT_FALSE(row->handleCommand("other", {}));

    auto* flight = t.findChildAs<FlyingElements>("flight", false);
    ASSERT_EQ(flight->getFlightCount(), 1u);
    // The clock stands still while the widget is hidden, so the flight begins at its start when it
    // is shown, whatever time went by before.
    flight->update(JTime::fromSeconds(1));
    EXPECT_EQ(flight->getClock(), JTime());
    flight->setVisible(true);
    flight->update(JTime::fromSeconds(1));
    EXPECT_EQ(flight->getClock(), JTime::fromSeconds(1));
}
