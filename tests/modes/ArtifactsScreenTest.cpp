// The artifacts screen in both aspects: filling the slots by tap, drag and name,
// submitting, the buttons, the three hint controls, the buy boxes of the hint
// items, the phone's alphabet and hint panel.
#include "ArtifactsTestBench.h"

#include "core/Config.h"
#include "core/Json.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Command.h"
#include "graphics/ScreenScaler.h"
#include "math/ofMath.h"
#include "menus/AlphabetWidget.h"
#include "modes/ArtCompleteWidget.h"
#include "modes/ArtHintControl.h"
#include "modes/Artifact.h"
#include "modes/ArtifactSubmit.h"
#include "modes/ArtifactsLandscapeLayout.h"
#include "modes/ArtifactsPortraitLayout.h"
#include "modes/ElementSlot.h"
#include "modes/FiftyFiftyHintControl.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/HintDialog.h"
#include "shop/HintItem.h"
#include "ui/Label.h"
#include "ui/PaneControllerWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using arttest::Lines;

// The screens with their drag start open to the test.
class LandscapeProbe : public ArtifactsLandscapeLayout {
public:
    using ArtifactsLayout::startDrag;
};
class PortraitProbe : public ArtifactsPortraitLayout {
public:
    using ArtifactsLayout::startDrag;
};

// Drives a real screen by calling its touch, command and lifecycle methods directly, then reads
// back slots, list names, traced events and recorded service calls. A test usually starts with
// show() and may swap the screen by resetting the pointer and showing again.
class ArtifactsScreenTest : public ::testing::Test {
protected:
    // A screen still held gets both disappearance calls before it is deleted, so a drag or box
    // left open by a test ends in the usual order. After a test that ends with hide() the calls
    // come a second time, which the screen has to bear. The pointer is null when a test has
    // deleted the screen itself.
    void TearDown() override
    {
        if (screen != nullptr) {
            screen->willDisappear();
            screen->didDisappear();
        }
        screen.reset();
    }

    // The screen is made on the first call only. Later calls let the same object appear again, and
    // the landscape flag then has no effect, so a test that wants a fresh or different screen
    // resets the pointer first. The message goes out before willAppear, and an empty id sends
    // none.
    ArtifactsLayout& show(bool landscape = true, const std::string& id = "a")
    {
        if (!id.empty())
            ScreenServices::addMessage("artifactID", id);
        if (screen == nullptr) {
            if (landscape)
                screen = std::make_unique<LandscapeProbe>();
            else
                screen = std::make_unique<PortraitProbe>();
            screen->loadXmlFile(landscape ? "artifacts_land.xml" : "artifacts_port.xml");
            screen->setLayoutName("Artifacts");
        }
        // Registered on each appearance, so that after a reset the name leads to the new object
        // and not to the deleted one.
        CommandDispatcher::instance().registerHandler("cur_layout", screen.get());
        screen->willAppear();
        screen->didAppear();
        return *screen;
    }
    void hide()
    {
        screen->willDisappear();
        screen->didDisappear();
    }
    ArtifactsPortraitLayout& portrait() { return dynamic_cast<ArtifactsPortraitLayout&>(*screen); }
    // The screen is held by its base type, where startDrag is not public, so the call goes through
    // whichever probe was made. The tests pass a newly allocated copy and never delete it: from
    // here on it belongs to the screen.
    void startDrag(ElementImage* copy)
    {
        if (auto* probe = dynamic_cast<LandscapeProbe*>(screen.get()))
            probe->startDrag(copy);
        else
            dynamic_cast<PortraitProbe&>(*screen).startDrag(copy);
    }

