/*
 * Drives an animation controller through a small stage: XML builds it under a parent widget, show
 * and hide stand for the parent appearing and leaving, and time is fed in by hand, so an expected
 * alpha is plain arithmetic on the seconds played. Requests arrive by direct calls, by commands
 * sent to the handler name, or by named events, and end in the same three states: stopped,
 * playing, paused. The dispatcher and the event system are shared, so two stages alive at once can
 * compete for a name or drive each other.
 */
#include "AnimationTestSupport.h"

#include "animation/ActionGroup.h"
#include "animation/ActionWait.h"
#include "animation/AnimationController.h"
#include "animation/EffectorClasses.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "ui/Widget.h"
#include "ui/WidgetClasses.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A parent holding one controller loaded from XML; the tree fades the parent
// from 0 to 1 in one second unless the XML says otherwise.
struct Stage {
    explicit Stage(const std::string& xml)
    {
        // The tags must be registered before loadFromXml, since the effectors in the XML are
        // created from their tag names.
        registerWidgetClasses();
        registerEffectorClasses();
        XmlFragment fragment(xml);
        controller = new AnimationController();
        controller->loadFromXml("test.xml", fragment.element());
        // The parent takes over deletion here, so controller is a borrowed pointer that is good as
        // long as the parent and the child itself live.
        controller->setOwnedByParent(true);
        parent.addChild(controller, 0, false);
    }
    void show() { controller->willAppear(); }
    void hide()
    {
        // Hiding has two halves and both run, in this order, before a test looks at the state.
        controller->willDisappear();
        controller->didDisappear();
    }
    // Time moves by explicit updates and no real clock is involved, so a step of 0.5 is exactly
    // half of a one-second fade.
    void step(double seconds) { controller->update(secs(seconds)); }
    float alpha() const { return parent.getAlpha(); }

    Widget parent{"parent"};
    AnimationController* controller = nullptr;
};

// The XML is awkward on purpose: an unknown tag stands before the first effector, a second
// effector follows it, and the event list has stray spaces and a trailing comma.
const char* const kFade = R"(<AnimController handler="fader" autoPlay="0" events="fade_go, fade_halt ,">)"
                          R"(<Unknown/><EfxAlpha duration="1" from="0" to="1"/><EfxAlpha duration="9"/></AnimController>)";

bool dispatch(const std::string& word, std::vector<std::string> params = {})
{
    // The last argument is the handler name from kFade, so a stage has to use that XML and be
    // shown to receive the word. The result tells whether the command was handled.
    return CommandDispatcher::instance().dispatch(Command(word, std::move(params), "fader"));
}

} // namespace

TEST(AnimationController, ReadsItsAttributesAndTakesTheFirstEffectorAsRoot)
{
    Stage stage(kFade);
    AnimationController& c = *stage.controller;
    EXPECT_EQ(c.getHandlerName(), "fader");
    EXPECT_FALSE(c.isAutoPlay());
    EXPECT_TRUE(c.isEnabled());
    // Spaces around a name are trimmed and the empty entry after the last comma is dropped,
    // leaving two names.
    EXPECT_EQ(c.getEventNames(), (std::vector<std::string>{"fade_go", "fade_halt"}));
    ASSERT_NE(c.getRoot(), nullptr);
    // The durations tell the two effectors apart: 1 belongs to the first EfxAlpha, 9 to the one
    // that is passed over, and the unknown tag does not take the root's place.
    EXPECT_DOUBLE_EQ(c.getRoot()->getDuration().seconds(), 1.0);

    // With no attributes the controller plays by itself, and with no children it has a null root,
    // which callers of getRoot must expect.
    Stage defaults("<AnimController/>");
    EXPECT_TRUE(defaults.controller->isAutoPlay());
    EXPECT_EQ(defaults.controller->getRoot(), nullptr);
}

