/*
 * Runs the two dialogs around a newly made artifact and its sharing. An event or command fills a
 * box with this widget as its delegate, dialogWillShow dresses the box for the artifact named by
 * artifactId_, and dialogDidClose decides what follows. completionPending_ and shareShowing_ tie
 * the boxes together: when the share box takes over from the completion box, handing the artifact
 * on waits until the share box has closed.
 */
#include "modes/ArtCompleteWidget.h"

#include "core/CommandDispatcher.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/TextFormat.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "screens/ScreenServices.h"
#include "social/SocialManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <fmt/format.h>

#include <string>

namespace art_complete_detail {

// A toggle of the share box, its network and the device's question whether
// it can share there.
struct Network {
    const char* button;
    const char* name;
    // A pointer to a member function, so the table can be constant while the device is looked up
    // at each question.
    bool (Device::*supported)();
};

// The name is compared with the first share parameter, used to ask for a connection and passed to
// Artifact::share, so one spelling must suit all three. It need not resemble the button:
// "winshare_button" shares on "ms_share".
const Network kNetworks[] = {
    {"facebook_button", "facebook", &Device::hasFacebookSupport},
    {"twitter_button", "twitter", &Device::hasTwitterSupport},
    {"googleplus_button", "googleplus", &Device::hasGooglePlusSupport},
    {"winshare_button", "ms_share", &Device::hasSystemShareSupport},
};

// Whether the device can share on the network: a toggle of a network it
// cannot reach is hidden.
bool deviceCanShareOn(const Network& network)
{
    Device* device = Device::instance();
    return device != nullptr && (device->*network.supported)();
}

// Whether the share box would offer any network at all.
bool deviceCanShareAnywhere()
{
    for (const Network& network : kNetworks)
        if (deviceCanShareOn(network))
            return true;
    return false;
}

Artifact* findArtifact(const std::string& id)
{
    ArtifactMng* manager = ArtifactMng::instance();
    return manager != nullptr ? manager->findArtifact(id) : nullptr;
}

void showChild(Widget* parent, const char* name, bool visible)
{
    // A child the layout lacks is passed over, so one routine serves boxes with different
    // contents.
    if (Widget* child = parent->findChild(name, true))
        child->setVisible(visible);
}

// The name of the screen the widget lies on: its outermost layout's (the
// screen that hosts a sub-screen, where it lies on one); empty off a screen.
std::string screenOf(const Widget& widget)
{
    const Widget* outermost = &widget;
    while (outermost->getParent() != nullptr)
        outermost = outermost->getParent();
    // A widget without a parent is its own outermost; if that is no Layout, the cast gives null
    // and the name is empty.
    auto* screen = dynamic_cast<const Layout*>(outermost);
    return screen != nullptr ? screen->getLayoutName() : std::string();
}

void setIcon(Widget* box, Artifact& artifact)
{
    auto* icon = box->findChildAs<JImage>("icon", true);
    if (icon == nullptr)
        return;
    // The boxes are reused, so without a picture the icon must be cleared or it would keep the one
    // of the artifact shown before. getImage gives null for a locked artifact and for the
    // promotion slot.
    if (ScalingImage* picture = artifact.getImage())
        icon->setImage(picture);
    else
        icon->clearImage();
}

} // namespace art_complete_detail

ArtCompleteWidget::ArtCompleteWidget()
    : completionBox_(new JMessageBox(kCompleteLayout)), shareBox_(new JMessageBox(kShareLayout))
{
    setName(kName);
    completionBox_->loadPendingXml();
    shareBox_->loadPendingXml();
}

void ArtCompleteWidget::dropBox(JMessageBox*& box)
{
    // A queued request of a destroyed box counts as dismissed; a shown one
    // leaves the screen it hangs on first.
    JMessageBox* doomed = box;
    // The member is emptied before the teardown, so code reached from the detach or the delete
    // finds null, which both show methods check for.
    box = nullptr;
    if (doomed == nullptr)
        return;
    doomed->detachFromParent();
    delete doomed;
}

