// The reaction share box: which switches start on (preferred network, device
// support), flipping a switch keeps the box open, and which switches count.
#include "screens/ReactionLogItem.h"
#include "social/MessageBoxShareReaction.h"
#include "support/NullDevice.h"
#include "ui/JButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Facebook where a login service is set up, Twitter where its service is.
class ShareDevice : public NullDevice {
public:
    ShareDevice(bool withFacebook, bool withTwitter) : twitter(withTwitter) { facebook = withFacebook; }
    bool hasTwitterSupport() override { return twitter; }
    bool twitter = false;
};

const std::vector<std::string> kSwitches = {"facebook_button", "twitter_button", "googleplus_button",
                                            "winshare_button"};

template <class T>
T* addChild(Widget& parent, const std::string& name)
{
    auto* child = new T;
    child->setName(name);
    child->setOwnedByParent(true);
    parent.addChild(child, 0, true);
    return child;
}

// A share box with the parts of its layout.
struct ShareBox {
    ShareBox()
    {
        for (const std::string& name : kSwitches) {
            JButton* button = addChild<JButton>(box, name);
            addChild<Widget>(*button, "ON");
            addChild<Widget>(*button, "OFF");
        }
        line = addChild<ReactionLogItem>(box, "reaction_line");
        line->setFrame(ofRectangle(0, 0, 300, 56));
        Widget* centre = addChild<Widget>(box, "reaction_line_center");
        centre->setFrame(ofRectangle(240, 100, 0, 0));
    }
    std::string onSwitches()
    {
        std::string on;
        for (const std::string& name : kSwitches)
            on += box.isSwitchOn(name) ? "1" : "0";
        return on;
    }
    MessageBoxShareReaction box;
    ReactionLogItem* line = nullptr;
};

TEST(ShareReactionBox, SwitchesStartFromThePreferredNetworkAndTheDevice)
{
    struct Case {
        bool facebook;
        bool twitter;
        const char* preferred;
        const char* on;  // facebook, twitter, googleplus, ms_share
    };
    const Case cases[] = {
        {true, false, "", "1000"},
        {true, true, "", "1100"},
        {true, true, "twitter", "0100"},
        {true, true, "facebook", "1000"},
        {true, false, "twitter", "0000"},
        // Without a login service the Facebook switch goes, even when the
        // share was asked for Facebook; Twitter is still offered.
        {false, true, "", "0100"},
        {false, true, "facebook", "0000"},
        {false, false, "", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preferred) + (c.facebook ? " with facebook" : "") +
                     (c.twitter ? " with twitter" : ""));
        Device::setInstance(new ShareDevice(c.facebook, c.twitter));
        ShareBox share;
        share.box.setPreferredNetwork(c.preferred);
        share.box.willAppear();
        EXPECT_EQ(share.onSwitches(), c.on);
        EXPECT_EQ(share.box.findChild("facebook_button", true)->isVisible(), c.facebook);
        EXPECT_EQ(share.box.findChild("twitter_button", true)->isVisible(), c.twitter);
        EXPECT_EQ(share.line->getFrame().x, 90.0f);
        EXPECT_EQ(share.line->getFrame().y, 72.0f);
        Device::setInstance(nullptr);
    }
}

TEST(ShareReactionBox, AFlippedSwitchKeepsTheBoxOpen)
{
    Device::setInstance(new ShareDevice(true, false));
    ShareBox share;
    share.box.willAppear();
    auto* facebook = share.box.findChildAs<JButton>("facebook_button", true);
    share.box.onButtonClicked(facebook);
    EXPECT_EQ(share.onSwitches(), "0000");
    EXPECT_EQ(share.box.getResult(), JMessageBox::kResultNone);
    share.box.onButtonClicked(facebook);
    EXPECT_EQ(share.onSwitches(), "1000");
    // Shown again: the player's flips are forgotten.
    share.box.onButtonClicked(facebook);
    share.box.willAppear();
    EXPECT_EQ(share.onSwitches(), "1000");
    Device::setInstance(nullptr);
}

} // namespace