    ElementSlot& slot(size_t index) { return *screen->getSlots().at(index); }
    // An empty slot reads as "-", so contents() of a screen with only its middle slot filled is
    // "-,E04,-". An index past the last slot throws from at() instead of reading wild memory.
    std::string content(size_t index)
    {
        Widget* element = slot(index).getElement();
        return element != nullptr ? element->getName() : "-";
    }
    std::string contents()
    {
        std::string out;
        for (size_t i = 0; i < screen->getSlots().size(); ++i)
            out += (i == 0 ? "" : ",") + content(i);
        return out;
    }
    // Null when the list has no such element, for example after a fifty-fifty removed it. Callers
    // that use the result at once rely on the element being listed.
    ElementImage* listImage(const std::string& name)
    {
        for (ElementImage* image : screen->getElementList()->getElementImages())
            if (image->getElementName() == name)
                return image;
        return nullptr;
    }
    Lines listNames()
    {
        Lines out;
        for (ElementImage* image : screen->getElementList()->getElementImages())
            out.push_back(image->getElementName());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Looks each image up anew, so a name may be given twice to fill two slots. The point (5, 5)
    // stands for a plain tap; a release at (-1, -1) means the list was scrolled. ASSERT_NE leaves
    // only this helper on a missing name, and the calling test goes on.
    void tap(const Lines& names)
    {
        for (const std::string& name : names) {
            ElementImage* image = listImage(name);
            ASSERT_NE(image, nullptr) << name;
            screen->elementTouchUp(image, ofPoint(5, 5));
        }
    }
    bool shown(const char* parent, const char* child)
    {
        return screen->findChild(parent, true)->findChild(child, true)->isVisible();
    }
    // "disabled|normal|buy" of "submit" that are visible.
    std::string submitState()
    {
        std::string out;
        for (const char* state : {"disabled", "normal", "buy"})
            if (shown("submit", state))
                out += (out.empty() ? "" : "|") + std::string(state);
        return out;
    }
    // A line counts if it is the prefix itself or the prefix followed by a space. Thus
    // "event_artifact_creation" finds "event_artifact_creation a" but not
    // "event_artifact_creation_attempt a E01,E02,E02".
    Lines events(const std::string& prefix)
    {
        Lines out;
        for (const std::string& line : b.bench.trace("event"))
            if (line == prefix || line.rfind(prefix + " ", 0) == 0)
                out.push_back(line);
        return out;
    }
    arttest::CountingGood& good(const std::string& name) { return *b.services.goods.at(name); }
    ArtifactSubmit& attempts() { return *screen->findChildAs<ArtifactSubmit>("right", true); }
    // The slot's centre in the screen's coordinates.
    static ofPoint slotCentre(int index) { return ofPoint(150.0f + 120.0f * index, 150.0f); }
    static ofPoint shifted(const ofPoint& point, float dx) { return ofPoint(point.x + dx, point.y); }

    // Declared before the screen, so it is built first and destroyed last: the screen never
    // outlives the services it works with.
    arttest::Bench b;
    std::unique_ptr<ArtifactsLayout> screen;
};

// Artifact "a" is made of E01 twice and E02 once. The submit button stays disabled until the third
// slot is filled, then one submission has to open the artifact, save it, trace it, post it and
// show the box.
TEST_F(ArtifactsScreenTest, TheRightElementsOpenTheArtifactAndTheBoxHandsItOn)
{
    show();
    EXPECT_EQ(screen->findChildAs<Label>("enigma", true)->getText(), "ENIGMA_A");
    EXPECT_EQ(submitState(), "disabled");
    tap({"E01", "E01"});
    EXPECT_EQ(submitState(), "disabled");
    tap({"E02"});
    EXPECT_EQ(contents(), "E01,E01,E02");
    EXPECT_EQ(submitState(), "normal");
    b.bench.clearTrace();

    // Sent through the dispatcher rather than to the screen, which also proves that the name
    // registered in show() reaches it.
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("submit", {}, "cur_layout")));
    EXPECT_TRUE(b.manager->findArtifact("a")->isOpened());
    // Read straight after the command, with no save requested by the test: opening an artifact has
    // to write the file itself.
    std::string saved = TempDir::read(b.bench.env.dir().file("documents/artifacts_save.xml"));
    EXPECT_NE(saved.find("<Opened>1</Opened>"), std::string::npos) << saved;
    EXPECT_EQ(events("event_artifact_creation"), Lines{"event_artifact_creation a"});
    ASSERT_EQ(arttest::posts().size(), 1u);
    const std::string& post = arttest::posts()[0];
    EXPECT_EQ(post.rfind("facebook opengraph ", 0), 0u) << post;
    Json action(post.substr(std::string("facebook opengraph ").size()));
    EXPECT_EQ(action.get("action").asString(), "zemble-orin:discover_elements");
    std::string page = action.get("params").get("artifact").asString();
    const std::string tail = "/release/assets/open_graph.php?type=artifact&id=a";
    // Has to stop the test here: the sizes are unsigned, so for a page shorter than the tail the
    // difference below would wrap round and substr would throw.
    ASSERT_GE(page.size(), tail.size()) << post;
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
    std::string parameter;
    screen->takeParameter(parameter);
    EXPECT_EQ(parameter, "back");

    auto* widget = screen->findChildAs<ArtCompleteWidget>(ArtCompleteWidget::kName, false);
    ASSERT_NE(widget, nullptr);
    JMessageBox* box = b.bench.shownBox();
    ASSERT_EQ(box, widget->getCompletionBox());
    EXPECT_EQ(box->findChildAs<Label>("msg", true)->getText(), "Opened: Spring!");
    EXPECT_TRUE(box->findChild("artifact", true)->isVisible());
    EXPECT_FALSE(box->findChild("element", true)->isVisible());
    EXPECT_EQ(events("EFF_ART_RIGHT_HIDE"), Lines{"EFF_ART_RIGHT_HIDE play"});
    // Drops the calls recorded up to here, so that those taken after the answer come from closing
    // the box.
    b.services.take();
    b.bench.answer("middle");
    EXPECT_EQ(b.messages("opened_artifact"), Lines{"a"});
    EXPECT_EQ(b.messages("show_right"), Lines{"1"});
    // Back from the screen it lies on, whatever the box closed over.
    Lines calls = b.services.take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "back from Artifacts "), calls.end());

    // Opened already: a second submission changes nothing.
    b.bench.clearTrace();
    screen->handleCommand("slot_clear", {});
    tap({"E01", "E01", "E02"});
    EXPECT_EQ(submitState(), "disabled");
    // Calls the command past the disabled button: the refusal has to lie in the submission itself
    // and not just in the button's state.
    screen->handleCommand("submit", {});
    EXPECT_TRUE(events("event_artifact_creation").empty());
    EXPECT_EQ(arttest::posts().size(), 1u);
}