ArtCompleteWidget::~ArtCompleteWidget()
{
    // Commands and events are cut off before the boxes go, so none can arrive for a box already
    // deleted. willDisappear makes the same two calls; they are repeated for a widget deleted
    // while still shown.
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    unsubscribeAll();
    dropBox(completionBox_);
    dropBox(shareBox_);
    endLiveness();
}

void ArtCompleteWidget::willAppear()
{
    Widget::willAppear();
    subscribe("event_artifact_creation");
    subscribe("e_art_show_share_dlg");
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    // Each appearance starts with no box under way. A flag left over from the last one could
    // suppress the handing on or trigger it for a share box opened alone.
    completionPending_ = false;
    shareShowing_ = false;
}

void ArtCompleteWidget::willDisappear()
{
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    unsubscribeAll();
    Widget::willDisappear();
}

bool ArtCompleteWidget::onEvent(const Event& event)
{
    if (event.name == "event_artifact_creation") {
        Artifact* artifact = event.data.object<Artifact>();
        completionPending_ = true;
        // An event without an artifact still shows the box, but with an empty id: dialogWillShow
        // then fills in no picture or text, and handOn leaves out "opened_artifact".
        artifactId_ = artifact != nullptr ? artifact->getId() : std::string();
        showCompletionBox();
        ScreenServices::playVoice("new_element");
    } else if (event.name == "e_art_show_share_dlg") {
        static const std::vector<std::string> kNone;
        const std::vector<std::string>* list = event.data.list();
        const std::vector<std::string>& params = list != nullptr ? *list : kNone;
        // The description puts the id after every share parameter.
        Artifact* artifact = params.size() >= 2 ? art_complete_detail::findArtifact(params.back()) : nullptr;
        artifactId_ = artifact != nullptr ? artifact->getId() : std::string();
        showShareBox(params);
    }
    return false;
}

bool ArtCompleteWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    // Unlike the event, the command leaves artifactId_ as it is, so a share started from the
    // completion box concerns the artifact that box announced.
    if (cmd == "share")
        showShareBox(params);
    return false;
}

void ArtCompleteWidget::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    // A click only records the choice; shareOnSelectedNetworks reads the states once the box is
    // closed with its left button.
    button->setState(button->getState() == "ON" ? "OFF" : "ON");
}

void ArtCompleteWidget::showCompletionBox()
{
    using namespace art_complete_detail;
    ScreenServices* services = ScreenServices::instance();
    if (completionBox_ == nullptr || services == nullptr)
        return;
    // Needed at each showing, because dialogDidClose hides this box when it closes.
    completionBox_->setVisible(true);
    completionBox_->setButtonMode(JMessageBox::kButtonsMiddle);
    // Its share button leads to the share box, so it goes where that box
    // would offer no network.
    showChild(completionBox_, kShareButton.c_str(), deviceCanShareAnywhere());
    services->fillMessageBox(completionBox_, this, kCompleteTag, std::string(), "CONTINUE", std::string());
}

