// The artifacts menu over layouts of both aspects: slot order and states, the
// promotion slot, taps, the description beside the list or on its own, the
// just completed artifact, and the promotion widget's single owner.
#include "../menus/MenusTestSupport.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/ArtefactPromoWidget.h"
#include "core/CommandDispatcher.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "model/GameFlow.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactsMenu.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// The bench's services with the definitions file in the test's folder.
class MenuServices : public menustest::RecordingServices {
public:
    std::string definitions;
    std::string getDataPath(const std::string& relative) const override
    {
        return relative == ArtifactMng::kDefinitionsFile ? definitions
                                                         : menustest::RecordingServices::getDataPath(relative);
    }
};

// A slot has a picture, a name and a lock, whose visibility tells the states apart in the tests.
// The index in the button's name is the slot's place in the layout.
std::string slotButton(int index)
{
    return "<Button name=\"slot" + std::to_string(index) +
           "\" width=\"100\" height=\"100\"><Image name=\"artifact\"/><Text name=\"name\"/>"
           "<Image name=\"lock\"/></Button>";
}

// Chosen so that one model covers the states: a needs the Fire that model() discovers, b needs
// nothing, and c needs Lava, which is not discovered, so c stays locked. a and b share sort index
// 2, and the menu is expected to put b, defined later, before a. c has the lowest index and comes
// first, the promotion with 9 comes last.
const char* const kArtifacts =
    "<Artifact id=\"a\"><Name>NAME_A</Name><Elements>Fire</Elements><CloseImg>art/a_close.png</CloseImg>"
    "<OpenImg>art/a_open.png</OpenImg><SortIndex>2</SortIndex></Artifact>"
    "<Artifact id=\"b\"><Name>NAME_B</Name><CloseImg>art/b_close.png</CloseImg><SortIndex>2</SortIndex></Artifact>"
    "<Artifact id=\"c\"><Elements>Lava</Elements><CloseImg>art/a_close.png</CloseImg><SortIndex>1</SortIndex>"
    "</Artifact>"
    "<Artifact id=\"artifact_promo\"><SortIndex>9</SortIndex></Artifact>";

