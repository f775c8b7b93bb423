/*
 * Checks where tutorial arrows are placed, which layout file they load, who their parent is and
 * how long they live. A direction, given as a name, a code or a place on the screen, selects both
 * the file and the side of the target on which the arrow sits. The popup keeps one arrow per name
 * and reuses it, while the screen that holds the arrow may delete it independently. Many tests
 * therefore look an arrow up again by name after a change of screen or a clear.
 */
#include "TutorialTestSupport.h"

#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "tutorial/TutorialDirection.h"
#include "tutorial/TutorialPopup.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

using tutorialtest::TutorialWorld;

namespace {

const ofPoint kNoOffset(0, 0, 0);

} // namespace

TEST(TutorialPopup, DirectionNamesGiveTheirCodes)
{
    // An empty or unknown name falls back to left, 5. The two-sided codes listed here fit one
    // pattern, the first side shifted left by its own value plus the second side: down_right is 7
    // << 7 = 896 plus 6, and left_up is 5 << 5 = 160 plus 4.
    const std::pair<const char*, int> cases[] = {
        {"", 5},     {"left", 5},      {"sideways", 5}, {"up", 4},         {"right", 6},
        {"down", 7}, {"down_right", 902}, {"left_up", 164}, {"up_left", 69}, {"right_down", 391},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(TutorialPopup::directionFromName(name), code) << name;
}

TEST(TutorialPopup, DirectionPicksTheFileAndTheShift)
{
    struct Case {
        int direction;
        const char* file;
        float x, y; // the base position for the rectangle (100, 100, 44, 22)
    };
    // The rectangle's centre is (122, 111), and the shift is its size divided by 2.2, here 20
    // across and 10 down. Left adds 20 to x and right takes 20 off; up adds 10 to y and down takes
    // 10 off. A two-sided code shifts by its first side only, so 902 lands where 7 does.
    const Case cases[] = {
        {4, "tutorial/tutorial_arrow_up.xml", 122, 121},
        {5, "tutorial/tutorial_arrow_left.xml", 142, 111},
        {6, "tutorial/tutorial_arrow_right.xml", 102, 111},
        {7, "tutorial/tutorial_arrow_down.xml", 122, 101},
        {902, "tutorial/tutorial_arrow_down_right.xml", 122, 101},
        {164, "tutorial/tutorial_arrow_left_up.xml", 142, 111},
        {388, "tutorial/tutorial_arrow_right_up.xml", 102, 111},
        {70, "tutorial/tutorial_arrow_up_right.xml", 122, 121},
        // A code outside the table: the first file and the "up" shift.
        {3, "tutorial/tutorial_arrow_up.xml", 122, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        TutorialWorld w;
        Layout& screen = w.makeScreen("Groups");
        TutorialPopup popup;
        // With null as the last argument the arrow goes to the current screen.
        popup.showAtRect("a", "KEY", c.direction, ofRectangle(100, 100, 44, 22), kNoOffset, nullptr);
        TutorialArrow* arrow = popup.findArrow("a");
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getXmlFile(), c.file);
        EXPECT_NEAR(arrow->getBasePosition().x, c.x, 1e-3);
        EXPECT_NEAR(arrow->getBasePosition().y, c.y, 1e-3);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->getParent(), &screen);
        EXPECT_EQ(arrow->getZOrder(), 2000);
        EXPECT_EQ(arrow->getTextKey(), "KEY");
    }
}