// Elements put into the slots by name (as the automatic player does): only
// discovered ones, no more than the slots; every submission is traced.
TEST_F(ArtifactsScreenTest, PlacedElementsAreSubmittedAndTraced)
{
    show();
    // A refused list is refused as a whole. E01 is discovered and would fit, yet it is not placed
    // because of the unknown name beside it; the next list fails for having four names for three
    // slots. The slots are still empty after both.
    EXPECT_FALSE(screen->placeElements({"E01", "Nowhere"}));
    EXPECT_FALSE(screen->placeElements({"E01", "E01", "E02", "E02"}));
    EXPECT_EQ(contents(), "-,-,-");
    b.bench.clearTrace();
    ASSERT_TRUE(screen->placeElements({"E02", "E01"}));
    EXPECT_EQ(contents(), "E02,E01,-");
    // The command accepts a partly filled row and counts it as a miss, so the trace lists two
    // elements and no sign for the empty slot.
    screen->handleCommand("submit", {});
    ASSERT_TRUE(screen->placeElements({"E02", "E01", "E01"}));
    // The three names start at the first slot, whatever the missed attempt before left there.
    EXPECT_EQ(contents(), "E02,E01,E01");
    EXPECT_EQ(submitState(), "normal");
    screen->handleCommand("submit", {});
    EXPECT_TRUE(b.manager->findArtifact("a")->isOpened());
    screen->handleCommand("submit", {});
    // The refused line still names all three elements, so opening the artifact does not empty the
    // slots by itself.
    EXPECT_EQ(b.bench.trace("artifact"),
              (Lines{"submit a E02,E01 miss", "submit a E02,E01,E01 opened", "submit a E02,E01,E01 refused"}));
}

// The order is free but the number of each element counts: E02,E01,E01 opens "a", while
// E01,E02,E02 in the next test is a miss.
TEST_F(ArtifactsScreenTest, AnyOrderMatches)
{
    show();
    tap({"E02", "E01", "E01"});
    screen->handleCommand("submit", {});
    EXPECT_TRUE(b.manager->findArtifact("a")->isOpened());
}

// Starting from 100 attempts, a miss leaves 99 with game type 16 and 100 with type 4. The failure
// effect and the attempt event come in both.
TEST_F(ArtifactsScreenTest, MissesCostAnAttemptOnlyInTheFreeGames)
{
    struct Case {
        int gameType;
        int attemptsAfter;
    };
    for (Case c : {Case{16, 99}, Case{4, 100}}) {
        b.device->gameType = c.gameType;
        show();
        // The right elements in the wrong numbers, one E01 and two E02, so the miss comes from the
        // count and not from a foreign element.
        tap({"E01", "E02", "E02"});
        b.bench.clearTrace();
        screen->handleCommand("submit", {});
        EXPECT_EQ(events("EFF_SUBMIT_FAILED"), Lines{"EFF_SUBMIT_FAILED play"}) << c.gameType;
        EXPECT_EQ(events("event_artifact_creation_attempt"), Lines{"event_artifact_creation_attempt a E01,E02,E02"});
        EXPECT_EQ(attempts().getAttempts(), c.attemptsAfter) << c.gameType;
        EXPECT_FALSE(b.manager->findArtifact("a")->isOpened());
        hide();
        // The counter reads the game type when made.
        screen.reset();
    }
}

TEST_F(ArtifactsScreenTest, ButtonsFollowTheSlotsAndTheAttempts)
{
    show();
    EXPECT_TRUE(shown("reset_all", "disabled"));
    EXPECT_FALSE(shown("reset_all", "normal"));
    tap({"E05"});
    // One element is enough to enable clearing, whereas submitting needs every slot filled.
    EXPECT_TRUE(shown("reset_all", "normal"));
    EXPECT_FALSE(shown("reset_all", "disabled"));
    EXPECT_TRUE(screen->handleCommand("slot_clear", {}));
    EXPECT_EQ(contents(), "-,-,-");
    EXPECT_TRUE(shown("reset_all", "disabled"));
    hide();

    // No attempt left: only "buy", whatever the slots hold.
    screen.reset();
    b.device->gameType = 16;
    // Written while no screen exists, so the counter made by the next show() starts out with no
    // attempts. The time is stored as the present moment.
    b.manager->set(ArtifactSubmit::kAttemptsKey, "0");
    b.manager->set(ArtifactSubmit::kLastTimeKey, std::to_string(ScreenServices::currentTime()));
    show();
    EXPECT_EQ(submitState(), "buy");
    tap({"E01", "E01", "E02"});
    EXPECT_EQ(submitState(), "buy");
}

