// Page controllers, grids and the event switchboard: which page shows, where
// grid cells land, and which events a switchboard answers with.
#include "UiTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "support/StdoutCapture.h"
#include "ui/EventSwitchWidget.h"
#include "ui/GridWidget.h"
#include "ui/PageController.h"
#include "ui/WidgetArrange.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the markup under root and returns the first direct child of type T. When there is none the
// expectation fails and the result is nullptr, but the test goes on, so callers that use the
// pointer depend on their markup holding a T at the top level.
template <class T>
T* loadOne(Widget& root, UiEnvironment& env, const std::string& xml)
{
    // Each load its own file: the loader caches documents by name.
    static int serial = 0;
    std::string name = "containers" + std::to_string(++serial) + ".xml";
    env.writeLayout(name, "<Layout>" + xml + "</Layout>");
    root.loadXmlFile(name);
    T* found = nullptr;
    for (Widget* child : root.getChildren()) {
        if ((found = dynamic_cast<T*>(child)) != nullptr)
            break;
    }
    EXPECT_NE(found, nullptr);
    return found;
}

// Joins the names of the visible direct children with commas. A visible unnamed child after "p1"
// would give "p1,", so an exact match also proves that the unnamed page is hidden.
std::string shownPages(Widget& pages)
{
    std::string out;
    for (Widget* child : pages.getChildren())
        if (child->isVisible())
            out += (out.empty() ? "" : ",") + child->getName();
    return out;
}

// The event is a local, so listeners must be done with it when send() returns; the tests also read
// the results straight after the call.
void sendList(const std::string& name, const std::vector<std::string>& list)
{
    Event event(name, EventValue(), EventValue(list));
    EventDispatcher::instance().send(&event);
}

// As sendList(), but the event carries the address of a local Json, which listeners may not keep
// either.
void sendJson(const std::string& name, const std::string& text)
{
    Json json(text);
    Event event(name, EventValue(), EventValue(&json));
    EventDispatcher::instance().send(&event);
}

// Writes "name data-text sender" for each event it hears.
class Recorder : public EventListener {
public:
    explicit Recorder(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    // An event without JSON data is recorded with "-". onHeard runs after the record is stored, so
    // an event sent from inside it finds this one already listed.
    bool onEvent(const Event& event) override
    {
        Json* json = event.data.json();
        heard.push_back(event.name + " " + (json != nullptr ? json->toString("") : std::string("-")));
        senders.push_back(event.sender.object<EventSwitchWidget>());
        if (onHeard)
            onHeard(event);
        return false;
    }
    std::vector<std::string> heard;
    std::vector<EventSwitchWidget*> senders;
    std::function<void(const Event&)> onHeard;
};

// The unnamed page cannot be chosen by name, and "p3" carries a condition that keeps it hidden
// even when it is the current page.
const char* const kPages = "<Widget name=\"p1\"/><Widget/><Widget name=\"p2\"/>"
                           "<Widget name=\"p3\" show_if=\"0\"/>";

} // namespace

TEST(PageController, ShowsOnePageAndSwitchesByNameList)
{
    UiEnvironment env;
    {
        Widget root;
        auto* pages = loadOne<PageController>(root, env, std::string("<PageController event=\"e_page\">") + kPages +
                                                             "</PageController>");
        root.willAppear();
        EXPECT_EQ(shownPages(*pages), "p1");
        sendList("e_page", {"p2"});
        EXPECT_EQ(shownPages(*pages), "p2");
        // An unknown name, the page already shown and an empty list all leave "p2" in place.
        for (const std::vector<std::string>& list : {std::vector<std::string>{"nothing"},
                                                     std::vector<std::string>{"p2"}, std::vector<std::string>{}})
            sendList("e_page", list);
        sendJson("e_page", R"({"page":"p1"})");
        EXPECT_EQ(pages->getCurrentPage(), "p2");
        // A page hidden by its condition stays hidden when selected.
        sendList("e_page", {"p3"});
        // The selection moves on although nothing can be seen: "p2" is hidden and "p3" fails its
        // condition.
        EXPECT_EQ(pages->getCurrentPage(), "p3");
        EXPECT_EQ(shownPages(*pages), "");
        // Remembered across a disappearance.
        root.willDisappear();
        root.didDisappear();
        // Sent while the controller is off screen, so it is missed and "p3" is still current on
        // return.
        sendList("e_page", {"p1"});
        root.willAppear();
        EXPECT_EQ(pages->getCurrentPage(), "p3");
        root.willDisappear();
    }
    {
        // "start" without "reset": the start page at the first appearance.
        Widget root;
        auto* pages = loadOne<PageController>(
            root, env, std::string("<PageController event=\"e_page\" start=\"p2\">") + kPages + "</PageController>");
        root.willAppear();
        EXPECT_EQ(shownPages(*pages), "p2");
        // The start page is applied once: after this switch the second appearance keeps "p1".
        sendList("e_page", {"p1"});
        root.willDisappear();
        root.willAppear();
        EXPECT_EQ(shownPages(*pages), "p1");
        root.willDisappear();
    }
    {
        // "reset" 1: back to the start at each appearance.
        Widget root;
        // No start is given, so the first page is the one returned to.
        auto* pages = loadOne<PageController>(
            root, env, std::string("<PageController event=\"e_page\" reset=\"1\">") + kPages + "</PageController>");
        root.willAppear();
        sendList("e_page", {"p2"});
        root.willDisappear();
        root.willAppear();
        EXPECT_EQ(shownPages(*pages), "p1");
        root.willDisappear();
    }
}