TEST(AnimationController, AutoPlayRestartsTheTreeOnEveryShowingAndStopsAtItsEnd)
{
    Stage stage(R"(<AnimController><EfxAlpha duration="1" from="0" to="1"/></AnimController>)");
    stage.show();
    EXPECT_TRUE(stage.controller->isPlaying());
    stage.step(0.5);
    EXPECT_NEAR(stage.alpha(), 0.5f, 5e-3);
    // 0.5 + 0.6 = 1.1 s overshoots the fade; alpha holds at its end value of 1 and the controller
    // leaves the playing state by itself.
    stage.step(0.6);
    EXPECT_FLOAT_EQ(stage.alpha(), 1.0f);
    EXPECT_FALSE(stage.controller->isPlaying());

    stage.hide();
    stage.show();
    // Alpha follows the 0.25 s since the second showing, so the finished first run was rewound and
    // not continued.
    stage.step(0.25);
    EXPECT_NEAR(stage.alpha(), 0.25f, 5e-3);
}

// The tree dump shows where a playing tree takes its widgets: both ends of a
// slide under way, both scales of a pulse that repeats; nothing of a slide
// that has ended or of a stopped tree.
TEST(AnimationController, TheDumpShowsWhereAPlayingTreeTakesItsWidgets)
{
    Stage stage(R"(<AnimController><ActionGroup><ActionRepeat><ActionChain>)"
                R"(<EfxScaleXY duration="0.4" from_x="1" from_y="1" to_x="1.15" to_y="1.15"/>)"
                R"(<EfxScaleXY duration="0.4" from_x="1.15" from_y="1.15" to_x="1" to_y="1"/>)"
                R"(</ActionChain></ActionRepeat><EfxMove duration="0.2" from_x="-300" from_y="0" to_x="0" to_y="0"/>)"
                R"(</ActionGroup></AnimController>)");
    // A 40 by 20 frame puts the centre at 20,10, the pivot expected in the dump.
    stage.parent.setFrame(ofRectangle(0.0f, 0.0f, 40.0f, 20.0f));
    auto parentLine = [&] {
        // The dump holds one line for each widget; cutting at the first line break keeps the
        // parent's own line, where its motion and scaling stand.
        std::string out;
        dumpWidgetTree(stage.parent, 0, out);
        return out.substr(0, out.find('\n'));
    };
    stage.show();
    stage.step(0.1);
    // At 0.1 s the 0.2 s slide and the first 0.4 s half of the pulse are both under way, so both
    // appear with their ends and not with current values.
    EXPECT_NE(parentLine().find(" motion=-300,0,0,0 scaling=1,1,1.15,1.15 pivot=20,10"), std::string::npos)
        << parentLine();
    // At 0.6 s the slide is over and its entry is gone. The first scale has ended too and the way
    // back is running, yet the dump still gives 1 to 1.15: it shows the range of the pulse, not
    // its present direction.
    stage.step(0.5);
    EXPECT_EQ(parentLine().find(" motion="), std::string::npos) << parentLine();
    EXPECT_NE(parentLine().find(" scaling=1,1,1.15,1.15 pivot=20,10"), std::string::npos) << parentLine();
    stage.controller->stop(false);
    EXPECT_EQ(parentLine().find(" scaling="), std::string::npos) << parentLine();
}

TEST(AnimationController, PlayPauseAndStopFollowTheStateTable)
{
    Stage stage(kFade);
    stage.show();
    AnimationController& c = *stage.controller;
    EXPECT_EQ(c.getState(), AnimationController::kStopped); // autoPlay 0 waits
    stage.step(0.5);
    // A stopped tree applies nothing: the fade would have written 0.5, but the parent keeps its
    // initial alpha of 1.
    EXPECT_FLOAT_EQ(stage.alpha(), 1.0f);

    EXPECT_TRUE(dispatch("play"));
    stage.step(0.5);
    EXPECT_TRUE(dispatch("pause"));
    EXPECT_EQ(c.getState(), AnimationController::kPaused);
    stage.step(0.3); // paused: no progress
    EXPECT_TRUE(dispatch("play"));
    stage.step(0.1);
    // 0.5 s before the pause plus 0.1 s after it make 0.6; had the paused 0.3 s counted, this
    // would be 0.9.
    EXPECT_NEAR(stage.alpha(), 0.6f, 5e-3); // resumed where it stood

    EXPECT_TRUE(dispatch("play")); // playing, without force: no restart
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.7f, 5e-3);
    EXPECT_TRUE(dispatch("play", {"force"}));
    stage.step(0.1);
    // A forced play rewinds even a running tree, so the 0.7 reached before is gone and just the
    // last 0.1 s counts.
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3);

    EXPECT_TRUE(dispatch("pause"));
    EXPECT_TRUE(dispatch("play", {"force"})); // paused and forced: restart
    stage.step(0.2);
    EXPECT_NEAR(stage.alpha(), 0.2f, 5e-3);

    // Surplus parameters do not keep a stop from working, while a word the controller does not
    // know is reported as unhandled although the handler name exists.
    EXPECT_TRUE(dispatch("stop", {"whatever"}));
    EXPECT_EQ(c.getState(), AnimationController::kStopped);
    EXPECT_FALSE(dispatch("rewind"));

    stage.step(2.0); // a finished tree restarts from its beginning on a plain play
    c.play(false);
    // 1.1 s carries the fade past its end and stops it. The next unforced play then starts at
    // zero, which is why 0.3 s gives 0.3 and not a tree stuck at 1.
    stage.step(1.1);
    EXPECT_FALSE(c.isPlaying());
    c.play(false);
    stage.step(0.3);
    EXPECT_NEAR(stage.alpha(), 0.3f, 5e-3);
}