TEST_F(ArtifactsScreenTest, ReopeningWithoutAMessageShowsTheSameArtifactEmpty)
{
    show();
    tap({"E01"});
    hide();
    // No message is sent, so the screen keeps the id of its last appearance. The elements are not
    // kept: E01 is gone from the first slot.
    show(true, "");
    EXPECT_EQ(screen->getArtifactId(), "a");
    EXPECT_EQ(contents(), "-,-,-");
    hide();
    // An id no artifact has: no artifact, nothing to submit against.
    show(true, "nope");
    EXPECT_EQ(screen->getArtifact(), nullptr);
    // Fills the slots with what would open "a", so that nothing but the lacking artifact can hold
    // the submission back.
    tap({"E01", "E01", "E02"});
    screen->handleCommand("submit", {});
    EXPECT_TRUE(events("event_artifact_creation").empty());
    // Closing the completion box without an artifact is still handled and still leads back, but
    // sends no "opened_artifact" message. Without a parameter, as in the last check, the command
    // is not handled.
    EXPECT_TRUE(screen->handleCommand("dlg_hide", {"complete"}));
    EXPECT_TRUE(b.messages("opened_artifact").empty());
    Lines calls = b.services.take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "layout back "), calls.end());
    EXPECT_FALSE(screen->handleCommand("dlg_hide", {}));
}

TEST_F(ArtifactsScreenTest, DraggingAndTapping)
{
    show();
    // Slot to slot.
    tap({"E01"});
    screen->touchDown(slotCentre(0));
    // Ten units sideways are enough to turn the touch into a drag. The slot gives its element up
    // at that moment and not at the drop, which is why it already reads as empty below.
    screen->touchMoved(shifted(slotCentre(0), 10));
    ASSERT_NE(screen->getDragCopy(), nullptr);
    EXPECT_EQ(content(0), "-");
    screen->touchMoved(slotCentre(2));
    EXPECT_TRUE(screen->getDragCopy()->isVisible());
    b.bench.clearTrace();
    screen->touchUp(slotCentre(2));
    EXPECT_EQ(contents(), "-,-,E01");
    EXPECT_EQ(screen->getDragCopy(), nullptr);
    // A drop hides the hints and clicks.
    EXPECT_EQ(events("HINT_HIDE"), Lines{"HINT_HIDE"});
    Lines sounds = b.bench.trace("sound");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "element_click"), sounds.end());

    // List to slot: the source hides during the drag and shows again.
    ElementImage* source = listImage("E04");
    // The list reports the move of its own image, which starts the drag; the moves after it go to
    // the screen as for a drag out of a slot.
    screen->elementTouchMoved(source, ofPoint(5, 5));
    EXPECT_FALSE(source->isVisible());
    screen->touchMoved(slotCentre(1));
    screen->touchUp(slotCentre(1));
    EXPECT_EQ(contents(), "-,E04,E01");
    EXPECT_TRUE(source->isVisible());

    // Onto a filled slot: the old element is deleted, once.
    WeakRef<Widget> old(slot(1).getElement());
    // Starts a drag with a copy made here, without any touch on a source. The weak reference to
    // the replaced element turns null once that element is deleted.
    startDrag(new ElementImage(listImage("E05")->getElement(), "E05"));
    screen->touchUp(slotCentre(1));
    EXPECT_EQ(content(1), "E05");
    EXPECT_EQ(old.get(), nullptr);

    // A release that scrolled the list, and a tap with every slot full, fill nothing.
    screen->elementTouchUp(listImage("E06"), ofPoint(-1, -1));
    // E06 was released but not placed although the first slot was free, so the point (-1, -1)
    // alone made the difference. The plain tap that follows does place it.
    EXPECT_EQ(contents(), "-,E05,E01");
    tap({"E06"});
    EXPECT_EQ(contents(), "E06,E05,E01");
    tap({"E07"});
    EXPECT_EQ(contents(), "E06,E05,E01");
}

// A drag from the list that pulled the list along: once the element is
// dropped the list lets the touch go and settles back to its top.
TEST_F(ArtifactsScreenTest, TheListSettlesAfterADropFromIt)
{
    show();
    // Lets a few frames pass before positions are read. The start point is then worked out from
    // the image's own world matrix, so the test does not depend on where the layout puts the list.
    for (int i = 0; i < 3; ++i)
        screen->update(JTime::fromMilliseconds(20));
    AlphabetWidget* list = screen->getElementList();
    ASSERT_NE(list, nullptr);
    ElementImage* source = listImage("E00");
    ASSERT_NE(source, nullptr);
    const ofRectangle bounds = source->getBounds();
    const ofPoint start =
        source->getWorldMatrix().applyToPoint(ofPoint(bounds.width / 2.0f, bounds.height / 2.0f, 0.0f));
    screen->touchDown(start);
    // Sideways first: the element starts the drag; then down to a slot, the
    // list following the finger.
    screen->touchMoved(shifted(start, -10));
    ASSERT_NE(screen->getDragCopy(), nullptr);
    const ofPoint target(slotCentre(0).x, start.y + 120.0f);
    screen->touchMoved(ofPoint(start.x - 20.0f, start.y + 120.0f));
    // Both checks make sure the finger really pulled the list, by more than 50. Without them the
    // settling at the end would pass for a list that had not moved at all.
    ASSERT_TRUE(list->isDragging());
    ASSERT_GT(list->getContent()->getFrame().y, 50.0f);
    screen->touchUp(target);
    EXPECT_EQ(screen->getDragCopy(), nullptr);
    EXPECT_FALSE(list->isDragging());
    // 150 frames of 20 ms give the list three seconds to return to its top.
    for (int i = 0; i < 150; ++i)
        screen->update(JTime::fromMilliseconds(20));
    EXPECT_NEAR(list->getContent()->getFrame().y, 0.0f, 1.0f);
    EXPECT_TRUE(source->isVisible());
}

