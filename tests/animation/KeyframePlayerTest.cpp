// The keyframe player widget: starts by appearance and by event, and the
// events its keyframes send to other listeners.
#include "AnimationTestSupport.h"
#include "KeyframeTestSupport.h"

#include "animation/AnimationController.h"
#include "animation/EffectorClasses.h"
#include "animation/JAnim.h"
#include "animation/JAnimPlayer.h"
#include "animation/JTarget.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The widgets that the players move and colour. Most players below are not part of this screen;
// they only find their targets in it.
const char* const kPlayerScreen = R"(<Layout><Widget name="w"/><Widget name="v"/></Layout>)";

// "slide" moves w from (0, 0) to (100, 0) in one second and sends "e_slid" at
// 0.5 s; "tint" colours v; a second "slide" is never played.
const char* const kPlayer =
    R"(<AnimPlayer name="player" event="e_go" auto="slide">)"
    R"(<Anim name="slide"><Target name="w"><PositionFrame pos="0,0"/><PositionFrame time="1" pos="100,0"/>)"
    R"(</Target><Target><EventFrame time="0.5" id="e_slid"/></Target></Anim>)"
    R"(<Anim name="tint"><Target name="v"><ColorFrame color="ff00ff00"/></Target></Anim>)"
    R"(<Anim name="slide"><Target name="w"><PositionFrame pos="7,7"/></Target></Anim>)"
    R"(<Target/><Image name="child"/></AnimPlayer>)";

// Keeps the player outside the widget tree, so each test calls didAppear, didDisappear and update
// itself and decides their order.
class KeyframePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(stage.show("Main", kPlayerScreen), nullptr);
        w = stage.screen()->findChild("w", true);
        v = stage.screen()->findChild("v", true);
    }
    // Loads a player that has not appeared yet: it neither plays nor listens until didAppear is
    // called.
    std::unique_ptr<JAnimPlayer> load(const std::string& xml)
    {
        XmlFragment fragment(xml);
        auto player = std::make_unique<JAnimPlayer>();
        player->loadFromXml("test.xml", fragment.element());
        return player;
    }
    static void run(JAnimPlayer& player, double seconds)
    {
        // Counts steps instead of watching an animation's clock, so it also works while the player
        // is idle. Adding 0.5 rounds to the nearest step: 0.15 s gives 9 steps and 0.25 s gives
        // 15.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            player.update(secs(1.0 / 60));
    }

    ScreenStage stage;
    Widget* w = nullptr;
    Widget* v = nullptr;
};

} // namespace

TEST_F(KeyframePlayer, LoadsAnimationsAndStartsTheAutoOneAtEachAppearance)
{
    auto player = load(kPlayer);
    EXPECT_EQ(player->getEventName(), "e_go");
    EXPECT_NE(player->getAnimation("tint"), nullptr);
    EXPECT_EQ(player->getChildren().size(), 1u); // the image; keyframe objects are no widgets
    EXPECT_EQ(player->getCurrent(), nullptr);
    std::string idle;
    player->describe(idle);
    EXPECT_EQ(idle, " anim=- time=0");

    player->didAppear();
    ASSERT_NE(player->getCurrent(), nullptr);
    EXPECT_EQ(player->getCurrent()->getName(), "slide");
    run(*player, 0.5);
    std::string playing;
    player->describe(playing);
    EXPECT_EQ(playing, " anim=slide time=0.5");
    EXPECT_NEAR(w->getPosition().x, 50.0f, 0.01f); // the first "slide", not the second
    player->didDisappear();
    player->didAppear();
    // One step after appearing again puts w at 100/60, about 1.67. Had the animation gone on from
    // 0.5 s, it would be near 51.7.
    player->update(secs(1.0 / 60));
    EXPECT_NEAR(w->getPosition().x, 100.0f / 60, 0.01f);

    auto missing = load(R"(<AnimPlayer auto="nothing"><Anim name="a"/></AnimPlayer>)");
    // An `auto` name that matches no animation leaves the player idle.
    missing->didAppear();
    EXPECT_EQ(missing->getCurrent(), nullptr);
}

