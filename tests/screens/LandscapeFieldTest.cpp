// The landscape field over the fixture game: its queue by tables, the
// announcements after a burst, page changes, the search buttons and the top
// level; element touches (drag copy, click or drop, hover, ghosts, selection,
// a second finger); the reaction attempt's wobble, group reward and the hint
// pair's blocker; and the lifetimes that must survive (under the sanitizers).
#include "LandscapeFixture.h"
#include "MessageBoxServices.h"

#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "support/BadAmounts.h"
#include "support/StdoutCapture.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/MessageBoxTestSupport.h"
#include "ui/PaneControllerWidget.h"

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Events by name with their data as text ("-" for none).
struct LandscapeEvents : EventListener {
    // One subscription per given name, so the log holds just the events a test lists.
    explicit LandscapeEvents(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    // Logs the name, a space and the data; tests that need a JSON payload cut the line at its
    // first space and parse the rest.
    bool onEvent(const Event& event) override
    {
        std::string data = "-";
        // The first match wins, in the order text, JSON, integer, object. Data that fits none of
        // them stays "-".
        if (const char* text = event.data.text())
            data = text;
        else if (Json* json = event.data.json())
            data = json->toString("");
        else if (event.data.kind() == EventValue::Kind::Integer)
            data = std::to_string(event.data.integer());
        else if (event.data.kind() == EventValue::Kind::Object)
            data = "object";
        log.push_back(event.name + " " + data);
        return false;
    }
    size_t count(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
    std::vector<std::string> log;
};

// Registered for its own lifetime; the destructor takes the entry out, so the dispatcher keeps no
// pointer to a test's local object.
struct LandscapeCommands : CommandHandler {
    LandscapeCommands() { CommandDispatcher::instance().registerHandler("layout_groups", this); }
    ~LandscapeCommands() override { CommandDispatcher::instance().unregisterHandler("layout_groups", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override
    {
        words.push_back(cmd);
        return false;
    }
    std::vector<std::string> words;
};

// Message boxes made here instead of queued.
struct LandscapeBoxes {
    // The callback captures this, so an instance must stay where it was constructed. The returned
    // pointer is a raw one; the box remains owned by its entry in shown.
    LandscapeBoxes()
        : services([this](DialogDelegate*, uint64_t tag, const std::string& text, const std::string&,
                          const std::string&) {
              shown.push_back({tag, text, std::make_unique<JMessageBox>("")});
              return shown.back().box.get();
          })
    {
    }
    struct Shown {
        uint64_t tag = 0;
        std::string text;
        std::unique_ptr<JMessageBox> box;
    };
    // Declared before services, hence constructed before it and destroyed after it; the callback
    // writes into this container.
    std::deque<Shown> shown;
    MessageBoxServices services;
};

class LandscapeFieldTest : public LandscapeFieldFixture {
protected:
    // Both sides' groups opened at once and settled.
    void openBoth(const std::string& left, const std::string& right)
    {
        field.openGroups(left, right, true);
        frames(2);
    }
    BaseElementImage* picture(int side, const std::string& name) { return page(side).findElementPicture(name); }
    // Where a point of the picture lies in the drag layer.
    ofPoint inLayer(BaseElementImage* p, float x = 0, float y = 0)
    {
        return field.getDragLayer().convertPointFrom(p, ofPoint(x, y));
    }
    // Down and up at the same point: the distance is zero, so the touch counts as a click.
    void click(BaseElementImage* p)
    {
        field.elementTouchDown(p, ofPoint(10, 10));
        field.elementTouchUp(p, ofPoint(10, 10));
    }
    // Touch points are in the dragged picture's own coordinates, so the target is given as a
    // shift. (40, 50), the middle of an 80 x 100 picture, is converted into the drag layer for
    // both pictures and the difference added. For the same slot on both sides that is (524, 0),
    // and the finger ends at (564, 50).
    void drop(BaseElementImage* from, BaseElementImage* onto)
    {
        const ofPoint a = inLayer(from, 40, 50);
        const ofPoint b = inLayer(onto, 40, 50);
        field.elementTouchDown(from, ofPoint(40, 50));
        field.elementTouchMoved(from, ofPoint(40 + b.x - a.x, 50 + b.y - a.y));
        field.elementTouchUp(from, ofPoint(40 + b.x - a.x, 50 + b.y - a.y));
    }
    PaneControllerWidget& controller(int side) { return *field.getPaneController(side); }
    // Frames until nothing animates and the queue is empty (at most four seconds).
    void settle()
    {
        // One frame runs before the condition is looked at. The loop gives up after its 200 frames
        // without reporting it, so a test that depends on the end has to assert it.
        frames(1);
        for (int i = 0; i < 200 && (field.isBusy() || !field.getQueue().empty()); ++i)
            frames(1);
    }
    Config& config() { return *env.application().getConfig(); }
};

// ---------------------------------------------------------------- the queue

TEST_F(LandscapeFieldTest, QueueRecordsOfTheCloseAndSelectRequests)
{
    // A request and the record it must leave at the back of the queue.
    struct Case {
        std::function<void(BaseGroupLandscapeGameWidget&)> request;
        bool left, right;
        const char* leftElement;
        const char* rightElement;
    };
    // Closing side 2 or -1 lands on the left, like side 0. Selecting has no such fallback: side 2
    // still queues a record, but it names no element.
    const Case cases[] = {
        {[](BaseGroupLandscapeGameWidget& f) { f.closeGroup(1); }, false, true, "", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.closeGroup(0); }, true, false, "", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.closeGroup(2); }, true, false, "", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.closeGroup(-1); }, true, false, "", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.closeGroups(); }, true, true, "", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.queueSelectElement("Fire", 0); }, false, false, "Fire", ""},
        {[](BaseGroupLandscapeGameWidget& f) { f.postSelectElement("Fire", 1); }, false, false, "", "Fire"},
        {[](BaseGroupLandscapeGameWidget& f) { f.queueSelectElement("Fire", 2); }, false, false, "", ""},
    };
    for (const Case& c : cases) {
        c.request(field);
        ASSERT_FALSE(field.getQueue().empty());
        const GroupLayoutOperation& record = field.getQueue().back();
        EXPECT_EQ(record.showLeft, c.left);
        EXPECT_EQ(record.showRight, c.right);
        // A closing record has its side's show flag set and the group name empty; an opening one
        // carries a name.
        EXPECT_TRUE(record.leftGroup.empty() && record.rightGroup.empty());
        EXPECT_FALSE(record.react);
        EXPECT_EQ(record.leftElement, c.leftElement);
        EXPECT_EQ(record.rightElement, c.rightElement);
    }
}