// Keeps one model and one menu over the bench. A test calls model() first and then show(), because
// the menu takes its artifacts from the manager; changes made afterwards are picked up with
// disappear() and appear().
class ArtifactsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.definitions = bench.env.dir().file("artifacts.xml");
        for (const char* picture : {"art/a_close.png", "art/a_open.png", "art/b_close.png"})
            bench.env.addPicture(picture, 20, 20);
        // In landscape slots 0 and 1 lie in the left group and 2 and 3 in the right one, and the
        // separate left and right widgets are the containers a description can open in.
        std::string left = "<Widget name=\"group_left\">" + slotButton(0) + slotButton(1) + "</Widget>";
        std::string right = "<Widget name=\"group_right\" x=\"300\">" + slotButton(2) + slotButton(3) + "</Widget>";
        bench.env.writeLayout("menu_landscape.xml", "<Layout><Widget name=\"artifacts\">" + left + right +
                                                        "</Widget><Widget name=\"left\"/><Widget name=\"right\"/>"
                                                        "</Layout>");
        // Portrait has one scrolling list without groups or containers, so a description has no
        // place beside it.
        bench.env.writeLayout("menu_portrait.xml", "<Layout><ScrollView name=\"artifacts\" height=\"400\">" +
                                                       slotButton(0) + slotButton(1) + slotButton(2) + slotButton(3) +
                                                       "</ScrollView></Layout>");
        bench.env.writeLayout("desc.xml", "<Layout width=\"100\" height=\"100\"/>");
        bench.flow().getOpenedElementsManager();
        // The operator is a single shared instance, so a promotion left ready by another test
        // would change what the last slot shows.
        ArtefactPromoOperator::instance().setReadyForTesting(false);
    }
    void TearDown() override
    {
        // The menu is taken down before the manager, and the shared operator and dispatcher are
        // put back, so that nothing of this test reaches the next.
        menu.reset();
        manager.reset();
        ArtefactPromoOperator::instance().setReadyForTesting(false);
        CommandDispatcher::instance().unregisterHandler("cur_layout", nullptr);
    }
    void discover(const Lines& names)
    {
        std::string text = "<Elements>";
        for (const std::string& name : names)
            text += "<Element name=\"" + name + "\"/>";
        bench.env.dir().write("documents/opened_elements_save.xml", text + "</Elements>");
        bench.flow().getOpenedElementsManager().loadFiles();
        bench.flow().getOpenedElementsManager().refresh();
    }
    // The model of the definitions, with "a" opened.
    ArtifactMng& model(const std::string& artifacts = kArtifacts, bool openA = true)
    {
        bench.env.dir().write("artifacts.xml", "<Artifacts>" + artifacts + "</Artifacts>");
        discover({"Fire", "Water"});
        // An old menu goes before its manager, and the old manager goes before the new one is
        // constructed.
        menu.reset();
        manager.reset();
        manager = std::make_unique<ArtifactMng>();
        // Availability has to be worked out from the discovered elements before a can be opened.
        manager->updateAvailability();
        if (openA && manager->findArtifact("a") != nullptr)
            manager->findArtifact("a")->open();
        return *manager;
    }
    ArtifactsMenu& show(bool landscape)
    {
        // The orientation, the aspect of the layouts and the menu's layout file have to agree, and
        // they are set before the menu appears.
        bench.env.setLandscape(landscape);
        bench.app().getLayoutManager()->loadLayoutsText(
            std::string("<Layouts aspect=\"") + (landscape ? "landscape" : "portrait") +
                "\"><Layout name=\"ArtifactsDesc\" xml=\"desc.xml\" class=\"Layout\"/></Layouts>",
            "layouts.xml");
        menu = std::make_unique<ArtifactsMenu>();
        menu->setXmlFile(landscape ? "menu_landscape.xml" : "menu_portrait.xml");
        CommandDispatcher::instance().registerHandler("cur_layout", menu.get());
        appear();
        return *menu;
    }
    void appear()
    {
        menu->willAppear();
        menu->didAppear();
    }
    void disappear()
    {
        menu->willDisappear();
        menu->didDisappear();
    }
    JButton* slot(size_t index) { return menu->getSlot(index); }
    bool shown(JButton* button, const char* child) { return button->findChild(child, true)->isVisible(); }
    ScalingImage* picture(JButton* button) { return button->findChildAs<JImage>("artifact", true)->getImage(); }
    std::string slots()
    {
        std::string dump;
        menu->describe(dump);
        // The 7 is the length of the marker with its leading space, so a dump ending in "
        // slots=c,b" gives "c,b".
        return dump.substr(dump.find(" slots=") + 7);
    }
    Lines messages(const std::string& list)
    {
        Lines out;
        // Reading a list takes its messages out, so they are put back in the same order and the
        // menu can still find them. An empty text marks the end of the list.
        for (std::string text; !(text = ScreenServices::popMessage(list)).empty();)
            out.push_back(text);
        for (const std::string& text : out)
            ScreenServices::addMessage(list, text);
        return out;
    }

    menustest::Bench bench;
    MenuServices services;
    std::unique_ptr<ArtifactMng> manager;
    std::unique_ptr<ArtifactsMenu> menu;
};

