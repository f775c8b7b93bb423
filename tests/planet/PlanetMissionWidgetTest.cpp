/*
 * Runs a row of mission slots without a real screen and checks what it shows, saves and asks to
 * have shown. MissionRow builds the row from XML inside the planet world; show() alone fills no
 * slots, that happens when e_appear_anim_finish is sent. BoxRecorder catches the message boxes, so
 * the tests play the box and call dialogWillShow() and dialogDidClose() themselves. Frames do not
 * move the clock, so the countdown test sets the time by hand.
 */
#include "PlanetScreenSupport.h"

#include "application/ApplicationServices.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "planet/MissionSlotPopup.h"
#include "planet/PlanetAppearEffects.h"
#include "planet/PlanetMissionWidget.h"
#include "planet/PlanetNewMissionBadge.h"
#include "ui/Dialog.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

using planettest::EventRecorder;
using planettest::kFrame;
using planettest::kNow;
using planettest::ScreenWorld;

namespace {

// Records the queued boxes instead of showing them.
struct BoxRecorder : ApplicationServices {
    BoxRecorder() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~BoxRecorder() override { ScreenServices::setInstance(installed); }
    // The delegate is dropped, so no close call comes back by itself. An entry holds layout file,
    // tag and text with spaces between, and the caller gets null instead of a box.
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* /*delegate*/, uint64_t tag,
                                      const std::string& text, const std::string& /*first*/,
                                      const std::string& /*second*/) override
    {
        boxes.push_back(layoutFile + " " + std::to_string(tag) + " " + text);
        return nullptr;
    }
    ScreenServices* installed;
    std::vector<std::string> boxes;
};

std::string slotXml(int n)
{
    const std::string name = "slot_" + std::to_string(n);
    // Slots are 80 wide and start 100 units apart, so slot_2 begins at 200. The wait of 0.01 s is
    // shorter than one frame of about 0.0167 s.
    return "<Button name=\"" + name + "\" x=\"" + std::to_string(100 * n) +
           "\" width=\"80\" height=\"80\"><ElementWidget name=\"element\"/><Text name=\"timer\"/>"
           "<AnimController name=\"ani\" autoPlay=\"0\"><EfxWait duration=\"0.01\"/></AnimController></Button>";
}

std::unique_ptr<Widget> load(const std::string& xml)
{
    TiXmlDocument document;
    xmlParseDocument(document, xml, "test");
    // The root tag picks the class. The text must have a root element with a known tag, as neither
    // is checked here. The caller owns the widget, while the parsed document ends with this call.
    std::unique_ptr<Widget> widget(Widget::createByTag(document.RootElement()->Value()));
    widget->loadFromXml("planet_screen.xml", document.RootElement());
    return widget;
}

// The base world is built before the members and destroyed after them, so the row lives inside a
// working planet world. In the same way recorder is declared before holder, so it is in place when
// the row loads and still there when the row is destroyed.
class MissionRow : public ScreenWorld {
public:
    explicit MissionRow(int slots = 4, const std::string& direction = "L")
    {
        std::string xml = "<PlanetMissionWidget direction=\"" + direction + "\">";
        for (int n = 0; n < slots; ++n)
            xml += slotXml(n);
        holder = load(xml + "</PlanetMissionWidget>");
        row = dynamic_cast<PlanetMissionWidget*>(holder.get());
    }
    ~MissionRow()
    {
        // A test may end with the row still shown, so it is hidden while the widget exists. The
        // running flag is static and would carry over into the next test.
        if (shown)
            hide();
        PlanetAppearEffects::setRunning(false);
    }
    void show()
    {
        row->willAppear();
        row->didAppear();
        shown = true;
    }
    void hide()
    {
        row->willDisappear();
        row->didDisappear();
        shown = false;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            row->update(kFrame);
    }
    PlanetMissionMng& missions() { return PlanetMissionMng::instance(); }
    PlanetMission* mission(const std::string& target) { return missions().findMission(target); }
    // Builds a dialog with a label named title, for the tests to pass to the row's dialog calls.
    // The dialog takes ownership of the label.
    std::unique_ptr<Dialog> box()
    {
        auto dialog = std::make_unique<Dialog>();
        auto* title = new Label();
        title->setName("title");
        title->setOwnedByParent(true);
        dialog->addChild(title, 0, true);
        return dialog;
    }

    BoxRecorder recorder;
    std::unique_ptr<Widget> holder;
    PlanetMissionWidget* row = nullptr;
    bool shown = false;
};

} // namespace