// The first record stays in the queue while Vapour closes and Basic opens. Only after it has gone
// does the second one select Fire, which is a picture of the newly opened group.
TEST_F(LandscapeFieldTest, ARecordClosesTheOtherGroupOpensItsOwnThenSelects)
{
    openBoth("Vapour", "");
    field.opened.clear();
    field.queueShowGroups(true, "Basic", false, "");
    field.queueSelectElement("Fire", 0);
    frames(1);
    EXPECT_EQ(field.closed, std::vector<std::string>{"Vapour"});
    EXPECT_TRUE(field.opened.empty());
    // The closing takes 0.2 seconds; then the opening starts.
    frames(9);
    // Ten frames of 20 milliseconds are exactly the 0.2 seconds, and the opening is not requested
    // yet; it follows within the next two frames.
    EXPECT_TRUE(field.opened.empty());
    frames(2);
    EXPECT_EQ(field.opened, std::vector<std::string>{"Basic"});
    EXPECT_EQ(field.getQueue().size(), 2u);
    EXPECT_EQ(field.getSelectedElement(), nullptr);
    // Reached once the opening ended (one record a frame); the selection comes with the next record.
    int waited = 0;
    while (field.getQueue().size() == 2u && waited < 30) {
        frames(1);
        ++waited;
    }
    // 9 to 11 frames are 0.18 to 0.22 seconds: an opening of about 0.2 seconds with a frame of
    // slack on either side.
    EXPECT_GE(waited, 9);
    EXPECT_LE(waited, 11);
    EXPECT_EQ(field.getQueue().size(), 1u);
    EXPECT_EQ(field.getSelectedElement(), nullptr);
    frames(1);
    EXPECT_TRUE(field.getQueue().empty());
    ASSERT_NE(field.getSelectedElement(), nullptr);
    EXPECT_EQ(field.getSelectedElement()->getElementName(), "Fire");
    EXPECT_EQ(field.getSelectedSide(), 0);
}