TEST(TutorialPopup, TargetPropertiesOverride)
{
    TutorialWorld w;
    Layout& screen = w.makeScreen("Groups");
    Widget& target = TutorialWorld::addWidget(screen, "target", ofRectangle(200, 300, 44, 22));
    TutorialPopup popup;

    // An empty file name counts as none, so the direction still chooses the file.
    target.set("tutorial_file", "");
    popup.showAtWidget("a", "KEY", 6, &target, kNoOffset);
    EXPECT_EQ(popup.findArrow("a")->getXmlFile(), "tutorial/tutorial_arrow_right.xml");

    target.set("tutorial_file", "tutorial/special.xml");
    // The part that is no number reads as 0, and so does the absent third: (10, 0, 0) plus the
    // argument (1, 2, 3) gives (11, 2, 3).
    target.set("tut_offset", "10 x");
    popup.showAtWidget("a", "KEY", 6, &target, ofPoint(1, 2, 3));
    TutorialArrow* arrow = popup.findArrow("a");
    EXPECT_EQ(arrow->getXmlFile(), "tutorial/special.xml");
    EXPECT_FLOAT_EQ(arrow->getAmp(), 7.0f);
    EXPECT_EQ(arrow->getOffset(), ofPoint(11, 2, 3));
    // The offset is added once, as the arrow moves about its base.
    EXPECT_NEAR(arrow->getBasePosition().x, 222 - 20, 1e-3);
    EXPECT_NEAR(arrow->getBasePosition().y, 311, 1e-3);
    arrow->update(JTime::fromMilliseconds(20));
    // The arrow swings about base plus offset by no more than its amplitude, hence the wide
    // tolerance.
    EXPECT_NEAR(arrow->getPosition().x, 222 - 20 + 11, arrow->getAmp() + 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 311 + 2, arrow->getAmp() + 1e-3);

    // The presence of the property is enough to hide the arrow, even with an empty value.
    target.set("tut_no_show", "");
    popup.showAtWidget("a", "KEY", 6, &target, kNoOffset);
    EXPECT_FALSE(arrow->isVisible());
    popup.showInWidget("a", "KEY", 6, &target, kNoOffset);
    EXPECT_FALSE(arrow->isVisible());

    // `show` takes the direction from the target.
    target.remove("tut_no_show");
    // A file named by the target would win over the direction, so it is removed before the
    // direction is tested.
    target.remove("tutorial_file");
    target.set("tutorial_direction", "down");
    popup.show("b", "KEY", &target, kNoOffset);
    EXPECT_EQ(popup.findArrow("b")->getXmlFile(), "tutorial/tutorial_arrow_down.xml");
    // A null target under a new name creates no arrow at all.
    popup.show("c", "KEY", nullptr, kNoOffset);
    EXPECT_EQ(popup.findArrow("c"), nullptr);
}

TEST(TutorialPopup, ZeroRectangleOrMissingTargetHidesTheArrow)
{
    TutorialWorld w;
    w.makeScreen("Groups");
    TutorialPopup popup;
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    TutorialArrow* arrow = popup.findArrow("a");
    ASSERT_TRUE(arrow->isVisible());
    popup.showAtRect("a", "KEY", 5, ofRectangle(0, 0, 0, 0), kNoOffset, nullptr);
    EXPECT_FALSE(arrow->isVisible());
    // Shown again, so that the null target below has a visible arrow to hide. The pointer stays
    // good because the name's widget is reused.
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    popup.showAtWidget("a", "KEY", 5, nullptr, kNoOffset);
    EXPECT_FALSE(arrow->isVisible());
}

TEST(TutorialPopup, OneWidgetPerNameUntilClear)
{
    TutorialWorld w;
    Layout& screen = w.makeScreen("Groups");
    TutorialPopup popup;
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    TutorialArrow* first = popup.findArrow("a");
    // Another text, direction and place under the same name change the existing arrow and add no
    // second child.
    popup.showAtRect("a", "OTHER", 6, ofRectangle(30, 10, 20, 20), kNoOffset, nullptr);
    EXPECT_EQ(popup.findArrow("a"), first);
    EXPECT_EQ(screen.getChildren().size(), 1u);
    // The popup forgets the arrow at once, but the screen keeps the marked widget until its next
    // update.
    popup.clear();
    EXPECT_TRUE(first->isMarkedForRemoval());
    EXPECT_EQ(popup.findArrow("a"), nullptr);
    screen.update(JTime::fromSeconds(0.01)); // the screen deletes the marked arrow
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    ASSERT_NE(popup.findArrow("a"), nullptr);
    EXPECT_EQ(screen.getChildren().size(), 1u);
}

TEST(TutorialPopup, AnimatedAreaHostsTheArrowsInPortrait)
{
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        TutorialWorld w;
        w.world.env.setLandscape(landscape);
        Layout& screen = w.makeScreen("Groups");
        Widget& area = TutorialWorld::addWidget(screen, "animated_area", ofRectangle(0, 0, 1024, 768));
        TutorialPopup popup;
        popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
        // The area is the parent in both orientations; only the area's own z order depends on
        // them.
        EXPECT_EQ(popup.findArrow("a")->getParent(), &area);
        EXPECT_EQ(popup.findArrow("a")->getZOrder(), 2000);
        EXPECT_EQ(area.getZOrder(), landscape ? 100 : 999);
    }
}

