/*
 * Lets the player choose networks with on/off switches and shares the displayed reaction on the
 * chosen ones after a yes. One table ties button names to network names, and appearing, clicking
 * and closing all walk it. A switch's state is held only in the visibility of its "ON" and "OFF"
 * children, and the reaction only in the reaction line, so dialogDidClose() reads both back from
 * the widgets. setReaction() therefore has to be called before the player answers.
 */
#include "social/MessageBoxShareReaction.h"

#include "core/Device.h"
#include "screens/BaseReactionLogItem.h"
#include "screens/ScreenServices.h"
#include "social/SocialManager.h"

namespace {

struct Switch {
    const char* button;
    const char* network;
};

// A network added here also needs a branch in deviceSupports(), which answers false for a name it
// does not know and so hides the switch.
const Switch kSwitches[] = {{"facebook_button", "facebook"},
                            {"twitter_button", "twitter"},
                            {"googleplus_button", "googleplus"},
                            {"winshare_button", "ms_share"}};

// Whether the device offers the network: a switch of one it does not is
// hidden and never shares.
bool deviceSupports(const std::string& network)
{
    Device* device = Device::instance();
    if (device == nullptr)
        return false;
    if (network == "facebook")
        return device->hasFacebookSupport();
    if (network == "twitter")
        return device->hasTwitterSupport();
    if (network == "googleplus")
        return device->hasGooglePlusSupport();
    if (network == "ms_share")
        return device->hasSystemShareSupport();
    return false;
}

void setOn(Widget& button, bool on)
{
    if (Widget* onPart = button.findChild("ON", false))
        onPart->setVisible(on);
    if (Widget* offPart = button.findChild("OFF", false))
        offPart->setVisible(!on);
}

} // namespace

MessageBoxShareReaction::MessageBoxShareReaction() : JMessageBox(kLayoutFile)
{
    setXmlFile(kLayoutFile);
    // Loaded at construction, so that setReaction() can find the reaction line before the box
    // first appears.
    loadPendingXml();
}

BaseReactionLogItem* MessageBoxShareReaction::reactionLine()
{
    return findChildAs<BaseReactionLogItem>("reaction_line", true);
}

void MessageBoxShareReaction::willAppear()
{
    JMessageBox::willAppear();
    for (const Switch& entry : kSwitches) {
        auto* button = findChildAs<JButton>(entry.button, true);
        if (button == nullptr)
            continue;
        button->setDelegate(this);
        button->setVisible(deviceSupports(entry.network));
        // On when the network is connected, is the preferred one, or no preference is set. With
        // "twitter" preferred and only "facebook" connected, those two start on and the others
        // off. This runs at each appearance, so what the player toggled last time is not kept.
        const bool on = SocialManager::instance().isConnected(entry.network) || preferredNetwork_ == entry.network ||
                        preferredNetwork_.empty();
        setOn(*button, on);
    }
    BaseReactionLogItem* line = reactionLine();
    Widget* centre = findChild("reaction_line_center", true);
    if (line != nullptr && centre != nullptr) {
        const ofRectangle frame = line->getFrame();
        line->setPosition(centre->getFrame().x - frame.width / 2.0f, centre->getFrame().y - frame.height / 2.0f);
    }
}

void MessageBoxShareReaction::setReaction(const LogicReactionInfo& reaction)
{
    if (BaseReactionLogItem* line = reactionLine()) {
        line->setReaction(reaction);
        line->setEnabled(false);
    }
}

void MessageBoxShareReaction::show()
{
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(this, this, 0, std::string(), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void MessageBoxShareReaction::onButtonClicked(JButton* button)
{
    for (const Switch& entry : kSwitches) {
        if (button != nullptr && button->getName() == entry.button) {
            Widget* onPart = button->findChild("ON", false);
            // Flips the switch by what is visible now. The return below keeps a switch click from
            // the standard handling, which is left for the other buttons.
            setOn(*button, onPart == nullptr || !onPart->isVisible());
            return;
        }
    }
    JMessageBox::onButtonClicked(button);
}

bool MessageBoxShareReaction::isSwitchOn(const std::string& name)
{
    Widget* button = findChild(name, true);
    Widget* onPart = button != nullptr ? button->findChild("ON", false) : nullptr;
    // A hidden switch counts as off even if its "ON" child is set visible, which matters because
    // willAppear() sets the state of unsupported networks too.
    return button != nullptr && button->isVisible() && onPart != nullptr && onPart->isVisible();
}

void MessageBoxShareReaction::dialogDidClose(Dialog* dialog, uint64_t)
{
    // The left result is the yes answer; any other way of closing shares nothing.
    if (dialog != this || getResult() != kResultLeft)
        return;
    BaseReactionLogItem* line = reactionLine();
    if (line == nullptr)
        return;
    for (const Switch& entry : kSwitches)
        if (isSwitchOn(entry.button) && deviceSupports(entry.network))
            SocialManager::instance().shareReaction(entry.network, line->getReaction());
}