// The side has to be back on "game" before the group opens, so one frame after queueing nothing
// has been opened yet.
TEST_F(LandscapeFieldTest, FromTheSearchPanelTheSideFirstReturnsToItsGroups)
{
    field.showPane(0, "search_panel", "");
    settle();
    ASSERT_EQ(controller(0).getCurrentPane(), "search_panel");
    EXPECT_FALSE(field.isAtTopLevel());
    field.queueShowGroups(true, "Basic", false, "");
    frames(1);
    EXPECT_TRUE(field.opened.empty());
    settle();
    EXPECT_EQ(controller(0).getCurrentPane(), "game");
    EXPECT_EQ(field.opened, std::vector<std::string>{"Basic"});
    settle();
    EXPECT_TRUE(field.getQueue().empty());
}

// The listeners are created after the fixture has settled, so the ten quiet frames must add
// nothing. One request for both sides then gives one command and one event, not one per side.
TEST_F(LandscapeFieldTest, TheScreenHearsOnceAfterABurstNeverOnIdleFrames)
{
    LandscapeCommands commands;
    LandscapeEvents events({"event_group_layout_changed"});
    frames(10);
    EXPECT_TRUE(commands.words.empty());
    field.queueShowGroups(true, "Basic", true, "Basic");
    settle();
    frames(10);
    EXPECT_EQ(commands.words, std::vector<std::string>{"grp_layout_changed"});
    EXPECT_EQ(events.log.size(), 1u);
}

// The touch makes the field remember the element; the pane change hands it over in the event's
// JSON and forgets it.
TEST_F(LandscapeFieldTest, APageChangeCarriesTheSideAndTheRememberedElementOnce)
{
    openBoth("", "Basic");
    LandscapeEvents events({"e_change_landscape_page"});
    BaseElementImage* fire = picture(1, "Fire");
    ASSERT_NE(fire, nullptr);
    field.elementTouchDown(fire, ofPoint(10, 10));
    ASSERT_NE(field.getDragCopy(), nullptr);
    field.showPane(1, "search_panel", "");
    settle();
    ASSERT_EQ(events.log.size(), 1u);
    Json data(events.log[0].substr(events.log[0].find(' ') + 1));
    EXPECT_EQ(data.get("page").asInt(), 1);
    EXPECT_EQ(data.get("name").asString(), "search_panel");
    EXPECT_EQ(data.get("element").asString(), "Fire");
    EXPECT_TRUE(field.getRememberedElement().empty());
    // The page change ended the drag.
    EXPECT_EQ(field.getDragCopy(), nullptr);
    EXPECT_EQ(field.getDragSource(), nullptr);
}

// The state is checked right after each action, before a frame has run: it changes with the
// request, not with the end of the page's animation.
TEST_F(LandscapeFieldTest, SearchButtonStatesFollowThePanes)
{
    LandscapeEvents events({"e_search_panel_open", "e_search_panel_close"});
    JButton* left = field.getSearchButton(0);
    ASSERT_NE(left, nullptr);
    struct Step {
        std::function<void()> act;
        const char* state;
    };
    // The third click leaves the search panel open, which the log_panel rows rely on. hint1 keeps
    // the "close" state and going back to "game" clears it.
    const Step steps[] = {
        {[&] { field.buttonClicked(left); }, "close"},
        {[&] { field.buttonClicked(left); }, ""},
        {[&] { field.buttonClicked(left); }, "close"},
        // The log over the search panel flips the state, and again.
        {[&] { field.showPane(0, "log_panel", ""); }, ""},
        {[&] { field.showPane(0, "log_panel", ""); }, "close"},
        {[&] { field.showPane(0, "hint1", ""); }, "close"},
        {[&] { field.showPane(0, "game", ""); }, ""},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(left->getState(), step.state) << index++;
        settle();
    }
    EXPECT_EQ(events.log, (std::vector<std::string>{"e_search_panel_open 0", "e_search_panel_close 0",
                                                    "e_search_panel_open 0"}));
}

