// The alphabetical list: grouping and headers under a letter map, duplicate
// converted names, the index buttons and their overflow, rows by width, index
// taps, the non-lexical order, touches passed on and the drop target; the
// panel's wiring on a landscape field and the phone picker's selection.
#include "MenusTestSupport.h"

#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/MessageQueue.h"
#include "menus/AlphabetLine.h"
#include "menus/AlphabetWidget.h"
#include "menus/LayoutAlphabetView.h"
#include "menus/LayoutAlphabetViewPortrait.h"
#include "model/GameElementInfo.h"
#include "resources/Localization.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/ElementImage.h"
#include "screens/ElementImageDelegate.h"
#include "support/TempDir.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The elements the list shows, through its source function.
std::vector<std::unique_ptr<GameElementInfo>> gRecords;
// Maps each name to a record that gRecords owns. The two must change together, or the map is left
// with dangling pointers.
Game::ElementMap gElements;

// Handed to the list as a plain function pointer, which is why the fixture's elements live at
// namespace scope. The map is returned by value, but its record pointers still belong to gRecords.
Game::ElementMap fixtureElements()
{
    return gElements;
}

// Replaces the whole fixture set and destroys the earlier records, so a pointer taken from the
// previous set is dead afterwards. A list that was built before this call has to be rebuilt or
// replaced before it is used again.
void setElements(const std::vector<std::string>& names)
{
    gElements.clear();
    gRecords.clear();
    for (const std::string& name : names) {
        gRecords.push_back(std::make_unique<GameElementInfo>(LogicElementInfo(name, "Fire", false, false, "", "", false)));
        gElements[name] = gRecords.back().get();
    }
}

// Records element touches passed on.
class RecordingDelegate : public ElementImageDelegate {
public:
    // The down and up records keep only the picture's name, so those calls prove who was touched
    // but not where.
    void elementTouchDown(BaseElementImage* picture, const ofPoint&) override { calls.push_back("down " + picture->getName()); }
    // The y is truncated to an int and recorded, because the touch test checks how the list shifts
    // the point by its scroll offset.
    void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) override
    {
        calls.push_back("moved " + picture->getName() + " " + std::to_string(static_cast<int>(point.y)));
    }
    void elementTouchUp(BaseElementImage* picture, const ofPoint&) override { calls.push_back("up " + picture->getName()); }
    void elementTouchCancelled(BaseElementImage*) override {}
    std::vector<std::string> calls;
};

// Records the commands sent to "picked".
class PickHandler : public CommandHandler {
public:
    // Keeps the command and its first parameter only, so "pick" with "Air" is stored as "pick
    // Air". It reports every command as handled.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        calls.push_back(cmd + (params.empty() ? std::string() : " " + params.front()));
        return true;
    }
    std::vector<std::string> calls;
};

