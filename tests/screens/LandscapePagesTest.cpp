// The landscape field's element page and groups list over the fixture game:
// display order up to the first missing slot, exact element lookup, drop
// targets, the sketch reference, clicks during animations, the grid template
// by group count, cell scaling and centring, and new groups at the next
// showing.
#include "LandscapeFixture.h"

#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/GroupLandscapeGameWidget.h"
#include "screens/GroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "ui/JImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const JTime kPageFrame = JTime::fromMilliseconds(20);

class LandscapePagesTest : public LandscapeFieldFixture {
protected:
    static std::vector<std::string> names(const BaseGroupLandscapeWidgetElements& page)
    {
        std::vector<std::string> out;
        for (Widget* item : page.getPlacedItems())
            out.push_back(item->getName());
        return out;
    }
};

TEST_F(LandscapePagesTest, ElementsInDisplayOrderUpToTheFirstMissingSlot)
{
    ASSERT_NE(field.getElementPage(0), nullptr);
    ASSERT_NE(field.getGroupPane(0), nullptr);
    // Slot "3" goes: the fourth element of "Basic" is not shown.
    Widget* slot = page(0).findChild("3", true);
    ASSERT_NE(slot, nullptr);
    slot->detachFromParent();
    delete slot;
    game().openElement("Steam", 0, false);
    struct Case {
        const char* group;
        std::vector<std::string> placed;
    };
    const Case cases[] = {
        {"Basic", {"Air0", "Earth1", "Fire2"}},
        // Opened first, then the rest: Cloud is not opened yet.
        {"Vapour", {"Steam0", "empty1"}},
    };
    for (const Case& c : cases) {
        page(0).setGroup(c.group);
        EXPECT_EQ(names(page(0)), c.placed) << c.group;
        EXPECT_EQ(page(0).getElementList().size(), std::string(c.group) == "Basic" ? 4u : 2u);
        // The page shows its own group button and sketch.
        ASSERT_NE(page(0).getGroupButton(), nullptr);
        EXPECT_EQ(page(0).getGroupButton()->getGroupName(), c.group);
        EXPECT_EQ(page(0).getSketchPath(), std::string("groups/sketch/") + c.group + ".png");
    }
    // An empty picture takes the template's picture; opened ones get the field as delegate.
    auto* empty = dynamic_cast<JImage*>(page(0).getPlacedItems()[1]);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getImage(), env.cache().getImage("empty.png"));
    env.cache().releaseImage("empty.png");
    auto* steam = dynamic_cast<BaseElementImage*>(page(0).getPlacedItems()[0]);
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->getDelegate(), static_cast<ElementImageDelegate*>(&field));

    // An unchanged list does not rebuild the page.
    Widget* before = page(0).getPlacedItems()[0];
    frames(3);
    EXPECT_EQ(page(0).getPlacedItems()[0], before);

    // An empty group name: an empty page without sketch.
    page(0).setGroup("");
    frames(1);
    EXPECT_TRUE(page(0).getPlacedItems().empty());
    EXPECT_TRUE(page(0).getSketchPath().empty());
}

TEST_F(LandscapePagesTest, SketchReferenceIsGivenBackBeforeTheNextAndAtTheEnd)
{
    page(0).setGroup("Basic");
    EXPECT_EQ(env.cache().getReferenceCount("groups/sketch/Basic.png"), 1u);
    page(0).setGroup("Vapour");
    EXPECT_EQ(env.cache().getReferenceCount("groups/sketch/Basic.png"), 0u);
    EXPECT_EQ(env.cache().getReferenceCount("groups/sketch/Vapour.png"), 1u);
    {
        auto extra = std::make_unique<GroupLandscapeWidgetElements>();
        extra->loadXmlFile("landscape_field.xml");
        auto* own = extra->findChildAs<BaseGroupLandscapeWidgetElements>("elements", true);
        ASSERT_NE(own, nullptr);
        own->setGroup("Vapour");
        EXPECT_EQ(env.cache().getReferenceCount("groups/sketch/Vapour.png"), 2u);
    }
    EXPECT_EQ(env.cache().getReferenceCount("groups/sketch/Vapour.png"), 1u);
}