TEST_F(ArtifactsScreenTest, TheDropSlotIsTheNearestFrameWithinReach)
{
    show();
    // A copy of 100 × 100 reaches 17.5 past a frame's 50: 67.5 from its centre.
    struct Case {
        ofPoint centre;
        std::string slots;
    };
    // The slot centres lie at x 150, 270 and 390 with y 150. A drop at x 210 is 60 from the first
    // two, so the tie goes to the first; at x 211 the distances are 61 and 59, and the second
    // takes it.
    const Case cases[] = {
        {slotCentre(0), "E00,-,-"},
        {ofPoint(210, 150), "E00,-,-"},  // halfway between two: the earlier slot
        {ofPoint(211, 150), "-,E00,-"},
        {ofPoint(150, 217), "E00,-,-"},  // 67 below: within reach
        {ofPoint(150, 218.5), "-,-,-"},  // 68.5 below: out of reach, the element leaves
        {ofPoint(-500, -500), "-,-,-"},
    };
    for (const Case& c : cases) {
        screen->handleCommand("slot_clear", {});
        auto* copy = new ElementImage(listImage("E00")->getElement(), "E00");
        // The frame is set by hand because the reach depends on the size of the copy, not only on
        // that of the slot.
        copy->setFrame(ofRectangle(0, 0, 100, 100));
        startDrag(copy);
        screen->touchUp(c.centre);
        EXPECT_EQ(contents(), c.slots) << c.centre.x << "," << c.centre.y;
        // The copy is let go in the cases that miss as well, not just when a slot has taken it.
        EXPECT_EQ(screen->getDragCopy(), nullptr);
    }
}

// Two ways out of a drag: the screen disappears, or it is deleted without any disappearance call.
// In both the copy has to go with it, as no slot owns it yet. The weak reference shows the
// deletion.
TEST_F(ArtifactsScreenTest, AScreenLeftOrDeletedMidDragFreesTheCopy)
{
    show();
    tap({"E01"});
    screen->touchDown(slotCentre(0));
    screen->touchMoved(shifted(slotCentre(0), 10));
    ASSERT_NE(screen->getDragCopy(), nullptr);
    WeakRef<Widget> copy(screen->getDragCopy());
    hide();
    EXPECT_EQ(copy.get(), nullptr);
    show();
    startDrag(new ElementImage(listImage("E00")->getElement(), "E00"));
    copy.reset(screen->getDragCopy());
    screen.reset();
    EXPECT_EQ(copy.get(), nullptr);
}

TEST_F(ArtifactsScreenTest, FiftyFiftyHalvesTheOtherElements)
{
    // Ten discovered elements, "a" needs E01 and E02: min(5, 8) go, then 2, 1, 1, 0.
    ofSeedRandom(7);
    // Enough stock for all four uses, so the last one removes nothing for want of elements and not
    // for want of hints.
    good("ha_fifty_fifty").amount = 10;
    show();
    ASSERT_EQ(listNames().size(), 10u);
    struct Step {
        size_t left;
        uint64_t consumed;
    };
    b.bench.clearTrace();
    // Half of the list goes, rounded down, but no element the artifact needs. Of 10 go 5, of 5 go
    // 2, of 3 goes 1. Then just E01 and E02 are left: nothing can go, and the hint is not
    // consumed, so the count stays at 3.
    for (Step step : {Step{5, 1}, Step{3, 2}, Step{2, 3}, Step{2, 3}}) {
        screen->handleCommand("hint", {"ha_fifty_fifty"});
        Lines names = listNames();
        EXPECT_EQ(names.size(), step.left);
        EXPECT_NE(std::find(names.begin(), names.end(), "E01"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "E02"), names.end());
        EXPECT_EQ(good("ha_fifty_fifty").consumed, step.consumed);
    }
    // Four events for three consumed hints: a use that removes nothing still brings the alphabet
    // up.
    EXPECT_EQ(events("event_artifacts_show_alphabet").size(), 4u);
    // A new appearance restores the list.
    hide();
    show();
    EXPECT_EQ(listNames().size(), 10u);
}