// Builds a list inside a panel from layouts written on the fly. The usual order in a test is
// useLanguage, setElements, then makeList, since the letter map and the elements both decide how
// the list is grouped.
class AlphabetListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The header file is written under alphabet/ but makeList names it without the folder,
        // while the index label is named with it.
        bench.env.writeLayout("alphabet/header.xml", "<Widget width=\"240\" height=\"30\"><Text name=\"letters\"/></Widget>");
        bench.env.writeLayout("alphabet/index_label.xml", "<Text/>");
        CommandDispatcher::instance().registerHandler("picked", &picks);
    }
    // The dispatcher, the localization instance and the element set outlive a single test. They
    // are released here, before the fixture's own members are destroyed, so the next test does not
    // meet pointers to this one's objects.
    void TearDown() override
    {
        CommandDispatcher::instance().unregisterHandler("picked", &picks);
        Localization::setInstance(nullptr);
        setElements({});
    }

    // A language with the letter map É→E, lexical unless told otherwise.
    void useLanguage(bool lexical)
    {
        languages.write("EN/interface.xml", "<?xml version=\"1.0\"?>\n<Localization><String name=\"A\">a</String></Localization>\n");
        languages.write("EN/alphabet.xml", std::string("<Alphabet lexical_order=\"") + (lexical ? "true" : "false") +
                                               "\"><Letter name=\"É\">E</Letter></Alphabet>");
        // The fixture keeps ownership and the global instance is only a raw pointer. Assigning
        // here destroys an earlier object, so a test that calls this twice first resets the
        // instance to null.
        localization = std::make_unique<Localization>(languages.path(), "EN");
        localization->setLanguage("EN", nullptr);
        Localization::setInstance(localization.get());
    }

    // A list `width` wide with an index of `buttons` buttons, shown.
    AlphabetWidget& makeList(float width, int buttons, int height = 300)
    {
        // The buttons are named "1" to the given count, which is how indexButton finds them. The
        // additional "7x" child is a plain widget, so the index holds something that is not a
        // button as well.
        std::string index = "<Widget name=\"index\">";
        for (int i = 1; i <= buttons; ++i)
            index += "<Button name=\"" + std::to_string(i) + "\" width=\"20\" height=\"20\"/>";
        index += "<Widget name=\"7x\"/></Widget>";
        // One file per shape: layout files are cached by name.
        const std::string file = "alphabet/panel_" + std::to_string(static_cast<int>(width)) + "_" +
                                 std::to_string(buttons) + "_" + std::to_string(height) + ".xml";
        // The list's own command is "pick", sent to the handler "picked", which SetUp registers as
        // the fixture's PickHandler.
        bench.env.writeLayout(file,
                              "<Widget><AlphabetWidget name=\"search\" width=\"" + std::to_string(static_cast<int>(width)) +
                                  "\" height=\"" + std::to_string(height) + "\" header_xml=\"header.xml\" header_label=\"letters\""
                                  " index_label_xml=\"alphabet/index_label.xml\" sound=\"1\">"
                                  "<Command cmd=\"pick\" handler=\"picked\"/></AlphabetWidget>" +
                                  index + "</Widget>");
        // Destroys the panel of an earlier call, so a list returned before must not be used after
        // this point.
        panel = std::make_unique<Widget>();
        panel->loadXmlFile(file);
        auto* list = panel->findChildAs<AlphabetWidget>("search", false);
        // The tests read headers and rows straight after makeList, without calling rebuild
        // themselves, so the source and the index have to be set here.
        list->setElementSource(&fixtureElements);
        list->setIndexWidget(panel->findChild("index", false));
        return *list;
    }

    // Headers and rows are both direct children of the list. A header is told apart by the layout
    // file it was loaded from, and its text is the group's initials.
    std::vector<std::string> headers(AlphabetWidget& list)
    {
        std::vector<std::string> out;
        for (Widget* child : list.getChildren())
            if (child->getXmlFile() == list.getHeaderFile())
                out.push_back(child->findChildAs<Label>("letters", false)->getText());
        return out;
    }
    std::vector<std::string> imageNames(AlphabetWidget& list)
    {
        std::vector<std::string> out;
        for (ElementImage* image : list.getElementImages())
            out.push_back(image->getName());
        return out;
    }
    JButton* indexButton(const std::string& name) { return panel->findChild("index", false)->findChildAs<JButton>(name, false); }
    // Returns the text of the first label inside the button. A button without a label gives
    // "(none)", which keeps that case distinct from a label with empty text.
    std::string indexLabel(const std::string& name)
    {
        for (Widget* child : indexButton(name)->getChildren())
            if (auto* label = dynamic_cast<Label*>(child))
                return label->getText();
        return "(none)";
    }

    // Members are destroyed in reverse order, so the panel and the localization go before the
    // bench they were set up with.
    menustest::Bench bench;
    TempDir languages;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Widget> panel;
    PickHandler picks;
};

} // namespace

TEST_F(AlphabetListTest, GroupsHeadersAndIndexUnderTheLetterMap)
{
    useLanguage(true);
    // One element set with the headers, the picture names in list order and the text of the first
    // index button it should give. For an empty set the index text is not compared, as the buttons
    // are hidden.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> headers;
        std::vector<std::string> images;
        std::string firstIndexLabel;
    };
    // In the third case Éclair is alone in its group, so the header shows É, yet the group sorts
    // as E and lands between A and F. Where a group has both initials, the header lists them and
    // the index button shows only E.
    const Case cases[] = {
        {{}, {}, {}, ""},
        // É converts to E: one group whose header lists both initials.
        {{"Eagle", "Éclair"}, {"E, É"}, {"Eagle", "Éclair"}, "E"},
        {{"Éclair", "Fire", "Air"}, {"A", "É", "F"}, {"Air", "Éclair", "Fire"}, "A"},
        // Identical converted names: only the first in name order is listed
        // (the header still names both initials).
        {{"Ecole", "École"}, {"E, É"}, {"Ecole"}, "E"},
    };
    for (const Case& c : cases) {
        // This frees the records of the previous case while its panel still exists. Nothing may
        // touch the old list until makeList has replaced the panel.
        setElements(c.names);
        AlphabetWidget& list = makeList(240, 3);
        EXPECT_EQ(headers(list), c.headers) << c.names.size();
        EXPECT_EQ(imageNames(list), c.images) << c.names.size();
        if (c.names.empty()) {
            // With no groups there is nothing for an index button to lead to, so all three are
            // hidden.
            for (const char* name : {"1", "2", "3"})
                EXPECT_FALSE(indexButton(name)->isVisible()) << name;
        } else {
            EXPECT_TRUE(indexButton("1")->isVisible());
            EXPECT_EQ(indexLabel("1"), c.firstIndexLabel);
            EXPECT_EQ(indexButton("1")->getClickSound(), "select_alphabetical_tab");
        }
    }
}