TEST(AnimationController, StartIfGatesEveryPlayRequestAfterTheReset)
{
    // The condition reads a property of the parent widget, which is not set yet, so it is false at
    // first.
    Stage stage(R"(<AnimController autoPlay="0" start_if="$property.go == 1"><EfxAlpha duration="1" from="0" to="1"/></AnimController>)");
    stage.show();
    AnimationController& c = *stage.controller;
    // Force overrides a running or paused state but not start_if, so the following 0.4 s step
    // finds nothing to advance.
    c.play(true);
    stage.step(0.4);
    c.stop(false);
    c.play(false); // refused; the tree was reset all the same
    EXPECT_FALSE(c.isPlaying());
    // Setting the property after loading is enough, because the condition is evaluated at each
    // request and not when the XML is read.
    stage.parent.set("go", "1");
    c.pause();
    c.play(false); // paused, no force: resumes without a reset
    EXPECT_TRUE(c.isPlaying());
    stage.step(0.2);
    // Alpha is 0.2 and not 0.6: nothing of the earlier 0.4 s step is left in the tree.
    EXPECT_NEAR(stage.alpha(), 0.2f, 5e-3);
}

TEST(AnimationController, EventsDriveTheControllerOnlyWhileShownAndEnabled)
{
    Stage stage(kFade);
    AnimationController& c = *stage.controller;
    sendNamedEvent("fade_go");
    EXPECT_FALSE(c.isPlaying()); // not subscribed before it is shown
    stage.show();

    sendNamedEvent("fade_go"); // no data: play
    EXPECT_TRUE(c.isPlaying());
    // In a list the first entry is the command word and later entries are its parameters.
    std::vector<std::string> stop{"stop"};
    sendNamedEvent("fade_halt", EventValue(), EventValue(stop));
    EXPECT_FALSE(c.isPlaying());
    sendJEvent("fade_go", EventValue(), R"({"cmd": "play"})");
    stage.step(0.5);
    // Force alone is no command: the fade goes on undisturbed from 0.5 to 0.6, where a restart
    // would give 0.1.
    sendJEvent("fade_go", EventValue(), R"({"force": true})"); // no word: nothing
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.6f, 5e-3);
    sendJEvent("fade_go", EventValue(), R"({"cmd": "play", "force": true})");
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3);
    sendJEvent("fade_go", EventValue(), R"({"cmd": "stop"})");
    EXPECT_FALSE(c.isPlaying());

    // JSON data on a plain event takes the same route as a JEvent's; other
    // kinds of data are ignored.
    struct Case {
        const char* json;
        int state;
    };
    // The order matters, since the cases share one controller: pause needs the play before it,
    // stop acts on the paused state, and the last play starts from stopped.
    const Case cases[] = {
        {R"({"cmd": "play"})", AnimationController::kPlaying},
        {R"({"cmd": "pause"})", AnimationController::kPaused},
        {R"({"cmd": "stop"})", AnimationController::kStopped},
        {R"({"cmd": "play", "force": true})", AnimationController::kPlaying},
    };
    for (const Case& k : cases) {
        Json data(k.json);
        // The event carries a pointer to a local document, and the state is checked right after
        // sending, so handling has to be done before the call returns.
        sendNamedEvent("fade_go", EventValue(), EventValue(&data));
        EXPECT_EQ(c.getState(), k.state) << k.json;
    }
    // This puts 0.3 s on the tree first, so that a restart reads 0.1 afterwards and a play that
    // was merely ignored would read 0.4.
    stage.step(0.3);
    Json restart(R"({"cmd": "play", "force": true})");
    sendNamedEvent("fade_go", EventValue(), EventValue(&restart));
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3); // forced: from the start
    std::vector<std::string> forced{"play", "force"};
    // The same check for the list form: without the restart, alpha would be 0.1 + 0.3 + 0.1 = 0.5.
    stage.step(0.3);
    sendNamedEvent("fade_go", EventValue(), EventValue(forced));
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3);
    // Starting from stopped makes a wrongly accepted event visible. The bare text "play" is not
    // taken as a word; it would have to be in a list or a document.
    c.stop(true);
    sendNamedEvent("fade_go", EventValue(), EventValue(7));
    sendNamedEvent("fade_go", EventValue(), EventValue("play"));
    EXPECT_FALSE(c.isPlaying());

    // Hiding ends the subscription, so the event that started the tree before now has no effect.
    stage.hide();
    sendNamedEvent("fade_go");
    EXPECT_FALSE(c.isPlaying());

    Stage disabled(R"(<AnimController autoPlay="0" enabled="0" events="fade_go"><EfxAlpha duration="1"/></AnimController>)");
    // Being shown is not enough: with enabled="0" the same event leaves the controller stopped.
    disabled.show();
    sendNamedEvent("fade_go");
    EXPECT_FALSE(disabled.controller->isPlaying());
}