// Five missions compete for four slots, so Lava is left over: its show time stays 0 and it is the
// one mission still counted as new.
TEST(PlanetMissionWidget, FillsTheSlotsWithEligibleMissionsInListOrder)
{
    MissionRow row;
    for (const char* target : {"Stone", "Metal", "Rust", "Crystal", "Lava"})
        row.missions().addMission(target);
    row.show();
    EXPECT_TRUE(row.row->getSlots().empty());
    sendNamedEvent("e_appear_anim_finish");
    ASSERT_EQ(row.row->getSlots().size(), 4u);
    const char* shown[] = {"Stone", "Metal", "Rust", "Crystal"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row.row->getSlots()[i].getTarget(), shown[i]);
        EXPECT_EQ(row.row->getSlots()[i].getButton()->getString("mission"), shown[i]);
        EXPECT_EQ(row.mission(shown[i])->getLastShowTime(), kNow);
    }
    EXPECT_EQ(row.mission("Lava")->getLastShowTime(), 0);
    EXPECT_EQ(row.missions().countNewMissions(), 1);
    EXPECT_EQ(row.row->getPopupCount(), 4u);
    EXPECT_NE(row.readDocument(PlanetMissionMng::kSaveFile).find(std::to_string(kNow)), std::string::npos);

    // With one new mission left, the badge shows its first picture, index 0.
    auto badge = load("<PlanetNewMissionBadge><File>one.png</File><File>two.png</File></PlanetNewMissionBadge>");
    badge->willAppear();
    EXPECT_EQ(dynamic_cast<Badge*>(badge.get())->getShownIndex(), 0);
    badge->willDisappear();
    badge->didDisappear();
}

TEST(PlanetMissionWidget, ArrowsWaitForTutorialsAndShowOncePerFill)
{
    // X is a letter outside the four directions and gives 0.
    const std::pair<const char*, int> directions[] = {{"U", 4}, {"L", 5}, {"R", 6}, {"D", 7}, {"X", 0}};
    for (const auto& [letter, code] : directions)
        EXPECT_EQ(MissionSlotPopup::directionCode(letter[0]), code) << letter;

    MissionRow row(1, "D");
    EXPECT_EQ(row.row->getDirection(), 'D');
    row.missions().addMission("Stone");
    row.show();
    sendNamedEvent("e_appear_anim_finish");
    ASSERT_EQ(row.row->getPopupCount(), 1u);
    row.frames(2);
    JButton* slot = row.row->getSlots()[0].getButton();
    EXPECT_NE(slot->findChild("slot_0_popup", true), nullptr);
    row.frames(2);
    // Clicking the slot takes its arrow and describes the mission.
    row.row->onButtonClicked(slot);
    EXPECT_EQ(row.row->getPopupCount(), 0u);
    ASSERT_EQ(row.recorder.boxes.size(), 1u);
    EXPECT_EQ(row.recorder.boxes[0], "message_box/message_box_mission.xml 1 MISSION_ELEMENT_DESC");
    // The recorded text is only a key; the target of the mission travels separately as the message
    // mission_id.
    EXPECT_EQ(ScreenServices::popMessage("mission_id"), "Stone");
}