TEST_F(AlphabetListTest, MoreGroupsThanIndexButtonsMarkTheLastOne)
{
    useLanguage(true);
    setElements({"Air", "Beer", "Coal", "Dust", "Egg"});
    AlphabetWidget& list = makeList(240, 3);
    EXPECT_EQ(headers(list).size(), 5u);
    EXPECT_EQ(indexLabel("1"), "A");
    EXPECT_EQ(indexLabel("2"), "B");
    // Five groups meet three buttons: A and B get one each, and the dots after C say that further
    // groups, here D and E, follow it. The list itself still shows all five headers.
    EXPECT_EQ(indexLabel("3"), "C..");
}

TEST_F(AlphabetListTest, RowsTakeWhatTheWidthAllowsAndIndexTapsScroll)
{
    useLanguage(true);
    // Borders are 80 wide: 240 takes three (equality fits), 239 two.
    setElements({"Aa", "Ab", "Ac", "Ad", "Ae"});
    // The count is the width divided by 80, rounded down: 240 gives 3, 239 gives 2 and 79 gives 0.
    // At 79 the first row still exists but holds no picture.
    for (auto [width, perRow] : {std::pair{240.0f, 3u}, std::pair{239.0f, 2u}, std::pair{79.0f, 0u}}) {
        AlphabetWidget& list = makeList(width, 3);
        ASSERT_GE(list.getChildren().size(), 2u);
        // Child 0 is the header of the only group, so the first row is child 1.
        auto* firstRow = dynamic_cast<AlphabetLine*>(list.getChildren()[1]);
        ASSERT_NE(firstRow, nullptr);
        EXPECT_EQ(firstRow->getChildren().size(), perRow) << width;
        // An empty row has no last child, and calling back() on it would be undefined.
        if (perRow > 0) {
            // Pictures stand side by side without a gap, so the last one starts at 160 in a row of
            // three and at 80 in a row of two.
            EXPECT_FLOAT_EQ(firstRow->getChildren().back()->getFrame().x, 80.0f * (perRow - 1));
        }
    }

    setElements({"Air", "Beer", "Coal"});
    // Each group has a row of pictures 100 high, so three groups overflow a list of height 100 and
    // leave it room to scroll.
    AlphabetWidget& list = makeList(240, 3, 100);
    std::vector<Widget*> headerWidgets;
    for (Widget* child : list.getChildren())
        if (child->getXmlFile() == list.getHeaderFile())
            headerWidgets.push_back(child);
    ASSERT_EQ(headerWidgets.size(), 3u);
    bench.clearTrace();
    list.buttonClicked(indexButton("3"));
    // A hundred steps of 20 ms give the scrolling two seconds to settle. The content moves up, so
    // its y ends at the negative of the third header's y.
    for (int i = 0; i < 100; ++i)
        list.update(JTime::fromMilliseconds(20));
    // The toolkit eases toward the header; it ends within a unit of it.
    EXPECT_NEAR(list.getContent()->getPosition().y, -headerWidgets[2]->getFrame().y, 1.0f);
}