TEST_F(ArtifactsMenuTest, SlotsFollowTheSortIndexAndShowEachState)
{
    // Both aspects have to give the same slots. The model is rebuilt for each, so the second round
    // does not start from artifacts the first one marked as seen.
    for (bool landscape : {true, false}) {
        model();
        show(landscape);
        ASSERT_EQ(menu->getSlotCount(), 4u) << landscape;
        EXPECT_EQ(slots(), "c,b,a,artifact_promo") << landscape;
        // Locked: only the lock.
        EXPECT_TRUE(shown(slot(0), "lock"));
        EXPECT_FALSE(shown(slot(0), "artifact") || shown(slot(0), "name"));
        // Available: the closed picture, no name.
        EXPECT_EQ(picture(slot(1)), bench.env.cache().getImage("art/b_close.png"));
        EXPECT_TRUE(shown(slot(1), "artifact"));
        EXPECT_FALSE(shown(slot(1), "name") || shown(slot(1), "lock"));
        // Opened: the opened picture and the name.
        EXPECT_EQ(picture(slot(2)), bench.env.cache().getImage("art/a_open.png"));
        EXPECT_TRUE(shown(slot(2), "artifact") && shown(slot(2), "name"));
        EXPECT_EQ(slot(2)->findChildAs<Label>("name", true)->getText(), "NAME_A");
        // The promotion slot without a promotion: the lock.
        EXPECT_TRUE(shown(slot(3), "lock"));
        EXPECT_FALSE(shown(slot(3), "artifact") || shown(slot(3), "name"));
    }

    model("");
    show(true);
    EXPECT_EQ(slots(), "-,-,-,-");
    // d makes five artifacts for four slots. With the highest sort index, 10, it is the one that
    // finds no slot.
    model(std::string(kArtifacts) + "<Artifact id=\"d\"><SortIndex>10</SortIndex></Artifact>");
    show(false);
    EXPECT_EQ(slots(), "c,b,a,artifact_promo");
}

TEST_F(ArtifactsMenuTest, EachAppearanceMarksEverythingSeenAndSaves)
{
    model();
    bench.clearTrace();
    show(true);
    Lines events = bench.trace("event");
    EXPECT_NE(std::find(events.begin(), events.end(), "NEW_ARTIFACTS 3"), events.end()) << ::testing::PrintToString(events);
    auto seen = std::find(events.begin(), events.end(), "NEW_ARTIFACTS -1");
    ASSERT_NE(seen, events.end());
    // The search starts at the -1 event, so it also demands that the list is announced as open
    // after everything was marked seen.
    EXPECT_NE(std::find(seen, events.end(), "event_artifact_list_open"), events.end());
    EXPECT_TRUE(std::filesystem::exists(bench.env.dir().file("documents/artifacts_save.xml")));
    EXPECT_TRUE(manager->findArtifact("b")->isOldAvailable());
}

TEST_F(ArtifactsMenuTest, TapsLeadByTheArtifactsState)
{
    // The promotion cell's layout has to be in place before the menu is shown, or the slot would
    // stay locked. substr(1) drops the constant's first character to get the name the bench writes
    // under.
    bench.env.writeLayout(ArtifactsMenu::kPromoLayout.substr(1),
                          "<Widget width=\"100\" height=\"100\"><Image name=\"promo_image\"/>"
                          "<Text name=\"promo_header\"/></Widget>");
    model();
    show(true);
    services.take();
    // Locked: the message.
    slot(0)->performClick();
    bench.dialogFrames(1);
    EXPECT_EQ(services.take(), (Lines{"box ART_IS_LOCKED_MSG 0"}));
    JMessageBox* box = bench.shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMiddle), "DISMISS");
    bench.answer("middle");
    // Available: the artifacts screen with the id alone in "artifactID".
    ScreenServices::addMessage("artifactID", "old");
    // The stale id shows that the tap replaces the list instead of adding to it: b is left alone,
    // not old and b.
    slot(1)->performClick();
    EXPECT_EQ(services.take(), (Lines{"layout Artifacts "}));
    EXPECT_EQ(messages("artifactID"), (Lines{"b"}));
    // The promotion slot without a promotion: the message.
    slot(3)->performClick();
    EXPECT_EQ(services.take(), (Lines{"box ART_IS_LOCKED_MSG 0"}));
    bench.answer("middle");

    // With a promotion ready: its widget on top of the slot, and a tap opens it.
    ArtefactPromoOperator::instance().setReadyForTesting(true);
    disappear();
    appear();
    auto* promo = dynamic_cast<ArtefactPromoWidget*>(manager->findArtifact("artifact_promo")->getPromoWidget());
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->getParent(), slot(3));
    EXPECT_EQ(promo->getZOrder(), ArtifactsMenu::kPromoZ);
    EXPECT_TRUE(promo->isVisible());
    slot(3)->performClick();
    // The tap goes to the promotion, which counts it, and neither a screen nor a message box
    // follows.
    EXPECT_EQ(promo->getClickCount(), 1);
    EXPECT_TRUE(services.take().empty());
    ArtefactPromoOperator::instance().setReadyForTesting(false);
    disappear();
    appear();
    // The widget is hidden and not destroyed, so the pointer still holds here, and the slot falls
    // back to the lock.
    EXPECT_FALSE(promo->isVisible());
    EXPECT_TRUE(shown(slot(3), "lock"));
}