// An open group or a search panel on just one side is enough to leave the top level.
TEST_F(LandscapeFieldTest, TopLevelByPanesAndPages)
{
    EXPECT_TRUE(field.isAtTopLevel());
    openBoth("Basic", "");
    EXPECT_FALSE(field.isAtTopLevel());
    field.closeGroups();
    settle();
    settle();
    EXPECT_TRUE(field.isAtTopLevel());
    field.showPane(1, "search_panel", "");
    settle();
    EXPECT_FALSE(field.isAtTopLevel());

    // Sides whose controllers showed no pane yet.
    GroupLandscapeGameWidget fresh;
    // The sides are set up but willAppear is not called, so the controllers have no current pane.
    // An empty pane name has to count as top level too.
    fresh.loadXmlFile("landscape_field.xml");
    fresh.setupSide(0);
    fresh.setupSide(1);
    ASSERT_EQ(fresh.getSidePanes().size(), 2u);
    EXPECT_TRUE(fresh.getPaneController(0)->getCurrentPane().empty());
    EXPECT_TRUE(fresh.isAtTopLevel());
}

// ---------------------------------------------------------------- touches

TEST_F(LandscapeFieldTest, DragCopyIsLargerAndCentredOverThePicture)
{
    openBoth("Basic", "Basic");
    LandscapeEvents events({"e_user_interaction", "event_element_down"});
    BaseElementImage* fire = picture(0, "Fire");
    // The copy is 1.3 times as large: 130 x 104. To stay centred it starts half the excess before
    // the picture, 30 / 2 = 15 to the left and 24 / 2 = 12 above.
    fire->setSize(ofRectangle(0, 0, 100, 80));
    const ofPoint origin = inLayer(fire);
    field.elementTouchDown(fire, ofPoint(5, 5));
    BaseElementImage* copy = field.getDragCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getFrame().width, 130.0f);
    EXPECT_FLOAT_EQ(copy->getFrame().height, 104.0f);
    EXPECT_FLOAT_EQ(copy->getFrame().x, origin.x - 15.0f);
    EXPECT_FLOAT_EQ(copy->getFrame().y, origin.y - 12.0f);
    EXPECT_FALSE(fire->isVisible());
    EXPECT_TRUE(field.getDragLayer().isVisible());
    EXPECT_EQ(events.log.size(), 2u);
}

// The two distances lie on either side of the copy's width: 120 still selects, 140 does not.
// Either way the copy is removed and the picture shown again.
TEST_F(LandscapeFieldTest, AShortTouchIsAClickALongerOneWithoutTargetChangesNothing)
{
    openBoth("Basic", "");
    BaseElementImage* fire = picture(0, "Fire");
    fire->setSize(ofRectangle(0, 0, 100, 80));
    // The copy is 130 wide; the touch ends straight up, away from every element.
    for (auto [distance, selects] : {std::pair{120.0f, true}, std::pair{140.0f, false}}) {
        // The first round leaves Fire selected; without clearing, the second would find a
        // selection it did not make.
        field.clearSelection();
        field.elementTouchDown(fire, ofPoint(0, 300));
        field.elementTouchMoved(fire, ofPoint(0, 300 - distance));
        field.elementTouchUp(fire, ofPoint(0, 300 - distance));
        EXPECT_EQ(field.getSelectedElement() != nullptr, selects) << distance;
        EXPECT_EQ(field.getDragCopy(), nullptr);
        EXPECT_TRUE(fire->isVisible());
    }
    EXPECT_TRUE(env.application().getMessageQueue().popMessage("REACTION_ELEMENTS").empty());
}

// The cover is measured against the target. Water is 80 wide and covered over its full height, so
// 24 units are 30 percent, not enough, and 24.8 are 31 percent. The third round goes back below
// the limit to see the hover end.
TEST_F(LandscapeFieldTest, HoverNeedsMoreThanThirtyPercentCover)
{
    openBoth("Basic", "Basic");
    BaseElementImage* fire = picture(0, "Fire");
    BaseElementImage* water = picture(1, "Water");
    fire->setSize(ofRectangle(0, 0, 100, 80));
    field.elementTouchDown(fire, ofPoint(0, 0));
    // Taken right after the touch down at (0, 0), so a move to (dx, dy) shifts the copy from this
    // frame by just that much.
    const ofRectangle copy = field.getDragCopy()->getFrame();
    const ofPoint target = inLayer(water);
    // Water is 80 x 100, the last of its row: the copy's left edge `cover` units into it, its
    // height over all of it.
    for (auto [cover, hovers] : {std::pair{24.0f, false}, std::pair{24.8f, true}, std::pair{24.0f, false}}) {
        // Puts the copy's left edge at target.x + 80 - cover; the rest of its 130 units reaches
        // past Water's right edge, where the row has no further picture.
        const float dx = target.x + 80 - cover - copy.x;
        const float dy = target.y - 2 - copy.y;
        field.elementTouchMoved(fire, ofPoint(dx, dy));
        EXPECT_EQ(field.getHoverTarget() == water, hovers) << cover;
        EXPECT_FLOAT_EQ(water->getScale().x, hovers ? 1.3f : 1.0f) << cover;
    }
    // Hovers once more, so that the touch up has an enlarged target to put back to 1.0.
    field.elementTouchMoved(fire, ofPoint(target.x + 80 - 24.8f - copy.x, target.y - 2 - copy.y));
    field.elementTouchUp(fire, ofPoint(0, 0));
    EXPECT_FLOAT_EQ(water->getScale().x, 1.0f);
}