// The number removed is the smaller of half the list and the elements the artifact does not need:
// for "b" min(5, 5) = 5, for "d" min(5, 2) = 2, for "c" min(1, 0) = 0, which consumes nothing.
TEST_F(ArtifactsScreenTest, FiftyFiftyRemovesWhatTheShareOfTheArtifactAllows)
{
    struct Case {
        std::string id;
        Lines discovered;
        size_t removed;
        uint64_t consumed;
    };
    const Lines ten{"E00", "E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09"};
    // "b" holds 5 of the 10, "d" 8 of them, "c" every one of its 2.
    const Case cases[] = {
        {"b", ten, 5, 1},
        {"d", ten, 2, 1},
        {"c", {"E08", "E09"}, 0, 0},
    };
    for (const Case& c : cases) {
        ofSeedRandom(3);
        b.discover(c.discovered);
        show(true, c.id);
        size_t before = listNames().size();
        EXPECT_EQ(before, c.discovered.size());
        b.bench.clearTrace();
        // The bench and its counter live on through all cases, so each one is judged by the
        // difference from this value.
        uint64_t consumed = good("ha_fifty_fifty").consumed;
        screen->handleCommand("hint", {"ha_fifty_fifty"});
        EXPECT_EQ(before - listNames().size(), c.removed) << c.id;
        EXPECT_EQ(good("ha_fifty_fifty").consumed - consumed, c.consumed) << c.id;
        EXPECT_EQ(events("event_artifacts_show_alphabet").size(), 1u) << c.id;
        hide();
    }
}

TEST_F(ArtifactsScreenTest, ACloudReloadBetweenTwoFiftyFiftiesReadsTheNewRecords)
{
    ofSeedRandom(5);
    show();
    screen->handleCommand("hint", {"ha_fifty_fifty"});
    // The registry is read again: every record is a new one.
    b.discover({"E00", "E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09"});
    screen->handleCommand("hint", {"ha_fifty_fifty"});
    // Compares pointers, not names: an image that kept its old record would have the right name
    // and still fail here.
    for (ElementImage* image : screen->getElementList()->getElementImages())
        EXPECT_EQ(image->getElement(), b.bench.flow().getOpenedElementsMap().at(image->getElementName()));
    // From 10 to 5 to 3, as without a reload: reading the records again must not bring removed
    // elements back.
    EXPECT_EQ(listNames().size(), 3u);
}

TEST_F(ArtifactsScreenTest, GroupHintFillsThePlaceholdersUntilADrop)
{
    // Two placeholders for the three elements of "a".
    show();
    b.bench.clearTrace();
    screen->handleCommand("hint", {"ha_show_group"});
    Widget* groups = screen->findChild("groups", true);
    for (const char* place : {"g1", "g2"}) {
        Widget* holder = groups->findChild(place, false);
        // Exactly one child, so a group picture is neither lacking nor laid twice into the same
        // place.
        ASSERT_EQ(holder->getChildren().size(), 1u) << place;
        EXPECT_NE(dynamic_cast<GroupImage*>(holder->getChildren()[0]), nullptr);
    }
    EXPECT_EQ(good("ha_show_group").consumed, 1u);
    EXPECT_EQ(events("event_hint_use").size(), 1u);
    // Still active: a second use does nothing.
    screen->handleCommand("hint", {"ha_show_group"});
    EXPECT_EQ(events("event_hint_use").size(), 1u);
    EXPECT_EQ(good("ha_show_group").consumed, 1u);

    // Another good's name cancels nothing; its own name does.
    sendNamedEvent("HINT_HIDE", EventValue(), EventValue("ha_show_ele"));
    EXPECT_EQ(groups->findChild("g1", false)->getChildren().size(), 1u);
    sendNamedEvent("HINT_HIDE", EventValue(), EventValue("ha_show_group"));
    EXPECT_TRUE(groups->findChild("g1", false)->getChildren().empty());

    // A drop clears it too.
    screen->handleCommand("hint", {"ha_show_group"});
    // A cancelled hint is not refunded, but it is free to be used again, and that use costs a
    // second one.
    EXPECT_EQ(good("ha_show_group").consumed, 2u);
    // E03 is not part of "a": a wrong element clears the hint just as a right one would.
    tap({"E03"});
    EXPECT_TRUE(groups->findChild("g1", false)->getChildren().empty());
    EXPECT_TRUE(groups->findChild("g2", false)->getChildren().empty());
}

TEST_F(ArtifactsScreenTest, ElementHintFillsOneEmptySlotWithAMissingElement)
{
    ofSeedRandom(11);
    show();
    // With E01 and E02 in place, "a" still lacks its second E01. That leaves one empty slot and
    // one missing element, so the result is fixed in spite of the random choice.
    tap({"E01", "E02"});
    screen->handleCommand("hint", {"ha_show_ele"});
    EXPECT_EQ(contents(), "E01,E02,E01");
    EXPECT_EQ(good("ha_show_ele").consumed, 1u);
    // Every slot full: nothing used.
    screen->handleCommand("hint", {"ha_show_ele"});
    EXPECT_EQ(good("ha_show_ele").consumed, 1u);

    // A good at 0 does nothing at all.
    screen->handleCommand("slot_clear", {});
    // The slots were cleared just before, so the amount of 0 is the one thing that can stop the
    // hint.
    good("ha_show_ele").amount = 0;
    b.bench.clearTrace();
    screen->handleCommand("hint", {"ha_show_ele"});
    EXPECT_EQ(contents(), "-,-,-");
    EXPECT_TRUE(events("event_hint_use").empty());
    // The item's use event reaches the same hint.
    good("ha_show_ele").amount = 2;
    sendNamedEvent("event_artifact_use_hint", EventValue(), EventValue("ha_show_ele"));
    EXPECT_EQ(good("ha_show_ele").consumed, 2u);
}

