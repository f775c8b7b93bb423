// The description screen and the share box of the completion widget: the
// shown artifact, its slots, share and encyclopedia requests, the toggles of
// the share box and who is handed the artifact afterwards.
#include "ArtifactsTestBench.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "modes/ArtCompleteWidget.h"
#include "modes/Artifact.h"
#include "modes/ArtifactsDesc.h"
#include "modes/BaseInfo.h"
#include "modes/ElementSlot.h"
#include "screens/BaseElementImage.h"
#include "screens/StatusBarArtDescHeader.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using arttest::Lines;

// Four slots, at offsets 0, 120, 240 and 360. The tests rely on that number: artifact "b" has more
// elements than fit, "a" has fewer.
std::string descLayout()
{
    std::string slots;
    for (int i = 1; i <= 4; ++i)
        slots += arttest::elementSlot(i, 120 * (i - 1));
    return "<Layout width=\"600\" height=\"600\"><Text name=\"desc\"/><Image name=\"icon\" width=\"40\" "
           "height=\"40\"/><Widget name=\"slots\">" +
           slots +
           "</Widget><Widget name=\"share_widget\"><Button name=\"facebook_button\"/><Button "
           "name=\"twitter_button\"/><Button name=\"googleplus_button\"/><Button name=\"winshare_button\"/>"
           "</Widget><Button name=\"wiki\"/><Button name=\"back\"/></Layout>";
}

// Remembers what the last share request carried.
class ShareRequests : public EventListener {
public:
    // Listening begins with construction, so a test creates this object before it sends the
    // command to be watched.
    ShareRequests() { subscribe("e_art_show_share_dlg"); }
    bool onEvent(const Event& event) override
    {
        // An event without a list is recorded as an empty entry, so the number of entries still
        // equals the number of requests.
        const std::vector<std::string>* list = event.data.list();
        lists.push_back(list != nullptr ? *list : Lines{});
        return false;
    }
    std::vector<Lines> lists;
};

class ArtifactDescTest : public ::testing::Test {
protected:
    // The layout file has to be written before loadXmlFile reads it. Both artifacts are opened
    // first so that the screen has opened ones to show.
    void SetUp() override
    {
        b.bench.env.writeLayout("desc.xml", descLayout());
        b.manager->findArtifact("a")->open();
        b.manager->findArtifact("b")->open();
        screen = std::make_unique<ArtifactsDesc>();
        screen->loadXmlFile("desc.xml");
    }
    // A test may end with the screen still up. It is hidden first, so that each appearance is
    // matched by a disappearance, and then destroyed while the bench is still alive.
    void TearDown() override
    {
        if (shown)
            hide();
        screen.reset();
    }
    // Hands the id over as an "artifactID" message, which must be waiting before willAppear. An
    // empty id sends no message, which is how a test shows the screen again without choosing an
    // artifact.
    ArtifactsDesc& show(const std::string& id)
    {
        if (!id.empty())
            ScreenServices::addMessage("artifactID", id);
        screen->willAppear();
        screen->didAppear();
        shown = true;
        return *screen;
    }
    void hide()
    {
        screen->willDisappear();
        screen->didDisappear();
        shown = false;
    }
    // Lists the element names slot by slot, with "-" for a slot that holds no element image.
    // "E01,E01,E02,-" means three filled slots, two of them with the same element, and an empty
    // fourth. The cast also gives null for a slot whose element is null.
    std::string slots()
    {
        std::string out;
        for (ElementSlot* slot : screen->getSlots()) {
            auto* image = dynamic_cast<BaseElementImage*>(slot->getElement());
            out += (out.empty() ? "" : ",") + (image != nullptr ? image->getElementName() : std::string("-"));
        }
        return out;
    }
    // Looked up anew on each call, so no reference to the widget is kept in the fixture. The
    // screen must exist when this is called.
    ArtCompleteWidget& widget() { return *screen->findChildAs<ArtCompleteWidget>(ArtCompleteWidget::kName, false); }
    std::string toggle(JMessageBox& box, const char* name)
    {
        return box.findChildAs<JButton>(name, true)->getState();
    }

    // Declared before the screen, and so destroyed after it, since members go in reverse order.
    arttest::Bench b;
    std::unique_ptr<ArtifactsDesc> screen;
    bool shown = false;
};