// Clicking the ghost Earth twice and dropping Fire on it must give one offer each, three boxes in
// all.
TEST_F(LandscapeFieldTest, GhostsOfferThemselvesAndNeverDrag)
{
    LandscapeBoxes boxes;
    env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
    env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>");
    env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
    config().setUInt(cfgkey::price_ghost_elem, 10);
    openBoth("Basic", "Basic");
    game().setGhostTime("Earth", 4000000000);
    struct Case {
        uint64_t bought;
        const char* price;
    };
    // Both rows fit price_ghost_elem times the count less one: 10 * (6 - 1) = 50 and 10 * (4 - 1)
    // = 30.
    for (const Case& c : {Case{6, "50"}, Case{4, "30"}}) {
        config().setUInt(cfgkey::ghost_element_unlocks_count, c.bought);
        BaseElementImage* earth = picture(0, "Earth");
        field.elementTouchDown(earth, ofPoint(1, 1));
        EXPECT_EQ(field.getDragCopy(), nullptr);
        EXPECT_TRUE(boxes.shown.empty() || boxes.shown.size() == 1u);
        // Closed boxes stay in shown, so the increase is counted. It is read after the touch down,
        // which means the new box has to come from the touch up.
        const size_t before = boxes.shown.size();
        field.elementTouchUp(earth, ofPoint(1, 1));
        ASSERT_EQ(boxes.shown.size(), before + 1);
        EXPECT_EQ(boxes.shown.back().box->getPrice(), c.price);
        field.dialogDidClose(boxes.shown.back().box.get(), boxes.shown.back().tag);
    }
    // A drop on a ghost offers the ghost and tries nothing.
    drop(picture(0, "Fire"), picture(1, "Earth"));
    EXPECT_EQ(boxes.shown.size(), 3u);
    // The offer is looked up by the box's tag and must name Earth, the target, not Fire, the
    // dragged picture.
    ASSERT_NE(field.getGhostOffer().find(boxes.shown.back().tag), nullptr);
    EXPECT_EQ(field.getGhostOffer().find(boxes.shown.back().tag)->element, "Earth");
    EXPECT_TRUE(env.application().getMessageQueue().popMessage("REACTION_ELEMENTS").empty());
    field.dialogDidClose(boxes.shown.back().box.get(), boxes.shown.back().tag);
}

TEST_F(LandscapeFieldTest, ClicksSelectDeselectAndReactWithTheSelectedAsTarget)
{
    openBoth("Basic", "Basic");
    LandscapeEvents events({"event_element_selected"});
    BaseElementImage* water = picture(1, "Water");
    click(water);
    EXPECT_EQ(field.getSelectedElement(), water);
    EXPECT_EQ(field.getSelectedSide(), 1);
    EXPECT_TRUE(water->isSelected());
    click(water);
    EXPECT_EQ(field.getSelectedElement(), nullptr);
    EXPECT_FALSE(water->isSelected());
    // Clearing with nothing selected still tells.
    field.clearSelection();
    // Selecting first clears and then announces the picture, hence "-" before "object" for the
    // first click. The second click and the direct clearSelection add one "-" each.
    EXPECT_EQ(events.log, (std::vector<std::string>{"event_element_selected -", "event_element_selected object",
                                                    "event_element_selected -", "event_element_selected -"}));
    click(water);
    click(picture(0, "Fire"));
    const std::string text = env.application().getMessageQueue().popMessage("REACTION_ELEMENTS");
    ASSERT_FALSE(text.empty());
    Json document(text);
    // The picture selected first leads the list and the one clicked later follows, whatever their
    // sides: Water is on the right, Fire on the left.
    EXPECT_EQ(document.get("elements").at(0).get("name").asString(), "Water");
    EXPECT_EQ(document.get("elements").at(1).get("name").asString(), "Fire");
}