// A name that wraps below its picture takes its room in its row: the rows of
// a letter stack one below the other's lowest name, not over it.
TEST_F(AlphabetListTest, ARowIsAsTallAsTheLowestNameBelowItsPictures)
{
    useLanguage(true);
    // The caption is 80 wide, eight characters: the long name takes a line a
    // word, seven lines of 20, which reach past the picture's 100.
    bench.env.addFont("element", 20);
    // The first two words already need 2 + 1 + 6 = 9 characters, one more than fits, so they
    // cannot share a line either. That is how seven words become seven lines, 140 high.
    setElements({"Aa", "Ab cccccc cccccc cccccc cccccc cccccc cccccc", "Ac"});
    AlphabetWidget& list = makeList(80, 3, 600);
    std::vector<AlphabetLine*> rows;
    for (Widget* child : list.getChildren())
        if (auto* row = dynamic_cast<AlphabetLine*>(child))
            rows.push_back(row);
    // At a width of 80 each row holds one picture, so the three names give three rows and row 1 is
    // the one with the long name.
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ofRectangle row = rows[i]->getFrame();
        ofRectangle caption;
        ASSERT_EQ(rows[i]->getChildren().size(), 1u);
        ASSERT_TRUE(static_cast<ElementImage*>(rows[i]->getChildren().front())->getCaptionBlock(caption));
        // The caption block is measured from the top of the picture, so its lower edge can be
        // compared with the row's height directly.
        EXPECT_LE(caption.y + caption.height, row.height) << i;
        // A row is at least as tall as the picture, 100. Only the long name reaches lower, and its
        // lower edge is rounded up to a whole unit.
        EXPECT_FLOAT_EQ(row.height, i == 1 ? std::ceil(caption.y + caption.height) : 100.0f) << i;
        if (i + 1 < rows.size()) {
            EXPECT_FLOAT_EQ(rows[i + 1]->getFrame().y, row.y + row.height) << i;
        }
    }
}

TEST_F(AlphabetListTest, NotLexicalIsOneSortedGroupWithoutHeadersOrIndex)
{
    useLanguage(false);
    setElements({"Fire", "Éclair", "Air"});
    AlphabetWidget& list = makeList(240, 3);
    EXPECT_TRUE(headers(list).empty());
    // Sorted by the converted names: Air, Eclair, Fire.
    EXPECT_EQ(imageNames(list), (std::vector<std::string>{"Air", "Éclair", "Fire"}));
    // Three different initials still make a single group, and with no letters to jump to the index
    // stays hidden.
    EXPECT_EQ(list.getGroupCount(), 1);
    EXPECT_FALSE(indexButton("1")->isVisible());
}

TEST_F(AlphabetListTest, TouchesGoToTheDelegateAndOnlyAReleaseInsideSends)
{
    useLanguage(true);
    setElements({"Air", "Fire"});
    AlphabetWidget& list = makeList(240, 3);
    RecordingDelegate delegate;
    ElementImage* air = list.getElementImages()[0];

    // Without a delegate a tap still sends the command.
    list.elementTouchUp(air, ofPoint(10, 10));
    EXPECT_EQ(picks.calls, (std::vector<std::string>{"pick Air"}));

    list.setElementDelegate(&delegate);
    list.elementTouchDown(air, ofPoint(10, 10));
    // Scrolls the content by hand so that the next touch shows the conversion: the delegate
    // receives y = 10 + (-30) = -20.
    list.getContent()->setPosition(0, -30);
    list.elementTouchMoved(air, ofPoint(10, 10));
    // Neither release counts as a tap: x = 500 is far outside the picture, and x = 0 is exactly on
    // its left edge, which is already outside. The delegate still hears of both, while the command
    // count stays at the one from the first tap.
    list.elementTouchUp(air, ofPoint(500, 10));
    list.elementTouchUp(air, ofPoint(0, 10));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"down Air", "moved Air -20", "up Air", "up Air"}));
    EXPECT_EQ(picks.calls.size(), 1u);
}

TEST_F(AlphabetListTest, DropTargetIsTheLargestOverlap)
{
    useLanguage(true);
    setElements({"Aa", "Ab", "Ac"});
    AlphabetWidget& list = makeList(240, 3);
    Widget dragged;
    list.getContent()->addChild(&dragged, 0, false);
    // The position is relative to the top left of the first row. The ratio is the covered share of
    // a picture, so 50 of 80 units at full height give 0.625.
    struct Case { float x, y; const char* want; float ratio; };
    const Case cases[] = {
        {50, 0, "Ab", 0.625f},    // 30 over Aa, 50 over Ab
        {40, 0, "Aa", 0.5f},      // 40 and 40: the first wins
        {240, 0, nullptr, 0.0f},  // touching the last edge covers nothing
        {0, 400, nullptr, 0.0f},
    };
    // The header stands above the first row, so the row's own y has to be added to each case.
    const float rowY = list.getChildren()[1]->getFrame().y;
    for (const Case& c : cases) {
        dragged.setFrame(ofRectangle(c.x, rowY + c.y, 80, 100));
        // Starting from -1 shows that the search leaves the ratio untouched when it finds nothing,
        // since a real result cannot be negative.
        float ratio = -1.0f;
        ElementImage* found = list.findImageUnder(&dragged, &ratio);
        if (c.want == nullptr) {
            EXPECT_EQ(found, nullptr) << c.x;
            EXPECT_FLOAT_EQ(ratio, -1.0f);
        } else {
            ASSERT_NE(found, nullptr) << c.x;
            EXPECT_EQ(found->getName(), c.want);
            EXPECT_FLOAT_EQ(ratio, c.ratio);
        }
    }
    // The widget lives on the stack while the panel outlives this function, so it must leave the
    // content before it goes out of scope.
    dragged.detachFromParent();
}