TEST_F(LandscapePagesTest, ElementLookupIsByExactNameInEitherOrder)
{
    for (bool longerFirst : {true, false}) {
        GroupLandscapeWidgetElements bare;
        std::vector<std::unique_ptr<ElementImage>> pictures;
        for (const char* name : longerFirst ? std::vector<const char*>{"Seaweed", "Sea"}
                                            : std::vector<const char*>{"Sea", "Seaweed"}) {
            pictures.push_back(std::make_unique<ElementImage>(name, std::string(name) + std::to_string(pictures.size())));
            bare.addPlacedItem(pictures.back().get());
        }
        BaseElementImage* sea = bare.findElementPicture("Sea");
        ASSERT_NE(sea, nullptr) << longerFirst;
        EXPECT_EQ(sea->getElementName(), "Sea") << longerFirst;
        EXPECT_EQ(bare.findElementPicture("Se"), nullptr);
        // The placed items are the test's here.
        for (auto& picture : pictures)
            (void)picture.release();
        bare.clearPage();
        EXPECT_TRUE(bare.getPlacedItems().empty());
    }
}

TEST_F(LandscapePagesTest, DropTargetSkipsEmptyAndHiddenPicturesAndKeepsTheEarlierOnATie)
{
    game().openElement("Steam", 0, false);
    page(0).setGroup("Vapour");
    page(0).setVisible(true);
    ElementImage copy("Fire", "drag");
    field.getDragLayer().addChild(&copy, 0, true);
    const ofRectangle slots = page(0).findChild("elements_placeholder", true)->getFrame();
    // In the field: left side at (0, 50), slots at (20, 120) in the page.
    auto over = [&](float x, float y, float w, float h) {
        copy.setFrame(ofRectangle(x, 50 + slots.y + y, w, h));
        float fraction = -1.0f;
        BaseElementImage* found = page(0).findDropTarget(&copy, fraction);
        return std::make_pair(found, fraction);
    };
    // Half over Steam (slot 0 at x 20).
    auto [steam, half] = over(slots.x + 40, 0, 80, 100);
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->getElementName(), "Steam");
    EXPECT_FLOAT_EQ(half, 0.5f);
    // Over the empty picture of Cloud only: nothing.
    EXPECT_EQ(over(slots.x + 110, 0, 80, 100).first, nullptr);
    // A hidden picture is not a target.
    steam->setVisible(false);
    EXPECT_EQ(over(slots.x, 0, 80, 100).first, nullptr);
    steam->setVisible(true);
    copy.detachFromParent();

    // Two pictures covered alike: the earlier placed wins.
    page(0).setGroup("Basic");
    auto [tie, share] = over(slots.x + 60, 0, 70, 100);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->getElementName(), "Air");
    EXPECT_FLOAT_EQ(share, 0.25f);
    copy.detachFromParent();
}

TEST_F(LandscapePagesTest, ClicksDuringAFlightOrAnOpeningDoNothing)
{
    std::vector<GroupImage*> buttons = pane(0).getGroupButtons();
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->performClick();
    EXPECT_EQ(field.opened, std::vector<std::string>{"Basic"});
    EXPECT_TRUE(pane(0).isAnimating());
    EXPECT_TRUE(page(0).isAnimating());
    // A second click while the button flies, and one on the page's group button while it opens.
    buttons[0]->performClick();
    ASSERT_NE(page(0).getGroupButton(), nullptr);
    page(0).getGroupButton()->performClick();
    EXPECT_EQ(field.opened.size(), 1u);
    EXPECT_TRUE(field.closed.empty());
    frames(15);
    EXPECT_FALSE(page(0).isAnimating());
    page(0).getGroupButton()->performClick();
    EXPECT_EQ(field.closed, std::vector<std::string>{"Basic"});
}