// The reset has to undo what the touch down changed: the copy goes, the picture is shown, the
// layer hidden, and one up event is sent.
TEST_F(LandscapeFieldTest, ASecondFingerEndsTheDrag)
{
    openBoth("Basic", "");
    LandscapeEvents events({"event_element_up"});
    BaseElementImage* fire = picture(0, "Fire");
    field.elementTouchDown(fire, ofPoint(1, 1));
    ASSERT_NE(field.getDragCopy(), nullptr);
    field.resetTouches();
    EXPECT_EQ(field.getDragCopy(), nullptr);
    EXPECT_TRUE(fire->isVisible());
    EXPECT_FALSE(field.getDragLayer().isVisible());
    EXPECT_EQ(events.log, std::vector<std::string>{"event_element_up object"});
}

// ---------------------------------------------------------------- the attempt

TEST_F(LandscapeFieldTest, AMissSwingsBothPicturesInOppositePhaseAndATouchEndsIt)
{
    openBoth("Basic", "Basic");
    LandscapeEvents events({"event_element_reaction_failed"});
    BaseElementImage* air = picture(0, "Air");
    BaseElementImage* earth = picture(1, "Earth");
    const float airX = air->getFrame().x;
    const float earthX = earth->getFrame().x;
    field.tryReaction(air, earth);
    frames(1);
    // The swing is 5 * sin(pi * 15 * t). At t = 0.02 that is 5 * sin(0.3 pi), about 4.05: Air
    // moves that far to the right and Earth as far to the left.
    const float swing = 5.0f * static_cast<float>(std::sin(M_PI * 15 * 0.02));
    EXPECT_NEAR(air->getFrame().x - airX, swing, 1e-3);
    EXPECT_NEAR(earth->getFrame().x - earthX, -swing, 1e-3);
    // Four half-cycles at 15 per second: both at rest after 0.27 seconds.
    frames(12);
    // 13 frames are 0.26 seconds, just short of 4 / 15 = 0.267. Frame 14, at 0.28, is past it and
    // both animations are gone.
    EXPECT_NE(field.getAnimations().find("wrong_1"), nullptr);
    frames(1);
    EXPECT_EQ(field.getAnimations().find("wrong_1"), nullptr);
    EXPECT_EQ(field.getAnimations().find("wrong_2"), nullptr);
    EXPECT_FLOAT_EQ(air->getFrame().x, airX);
    EXPECT_FLOAT_EQ(earth->getFrame().x, earthX);

    // After two frames the pictures are about 4.76 off their places. The touch on a third picture
    // must put them back exactly, not just stop them where they are.
    field.tryReaction(air, earth);
    frames(2);
    field.elementTouchDown(picture(0, "Fire"), ofPoint(1, 1));
    EXPECT_EQ(field.getAnimations().find("wrong_1"), nullptr);
    EXPECT_EQ(field.getAnimations().find("wrong_2"), nullptr);
    EXPECT_FLOAT_EQ(air->getFrame().x, airX);
    EXPECT_FLOAT_EQ(earth->getFrame().x, earthX);
    field.resetTouches();

    ASSERT_EQ(events.log.size(), 2u);
    Json failure(events.log[0].substr(events.log[0].find(' ') + 1));
    EXPECT_EQ(failure.get("aspect").asString(), "portrait");
    EXPECT_EQ(failure.get("element1").asString(), "Air");
    EXPECT_EQ(failure.get("element2").asString(), "Earth");
}

// The quotes have to be escaped when the event's text is built; left as they are, they would end
// the JSON string early.
TEST_F(LandscapeFieldTest, AFailureTextParsesForANameWithAQuote)
{
    LandscapeEvents events({"event_element_reaction_failed"});
    ElementImage odd("Say \"hi\"", "odd");
    ElementImage fire("Fire", "fire");
    field.tryReaction(&odd, &fire);
    ASSERT_EQ(events.log.size(), 1u);
    Json failure(events.log[0].substr(events.log[0].find(' ') + 1));
    EXPECT_EQ(failure.get("element1").asString(), "Say \"hi\"");
    EXPECT_EQ(failure.get("element2").asString(), "Fire");
}