TEST_F(ArtifactsMenuTest, AnOpenedArtifactsDescriptionOpensBesideTheListInLandscape)
{
    model();
    show(true);
    Widget* groupRight = menu->findChild("group_right", true);
    slot(2)->performClick();
    EXPECT_EQ(messages("artifactID"), (Lines{"a"}));
    // "a" lies in the right group: the left one is covered, the description opens on the left.
    EXPECT_FALSE(menu->findChild("group_left", true)->isVisible());
    EXPECT_TRUE(groupRight->isVisible());
    EXPECT_EQ(menu->getCurrentSubLayout(), "ArtifactsDesc");
    EXPECT_EQ(menu->getContainerName(), "left");
    Lines info = messages("artifact_open_info");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].find('\n'), std::string::npos);
    Json json(info[0]);
    EXPECT_EQ(json.get("ArtifactId").asString(), "a");
    // The position names the side the artifact lies on, so the description goes to the opposite
    // container: right here goes with left above.
    EXPECT_EQ(json.get("position").asString(), "right");

    // Shown again with the message queued: the same, and the message stays.
    disappear();
    EXPECT_TRUE(menu->findChild("group_left", true)->isVisible());
    appear();
    EXPECT_FALSE(menu->findChild("group_left", true)->isVisible());
    EXPECT_EQ(menu->getContainerName(), "left");
    EXPECT_EQ(messages("artifact_open_info"), info);

    // A message without a position, or one that does not parse, opens it on the left.
    for (const char* text : {R"({"ArtifactId":"a"})", "not json"}) {
        disappear();
        // The old message is cleared once the menu has gone, otherwise the well formed one would
        // still be queued in front of the new text.
        bench.app().getMessageQueue().clearMessages("artifact_open_info");
        ScreenServices::addMessage("artifact_open_info", text);
        appear();
        EXPECT_EQ(menu->getContainerName(), "left") << text;
        EXPECT_FALSE(menu->findChild("group_left", true)->isVisible()) << text;
        EXPECT_TRUE(groupRight->isVisible()) << text;
    }
}

TEST_F(ArtifactsMenuTest, AnOpenedArtifactsDescriptionIsAScreenInPortrait)
{
    model();
    show(false);
    services.take();
    slot(2)->performClick();
    EXPECT_EQ(services.take(), (Lines{"layout ArtifactsDesc "}));
    Lines info = messages("artifact_open_info");
    ASSERT_EQ(info.size(), 1u);
    Json json(info[0]);
    EXPECT_EQ(json.get("ArtifactId").asString(), "a");
    EXPECT_TRUE(json.get("position").isNull());
    // In portrait a pending message is dropped on appearance.
    disappear();
    // Unlike in landscape, where the same message opens the description again, coming back here
    // leads to the plain list.
    appear();
    EXPECT_TRUE(messages("artifact_open_info").empty());
}