TEST_F(KeyframePlayer, EventsStartStopAndAreNotConsumed)
{
    auto player = load(kPlayer);
    sendJEvent("e_go", EventValue(), R"({"name": "tint"})");
    EXPECT_EQ(player->getCurrent(), nullptr); // not listening before it appears
    player->didAppear();
    // Subscribes to the same event as the player. Its count shows that the player passes each
    // event on instead of ending its delivery.
    RecordingListener second({"e_go"});

    run(*player, 0.25);
    sendJEvent("e_go", EventValue(), R"({"name": "slide"})"); // restarts while playing
    // The restart takes effect inside the send, before any further update.
    EXPECT_EQ(player->getCurrent()->getTime(), JTime::zero);
    run(*player, 0.25);
    // Only the 15 steps since the restart count; without it x would be 50.
    EXPECT_NEAR(w->getPosition().x, 25.0f, 0.01f);

    // The event carries the address of this object, so it has to stay alive during the send.
    // sendJEvent takes the JSON as text instead.
    Json tint(R"({"name": "tint", "loop": 1})");
    sendNamedEvent("e_go", EventValue(), EventValue(&tint));
    EXPECT_EQ(player->getCurrent(), player->getAnimation("tint"));
    EXPECT_FALSE(player->isLoop()); // "loop" only as a JSON boolean
    run(*player, 0.1);
    EXPECT_EQ(v->getColor(), 0xFF00FF00u);
    // The "slide" and "tint" events; the very first send came before this listener existed.
    EXPECT_EQ(second.seen.size(), 2u);

    // Stops: no name, an unknown name, a name that is no text, other kinds of data.
    std::vector<std::string> list{"tint"};
    Json empty("{}"), unknown(R"({"name": "nope"})"), number(R"({"name": 3})"), array(R"(["tint"])");
    for (EventValue data : {EventValue(&empty), EventValue(&unknown), EventValue(&number), EventValue(&array),
                            EventValue(list), EventValue(7), EventValue()}) {
        // Starts "tint" anew for each kind of data, so an empty current animation afterwards
        // proves that this very event stopped it.
        player->play("tint", false);
        sendNamedEvent("e_go", EventValue(), data);
        EXPECT_EQ(player->getCurrent(), nullptr) << data.toString();
    }
    w->setPosition(3.0f, 4.0f);
    run(*player, 0.5);
    EXPECT_FLOAT_EQ(w->getPosition().x, 3.0f); // idle: widgets keep their values
    // Two from before plus one for each of the seven kinds of data.
    EXPECT_EQ(second.seen.size(), 9u);

    player->didDisappear();
    // The player no longer listens once it has disappeared, so this must not start "tint".
    sendJEvent("e_go", EventValue(), R"({"name": "tint"})");
    EXPECT_EQ(player->getCurrent(), nullptr);
    player->didAppear(); // auto "slide"
    sendJEvent("e_go", EventValue(), R"({"name": "tint", "loop": true})");
    EXPECT_EQ(player->getCurrent(), player->getAnimation("tint"));
    EXPECT_TRUE(player->isLoop());
}

TEST_F(KeyframePlayer, AppearingWithoutAutoRestartsTheCurrentOneWithItsEventsSilent)
{
    RecordingListener listener({"e_slid"});
    // No `auto` here, so the first appearance leaves the player idle until an event names an
    // animation.
    auto player = load(R"(<AnimPlayer event="e_go" loop="1"><Anim name="slide"><Target name="w">)"
                       R"(<PositionFrame pos="0,0"/><PositionFrame time="1" pos="100,0"/></Target>)"
                       R"(<Target><EventFrame time="0.5" id="e_slid"/></Target></Anim></AnimPlayer>)");
    player->didAppear();
    EXPECT_EQ(player->getCurrent(), nullptr);
    sendJEvent("e_go", EventValue(), R"({"name": "slide"})");
    run(*player, 2.0);
    EXPECT_EQ(listener.seen.size(), 1u);
    EXPECT_FLOAT_EQ(w->getPosition().x, 100.0f); // held after the last keyframe
    player->didDisappear();
    // Appearing restarts the current animation from 0 but does not re-arm its event keyframes. The
    // position runs again below, while the count stays at 1 even after 1.5 s, well past the event
    // at 0.5 s.
    player->didAppear();
    ASSERT_NE(player->getCurrent(), nullptr);
    run(*player, 0.5);
    EXPECT_NEAR(w->getPosition().x, 50.0f, 0.01f);
    run(*player, 1.0);
    EXPECT_EQ(listener.seen.size(), 1u);

    // "loop" is stored and changes nothing: the clock runs on past the end.
    player->play("slide", true);
    run(*player, 3.0);
    EXPECT_TRUE(player->isLoop());
    EXPECT_FLOAT_EQ(w->getPosition().x, 100.0f);
    EXPECT_NEAR(player->getCurrent()->getTime().seconds(), 3.0, 1e-6);
    // play() does re-arm the event keyframes, unlike an appearance, so the event is sent once
    // more. It is not sent again later, since the animation never wraps round.
    EXPECT_EQ(listener.seen.size(), 2u);
}