TEST(AnimationController, HidingResetsUnlessToldToKeepTheProgress)
{
    Stage stage(R"(<AnimController autoPlay="0"><EfxAlpha duration="1" from="0" to="1"/></AnimController>)");
    AnimationController& c = *stage.controller;
    stage.show();
    c.play(false);
    stage.step(0.4);
    stage.hide();
    EXPECT_FALSE(c.isPlaying());

    // With the reset off, the playing state and the progress both survive hiding: 0.4 s before and
    // 0.2 s after make 0.6. autoPlay is 0 here, so the new showing does not restart the tree
    // either.
    c.setResetOnDisappear(false);
    stage.show();
    c.play(false);
    stage.step(0.4);
    stage.hide();
    EXPECT_TRUE(c.isPlaying());
    stage.show();
    stage.step(0.2);
    EXPECT_NEAR(stage.alpha(), 0.6f, 5e-3);
}

TEST(AnimationController, TheLastShownControllerOwnsASharedHandlerName)
{
    Stage first(kFade);
    Stage second(kFade);
    first.show();
    // Both stages use the handler name "fader"; showing the second takes the name over from the
    // first.
    second.show();
    dispatch("play");
    EXPECT_FALSE(first.controller->isPlaying());
    EXPECT_TRUE(second.controller->isPlaying());
    // The first no longer holds the name, so hiding it must not unregister the second, which still
    // has to receive the stop below.
    first.hide();
    EXPECT_TRUE(dispatch("stop"));
    EXPECT_FALSE(second.controller->isPlaying());

    // Deleted while shown: the name no longer reaches it.
    delete second.parent.findChild("", false);
    // The first stage does not get the name back, as it is hidden, so the word finds no receiver.
    // The pointer second.controller dangles from here on.
    EXPECT_FALSE(dispatch("play"));
}

TEST(AnimationController, FinishJumpsToTheEndAndWithoutRootOnlyTheStateChanges)
{
    Stage stage(R"(<AnimController autoPlay="0"><EfxAlpha duration="1" from="0" to="1"/></AnimController>)");
    stage.show();
    stage.controller->finish(); // not playing: nothing
    EXPECT_FLOAT_EQ(stage.alpha(), 1.0f);
    stage.controller->play(true);
    stage.step(0.1);
    // Finish takes alpha from 0.1 straight to the end value but does not touch the state; the next
    // update notices that the tree has ended and stops the controller.
    stage.controller->finish();
    EXPECT_FLOAT_EQ(stage.alpha(), 1.0f);
    EXPECT_TRUE(stage.controller->isPlaying()); // the state follows the tree's own end
    stage.step(1.0);
    EXPECT_FALSE(stage.controller->isPlaying());

    Stage empty("<AnimController autoPlay=\"0\"/>");
    empty.show();
    empty.controller->play(false);
    EXPECT_TRUE(empty.controller->isPlaying());
    // Without a root there is nothing whose end could stop the controller, so it stays in the
    // playing state however much time passes.
    empty.step(5.0);
    EXPECT_TRUE(empty.controller->isPlaying());
}