TEST_F(ArtifactDescTest, ShowsTheArtifactItsElementsAndTheHeader)
{
    StatusBarArtDescHeader header;
    header.willAppear();
    show("b");
    EXPECT_EQ(screen->findChildAs<Label>("desc", true)->getText(), "DESC_B");
    EXPECT_EQ(screen->findChildAs<JImage>("icon", true)->getImage(), b.bench.env.cache().getImage("art/b_open.png"));
    // Five elements, four slots: the first four.
    EXPECT_EQ(slots(), "E03,E04,E05,E06");
    EXPECT_NE(screen->findChild(ArtCompleteWidget::kName, false), nullptr);
    EXPECT_EQ(header.getArtifactName(), "NAME_B");
    hide();
    // Hiding lets go of the icon's picture; the next show has to set it again.
    EXPECT_EQ(screen->findChildAs<JImage>("icon", true)->getImage(), nullptr);

    // Again without a message: the same artifact.
    show("");
    EXPECT_EQ(screen->getArtifactId(), "b");
    EXPECT_EQ(slots(), "E03,E04,E05,E06");
    hide();
    show("a");
    EXPECT_EQ(slots(), "E01,E01,E02,-");
    hide();
    // An id that names none: nothing shown, nothing to share.
    show("nope");
    // The "b" and "a" shown earlier must not linger: an unknown id replaces them with no artifact
    // at all.
    EXPECT_EQ(screen->getArtifact(), nullptr);
    ShareRequests requests;
    // The command still counts as handled although no request goes out, so the return value says
    // that the command is known, not that something was shared.
    EXPECT_TRUE(screen->handleCommand("share", {"facebook"}));
    EXPECT_TRUE(requests.lists.empty());
}

TEST_F(ArtifactDescTest, ShareWikiAndBackCommands)
{
    show("a");
    ShareRequests requests;
    EXPECT_TRUE(screen->handleCommand("share", {"facebook"}));
    EXPECT_TRUE(screen->handleCommand("share", {}));
    // Two commands, one request: a share without a network is accepted but sends nothing.
    ASSERT_EQ(requests.lists.size(), 1u);
    EXPECT_EQ(requests.lists[0], (Lines{"facebook", "a"}));

    // Empties the record of service calls, so that the comparison after the command sees that
    // command's call alone.
    b.services.take();
    EXPECT_TRUE(screen->handleCommand("wiki", {}));
    EXPECT_EQ(b.services.take(), Lines{"wiki a"});
    b.bench.clearTrace();
    EXPECT_TRUE(screen->handleCommand("back", {}));
    // Sent to the current screen, which the bench does not register.
    EXPECT_EQ(b.bench.trace("nohandler"), Lines{"cur_layout on_right ArtifactsMenu"});
    EXPECT_FALSE(screen->handleCommand("jump", {}));
}

TEST_F(ArtifactDescTest, TheWikiButtonHidesInTheKidsSafeMode)
{
    for (bool kidsSafe : {false, true}) {
        // Set while the screen is hidden; the next show picks it up. The same screen object goes
        // through both modes, so the button must be set each time and not just at load.
        b.bench.config().setBool("options_kids_safe", kidsSafe);
        show("a");
        EXPECT_EQ(screen->findChild("wiki", true)->isVisible(), !kidsSafe);
        EXPECT_TRUE(screen->findChild("twitter_button", true)->isVisible());
        EXPECT_FALSE(screen->findChild("winshare_button", true)->isVisible());
        hide();
    }
}

// Each share button shows exactly where the device reaches its network.
TEST_F(ArtifactDescTest, TheShareButtonsFollowTheDevice)
{
    // First reachable, then not, on one screen object: the second round shows that buttons visible
    // before are hidden again.
    for (bool reach : {true, false}) {
        SCOPED_TRACE(reach);
        b.device->facebook = reach;
        b.device->twitter = reach;
        show("a");
        EXPECT_EQ(screen->findChild("facebook_button", true)->isVisible(), reach);
        EXPECT_EQ(screen->findChild("twitter_button", true)->isVisible(), reach);
        hide();
    }
}