TEST_F(KeyframePlayer, EventKeyframesDriveAnimationControllers)
{
    // Has to come before the controller is loaded, or the EfxAlpha tag would have no class behind
    // it.
    registerEffectorClasses();
    Widget parent("parent");
    XmlFragment fragment(R"(<AnimController autoPlay="0" events="e_x"><EfxAlpha duration="1" from="0" to="1"/>)"
                         R"(</AnimController>)");
    auto* controller = new AnimationController();
    controller->loadFromXml("test.xml", fragment.element());
    // Hands the controller over to `parent`, which is why nothing here deletes it.
    controller->setOwnedByParent(true);
    parent.addChild(controller, 0, false);
    controller->willAppear();
    // `autoPlay` is off, so the fade is started by hand and then taken halfway, to 0.5 s, before
    // any event arrives.
    controller->play(true);
    controller->update(secs(0.5));

    auto player = load(R"(<AnimPlayer auto="a"><Anim name="a"><Target>)"
                       R"(<EventFrame time="0.1" id="e_x">{"cmd":"stop"}</EventFrame>)"
                       R"(<EventFrame time="0.2" id="e_x">{"cmd":"play","force":true}</EventFrame>)"
                       R"(</Target></Anim></AnimPlayer>)");
    player->didAppear();
    // Nine steps bring the player to 0.15 s, after the stop at 0.1 s and before the play at 0.2 s.
    run(*player, 0.15);
    EXPECT_FALSE(controller->isPlaying());
    // Six more steps reach 0.25 s and pass the play event.
    run(*player, 0.1);
    EXPECT_TRUE(controller->isPlaying());
    // The player's steps do not advance the controller, so only this 0.25 s counts. Resuming from
    // the earlier 0.5 s would give 0.75.
    controller->update(secs(0.25));
    EXPECT_NEAR(parent.getAlpha(), 0.25f, 5e-3); // restarted from the beginning
    controller->willDisappear();
}

TEST_F(KeyframePlayer, SurvivesListenersThatDeleteThePlayerOrPurgeItsScreenMidStep)
{
    // A listener of the first track's event deletes the player inside the
    // step loop: the second track is not applied, nothing is touched after.
    const std::string anim = R"(<Anim name="a"><Target name="w"><EventFrame time="0.03" id="e_gone"/>)"
                             R"(<ColorFrame time="0.06" color="ff000000"/></Target>)"
                             R"(<Target name="w"><EventFrame time="0.03" id="e_after"/></Target></Anim>)";
    std::unique_ptr<JAnimPlayer> player = load("<AnimPlayer auto=\"a\" event=\"e_go\">" + anim + "</AnimPlayer>");
    // Holds a reference to the test's own pointer, so reset() destroys the player while its update
    // is still on the call stack. Returning false lets the event go on to other listeners.
    struct Deleter : EventListener {
        explicit Deleter(std::unique_ptr<JAnimPlayer>& player) : player(player) { subscribe("e_gone"); }
        bool onEvent(const Event&) override
        {
            player.reset();
            return false;
        }
        std::unique_ptr<JAnimPlayer>& player;
    } deleter(player);
    RecordingListener after({"e_after"});
    player->didAppear();
    // 0.1 s makes three steps of 1/30 s, and the first already passes 0.03 s and sends "e_gone".
    // The other two steps and the second track must be dropped, because the player is gone by
    // then.
    player->update(secs(0.1));
    EXPECT_EQ(player, nullptr);
    EXPECT_TRUE(after.seen.empty());

    // A player in the current screen whose listener purges every screen: the
    // screen is retired at once and deleted at the start of the next frame.
    ASSERT_NE(stage.show("Purged", "<Layout><Widget name=\"w\"/><AnimPlayer name=\"p\" auto=\"a\" event=\"e_go\">" +
                                       anim + "</AnimPlayer></Layout>"),
              nullptr);
    // Purges from inside the event, while the screen being purged is in the middle of its own
    // update.
    struct Purger : EventListener {
        explicit Purger(Application& app) : app(app) { subscribe("e_gone"); }
        bool onEvent(const Event&) override
        {
            app.getLayoutManager()->purgeAllExcept(nullptr);
            app.getLayoutManager()->purgeUnusedLayouts();
            return false;
        }
        Application& app;
    } purger(stage.app());
    // Both listeners react to "e_gone"; from here on only the purger should act.
    deleter.unsubscribeAll();
    Layout* current = stage.screen();
    ASSERT_NE(current, nullptr);
    // The screen leaves the manager's list during this call but is not yet deleted, so the update
    // can return through it. `current` must not be used after deleteRetired().
    current->update(secs(0.1));
    EXPECT_EQ(stage.app().getLayoutManager()->getLoaded().count("Purged"), 0u);
    stage.app().getLayoutManager()->deleteRetired();
    // The player was deleted with its screen, so this event must no longer find it among the
    // listeners.
    sendJEvent("e_go", EventValue(), R"({"name": "a"})");
    // The one "e_after" comes from the update above: a player that is only retired still finishes
    // its step, unlike the deleted one in the first half.
    EXPECT_EQ(after.seen.size(), 1u);
}