TEST_F(LandscapeFieldTest, ANewGroupPaysManaOnlyInTheMainGame)
{
    env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>");
    env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
    config().setUInt("initgame_params_new_group_reward", 7);
    Commodity* mana = env.application().getCommodity("mana");
    ASSERT_NE(mana, nullptr);
    GameFlow& flow = *env.application().getGameFlow();
    struct Case {
        const char* package;
        uint64_t reward;
    };
    for (const Case& c : {Case{"first", 7}, Case{"quest", 0}}) {
        flow.setCurrentGame(c.package);
        // Reset before each attempt, so the flag seen afterwards comes from this one. It must be
        // set even where no mana is paid.
        flow.setGroupsChanged(false);
        // Compared as a difference, since the 7 paid in one round may still be there in the next.
        const uint64_t before = mana->getAmount();
        ElementImage fire("Fire", "fire");
        ElementImage water("Water", "water");
        field.tryReaction(&water, &fire);
        EXPECT_EQ(mana->getAmount() - before, c.reward) << c.package;
        EXPECT_TRUE(flow.isGroupsChanged()) << c.package;
    }
}

// The reward comes from the configuration: a value that is no amount pays
// nothing, with one log line; 0 pays nothing without one.
class LandscapeGroupRewardTest : public LandscapeFieldTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LandscapeGroupRewardTest, ANewGroupPaysOnlyARewardThatIsAnAmount)
{
    env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>");
    env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
    Commodity* mana = env.application().getCommodity("mana");
    ASSERT_NE(mana, nullptr);
    GameFlow& flow = *env.application().getGameFlow();
    flow.setCurrentGame("first");
    flow.setGroupsChanged(false);
    config().setString("initgame_params_new_group_reward", GetParam());
    const uint64_t before = mana->getAmount();
    ElementImage fire("Fire", "fire");
    ElementImage water("Water", "water");
    // Capturing starts just before the attempt, so output of the preparation is not counted.
    StdoutCapture capture;
    field.tryReaction(&water, &fire);
    const std::string log = capture.finish();
    // Without a new group no reward would be due, and the unchanged amount below would prove
    // nothing.
    ASSERT_TRUE(flow.isGroupsChanged());
    EXPECT_EQ(mana->getAmount(), before);
    const size_t named = log.find("initgame_params_new_group_reward");
    EXPECT_EQ(named != std::string::npos, GetParam() != "0") << log;
    // First and last occurrence at the same position means at most one; for "0" both are npos and
    // equal as well.
    EXPECT_EQ(named, log.rfind("initgame_params_new_group_reward")) << log;
}

INSTANTIATE_TEST_SUITE_P(BadAmounts, LandscapeGroupRewardTest, ::testing::ValuesIn(kBadAmounts));

// Fire is on its page but there is no light, which queues a record showing both groups; Steam is
// not found on Basic's page, which queues nothing. Either way the blocker must leave its parent
// and no reaction message may be sent.
TEST_F(LandscapeFieldTest, TheHintPairsBlockerGoesWithItsRecordWhereverItStops)
{
    struct Case {
        const char* first;
        bool lightShort;
        bool groupsQueued;
    };
    // Stopped at the light check, and with a picture that is not on its page.
    for (const Case& c : {Case{"Fire", true, true}, Case{"Steam", false, false}}) {
        SCOPED_TRACE(c.first);
        // A light edition without light.
        env.device().gameType = c.lightShort ? Device::GAME_TYPE_F2P : Device::GAME_TYPE_DEBUG;
        config().setUInt(cfgkey::initgame_params_light_type, 1);
        config().setUInt(cfgkey::initgame_params_light_power, 0);
        ASSERT_EQ(game().hasEnoughLight(), !c.lightShort);
        // Made anew in each round and destroyed at its end, so a blocker still attached would be
        // left with a parent that is gone.
        Widget screen("screen");
        field.showHintPair(c.first, "Basic", "Water", "Basic");
        // No current screen here: the test puts the blocker on one.
        screen.addChild(&field.getInputBlocker(), 2000, true);
        ASSERT_EQ(field.getQueue().size(), 1u);
        EXPECT_TRUE(field.getQueue().front().react);
        // The left side at once, the right one 0.7 seconds later, then the pair.
        frames(40);
        EXPECT_TRUE(page(0).isVisible());
        EXPECT_EQ(field.getQueue().size(), 1u);
        // Stops as soon as the react record is no longer in front, so that a record queued behind
        // it can be examined before settle works it off.
        for (int i = 0; i < 200 && !field.getQueue().empty() && field.getQueue().front().react; ++i)
            frames(1);
        EXPECT_EQ(field.getInputBlocker().getParent(), nullptr);
        EXPECT_EQ(!field.getQueue().empty(), c.groupsQueued);
        if (c.groupsQueued) {
            EXPECT_TRUE(field.getQueue().front().showLeft && field.getQueue().front().showRight);
            settle();
        }
        EXPECT_TRUE(env.application().getMessageQueue().popMessage("REACTION_ELEMENTS").empty());
    }
}