TEST_F(ArtifactDescTest, TheShareBoxStartsFromTheRequestedNetworkAndTheConnectedOnes)
{
    arttest::connectedNetworks() = {"facebook"};
    show("a");
    screen->handleCommand("share", {"twitter"});
    JMessageBox* box = b.bench.shownBox();
    ASSERT_EQ(box, widget().getShareBox());
    // Two different reasons for ON: twitter was asked for by the command, facebook is among the
    // connected networks. The other two have neither and start OFF.
    EXPECT_EQ(toggle(*box, "twitter_button"), "ON");
    EXPECT_EQ(toggle(*box, "facebook_button"), "ON");
    EXPECT_EQ(toggle(*box, "googleplus_button"), "OFF");
    EXPECT_EQ(toggle(*box, "winshare_button"), "OFF");
    EXPECT_EQ(box->findChildAs<JImage>("icon", true)->getImage(), b.bench.env.cache().getImage("art/a_open.png"));
    // Only the networks the device reaches are offered.
    for (const char* name : {"facebook_button", "twitter_button"})
        EXPECT_TRUE(box->findChild(name, true)->isVisible()) << name;
    for (const char* name : {"googleplus_button", "winshare_button"})
        EXPECT_FALSE(box->findChild(name, true)->isVisible()) << name;

    // Taps flip ON and OFF; any other state becomes ON.
    auto* facebook = box->findChildAs<JButton>("facebook_button", true);
    widget().buttonClicked(facebook);
    EXPECT_EQ(facebook->getState(), "OFF");
    widget().buttonClicked(facebook);
    EXPECT_EQ(facebook->getState(), "ON");
    auto* plus = box->findChildAs<JButton>("googleplus_button", true);
    // A state that is neither ON nor OFF, to exercise the remaining case of the toggle.
    plus->setState("normal");
    widget().buttonClicked(plus);
    EXPECT_EQ(plus->getState(), "ON");

    // YES shares on each network that is ON, in table order; the screen stays.
    arttest::posts().clear();
    b.services.take();
    b.bench.answer("left");
    Lines networks;
    // A post begins with its network's name followed by a space, so the text up to the first space
    // is the network.
    for (const std::string& post : arttest::posts())
        networks.push_back(post.substr(0, post.find(' ')));
    // The googleplus button was just turned ON, yet no such post is expected: it was not on offer
    // in the box.
    EXPECT_EQ(networks, (Lines{"facebook", "twitter"}));
    Lines calls = b.services.take();
    // The share began on the description screen and not from a completion, so answering it must
    // neither leave the screen nor announce an opened artifact.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "layout back "), calls.end());
    EXPECT_EQ(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("back from ", 0) == 0; }),
              calls.end());
    EXPECT_TRUE(b.messages("opened_artifact").empty());
}

// A network the device cannot reach (Twitter without its service, Facebook
// without a login service) is hidden and stays off even when the share was
// started from its button and the player is connected to it.
TEST_F(ArtifactDescTest, AnUnreachableNetworkIsNeitherOfferedNorShared)
{
    struct Case {
        const char* network;
        const char* button;
        const char* other;
        // A pointer to a member of the device, so that one loop can switch off either flag: the
        // twitter case clears twitter, the facebook case clears facebook.
        bool arttest::ArtDevice::*reach;
    };
    for (const Case& c : {Case{"twitter", "twitter_button", "facebook_button", &arttest::ArtDevice::twitter},
                          Case{"facebook", "facebook_button", "twitter_button", &arttest::ArtDevice::facebook}}) {
        SCOPED_TRACE(c.network);
        // Both flags are put back first, because the previous round left one of them off.
        b.device->twitter = true;
        b.device->facebook = true;
        b.device->*c.reach = false;
        // The unreachable network is both connected and, below, the one requested. These are the
        // two reasons that would otherwise turn its button ON.
        arttest::connectedNetworks() = {c.network};
        show("a");
        screen->handleCommand("share", {c.network});
        JMessageBox* box = b.bench.shownBox();
        ASSERT_EQ(box, widget().getShareBox());
        EXPECT_FALSE(box->findChild(c.button, true)->isVisible());
        EXPECT_EQ(toggle(*box, c.button), "OFF");
        EXPECT_TRUE(box->findChild(c.other, true)->isVisible());
        arttest::posts().clear();
        b.bench.answer("left");
        // Nothing at all is posted: the unreachable network is off, and the other one, though
        // offered, was neither requested nor connected.
        EXPECT_TRUE(arttest::posts().empty());
        hide();
    }
}

TEST_F(ArtifactDescTest, TheArtifactIsTheLastEntryOfTheRequest)
{
    show("a");
    arttest::posts().clear();
    // More than one share parameter: the id still names the artifact.
    sendNamedEvent("e_art_show_share_dlg", EventValue(), EventValue(Lines{"facebook", "x", "b"}));
    // From "facebook", "x", "b" the last entry is taken, whatever stands between it and the
    // network.
    EXPECT_EQ(widget().getArtifactId(), "b");
    sendNamedEvent("e_art_show_share_dlg", EventValue(), EventValue(Lines{"facebook"}));
    // A single entry is the network alone. It must not be mistaken for an artifact id, so the id
    // becomes empty and replaces the "b" of the request before.
    EXPECT_EQ(widget().getArtifactId(), "");
    // No artifact: YES shares nothing.
    JMessageBox* box = b.bench.shownBox();
    ASSERT_NE(box, nullptr);
    b.bench.answer("left");
    EXPECT_TRUE(arttest::posts().empty());
}

