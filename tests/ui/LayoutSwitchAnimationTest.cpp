/*
 * Runs the transitions between two screens on a hand-driven clock and reads the alpha of both
 * screens along the way. Fade creates a transition by name, gives it the screens and puts it in an
 * EffectorGroup, which is updated in fixed steps. A finished transition leaves the group, so an
 * empty group marks the end. The expected alphas follow from elapsed time over duration, times 255
 * and cut to a whole number.
 */
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "animation/ActionWait.h"
#include "animation/AnimationController.h"
#include "animation/EffectorGroup.h"
#include "core/Factory.h"
#include "ui/JImage.h"
#include "ui/Layout.h"
#include "ui/LayoutSwitchAnimation.h"
#include "animation/EffectorClasses.h"
#include "ui/TransitionClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A transition by name in a group, updated once with zero time as the switcher does.
struct Fade {
    // The class registrations come first, because the factory finds a transition by its registered
    // name. A name that is no transition gives null, and the group then stays empty. setLayouts
    // has to run before the first update, which already changes the screens.
    Fade(const std::string& name, Widget* oldScreen, Widget* newScreen)
    {
        registerTransitionClasses();
        registerEffectorClasses();
        transition = im::Factory::create<LayoutSwitchAnimation>(name);
        if (transition != nullptr) {
            transition->setLayouts(oldScreen, newScreen);
            group.add(transition, true);
        }
        // Zero time passes, but the starting state is applied: after this call the new screen of a
        // crossfade has alpha 0.
        group.update(JTime());
    }
    void steps(int count, double ms = 20.0)
    {
        for (int i = 0; i < count; ++i)
            group.update(JTime::fromMilliseconds(ms));
    }
    LayoutSwitchAnimation* transition = nullptr;
    EffectorGroup group;
};

} // namespace

TEST(LayoutSwitchAnimation, FadesByTheClock)
{
    Widget oldScreen("old");
    Widget newScreen("new");
    Fade crossfade("crossfade", &oldScreen, &newScreen);
    EXPECT_EQ(alphaOf(&newScreen), 0u);
    EXPECT_EQ(alphaOf(&oldScreen), 255u);
    crossfade.steps(5);
    // 5 steps of 20 ms are 100 of 500 ms, and a fifth of 255 is 51. "crossfade" brings in the new
    // screen over an old one that stays opaque.
    EXPECT_EQ(alphaOf(&newScreen), 51u);
    EXPECT_EQ(alphaOf(&oldScreen), 255u);

    Widget a("a");
    Widget b("b");
    Fade crossfade2("crossfade2", &a, &b);
    EXPECT_EQ(alphaOf(&a), 255u);
    EXPECT_EQ(alphaOf(&b), 0u);
    crossfade2.steps(5, 50.0);
    // 250 of 500 ms is half way, 127.5 cut to 127. "crossfade2" moves both screens at once, one
    // down and the other up.
    EXPECT_EQ(alphaOf(&a), 127u);
    EXPECT_EQ(alphaOf(&b), 127u);
}

TEST(LayoutSwitchAnimation, EveryFadeEndsOpaque)
{
    struct Case {
        const char* name;
        bool withOld;
        int steps;
        double ms;
    };
    // The fades run with and without an old screen, and also in one step of 10 seconds. A step far
    // past the end must stop at full alpha and not overshoot.
    const Case cases[] = {
        {"crossfade", true, 25, 20.0},  {"crossfade2", true, 25, 20.0}, {"crossfade", false, 25, 20.0},
        {"crossfade2", false, 30, 20.0}, {"crossfade", true, 1, 10000.0}, {"crossfade2", true, 1, 10000.0},
    };
    for (const Case& c : cases) {
        Widget oldScreen("old");
        Widget newScreen("new");
        Fade fade(c.name, c.withOld ? &oldScreen : nullptr, &newScreen);
        ASSERT_NE(fade.transition, nullptr) << c.name;
        fade.steps(c.steps, c.ms);
        EXPECT_TRUE(fade.group.isEmpty()) << c.name << " " << c.steps;
        EXPECT_EQ(alphaOf(&newScreen), 255u) << c.name;
        // "crossfade2" fades the old screen out, so its alpha has to be put back at the end, or
        // the screen would be invisible when shown again.
        EXPECT_EQ(alphaOf(&oldScreen), 255u) << c.name;
    }
    // One step short of the end the fade still runs.
    Widget oldScreen("old");
    Widget newScreen("new");
    Fade fade("crossfade", &oldScreen, &newScreen);
    fade.steps(24);
    EXPECT_FALSE(fade.group.isEmpty());
    // 480 of 500 ms gives 244.8, cut to 244.
    EXPECT_EQ(alphaOf(&newScreen), 244u);
}