// ---------------------------------------------------------------- lifetimes

TEST_F(LandscapeFieldTest, LevelTwoHintOverAnotherGroupEndsWithTheNewOne)
{
    // Vapour is showing on the left when Basic takes its place; the page must end up visible, with
    // Basic's name and its pictures placed.
    openBoth("Vapour", "");
    field.openGroups("Basic", "Basic", true);
    settle();
    EXPECT_TRUE(page(0).isVisible());
    EXPECT_EQ(page(0).getGroupName(), "Basic");
    EXPECT_FALSE(page(0).getPlacedItems().empty());
}

// The button starts Basic's closing and the hint for the same page arrives in the middle of it.
// The end of that closing must not hide the page under the hint.
TEST_F(LandscapeFieldTest, ASpotlightDuringAClosingStaysVisible)
{
    openBoth("Basic", "");
    ASSERT_NE(page(0).getGroupButton(), nullptr);
    page(0).getGroupButton()->performClick();
    // 0.06 of the closing's 0.2 seconds, so the page is still animating when the hint comes.
    frames(3);
    ASSERT_EQ(field.closed, std::vector<std::string>{"Basic"});
    ASSERT_TRUE(page(0).isAnimating());
    field.showHintPair("Fire", "Basic", "Water", "Basic");
    settle();
    // 1.2 seconds more, well beyond the closing, so that a late hiding would show.
    frames(60);
    EXPECT_TRUE(page(0).isVisible());
    BaseElementImage* fire = picture(0, "Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->isVisible());
}

// First a field is destroyed with animations and a drag under way. Then the controllers of the
// fixture's field are deleted and replaced between didDisappear and willAppear, and the second
// showing has to find the new ones.
TEST_F(LandscapeFieldTest, PurgedWhileASideAnimatesAndRebuiltControllers)
{
    {
        auto purged = std::make_unique<GroupLandscapeGameWidget>();
        purged->loadXmlFile("landscape_field.xml");
        purged->willAppear();
        purged->update(kStep);
        purged->openGroups("Basic", "Vapour", false);
        purged->update(kStep);
        BaseElementImage* fire = purged->getElementPage(0)->findElementPicture("Fire");
        ASSERT_NE(fire, nullptr);
        purged->elementTouchDown(fire, ofPoint(1, 1));
        // Gone in the middle of its flights and its drag.
    }
    // The controllers are rebuilt between two showings.
    field.didDisappear();
    for (const char* side : {"left", "right"}) {
        Widget* old = field.findChild(side, true);
        ASSERT_NE(old, nullptr);
        // Detached before the delete, so the field keeps no child pointer to a dead widget.
        old->detachFromParent();
        delete old;
    }
    Widget rebuilt;
    rebuilt.loadXmlFile("landscape_field.xml");
    for (const char* side : {"left", "right"}) {
        Widget* fresh = rebuilt.findChild(side, false);
        // rebuilt is a local, so the controllers are moved out of it: detached, marked as owned by
        // their parent, then added to the field.
        fresh->detachFromParent();
        fresh->setOwnedByParent(true);
        field.addChild(fresh, 100, true);
    }
    field.willAppear();
    frames(2);
    ASSERT_NE(field.getPaneController(0), nullptr);
    // The field must hold the newly added controller, not the pointer from its first showing,
    // whose widget is deleted.
    EXPECT_EQ(field.getPaneController(0), field.findChild("left", true));
    field.queueShowGroups(true, "Basic", true, "Basic");
    settle();
    settle();
    EXPECT_TRUE(page(0).isVisible());
    EXPECT_TRUE(page(1).isVisible());
}

} // namespace
