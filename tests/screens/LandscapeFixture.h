/*
 * Builds layouts as XML text and gives each test a field loaded from them, already shown and
 * advanced two frames. SetUp writes pictures and layouts into the test environment first and then
 * loads the field, which reads them. From there a test sends requests or touches to the field and
 * moves time on with frames(), 20 milliseconds a step; nothing here advances by itself. The field
 * logs group openings and closings before passing them to the real implementation, so tests can
 * check both the requests and their effects.
 */
#pragma once

// A small landscape field layout for the tests: two sides 500 x 700 side by
// side, each with a groups list and an element page of four slots
// 100 x 120 in a row ("0" to "3"), the template "empty" 80 x 100, and the
// panes "search_panel" and "hint1"; the two search buttons with a state
// "close". Element pictures of the test environment are 80 x 100.
#include "ScreensTestSupport.h"

#include <string>

// Slots start every 110 units, at 0, 110, 220 and 330, leaving gaps of 10; the last one ends at
// 430, inside the 460 wide placeholder.
inline std::string landscapeSide(const std::string& name, int x)
{
    std::string slots;
    for (int i = 0; i < 4; ++i)
        slots += "<Widget name=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i * 110) +
                 "\" y=\"0\" width=\"100\" height=\"120\"/>";
    return "<PaneController name=\"" + name + "\" x=\"" + std::to_string(x) +
           "\" y=\"50\" width=\"500\" height=\"700\">"
           "<Widget name=\"game\" width=\"500\" height=\"700\">"
           "<GroupLandscapeWidgetGroups name=\"groups\" width=\"500\" height=\"700\"/>"
           "<GroupLandscapeWidgetElements name=\"elements\" width=\"500\" height=\"700\">"
           "<Widget name=\"group_placeholder\" x=\"10\" y=\"10\" width=\"96\" height=\"96\"/>"
           "<Image name=\"group_sketch\" x=\"200\" y=\"10\" width=\"96\" height=\"96\"/>"
           "<Widget name=\"elements_placeholder\" x=\"20\" y=\"120\" width=\"460\" height=\"500\">" +
           slots +
           "</Widget>"
           "<Image name=\"empty\" image=\"empty.png\" visible=\"0\" width=\"80\" height=\"100\"/>"
           "</GroupLandscapeWidgetElements>"
           "</Widget>"
           "<Widget name=\"search_panel\" width=\"500\" height=\"700\"/>"
           "<Widget name=\"hint1\" width=\"500\" height=\"700\"/>"
           "<Widget name=\"log_panel\" width=\"500\" height=\"700\"/>"
           "</PaneController>";
}

// The right side starts at 524 and ends at 1024, the full width, which leaves 24 units between the
// sides. Tests that compute shifts between the sides depend on these positions.
inline std::string landscapeFieldLayout()
{
    return "<Widget name=\"game\" width=\"1024\" height=\"768\">" + landscapeSide("left", 0) +
           landscapeSide("right", 524) +
           "<Button name=\"search_button_left\" x=\"0\" y=\"0\" width=\"40\" height=\"40\">"
           "<State name=\"close\" image=\"close.png\"/></Button>"
           "<Button name=\"search_button_right\" x=\"900\" y=\"0\" width=\"40\" height=\"40\">"
           "<State name=\"close\" image=\"close.png\"/></Button>"
           "</Widget>";
}

// Grid templates for 1 to 8 groups, four to a row.
inline std::string landscapeGridLayout()
{
    std::string text = "<Widget name=\"closed\">";
    for (int n = 1; n <= 8; ++n) {
        text += "<Widget name=\"" + std::to_string(n) + "\">";
        // Column is i % 4 and row i / 4, in cells of size 1: with n = 6, cell 4 lies at (0, 1) and
        // cell 5 at (1, 1).
        for (int i = 0; i < n; ++i)
            text += "<Widget name=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 4) + "\" y=\"" +
                    std::to_string(i / 4) + "\" width=\"1\" height=\"1\"/>";
        text += "</Widget>";
    }
    return text + "<Widget name=\"x\"/></Widget>";
}

#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/GroupLandscapeGameWidget.h"
#include "screens/GroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeWidgetGroups.h"

#include <gtest/gtest.h>

#include <vector>

// A field that counts the page's and pane's requests.
struct LandscapeCountingField : GroupLandscapeGameWidget {
    void openGroup(GroupLandscapeWidgetGroups* pane, const std::string& group, bool immediate) override
    {
        opened.push_back(group);
        GroupLandscapeGameWidget::openGroup(pane, group, immediate);
    }
    void closeGroupPane(BaseGroupLandscapeWidgetElements* page, const std::string& group, bool immediate) override
    {
        closed.push_back(group);
        GroupLandscapeGameWidget::closeGroupPane(page, group, immediate);
    }
    std::vector<std::string> opened;
    std::vector<std::string> closed;
};

// The fixture game with the field above, shown and settled.
class LandscapeFieldFixture : public ::testing::Test {
protected:
    static constexpr JTime kStep = JTime::fromMilliseconds(20);

    // The order matters: the files have to exist before the field loads its layout, and the layout
    // has to be loaded before willAppear.
    void SetUp() override
    {
        env.makeCurrentGame();
        env.addPicture("empty.png", 80, 100);
        env.addPicture("groups/sketch/Basic.png", 96, 96);
        env.addPicture("groups/sketch/Vapour.png", 96, 96);
        env.writeLayout("landscape_field.xml", landscapeFieldLayout());
        env.writeLayout(GroupLandscapeWidgetGroups::kGridFile, landscapeGridLayout());
        field.loadXmlFile("landscape_field.xml");
        field.willAppear();
        frames(2);
    }
    void TearDown() override { field.didDisappear(); }

    // Fifty frames make one second; tests turn durations into frame counts this way.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            field.update(kStep);
    }
    Game& game() { return *env.application().getGameFlow()->getCurrentGame(); }
    BaseGroupLandscapeWidgetElements& page(int side) { return *field.getElementPage(side); }
    GroupLandscapeWidgetGroups& pane(int side) { return *field.getGroupPane(side); }

    // Declared before the field, so the environment is constructed first and still exists while
    // the field is destroyed.
    ScreensEnvironment env;
    LandscapeCountingField field;
};