TEST(GridWidget, FillsColumnsOrRowsAndSkipsHiddenChildren)
{
    UiEnvironment env;
    struct Case {
        const char* type;
        const char* hidden;
        std::vector<ofPoint> places;
    };
    // The grid is 300 × 200 with 100 × 100 cells, so 3 columns by 2 rows. By default a column is
    // filled first, which puts child 2 at (100, 0); with "h" a row is filled first, which puts
    // child 3 at (0, 100). A hidden "c1" takes no cell: "c2" moves up to (0, 100) and "c1" keeps
    // its own position.
    std::vector<Case> cases = {
        {"", "", {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}}},
        {" grid_type=\"h\"", "", {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}}},
        {"", "c1", {{0, 0}, {-1, -1}, {0, 100}, {100, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        Widget root;
        std::string xml = std::string("<Grid width=\"300\" height=\"200\"") + c.type + ">";
        for (int i = 0; i < 5; ++i) {
            std::string name = "c" + std::to_string(i);
            // Starts at (-1, -1), which is no cell's position, so a child the grid did not place
            // can be told from one placed at (0, 0). An empty hidden name matches no child.
            xml += "<Widget name=\"" + name + "\" x=\"-1\" y=\"-1\" width=\"100\" height=\"100\"" +
                   (name == c.hidden ? " visible=\"0\"" : "") + "/>";
        }
        auto* grid = loadOne<GridWidget>(root, env, xml + "</Grid>");
        root.willAppear();
        for (int i = 0; i < 5; ++i) {
            ofPoint at = grid->findChild("c" + std::to_string(i), false)->getPosition();
            EXPECT_EQ(at.x, c.places[i].x) << c.type << c.hidden << i;
            EXPECT_EQ(at.y, c.places[i].y) << c.type << c.hidden << i;
        }
        root.willDisappear();
    }
}

TEST(EventSwitchWidget, AnswersCasesWhileOnAndShown)
{
    UiEnvironment env;
    // Both the case "e_case" and the group "g" are declared twice, and the later declaration
    // counts: the case answers with "g", not "old", and the group sends "e_g1" and "e_g2", not
    // "e_x".
    const std::string body =
        "<Case id=\"e_case\" group=\"old\"/><Case id=\"e_case\" group=\"g\"/><Case id=\"e_both\" group=\"g\"/>"
        "<Group id=\"g\"><Event id=\"e_x\">{\"n\":0}</Event></Group>"
        "<Group id=\"g\"><Event id=\"e_g1\">{\"n\":1}</Event><Event id=\"e_g2\">{\"n\":2}</Event></Group>"
        "<Group id=\"old\"><Event id=\"e_old\"/></Group>";
    // Neither a missing enable nor "true" switches the board on at the start; the blocks further
    // down use "1" for that.
    for (const char* enable : {"", " enable=\"true\""}) {
        Widget root;
        auto* board = loadOne<EventSwitchWidget>(
            root, env, std::string("<EventSwitchWidget event=\"e_ctrl\"") + enable + ">" + body + "</EventSwitchWidget>");
        Recorder recorder({"e_g1", "e_g2", "e_old", "e_x"});
        std::vector<std::string> order;
        recorder.onHeard = [&order](const Event& event) { order.push_back("heard " + event.name); };
        root.willAppear();
        sendEvent(std::make_unique<Event>("e_case").get());
        EXPECT_TRUE(recorder.heard.empty()) << enable;
        sendJson("e_ctrl", R"({"enable":true})");
        EXPECT_TRUE(board->isEnabled());
        sendEvent(std::make_unique<Event>("e_case").get());
        EXPECT_EQ(recorder.heard, (std::vector<std::string>{R"(e_g1 { "n" : 1 })", R"(e_g2 { "n" : 2 })"}));
        EXPECT_EQ(recorder.senders, (std::vector<EventSwitchWidget*>{board, board}));
        // Off by a number, a list, no data.
        for (int i = 0; i < 3; ++i) {
            // Switched on again in each pass, so that the data under test is seen to turn the
            // board off rather than finding it off already. Even the number 1 is not taken for
            // true here.
            sendJson("e_ctrl", R"({"enable":true})");
            if (i == 0)
                sendJson("e_ctrl", R"({"enable":1})");
            else if (i == 1)
                sendList("e_ctrl", {"enable"});
            else
                sendEvent(std::make_unique<Event>("e_ctrl").get());
            EXPECT_FALSE(board->isEnabled()) << i;
        }
        // Hidden: not heard.
        sendJson("e_ctrl", R"({"enable":true})");
        root.willDisappear();
        // Clears the earlier records, so the counts below belong to this part alone. The board was
        // on when it disappeared and answers again on return without a new control event.
        recorder.heard.clear();
        sendEvent(std::make_unique<Event>("e_case").get());
        EXPECT_TRUE(recorder.heard.empty());
        root.willAppear();
        sendEvent(std::make_unique<Event>("e_case").get());
        EXPECT_EQ(recorder.heard.size(), 2u);
        root.willDisappear();
    }
    {
        // An event both case and control: answered, then switches.
        Widget root;
        auto* board = loadOne<EventSwitchWidget>(root, env,
                                                 "<EventSwitchWidget event=\"e_both\" enable=\"1\">" + body +
                                                     "</EventSwitchWidget>");
        // The recorder hears just one of the group's two events, hence a count of 1. That answer
        // must come before the control part, which finds no data and turns the board off.
        Recorder recorder({"e_g1"});
        root.willAppear();
        sendEvent(std::make_unique<Event>("e_both").get());
        EXPECT_EQ(recorder.heard.size(), 1u);
        EXPECT_FALSE(board->isEnabled());
        root.willDisappear();
    }
    {
        // A group whose listener sends the group's own case: sent once, one line.
        Widget root;
        loadOne<EventSwitchWidget>(root, env, "<EventSwitchWidget enable=\"1\">" + body + "</EventSwitchWidget>");
        Recorder recorder({"e_g1"});
        // Sends the case again from inside its own answer. Without a guard in the widget this
        // would recurse without end; the inner event has to be dropped with one line of output.
        recorder.onHeard = [](const Event&) { sendEvent(std::make_unique<Event>("e_case").get()); };
        root.willAppear();
        StdoutCapture capture;
        sendEvent(std::make_unique<Event>("e_case").get());
        std::string log = capture.finish();
        EXPECT_EQ(recorder.heard.size(), 1u);
        size_t first = log.find("answers its own case");
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("answers its own case", first + 1), std::string::npos) << log;
        root.willDisappear();
    }
}