TEST(LayoutSwitchAnimation, NamesWithoutAFade)
{
    // "none" leaves at once without touching alpha; the others are no transition.
    for (const char* name : {"none", "", "no_such_fade", "EfxAlpha"}) {
        Widget oldScreen("old");
        Widget newScreen("new");
        // A half alpha serves as a marker: a fade would have set it to 0 in the zero-time update.
        newScreen.setAlpha(0.5f);
        Fade fade(name, &oldScreen, &newScreen);
        EXPECT_EQ(fade.transition != nullptr, std::string(name) == "none") << name;
        EXPECT_TRUE(fade.group.isEmpty()) << name;
        EXPECT_EQ(alphaOf(&newScreen), 127u) << name;
        EXPECT_EQ(alphaOf(&oldScreen), 255u) << name;
    }
}

TEST(LayoutSwitchAnimation, ScreensDestroyedMidFadeAreSkipped)
{
    auto oldScreen = std::make_unique<Widget>("old");
    auto newScreen = std::make_unique<Widget>("new");
    Fade fade("crossfade2", oldScreen.get(), newScreen.get());
    // 60 ms with both screens, 60 with the new one alone, then 600 with neither. That passes the
    // 500 ms of the fade, which must still end and leave the group although its screens are gone.
    fade.steps(3);
    oldScreen.reset();
    fade.steps(3);
    newScreen.reset();
    fade.steps(30);
    EXPECT_TRUE(fade.group.isEmpty());
}

// "crossfade_planet" into the game screen starts its scene animation in the
// first frame of the fade, once; into any other screen it only fades.
TEST(LayoutSwitchAnimation, PlanetFadeStartsTheSceneOfTheGameScreenOnce)
{
    struct Case {
        const char* screen;
        bool controller; // "show_scene" is a controller, else an image
        bool starts;
    };
    // The scene starts if the screen is called "Groups" and its "show_scene" is a controller. The
    // other two cases each break one of these conditions, and the fade must run as usual.
    const Case cases[] = {{"Groups", true, true}, {"Menu", true, false}, {"Groups", false, false}};
    for (const Case& c : cases) {
        Widget oldScreen("old");
        Layout newScreen;
        newScreen.setLayoutName(c.screen);
        // The scene hangs below a holder, so the transition has to search deeper than the direct
        // children of the screen.
        auto* holder = new Widget("holder");
        holder->setOwnedByParent(true);
        newScreen.addChild(holder, 0, false);
        AnimationController* scene = nullptr;
        if (c.controller) {
            scene = new AnimationController("show_scene");
            scene->setRoot(new ActionWait());
            holder->addChild(scene, 0, false);
            scene->setOwnedByParent(true);
        } else {
            auto* image = new JImage("show_scene");
            image->setOwnedByParent(true);
            holder->addChild(image, 0, false);
        }

        Fade fade("crossfade_planet", &oldScreen, &newScreen);
        ASSERT_NE(fade.transition, nullptr);
        if (scene != nullptr) {
            // No step has been made yet, so the start comes from the zero-time update in the
            // constructor of Fade.
            EXPECT_EQ(scene->isPlaying(), c.starts) << c.screen;
            if (c.starts)
                scene->pause(); // a second start would make it play again
        }
        fade.steps(2, 25.0);
        // This fade is shorter: 50 ms is half way and 100 ms the end.
        EXPECT_EQ(alphaOf(&oldScreen), 127u) << c.screen;
        EXPECT_EQ(alphaOf(&newScreen), 127u) << c.screen;
        fade.steps(2, 25.0);
        EXPECT_TRUE(fade.group.isEmpty()) << c.screen;
        EXPECT_EQ(alphaOf(&oldScreen), 255u) << c.screen;
        EXPECT_EQ(alphaOf(&newScreen), 255u) << c.screen;
        if (scene != nullptr) {
            // Still paused means that no later frame started the scene again. Stopped means that
            // it was not started at all.
            EXPECT_EQ(scene->getState(), c.starts ? AnimationController::kPaused : AnimationController::kStopped);
        }
    }
}