TEST_F(ArtifactsScreenTest, BuyingAHintByItsItem)
{
    // The item sits in a holder of its own, outside the screen. The screen therefore learns of it
    // only through the event, which carries the item with it.
    b.bench.env.writeLayout("hint_item.xml", "<Widget><HintItem name=\"hint1\" commodity=\"ha_show_ele\" "
                                             "price=\"price_show_ele\" qty=\"3\" msg_buy=\"MSG_BUY\" "
                                             "msg_no_mana=\"MSG_NO_MANA\"/></Widget>");
    b.bench.config().setUInt("price_show_ele", 30);
    Widget holder;
    holder.loadXmlFile("hint_item.xml");
    auto* item = holder.findChildAs<HintItem>("hint1", true);
    ASSERT_NE(item, nullptr);
    show();

    struct Case {
        uint64_t mana;
        bool unlimited;
        bool sells;
        std::string call;
        std::string price;
    };
    // With a price of 30, 30 mana is just enough and brings the buying box; 29 brings a refusal
    // whose text depends on whether the device sells. Unlimited mana shows no box and adds the
    // item's 3 hints at once, which makes the amount 6.
    const Case cases[] = {
        {30, false, false, "box Buy 3 hints? 1", "30"},
        {29, false, true, "box MSG_NO_MANA 2", ""},
        {29, false, false, "box SHOP_NO_MANA 3", ""},
        {100, true, false, "", ""},
    };
    for (const Case& c : cases) {
        b.services.good("mana", c.mana);
        b.bench.config().setBool("mana_unlimited_purchased", c.unlimited);
        b.device->sells = c.sells;
        b.services.take();
        // The item travels twice, as the sending widget and as the event's value; the cast gives
        // the first its plain Widget type.
        sendNamedEvent("event_artifact_need_buy_hint", EventValue(static_cast<Widget*>(item)), EventValue(item));
        Lines calls = b.services.take();
        if (c.call.empty()) {
            EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
            EXPECT_EQ(b.services.goods.at("ha_show_ele")->amount, 6u);
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.call;
        EXPECT_EQ(calls[0], c.call);
        JMessageBox* box = b.bench.shownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getPrice(), c.price) << c.call;
        // Closes the box without buying. The amount of 6 expected in the last case holds only if
        // these closed boxes added nothing.
        b.bench.answer("close");
    }
    // No price: no box, and nothing bought even with unlimited mana.
    b.bench.config().setString("price_show_ele", "");
    // The amount must stay at 6 both times. With unlimited mana a purchase would go through
    // without a box, so an empty call list alone would not prove that nothing was bought.
    for (bool unlimited : {false, true}) {
        b.bench.config().setBool("mana_unlimited_purchased", unlimited);
        b.services.take();
        sendNamedEvent("event_artifact_need_buy_hint", EventValue(static_cast<Widget*>(item)), EventValue(item));
        EXPECT_TRUE(b.services.take().empty()) << unlimited;
        EXPECT_EQ(b.services.goods.at("ha_show_ele")->amount, 6u);
    }
}

TEST_F(ArtifactsScreenTest, PortraitAlphabetFillsTheClickedSlot)
{
    show(false);
    auto& phone = portrait();
    b.bench.clearTrace();
    // The click marks this slot as the target, so E04 lands in the second slot although the first
    // is empty too. Filling it uses the target up and closes the alphabet.
    slot(1).findChildAs<JButton>("click", true)->performClick();
    EXPECT_TRUE(phone.isAlphabetShown());
    EXPECT_EQ(events("show_alphabet"), Lines{"show_alphabet play"});
    tap({"E04"});
    EXPECT_EQ(contents(), "-,E04,-");
    EXPECT_FALSE(phone.isAlphabetShown());
    EXPECT_EQ(events("hide_alphabet"), Lines{"hide_alphabet play"});
    // No target: a tap fills nothing.
    tap({"E05"});
    EXPECT_EQ(contents(), "-,E04,-");

    // "back" closes the alphabet first, then leaves.
    phone.showAlphabet();
    b.bench.clearTrace();
    EXPECT_TRUE(screen->handleCommand("back", {}));
    EXPECT_FALSE(phone.isAlphabetShown());
    // The first "back" is used up by closing the alphabet, so nothing has been sent on to the
    // application yet.
    EXPECT_TRUE(b.bench.trace("nohandler").empty());
    EXPECT_TRUE(screen->handleCommand("back", {}));
    // Sent to the application, which the bench does not register.
    EXPECT_EQ(b.bench.trace("nohandler"), Lines{"- layout back"});
}