TEST_F(ArtifactsMenuTest, AJustCompletedArtifactShowsItsDescription)
{
    model();
    show(true);
    struct Case {
        const char* showRight;
        const char* expectedScreen;
        const char* expectedSub;
    };
    // A show_right of 0 sends the description to its own screen and leaves no sub layout, which
    // reads as a single space. Without show_right it opens in the right container and no screen is
    // asked for.
    const Case cases[] = {{"0", "layout ArtifactsDesc ", " "}, {nullptr, nullptr, "ArtifactsDesc"}};
    for (const Case& c : cases) {
        disappear();
        bench.app().getMessageQueue().clearMessages("artifactID");
        ScreenServices::addMessage("opened_artifact", "a");
        if (c.showRight != nullptr)
            ScreenServices::addMessage("show_right", c.showRight);
        services.take();
        appear();
        EXPECT_EQ(messages("artifactID"), (Lines{"a"}));
        Lines calls = services.take();
        EXPECT_EQ(calls, c.expectedScreen != nullptr ? Lines{c.expectedScreen} : Lines{});
        EXPECT_EQ(menu->getCurrentSubLayout(), c.expectedSub);
        if (c.expectedScreen == nullptr) {
            EXPECT_EQ(menu->getContainerName(), "right");
        }
    }
    // An id that names no artifact is dropped.
    disappear();
    ScreenServices::addMessage("opened_artifact", "zz");
    appear();
    // The id is consumed even though nothing can be shown for it, so it does not come up again on
    // later appearances.
    EXPECT_FALSE(bench.app().getMessageQueue().hasMessage("opened_artifact"));

    // The portrait menu has no container beside its list: whatever the box
    // asked, the description is a screen of its own.
    show(false);
    disappear();
    ScreenServices::addMessage("opened_artifact", "a");
    ScreenServices::addMessage("show_right", "1");
    services.take();
    appear();
    EXPECT_EQ(services.take(), Lines{"layout ArtifactsDesc "});
    EXPECT_EQ(menu->getCurrentSubLayout(), " ");
}

TEST_F(ArtifactsMenuTest, APromotionCellWithoutItsLayoutLeavesTheSlotLocked)
{
    // No cell layout in this aspect folder.
    ArtefactPromoOperator::instance().setReadyForTesting(true);
    model();
    show(true);
    services.take();
    // The promotion is ready, but this test writes no kPromoLayout. The widget still exists and
    // stays hidden, and a tap is treated as one on a locked slot: the click count remains 0 and
    // the message shows.
    auto* promo = dynamic_cast<ArtefactPromoWidget*>(manager->findArtifact("artifact_promo")->getPromoWidget());
    ASSERT_NE(promo, nullptr);
    EXPECT_FALSE(promo->isVisible());
    EXPECT_TRUE(shown(slot(3), "lock"));
    slot(3)->performClick();
    EXPECT_EQ(promo->getClickCount(), 0);
    EXPECT_EQ(services.take(), (Lines{"box ART_IS_LOCKED_MSG 0"}));
    bench.answer("middle");
}

// The widget is a child of the slot's button and is also known to the artifact, and either side
// may be destroyed first. Whichever goes first must take the widget with it and clear the other's
// link, otherwise the second would reach a destroyed widget.
TEST_F(ArtifactsMenuTest, ThePromotionWidgetGoesOnceWhicheverOwnerGoesFirst)
{
    ArtefactPromoOperator::instance().setReadyForTesting(true);
    for (bool menuFirst : {true, false}) {
        model();
        show(true);
        Widget* promo = manager->findArtifact("artifact_promo")->getPromoWidget();
        ASSERT_NE(promo, nullptr);
        // A weak reference becomes empty when its widget is destroyed, so it can be tested
        // afterwards where the raw pointer cannot.
        WeakRef<Widget> link(promo);
        JButton* button = slot(3);
        if (menuFirst) {
            menu.reset();
            EXPECT_FALSE(link);
            EXPECT_EQ(manager->findArtifact("artifact_promo")->getPromoWidget(), nullptr);
            manager.reset();
        } else {
            manager.reset();
            EXPECT_FALSE(link);
            // The menu is still alive here, so its button must no longer list the destroyed widget
            // among its children.
            EXPECT_TRUE(std::none_of(button->getChildren().begin(), button->getChildren().end(),
                                     [](Widget* child) { return dynamic_cast<ArtefactPromoWidget*>(child); }));
            menu.reset();
        }
    }
}

} // namespace