TEST(TutorialPopup, ShowInWidgetPlacesTheArrowInsideTheTarget)
{
    TutorialWorld w;
    Layout& screen = w.makeScreen("Planet");
    Widget& target = TutorialWorld::addWidget(screen, "back", ofRectangle(500, 600, 44, 22));
    target.set("tut_offset", "1,2,3");
    TutorialPopup popup;
    popup.showInWidget("back_popup", "PLANET_HINT1", 7, &target, ofPoint(10, 0, 0));
    TutorialArrow* arrow = popup.findArrow("back_popup");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), &target);
    EXPECT_NEAR(arrow->getBasePosition().x, 22 + 1 + 10, 1e-3);
    // The coordinates are local to the target, whose centre is (22, 11). Down takes 22 / 2.2 = 10
    // off y, and the property adds 2, which gives 3.
    EXPECT_NEAR(arrow->getBasePosition().y, 11 - 10 + 2, 1e-3);
    EXPECT_NEAR(arrow->getBasePosition().z, 3, 1e-3);
    // Both offsets went into the base here, unlike showAtWidget, which leaves them to the arrow.
    // Keeping them in both places would add them twice.
    EXPECT_EQ(arrow->getOffset(), ofPoint(0, 0, 0));
}

TEST(TutorialPopup, ArrowsOfAPurgedScreenAreNeverTouched)
{
    TutorialWorld w;
    w.makeScreen("Groups");
    TutorialPopup popup;
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    ASSERT_NE(popup.findArrow("a"), nullptr);
    w.makeScreen("Groups"); // the old screen and its arrow are deleted
    EXPECT_EQ(popup.findArrow("a"), nullptr);
    // The arrow is already freed, so clear must not reach it through a kept pointer.
    popup.clear();
    popup.showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    EXPECT_EQ(popup.findArrow("a")->getParent(), w.layout.get());
}

TEST(TutorialPopup, AnArrowWithoutParentGoesWithThePopup)
{
    TutorialWorld w; // no current screen: the arrow is loaded but placed nowhere
    auto popup = std::make_unique<TutorialPopup>();
    popup->showAtRect("a", "KEY", 5, ofRectangle(10, 10, 20, 20), kNoOffset, nullptr);
    ASSERT_NE(popup->findArrow("a"), nullptr);
    // No widget tree owns this arrow, so freeing it is left to the popup.
    EXPECT_EQ(popup->findArrow("a")->getParent(), nullptr);
    popup.reset(); // freed under AddressSanitizer's leak check
}

TEST(TutorialDirection, FollowsThePropertyOrThePlaceOnTheScreen)
{
    TutorialWorld w;
    // Nearness to an edge is measured against the design size, so it is fixed before any frame is
    // judged.
    ScreenScaler::instance().setDesignSize(1024, 768);
    Layout& screen = w.makeScreen("Groups");
    struct Case {
        ofRectangle frame;
        const char* property;
        int code;
    };
    // The nearer edge comes first in a corner's code: centre (10, 20) is 10 from the left and 20
    // from the top, so left_up, 164. Centre (910, 710) is 58 from the bottom and 114 from the
    // right, which is no corner, so plain down, 7. The property in the last case overrides the
    // place.
    const Case cases[] = {
        {ofRectangle(0, 10, 20, 20), nullptr, 164},    // centre (10, 20): a corner, nearer the left edge
        {ofRectangle(10, 0, 20, 10), nullptr, 69},     // centre (20, 5): nearer the top edge
        {ofRectangle(900, 700, 20, 20), nullptr, 7},   // bottom right, nearer the bottom
        {ofRectangle(1000, 300, 20, 20), nullptr, 6},  // right edge
        {ofRectangle(300, 300, 20, 20), "down", 7},
    };
    for (const Case& c : cases) {
        Widget& widget = TutorialWorld::addWidget(screen, "w", c.frame);
        if (c.property != nullptr)
            widget.set("tutorial_direction", c.property);
        EXPECT_EQ(tutorialDirectionFor(&widget), c.code) << c.frame.x << "," << c.frame.y;
    }
    EXPECT_EQ(tutorialDirectionFor(nullptr), 5);
}