TEST(WidgetArrange, FlowsRowsAndShowsOffersByBonus)
{
    UiEnvironment env;
    {
        // 300 wide, springs 10 and 5, three children 100 × 40.
        Widget root;
        // The first row holds "a" at 0 and "b" at 100 + 10 = 110. "c" would start at 220 and end
        // at 320, beyond 300, so it wraps to x 0 and y 40 + 5 = 45. The slots state no size of
        // their own; it comes from the widget inside.
        loadOne<WidgetArrange>(root, env,
                               "<WidgetArrange container=\"row\" spring=\"10,5\"/><Widget name=\"row\" width=\"300\" "
                               "height=\"10\"><Widget name=\"a\"><Widget width=\"100\" height=\"40\"/></Widget>"
                               "<Widget name=\"b\"><Widget width=\"100\" height=\"40\"/></Widget>"
                               "<Widget name=\"c\"><Widget width=\"100\" height=\"40\"/></Widget></Widget>");
        root.willAppear();
        Widget* row = root.findChild("row", false);
        EXPECT_EQ(row->findChild("a", false)->getPosition(), ofPoint(0, 0, 0));
        EXPECT_EQ(row->findChild("b", false)->getPosition(), ofPoint(110, 0, 0));
        EXPECT_EQ(row->findChild("c", false)->getPosition(), ofPoint(0, 45, 0));
        root.willDisappear();
    }
    const std::string offers =
        "<WidgetArrange container=\"offers\" spring=\"0,0\"/>"
        "<Widget name=\"panel\"><Widget name=\"offers\" width=\"150\" height=\"10\">"
        "<Widget name=\"inappStarterKit\"><Widget name=\"inapp9\" width=\"100\" height=\"60\">"
        "<Widget name=\"is_action\" width=\"100\" height=\"60\"/><Widget name=\"default\" width=\"100\" "
        "height=\"40\"/></Widget></Widget>"
        "<Widget name=\"inapp1\"><Widget name=\"is_action\" width=\"100\" height=\"60\"/>"
        "<Widget name=\"default\" width=\"80\" height=\"40\"/></Widget>"
        "<Widget name=\"inapp3\"><Widget name=\"is_action\" width=\"60\" height=\"60\"/>"
        "<Widget name=\"default\" width=\"60\" height=\"40\"/></Widget>"
        "</Widget></Widget>";
    // Names the visible variant of a slot. Both visible gives "is_actiondefault" and neither gives
    // an empty string, so a comparison with one name also checks that the other is hidden.
    auto shows = [](Widget& root, const std::string& path) {
        Widget* slot = root.findChild(path, true);
        bool action = slot->findChild("is_action", false)->isVisible();
        bool plain = slot->findChild("default", false)->isVisible();
        return std::string(action ? "is_action" : "") + (plain ? "default" : "");
    };
    {
        // No manager: every slot "default".
        Widget root;
        loadOne<WidgetArrange>(root, env, offers);
        root.willAppear();
        EXPECT_EQ(shows(root, "inapp1"), "default");
        EXPECT_EQ(shows(root, "inapp3"), "default");
        root.willDisappear();
    }
    {
        // Products of the configuration; "packA" is the extra pack of two of them.
        Application& application = env.application();
        if (application.getConfig() == nullptr)
            application.createConfig();
        Config& config = *application.getConfig();
        config.setString("inapp1", R"({"id":"store1","what":"x","bonus":"packA"})");
        config.setString("inapp3", R"({"id":"store3","what":"x"})");
        config.setString("inapp9", R"({"id":"mana200","what":"x","bonus":"packA"})");
        config.setBool("disable_starter_kit_inapp", true);
        application.getCommodityManager()->addBonusPackFromJson(R"({"name":"packA"})");
        env.device().payments = true;
        auto manager = std::make_unique<InAppManager>();
        manager->init();
        env.application().setInAppManager(std::move(manager));
        Widget root;
        loadOne<WidgetArrange>(root, env, offers);
        root.willAppear();
        EXPECT_EQ(shows(root, "inapp1"), "is_action");
        EXPECT_EQ(shows(root, "inapp3"), "default");
        // The starter kit off offer marks its child named after "mana200"'s key.
        EXPECT_EQ(shows(root, "inapp9"), "is_action");
        Widget* row = root.findChild("offers", true);
        // The starter kit slot takes 100 of the 150, so "inapp1", also 100 wide, wraps to y 60;
        // both slots are 60 high at this point.
        EXPECT_EQ(row->findChild("inapp1", false)->getPosition(), ofPoint(0, 60, 0));
        // The bonus ends; a purchase re-flows, also while hidden.
        root.willDisappear();
        config.setString("inapp1", R"({"id":"store1","what":"x","bonus":"packA","bonusEndTime":1})");
        sendEvent(std::make_unique<Event>("event_inapp_buy").get());
        EXPECT_EQ(shows(root, "inapp1"), "default");
        EXPECT_EQ(row->findChild("inapp1", false)->getFrame().width, 80);
        // The container was fitted to its rows (now 100 wide); a wrap takes
        // the height of the child that wraps.
        EXPECT_EQ(row->getFrame().width, 100);
        // The kit is still 60 high, but "inapp1" wraps by its own 40. "inapp3" would end at 80 +
        // 60 = 140, which fits in 150 but not in the fitted 100, so it wraps too, to 40 + 40 = 80.
        EXPECT_EQ(row->findChild("inapp1", false)->getPosition(), ofPoint(0, 40, 0));
        EXPECT_EQ(row->findChild("inapp3", false)->getPosition(), ofPoint(0, 80, 0));
        // Undoes the device and manager settings, since env is shared with the block that follows.
        env.device().payments = false;
        env.application().setInAppManager(nullptr);
    }
    {
        // A container name that finds nothing.
        Widget root;
        // Nothing is compared here: appearing and hearing a purchase without a container only have
        // to pass without a crash.
        loadOne<WidgetArrange>(root, env, "<WidgetArrange container=\"nothing\"/>");
        root.willAppear();
        sendEvent(std::make_unique<Event>("event_inapp_buy").get());
        root.willDisappear();
    }
}