// The completion widget on the artifacts screen's side.
class ArtCompleteFlowTest : public ::testing::Test {
protected:
    // An empty layout is enough here, as these tests use the completion widget and not the
    // screen's own fields. The layout name set here is the one that later appears in "back from
    // ArtifactsDesc".
    void SetUp() override
    {
        b.bench.env.writeLayout("holder.xml", "<Layout width=\"600\" height=\"600\"/>");
        holder = std::make_unique<ArtifactsDesc>();
        holder->loadXmlFile("holder.xml");
        holder->setLayoutName("ArtifactsDesc");
        holder->willAppear();
        holder->didAppear();
        b.manager->findArtifact("a")->open();
    }
    void TearDown() override
    {
        // A test may have destroyed the holder itself; then there is nothing left to hide.
        if (holder != nullptr) {
            holder->willDisappear();
            holder->didDisappear();
        }
    }
    ArtCompleteWidget& widget() { return *holder->findChildAs<ArtCompleteWidget>(ArtCompleteWidget::kName, false); }
    // Reports artifact "a" as just created, which is what brings up the completion box. The event
    // carries the artifact itself, not its id.
    void complete()
    {
        sendNamedEvent("event_artifact_creation", EventValue(), EventValue(b.manager->findArtifact("a")));
    }

    arttest::Bench b;
    std::unique_ptr<ArtifactsDesc> holder;
};

TEST_F(ArtCompleteFlowTest, AShareFromTheCompletionBoxStillHandsTheArtifactOn)
{
    for (const char* answer : {"right", "close"}) {
        complete();
        ASSERT_EQ(b.bench.shownBox(), widget().getCompletionBox());
        // The box's own share button.
        CommandDispatcher::instance().dispatch(Command("share", {"facebook"}, ArtCompleteWidget::kHandlerName));
        EXPECT_TRUE(widget().isShareShowing());
        ASSERT_EQ(b.bench.shownBox(), widget().getShareBox()) << answer;
        // Drops the calls made so far, so that the count below covers what this answer alone
        // causes.
        b.services.take();
        b.bench.answer(answer);
        EXPECT_EQ(b.messages("opened_artifact"), Lines{"a"}) << answer;
        // The share box's "show_right".
        EXPECT_EQ(b.messages("show_right"), Lines{"0"}) << answer;
        Lines calls = b.services.take();
        // Exactly one: the completion passes through two boxes, but the way back may be taken
        // once.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "back from ArtifactsDesc "), 1) << answer;
        // Messages stay until they are popped. Left in place, they would still be there when the
        // next answer is tried.
        ScreenServices::popMessage("opened_artifact");
        ScreenServices::popMessage("show_right");
        EXPECT_FALSE(widget().isCompletionPending());
    }
}

// The completion box's share button leads to the share box: without a login
// service it stays while another network is offered, and goes when none is.
TEST_F(ArtCompleteFlowTest, TheCompletionBoxOffersAShareOnlyWhereANetworkIs)
{
    struct Case {
        bool facebook;
        bool twitter;
        bool share;
    };
    // Facebook alone, twitter alone and neither: one reachable network is enough to keep the share
    // button.
    for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.facebook ? "facebook " : "") + (c.twitter ? "twitter" : ""));
        // The device is set before the completion is reported, so the box that comes up reflects
        // it.
        b.device->facebook = c.facebook;
        b.device->twitter = c.twitter;
        complete();
        JMessageBox* box = b.bench.shownBox();
        ASSERT_EQ(box, widget().getCompletionBox());
        EXPECT_EQ(box->findChild(ArtCompleteWidget::kShareButton, true)->isVisible(), c.share);
        // Closes the box, and the two messages it leaves are removed, so the next case starts with
        // no box and no leftovers.
        b.bench.answer("middle");
        ScreenServices::popMessage("opened_artifact");
        ScreenServices::popMessage("show_right");
    }
}

TEST_F(ArtCompleteFlowTest, DeletedWithItsBoxShownOrQueued)
{
    complete();
    JMessageBox* box = b.bench.shownBox();
    ASSERT_EQ(box, widget().getCompletionBox());
    // Watches the box without keeping it alive: the reference turns null once the box is deleted,
    // which must happen together with the holder.
    WeakRef<Widget> shown(box);
    holder->willDisappear();
    holder->didDisappear();
    holder.reset();
    EXPECT_EQ(shown.get(), nullptr);
    // Lets the dialogs run on for a while after the deletion, to show that they no longer hold the
    // deleted box as their current one.
    b.bench.dialogFrames(60);
    EXPECT_EQ(b.bench.dialogs().currentDialog(), nullptr);

    // Queued behind another box and never shown.
    SetUp();
    // Takes the screen first, so that the completion box has to wait in the queue when its holder
    // is destroyed.
    b.services.showMessageBox(nullptr, 0, "FIRST", "OK", std::string());
    complete();
    holder->willDisappear();
    holder->didDisappear();
    holder.reset();
    // Answers the FIRST box. With it gone the queue moves on, and the completion box deleted while
    // waiting must not come up.
    b.bench.answer("middle");
    b.bench.dialogFrames(60);
    EXPECT_EQ(b.bench.dialogs().currentDialog(), nullptr);
}

} // namespace