void ArtCompleteWidget::showShareBox(const std::vector<std::string>& params)
{
    using namespace art_complete_detail;
    // Must be set before the dismissal below: when the completion box reports its closing,
    // dialogDidClose sees the flag and does nothing. completionPending_ thus stays true, and the
    // closing of the share box hands the artifact on instead.
    shareShowing_ = true;
    if (completionPending_ && completionBox_ != nullptr)
        completionBox_->dismiss();
    ScreenServices* services = ScreenServices::instance();
    if (shareBox_ == nullptr || services == nullptr)
        return;
    shareBox_->setVisible(true);
    shareBox_->setButtonMode(JMessageBox::kButtonsMiddle);
    services->fillMessageBox(shareBox_, this, kShareTag, std::string(), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    std::string first = !params.empty() ? params[0] : std::string();
    for (const Network& network : kNetworks) {
        auto* toggle = shareBox_->findChildAs<JButton>(network.button, true);
        if (toggle == nullptr)
            continue;
        toggle->setDelegate(this);
        // A network the device cannot reach is neither offered nor shared on.
        const bool usable = deviceCanShareOn(network);
        toggle->setVisible(usable);
        // Hiding or showing a toggle changes what its row has to arrange, so the row is laid out
        // again.
        if (Widget* row = toggle->getParent())
            row->setLayoutDirty();
        // With "twitter" as the first parameter, its toggle starts ON, and so does that of a
        // network already connected. A network the device cannot reach must be OFF as well as
        // hidden, since sharing looks only at the state.
        bool on = usable && (first == network.name || SocialManager::instance().isConnected(network.name));
        toggle->setState(on ? "ON" : "OFF");
    }
}

void ArtCompleteWidget::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    using namespace art_complete_detail;
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr)
        return;
    // Done before the artifact is looked up, so the box shows its artifact part even when the id
    // is unknown.
    showChild(box, "element", false);
    showChild(box, "artifact", true);
    // Resolved by id at showing time, not kept as a pointer, since the box may have waited in the
    // queue since it was filled.
    Artifact* artifact = findArtifact(artifactId_);
    if (artifact == nullptr)
        return;
    if (tag == kShareTag) {
        setIcon(box, *artifact);
    } else if (tag == kCompleteTag) {
        setIcon(box, *artifact);
        // The artifact's name goes through ScreenServices::text like the message itself, so it is
        // a text key and not the wording shown.
        if (auto* message = box->findChildAs<Label>("msg", true))
            message->setText(false, formatText(ScreenServices::text("ART_COMPLETE_MSG"),
                                               ScreenServices::text(artifact->getName())));
        static const std::vector<std::string> kPlay{"play"};
        sendNamedEvent("EFF_ART_RIGHT_HIDE", EventValue(static_cast<Widget*>(this)), EventValue(kPlay));
    }
}

// A completion box that closes on its own hands the artifact on. One dismissed for the share box
// matches neither branch and leaves completionPending_ set. The share box shares on its left
// button, then hands on only if a completion was pending; opened alone, it closes without leaving
// the screen.
void ArtCompleteWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr)
        return;
    if (tag == kCompleteTag && !shareShowing_) {
        box->setVisible(false);
        // Cleared before handOn, which starts leaving the screen, so the completion can't be
        // handed on twice.
        completionPending_ = false;
        handOn(box);
    } else if (tag == kShareTag) {
        if (box->getResult() == JMessageBox::kResultLeft)
            shareOnSelectedNetworks(box);
        shareShowing_ = false;
        if (completionPending_) {
            completionPending_ = false;
            handOn(box);
        }
    }
}

void ArtCompleteWidget::shareOnSelectedNetworks(JMessageBox* box)
{
    using namespace art_complete_detail;
    Artifact* artifact = findArtifact(artifactId_);
    if (artifact == nullptr)
        return;
    // One share call goes out per toggle that is ON, in table order; with "facebook" and "twitter"
    // ON there are two. The null callback means this widget does not follow the outcome.
    for (const Network& network : kNetworks) {
        auto* toggle = box->findChildAs<JButton>(network.button, true);
        if (toggle != nullptr && toggle->getState() == "ON")
            artifact->share(network.name, nullptr);
    }
}

void ArtCompleteWidget::handOn(JMessageBox* box)
{
    // Both messages are posted before the way back starts, so they are already there for the
    // screen it leads to. "show_right" falls back to "1" when the box gives no value of its own.
    if (!artifactId_.empty())
        ScreenServices::addMessage("opened_artifact", artifactId_);
    ScreenServices::addMessage("show_right", box->getString("show_right", "1"));
    // The box may close over a screen reached from this one (its queue let a
    // box before it lead to the bank): the way back leaves that one too.
    if (ScreenServices* services = ScreenServices::instance())
        services->goBackFrom(art_complete_detail::screenOf(*this), std::string());
}

void ArtCompleteWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" artifact={} pending={} share={}", artifactId_, completionPending_ ? 1 : 0,
                       shareShowing_ ? 1 : 0);
}