TEST_F(LandscapePagesTest, ASpotlightStartedDuringTheClosingIsNotHiddenByIt)
{
    page(0).setGroup("Basic");
    page(0).animateOpen("Basic", 0.0);
    frames(2);
    page(0).animateClose("Basic", 0.2);
    frames(3);
    ASSERT_TRUE(page(0).isAnimating());
    page(0).spotlightElement("Fire", 0.7, 0.0);
    frames(80);
    EXPECT_FALSE(page(0).isAnimating());
    EXPECT_TRUE(page(0).isVisible());
    BaseElementImage* fire = page(0).findElementPicture("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(page(0).findElementPicture("Air")->getAlpha(), 0.0f);
}

// Seven made-up groups instead of the game's.
struct LandscapeSevenGroups : GroupLandscapeWidgetGroups {
    void collectGroups() override { groupNames() = {"A", "B", "C", "D", "E", "F", "G"}; }
};

TEST_F(LandscapePagesTest, GridByGroupCountScaledDownNeverUpAndCentred)
{
    struct Case {
        float width;
        float cell;
        float offsetX;
        float offsetY;
    };
    // Template "7": four columns, two rows; group pictures are 48 x 48; the pane is 300 high.
    const Case cases[] = {
        {96.0f, 24.0f, 0.0f, (300.0f - 2 * 24.0f) / 2},
        {1000.0f, 48.0f, (1000.0f - 4 * 48.0f) / 2, (300.0f - 2 * 48.0f) / 2},
    };
    for (const Case& c : cases) {
        LandscapeSevenGroups grid;
        grid.setFrame(ofRectangle(0, 0, c.width, 300));
        grid.willAppear();
        grid.update(kPageFrame);
        ASSERT_EQ(grid.getGroupButtons().size(), 7u);
        EXPECT_FLOAT_EQ(grid.getCellWidth(), c.cell) << c.width;
        EXPECT_FLOAT_EQ(grid.getCellHeight(), c.cell) << c.width;
        EXPECT_FLOAT_EQ(grid.getOffsetX(), c.offsetX) << c.width;
        // "F" (index 5) stands in column 1 of row 1.
        const ofRectangle f = grid.getGroupButtons()[5]->getFrame();
        EXPECT_FLOAT_EQ(f.x, c.offsetX + c.cell) << c.width;
        EXPECT_FLOAT_EQ(f.y, c.offsetY + c.cell) << c.width;
        EXPECT_FLOAT_EQ(f.width, c.cell) << c.width;
        EXPECT_EQ(grid.getGroupButtons()[5]->getGroupName(), "F");

        // Without a place for index 6 its button is hidden.
        Widget* place = grid.getGridWidget().findChild("7", false)->findChild("6", false);
        ASSERT_NE(place, nullptr);
        place->detachFromParent();
        delete place;
        grid.arrangeChildren();
        EXPECT_FALSE(grid.getGroupButtons()[6]->isVisible());
        EXPECT_TRUE(grid.getGroupButtons()[5]->isVisible());
        grid.didDisappear();
    }
}

TEST_F(LandscapePagesTest, AGroupOpenedMeanwhileAppearsAtTheNextShowing)
{
    ASSERT_EQ(pane(0).getGroupNames(), std::vector<std::string>{"Basic"});
    game().openElement("Steam", 0, false);
    frames(3);
    EXPECT_EQ(pane(0).getGroupButtons().size(), 1u);
    field.didDisappear();
    field.willAppear();
    frames(2);
    EXPECT_EQ(pane(0).getGroupNames(), (std::vector<std::string>{"Basic", "Vapour"}));
    EXPECT_EQ(pane(0).getGroupButtons().size(), 2u);
}

} // namespace