TEST_F(AlphabetListTest, RebuildMidDragLeavesNoStaleImages)
{
    useLanguage(true);
    setElements({"Air", "Fire"});
    AlphabetWidget& list = makeList(240, 3);
    RecordingDelegate delegate;
    list.setElementDelegate(&delegate);
    ElementImage* air = list.getElementImages()[0];
    // The touch is left open on purpose: no release follows before the elements are replaced.
    list.elementTouchDown(air, ofPoint(10, 10));
    setElements({"Water"});
    // The records behind the old pictures are gone after setElements, so the rebuild follows at
    // once and the old picture pointer is not used again.
    list.rebuild();
    EXPECT_EQ(imageNames(list), (std::vector<std::string>{"Water"}));
    Widget dragged;
    list.getContent()->addChild(&dragged, 0, false);
    dragged.setFrame(ofRectangle(0, list.getChildren()[1]->getFrame().y, 80, 100));
    // The ratio is optional, and null is passed when only the picture matters.
    ElementImage* found = list.findImageUnder(&dragged, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getName(), "Water");
    dragged.detachFromParent();
}

TEST_F(AlphabetListTest, PortraitPickerQueuesTheElementAndGoesBack)
{
    LayoutAlphabetViewPortrait picker;
    CommandDispatcher::instance().registerHandler("", &bench.app());
    EXPECT_TRUE(picker.handleCommand("selectElement", {"Water"}));
    // A selection without a parameter is still handled: it also goes back, and the queue gives an
    // empty text for it. An unknown command is refused and leaves no trace of going back.
    EXPECT_TRUE(picker.handleCommand("selectElement", {}));
    EXPECT_FALSE(picker.handleCommand("other", {}));
    CommandDispatcher::instance().unregisterHandler("", &bench.app());
    EXPECT_EQ(bench.app().getMessageQueue().popMessage("SELECT_ELEMENT"), "Water");
    EXPECT_EQ(bench.app().getMessageQueue().popMessage("SELECT_ELEMENT"), "");
    EXPECT_EQ(bench.trace("command"), (std::vector<std::string>{"- layout back", "- layout back"}));
}

TEST_F(AlphabetListTest, PanelWiresTheFieldAndHidesTheIndexWithoutLexicalOrder)
{
    // Runs the same screen with and without lexical order. Only the index depends on it, while the
    // field becomes the list's delegate in both rounds.
    for (bool lexical : {true, false}) {
        useLanguage(lexical);
        setElements({"Air", "Fire"});
        bench.env.writeLayout("alphabet/view.xml",
                              "<Layout><GroupLandscapeGameWidget name=\"game\" width=\"10\" height=\"10\"/>"
                              "<LayoutAlphabetView name=\"panel\"><AlphabetWidget name=\"search\" width=\"240\""
                              " height=\"300\"/><Widget name=\"index\"><Button name=\"1\"/></Widget>"
                              "</LayoutAlphabetView></Layout>");
        Layout screen;
        screen.loadXmlFile("alphabet/view.xml");
        bench.services.current = &screen;
        auto* view = screen.findChildAs<LayoutAlphabetView>("panel", false);
        ASSERT_NE(view, nullptr);
        // The source is set before the panel appears, so the wiring in willAppear works on the
        // fixture's elements.
        view->findChildAs<AlphabetWidget>("search", false)->setElementSource(&fixtureElements);
        view->willAppear();
        auto* list = view->findChildAs<AlphabetWidget>("search", false);
        // Without lexical order the list gets no index widget at all, and the widget is also
        // hidden on the panel.
        EXPECT_EQ(list->getIndexWidget() != nullptr, lexical);
        EXPECT_EQ(view->findChild("index", false)->isVisible(), lexical);
        auto* field = screen.findChildAs<BaseGroupLandscapeGameWidget>("game", false);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(list->getElementDelegate(), static_cast<ElementImageDelegate*>(field));
        // The screen is local to this round, so the services must let go of it before it is
        // destroyed.
        bench.services.current = nullptr;
        // The next round's useLanguage destroys the current localization, so the global pointer is
        // cleared first.
        Localization::setInstance(nullptr);
    }
}