TEST(AnimationController, SentEventsCanStopAndRestartAnotherController)
{
    Stage target(R"(<AnimController autoPlay="0" events="fade_go"><EfxAlpha duration="1" from="0" to="1"/></AnimController>)");
    // The comma in param separates the word from its parameters, so the first effector sends a
    // forced play and the last one, half a second later, a plain stop.
    Stage sender(R"(<AnimController autoPlay="0"><ActionChain>)"
                 R"(<EfxSendEvent event="fade_go" param="play,force"/><EfxWait duration="0.5"/>)"
                 R"(<EfxSendEvent event="fade_go" param="stop"/></ActionChain></AnimController>)");
    target.show();
    sender.show();
    sender.controller->play(true);
    // A zero-length update is enough to send the first event, because sending takes no time.
    sender.step(0.0);
    EXPECT_TRUE(target.controller->isPlaying());
    // The target is 0.3 s into a one-second fade and is not stepped again, so nothing but the sent
    // stop can end it.
    target.step(0.3);
    // A chain may hand over to its next action with zero time, so there are more steps than the
    // wait alone needs, which lets the second send run after it.
    sender.step(0.5);
    sender.step(0.5);
    sender.step(0.0);
    EXPECT_FALSE(target.controller->isPlaying());
}

// Keyframe and SWF players send their commands as documents in plain events:
// the document names the word, a list names the word and its parameters, and
// any other kind of data is not a command.
TEST(AnimationController, PlainEventsTakeDocumentsListsOrNothingAndIgnoreOtherData)
{
    Stage stage(kFade);
    AnimationController& c = *stage.controller;
    stage.show();
    // The document lives in this lambda and is passed by address, so the receiver has to read it
    // during the send.
    auto sendDocument = [](const char* text) {
        Json json(text);
        sendNamedEvent("fade_go", EventValue(), EventValue(&json));
    };

    c.play(true);
    stage.step(0.4);
    sendDocument(R"({"cmd":"pause"})");
    EXPECT_EQ(c.getState(), AnimationController::kPaused);
    sendDocument(R"({"cmd":"play"})");
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.5f, 5e-3); // resumed, not restarted
    sendDocument(R"({"cmd":"play","force":true})");
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3);
    sendDocument(R"({"cmd":"stop"})");
    EXPECT_EQ(c.getState(), AnimationController::kStopped);

    std::vector<std::string> playForce{"play", "force"};
    c.play(true);
    stage.step(0.3);
    // A list with force rewinds the running tree: 0.1 is left of what would be 0.4.
    sendNamedEvent("fade_go", EventValue(), EventValue(playForce));
    stage.step(0.1);
    EXPECT_NEAR(stage.alpha(), 0.1f, 5e-3);

    c.stop(true);
    sendNamedEvent("fade_go", EventValue(), EventValue(7)); // an integer: nothing
    sendNamedEvent("fade_go", EventValue(), EventValue("play")); // a text: nothing
    EXPECT_EQ(c.getState(), AnimationController::kStopped);
    sendNamedEvent("fade_go"); // no data: play
    EXPECT_TRUE(c.isPlaying());
}

TEST(AnimationController, PostProcessActionsDropOutOfTheirGroup)
{
    // Without a shader cache the post-processing action cannot load.
    Stage stage(R"(<AnimController><ActionGroup><EfxPostProcess shader="blur.fsh" duration="1" consts='{"r":1}'/>)"
                R"(<EfxWait duration="0.5"/></ActionGroup></AnimController>)");
    auto* group = dynamic_cast<ActionGroup*>(stage.controller->getRoot());
    ASSERT_NE(group, nullptr);
    // The action that failed to load is left out entirely, not kept as an empty slot, and the
    // group itself is still built.
    ASSERT_EQ(group->getChildCount(), 1u);
    // The survivor is the wait that came after the failed action, so one failure does not end the
    // loading of its siblings.
    EXPECT_NE(dynamic_cast<ActionWait*>(group->getChild(0)), nullptr);
}
