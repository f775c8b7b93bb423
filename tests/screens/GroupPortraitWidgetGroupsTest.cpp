// The group grid placed by a template: the child named by the group count
// gives each group's cell; a missing cell hides its button; only a "right"
// template shows nothing.
#include "ScreensTestSupport.h"

#include "screens/GroupImage.h"
#include "screens/GroupPortraitWidgetGroups.h"

#include <gtest/gtest.h>

namespace {

// A count child "N" with position children for the given indexes at (i, i % 2).
Widget* countChild(Widget& parent, int n, const std::vector<int>& indexes)
{
    auto* count = new Widget(std::to_string(n));
    count->setOwnedByParent(true);
    parent.addChild(count, 0, true);
    for (int i : indexes) {
        auto* position = new Widget(std::to_string(i));
        position->setOwnedByParent(true);
        position->setFrame(ofRectangle(static_cast<float>(i), static_cast<float>(i % 2), 1, 1));
        count->addChild(position, 0, true);
    }
    return count;
}

TEST(GroupPortraitWidgetGroups, TemplateCellsPlaceTheButtons)
{
    ScreensEnvironment env;
    GroupPortraitWidgetGroups grid;
    countChild(grid.templateFor(GroupPortraitWidgetGroups::Left), 4, {0, 1, 2, 3});
    countChild(grid.templateFor(GroupPortraitWidgetGroups::Left), 5, {0, 1, 2, 4});
    const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
    grid.setGroupNames(names);
    for (int round = 0; round < 2; ++round) {
        grid.arrangeChildren();
        ASSERT_EQ(grid.getButtons().size(), 5u);
        EXPECT_EQ(grid.getShownGroupNames(), names);
        for (int i = 0; i < 5; ++i) {
            GroupImage* button = grid.getButtons()[static_cast<size_t>(i)];
            EXPECT_EQ(button->getGroupName(), names[static_cast<size_t>(i)]);
            // The count child "5" has no cell for index 3: that button stays hidden.
            EXPECT_EQ(button->isVisible(), i != 3) << i;
            if (i != 3) {
                EXPECT_FLOAT_EQ(button->getFrame().x, 48.0f * i) << i;
                EXPECT_FLOAT_EQ(button->getFrame().y, 48.0f * (i % 2)) << i;
            }
        }
    }
}

TEST(GroupPortraitWidgetGroups, OnlyARightTemplateShowsNothing)
{
    ScreensEnvironment env;
    GroupPortraitWidgetGroups grid;
    countChild(grid.templateFor(GroupPortraitWidgetGroups::Right), 2, {0, 1});
    grid.setGroupNames({"A", "B"});
    grid.arrangeChildren();
    EXPECT_TRUE(grid.getButtons().empty());
}

} // namespace