TEST_F(ArtifactsScreenTest, PortraitHintPanel)
{
    // Set before the screen is made, so the layout and the panel's position are worked out for
    // this window.
    ScreenScaler::instance().setWindowSize(640, 960);
    show(false);
    auto& phone = portrait();
    b.bench.clearTrace();
    EXPECT_TRUE(screen->handleCommand("toggle_hint_dlg", {}));
    ASSERT_TRUE(phone.isHintPanelShown());
    EXPECT_EQ(phone.getHintPanel()->getParent(), screen.get());
    EXPECT_EQ(phone.getHintPanel()->getZOrder(), ArtifactsPortraitLayout::kHintPanelZ);
    EXPECT_EQ(events("bar_pane"), Lines{"bar_pane mana"});
    // Near the right edge: design width - width(bkg) + 10.
    float design = static_cast<float>(ScreenScaler::instance().getDesignWidth());
    float x = phone.getHintPanel()->getFrame().x;
    EXPECT_GE(x, -10.0f);
    // The panel starts at 530 - 40 = 490 unless it would run past the right edge: 490 + 300 + 10 =
    // 800. On a design width below that it is moved left, to 350 for a width of 640.
    if (500.0f + 30.0f - 40.0f + 300.0f + 10.0f > design)
        EXPECT_FLOAT_EQ(x, design - 300.0f + 10.0f);
    else
        EXPECT_FLOAT_EQ(x, 530.0f - 40.0f);

    // A touch outside closes it and goes no further.
    b.bench.clearTrace();
    // Five units left of the panel's edge, so the touch is outside it. The return value of false
    // shows that nothing below took the touch either.
    EXPECT_FALSE(screen->touchDown(ofPoint(x - 5.0f, 5.0f)));
    EXPECT_FALSE(phone.isHintPanelShown());
    EXPECT_EQ(events("bar_pane"), Lines{"bar_pane empty"});

    // A used hint closes it.
    screen->handleCommand("toggle_hint_dlg", {});
    screen->handleCommand("hint", {"ha_show_group"});
    EXPECT_FALSE(phone.isHintPanelShown());
    screen->handleCommand("toggle_hint_dlg", {});
    // The second toggle closes what the first opened, so the same command serves both ways.
    screen->handleCommand("toggle_hint_dlg", {});
    EXPECT_FALSE(phone.isHintPanelShown());
}

TEST_F(ArtifactsScreenTest, LandscapeHintUseTurnsThePanesBack)
{
    show();
    auto* panes = screen->findChildAs<PaneControllerWidget>("left", true);
    ASSERT_NE(panes, nullptr);
    // Runs frames until the panes stop turning, but 200 at most, so that a pane stuck in motion
    // fails a check instead of hanging the test. One more frame follows after the motion has
    // ended.
    auto settle = [&] {
        for (int i = 0; i < 200 && panes->isBusy(); ++i)
            screen->update(JTime::fromMilliseconds(20));
        screen->update(JTime::fromMilliseconds(20));
    };
    settle();
    EXPECT_EQ(panes->getCurrentPane(), "alphabet");
    screen->handleCommand("change_pane", {});
    settle();
    EXPECT_EQ(panes->getCurrentPane(), "hints");
    // No pane change is asked for here: using the hint has to turn from "hints" back to "alphabet"
    // on its own.
    screen->handleCommand("hint", {"ha_show_ele"});
    settle();
    EXPECT_EQ(good("ha_show_ele").consumed, 1u);
    EXPECT_EQ(panes->getCurrentPane(), "alphabet");
}

// A layout without any children stands for one in which every lookup by name fails. Both aspects
// go through a whole appearance with commands, hints and touches.
TEST_F(ArtifactsScreenTest, MissingChildrenNeverCrash)
{
    b.bench.env.writeLayout("bare.xml", "<Layout width=\"300\" height=\"300\"/>");
    for (bool landscape : {true, false}) {
        std::unique_ptr<ArtifactsLayout> bare;
        // Plain screens kept in a local pointer, so TearDown does not see them and the loop makes
        // the disappearance calls itself.
        if (landscape)
            bare = std::make_unique<ArtifactsLandscapeLayout>();
        else
            bare = std::make_unique<ArtifactsPortraitLayout>();
        bare->loadXmlFile("bare.xml");
        ScreenServices::addMessage("artifactID", "a");
        bare->willAppear();
        bare->didAppear();
        // The layout file has no such child, so the screen must have added the completion widget
        // itself.
        EXPECT_NE(bare->findChild(ArtCompleteWidget::kName, false), nullptr);
        // The results are ignored on purpose: a command may be handled or not, as long as the
        // screen survives it.
        for (const char* cmd : {"submit", "slot_clear", "change_pane", "toggle_hint_dlg"})
            bare->handleCommand(cmd, {});
        for (const char* good : {"ha_fifty_fifty", "ha_show_group", "ha_show_ele"})
            bare->handleCommand("hint", {good});
        bare->touchDown(ofPoint(10, 10));
        bare->touchUp(ofPoint(10, 10));
        bare->willDisappear();
        bare->didDisappear();
    }
}

} // namespace