TEST(PlanetMissionWidget, CompletedMissionsAreCongratulatedInTurnAndPaid)
{
    MissionRow row;
    row.missions().addMission("Stone");
    row.missions().addMission("Metal");
    row.missions().addMission("Rust");
    ASSERT_TRUE(row.missions().checkMissionTargets({"stone", "metal", "Stone", "Metal"}));
    // Stone and Metal are both complete now, and the first in list order is returned.
    ASSERT_EQ(row.missions().findCompletedMission()->getTarget(), "Stone");
    EventRecorder reports({"event_report_score"});
    row.show();
    // The congratulation is held back while the appear effects run: three frames bring no box, and
    // it comes once the flag is off.
    PlanetAppearEffects::setRunning(true);
    sendNamedEvent("e_appear_anim_finish");
    // Completed missions take no slot.
    EXPECT_EQ(row.row->getSlots()[0].getTarget(), "Rust");
    EXPECT_EQ(row.row->getSlots()[1].getTarget(), "");
    row.frames(3);
    EXPECT_TRUE(row.recorder.boxes.empty());
    PlanetAppearEffects::setRunning(false);
    row.frames(3);
    ASSERT_EQ(row.recorder.boxes.size(), 1u);
    EXPECT_EQ(row.recorder.boxes[0],
              "message_box/message_box_mission_congratulation.xml 2 MISSION_ELEMENT_CONGRATULATION");

    const uint64_t count = row.config().getUInt(cfgkey::complete_mission_count);
    auto dialog = row.box();
    // Closing the box is what collects the mission: it leaves the list and the save, and the count
    // goes up by one.
    row.row->dialogWillShow(dialog.get(), PlanetMissionWidget::kCongratulationTag);
    row.row->dialogDidClose(dialog.get(), PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(row.mission("Stone"), nullptr);
    EXPECT_EQ(row.config().getUInt(cfgkey::complete_mission_count), count + 1);
    EXPECT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(row.readDocument(PlanetMissionMng::kSaveFile).find("\"Stone\""), std::string::npos);
    // The next one at once.
    ASSERT_EQ(row.recorder.boxes.size(), 2u);
    EXPECT_EQ(ScreenServices::popMessage("mission_id"), "Metal");

    // A box whose mission went meanwhile pays nothing.
    row.missions().unlinkMission("Metal");
    // popMessage() above took the name out, so it is put back for the close call.
    ScreenServices::addMessage("mission_id", "Metal");
    row.row->dialogDidClose(dialog.get(), PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST(PlanetMissionWidget, TimedMissionCountsDownAndEnds)
{
    MissionRow row;
    row.config().setBool(cfgkey::planet_miss_timer_enable, true);
    row.config().setUInt(cfgkey::planet_mission_time, 65);
    // Seven reactions create two missions, of which one is timed; it gets the 65 seconds set
    // above.
    for (int i = 0; i < 7; ++i)
        row.missions().onReaction();
    std::string target;
    for (const auto& mission : row.missions().getMissions()) {
        if (mission->isTimed())
            target = mission->getTarget();
    }
    ASSERT_FALSE(target.empty());
    ASSERT_EQ(row.mission(target)->secondsLeft(), 65);
    const size_t listed = row.missions().getMissions().size();
    row.show();
    sendNamedEvent("e_appear_anim_finish");
    row.frames(1);
    // Points into the row's own slot list and is used to the end of the test. That works because
    // an ended mission empties its slot in place and the slot stays in the list.
    const MissionSlot* slot = nullptr;
    for (const MissionSlot& candidate : row.row->getSlots()) {
        if (candidate.getTarget() == target)
            slot = &candidate;
    }
    ASSERT_NE(slot, nullptr);
    auto* timer = slot->getButton()->findChildAs<Label>("timer", true);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(slot->getSeconds(), 65);
    // Written again only when the whole second changes.
    timer->setVisible(false);
    // A rewrite makes the label visible again, so hiding it by hand shows whether the text was
    // written. Five frames within the same second leave it hidden.
    row.frames(5);
    EXPECT_FALSE(timer->isVisible());
    row.app().setCurrentTime(kNow + 1);
    row.frames(1);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(slot->getSeconds(), 64);
    // At exactly 65 seconds nothing is left: the slot is hidden and emptied, and the mission
    // leaves both the list and the save.
    row.app().setCurrentTime(kNow + 65);
    row.frames(1);
    EXPECT_FALSE(slot->getButton()->isVisible());
    EXPECT_EQ(slot->getTarget(), "");
    EXPECT_EQ(slot->getSeconds(), 0);
    EXPECT_EQ(row.missions().getMissions().size(), listed - 1);
    EXPECT_EQ(row.mission(target), nullptr);
    EXPECT_EQ(row.readDocument(PlanetMissionMng::kSaveFile).find("\"" + target + "\""), std::string::npos);
}

TEST(PlanetMissionWidget, MissionsGoneWhileAwayAreNeverTouched)
{
    MissionRow row;
    row.config().setBool(cfgkey::planet_miss_timer_enable, true);
    for (int i = 0; i < 8; ++i)
        row.missions().onReaction();
    ASSERT_GE(row.missions().getMissions().size(), 2u);
    row.show();
    sendNamedEvent("e_appear_anim_finish");
    row.frames(2);
    row.hide();
    // Collected, expired and cleared while the screen is away.
    row.missions().unlinkMission(row.missions().getMissions()[0]->getTarget());
    row.app().setCurrentTime(kNow + 100000);
    row.missions().removeExpiredMissions();
    row.missions().clear();
    row.show();
    row.frames(3);
    // A slot keeps the target's name and looks the mission up when asked, so one left from the
    // first visit gives null and not a deleted mission.
    for (const MissionSlot& slot : row.row->getSlots())
        EXPECT_EQ(slot.findMission(), nullptr);
    // The second fill meets an empty list and must bring no box.
    sendNamedEvent("e_appear_anim_finish");
    row.frames(3);
    EXPECT_EQ(row.recorder.boxes.size(), 0u);
}
