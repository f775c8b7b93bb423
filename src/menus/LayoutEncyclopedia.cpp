/*
 * Shows one selected element at a time and lets the player share it. selection_ refers weakly
 * either to a picture touched in the list or to ownImage_, which the screen makes from a random
 * element when it appears. Choosing a picture rebuilds the info pane through showElementInfo().
 * Sharing runs from buttonClicked() through openShareBox() and the dialog callbacks to
 * shareSelected(), which calls shareElement() for each network switched on. These steps read the
 * element through selectedElement(), so nothing is shared once the picture has gone.
 */
#include "menus/LayoutEncyclopedia.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/TextFormat.h"
#include "menus/AlphabetWidget.h"
#include "menus/LayoutAlphabetView.h"
#include "model/GameFlow.h"
#include "model/LogicElementInfo.h"
#include "model/LogicGame.h"
#include "online/SharePostLink.h"
#include "resources/Localization.h"
#include "resources/QuoteEntry.h"
#include "resources/QuoteManager.h"
#include "resources/TextEscapes.h"
#include "screens/BaseElementImage.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/ScreenServices.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/PaneControllerWidget.h"
#include "ui/ScrollView.h"
#include "ui/WidgetServices.h"

namespace encyclopedia_detail {

// A share button of the pane, its switch in the share box and its network.
struct Network {
    // Looked up in the pane's header first, then in the whole layout.
    const char* button;
    // The toggle's state, "ON" or "OFF", holds the player's choice until the box closes.
    const char* boxSwitch;
    // The key for deviceSupports(), SocialManager and the network's own share message.
    const char* name;
};

// The order matters: showElementInfo() sets up entry 0 before the header joins the pane and the
// rest, from index 1, after the quotations.
const Network kNetworks[] = {
    {"facebook", "facebook_button", "facebook"},
    {"twitter", "twitter_button", "twitter"},
    {"googleplus", "googleplus_button", "googleplus"},
    {"win8", "winshare_button", "ms_share"},
};

bool configFlag(const char* key)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Config* config = hooks != nullptr ? hooks->getConfig() : nullptr;
    // Without a configuration a switch reads as off.
    return config != nullptr && config->getBool(key);
}

// Whether the device offers the network.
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
    // Names other than the three above end here, as "ms_share" does.
    return device->hasSystemShareSupport();
}

std::string localized(const std::string& key)
{
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getString(key) : key;
}

} // namespace encyclopedia_detail

Game::ElementMap encyclopediaElementSource()
{
    Game::ElementMap elements;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return elements;
    for (const std::string& name : flow->getLogicGame().getPackageNames()) {
        Game* game = flow->getGame(name);
        // A locked package adds nothing, even if it has opened elements.
        if (game == nullptr || !game->isUnlocked())
            continue;
        // A name already listed keeps the record of the package before.
        for (const auto& entry : game->getOpenedAvailableElements())
            elements.insert(entry);
    }
    return elements;
}

LayoutEncyclopedia::LayoutEncyclopedia() : shareBox_(std::make_unique<JMessageBox>(kShareBoxFile))
{
    shareBox_->setXmlFile(kShareBoxFile);
    // Loads the box's children now; openShareBox() and dialogWillShow() look them up by name.
    shareBox_->loadPendingXml();
}

// Defined here because the header only declares ElementImage and JMessageBox, and unique_ptr needs
// the complete types to delete them.
LayoutEncyclopedia::~LayoutEncyclopedia() = default;

AlphabetWidget* LayoutEncyclopedia::findList()
{
    auto* left = dynamic_cast<PaneControllerWidget*>(findChild("left", true));
    if (left == nullptr)
        return nullptr;
    Widget* panel = nullptr;
    // Two arrangements are accepted: the panel inside a "container" pane, or the panel as a pane
    // of its own. The second is tried only when there is no container, not when the container
    // lacks the panel.
    if (Widget* container = left->getPane("container"))
        panel = container->findChild("search_panel", false);
    else
        panel = left->getPane("search_panel");
    auto* view = dynamic_cast<LayoutAlphabetView*>(panel);
    return view != nullptr ? dynamic_cast<AlphabetWidget*>(view->findChild("search", false)) : nullptr;
}

void LayoutEncyclopedia::willAppear()
{
    Layout::willAppear();
    AlphabetWidget* list = findList();
    if (list == nullptr)
        return;
    // Replaces the delegate the list had, so its touches arrive at elementTouchUp().
    list->setElementDelegate(this);
    list->setElementSource(&encyclopediaElementSource);
    // A selection still alive is kept when willAppear() comes again without a didDisappear()
    // between.
    if (selection_.get() != nullptr)
        return;
    ElementImage* random = list->randomElementImage();
    if (random == nullptr)
        return;
    // A separate picture is made for the random element, so the list's own picture is not marked
    // as selected.
    ownImage_ = std::make_unique<ElementImage>(random->getElement());
    selection_.reset(ownImage_.get());
    showElementInfo(ownImage_->getElement());
}

void LayoutEncyclopedia::didDisappear()
{
    Layout::didDisappear();
    // The next appearance shows a new random element; the own picture goes.
    releaseSelection();
}

void LayoutEncyclopedia::releaseSelection()
{
    // The two kinds of selection end differently: the screen's own picture is destroyed, while a
    // list picture is not owned here and just loses its mark.
    if (ownImage_ != nullptr) {
        ownImage_.reset();
    } else if (BaseElementImage* selected = selection_.get()) {
        selected->setSelected(false);
    }
    selection_.reset();
}

void LayoutEncyclopedia::describe(std::string& out) const
{
    Layout::describe(out);
    BaseElementImage* selected = selection_.get();
    // Nothing after "selected=" means that no selected picture is alive.
    out += " selected=" + (selected != nullptr ? selected->getElementName() : std::string());
}

LogicElementInfo* LayoutEncyclopedia::selectedElement() const
{
    BaseElementImage* selected = selection_.get();
    return selected != nullptr ? selected->getElement() : nullptr;
}

void LayoutEncyclopedia::elementTouchDown(BaseElementImage*, const ofPoint&) {}

void LayoutEncyclopedia::elementTouchMoved(BaseElementImage*, const ofPoint&) {}

void LayoutEncyclopedia::elementTouchCancelled(BaseElementImage*) {}

void LayoutEncyclopedia::elementTouchUp(BaseElementImage* picture, const ofPoint& point)
{
    // A list that took the touch over for scrolling reports it here.
    if (picture == nullptr || point.x < 0.0f || point.y < 0.0f)
        return;
    select(picture);
    // Dispatched after select(), so the info pane has been filled for the new element before the
    // first handler is sent.
    for (const char* handler : {"move_it_left", "show_button_that_goes_left", "hide_button_that_goes_back"})
        CommandDispatcher::instance().dispatch(Command("play", {}, handler));
}

void LayoutEncyclopedia::select(BaseElementImage* picture)
{
    // Releasing first leaves at most one picture marked. The argument must not be ownImage_, which
    // this call destroys.
    releaseSelection();
    selection_.reset(picture);
    picture->setSelected(true);
    showElementInfo(picture->getElement());
}

// Rebuilds the pane from nothing for one element. Without the scroll view or an element it returns
// before clearing, so the old content stays.
void LayoutEncyclopedia::showElementInfo(LogicElementInfo* element)
{
    using namespace encyclopedia_detail;
    auto* info = dynamic_cast<ScrollView*>(findChild("element_info", true));
    if (info == nullptr || element == nullptr)
        return;
    info->clearContent();
    // The first switch hides the article button and the share buttons; the second hides just the
    // article button.
    const bool hidden = configFlag("social_net_config_hidden");
    const bool kidsSafe = configFlag("options_kids_safe");

    auto* header = new Widget("header");
    // The parent owns the block once addChild() has taken it, so there is no delete here; the
    // other widgets created below follow the same rule.
    header->setOwnedByParent(true);
    header->setXmlFile(kHeaderFile);
    header->loadPendingXml();
    // The block keeps its own name whatever its file calls its root.
    header->setName("header");
    if (Widget* placeholder = header->findChild("group_placeholder", true)) {
        auto* group = new GroupImage(element->getGroup(), "group");
        group->setOwnedByParent(true);
        group->willAppear();
        placeholder->addChild(group, 100, true);
    }
    if (Widget* placeholder = header->findChild("element_placeholder", true)) {
        auto* picture = new ElementImage(element, "element");
        picture->setOwnedByParent(true);
        placeholder->addChild(picture, 0, true);
    }
    // The header is not yet in the pane at the first calls, so a search from this screen alone
    // would miss its buttons. The second lookup serves layouts that keep a button outside the
    // header.
    auto button = [this, header](const char* name) -> JButton* {
        auto* found = dynamic_cast<JButton*>(header->findChild(name, true));
        return found != nullptr ? found : dynamic_cast<JButton*>(findChild(name, true));
    };
    auto showShare = [&](const Network& network) {
        if (JButton* share = button(network.button)) {
            share->setDelegate(this);
            share->setVisible(!hidden && deviceSupports(network.name));
        }
    };
    if (JButton* wiki = button("wiki")) {
        wiki->setDelegate(this);
        wiki->setVisible(!hidden && !kidsSafe);
    }
    showShare(kNetworks[0]);
    info->addChild(header, 0, true);

    WidgetServices* services = WidgetServices::instance();
    QuoteManager* quotes = services != nullptr ? services->getQuoteManager() : nullptr;
    if (quotes != nullptr) {
        for (const QuoteEntry& entry : quotes->getEntries(element->getName())) {
            auto* block = new Widget("quote");
            block->setOwnedByParent(true);
            block->setXmlFile(kQuoteFile);
            block->loadPendingXml();
            block->setName("quote");
            auto* text = dynamic_cast<Label*>(block->findChild("quote", false));
            auto* author = dynamic_cast<Label*>(block->findChild("author", false));
            if (text != nullptr) {
                text->setText(false, entry.getText());
                text->fitToText();
            }
            if (author != nullptr) {
                author->setText(false, entry.getAuthor());
                // The author stands 5 below the quotation, whose height is read after fitToText():
                // a text at y 10 with height 40 gives 10 + 40 + 5 = 55. Without a text label the
                // author keeps its own y.
                float y = text != nullptr ? text->getFrame().y + text->getFrame().height + 5.0f : author->getFrame().y;
                author->setPosition(author->getFrame().x, y);
                author->fitToText();
            }
            // Comes after both labels are placed and fitted, so the block takes their final frames
            // into account.
            block->fitToChildren(false);
            info->addChild(block, 100, true);
        }
    }
    for (size_t i = 1; i < std::size(kNetworks); ++i)
        showShare(kNetworks[i]);
    // Called once all blocks are in, as the pane's content is new; the scroll position of the
    // previous element is then dropped.
    info->willAppear();
    info->resetToStart();
}

void LayoutEncyclopedia::buttonClicked(JButton* button)
{
    using namespace encyclopedia_detail;
    // The box's toggles need a living selection too, so without one their clicks change nothing.
    LogicElementInfo* element = selectedElement();
    if (button == nullptr || element == nullptr)
        return;
    const std::string& name = button->getName();
    if (name == "wiki") {
        if (ScreenServices* services = ScreenServices::instance())
            services->openWikipediaLink(element->getName());
        return;
    }
    // Pane buttons and box toggles share this handler and are told apart by name: "twitter" opens
    // the box with that network chosen, "twitter_button" flips its switch.
    for (const Network& network : kNetworks) {
        if (name == network.button) {
            openShareBox(network.name);
            return;
        }
        if (name == network.boxSwitch) {
            button->setState(button->getState() == "ON" ? "OFF" : "ON");
            return;
        }
    }
}

void LayoutEncyclopedia::openShareBox(const std::string& chosen)
{
    using namespace encyclopedia_detail;
    shareBox_->setVisible(true);
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(shareBox_.get(), this, kShareBoxTag, std::string(), "MESSAGEBOX_YES",
                                 "MESSAGEBOX_NO");
    // Sets the starting state of each toggle. If "twitter" was chosen and the player is connected
    // to "facebook", both start "ON" when the device supports them, and an unconnected
    // "googleplus" starts "OFF".
    for (const Network& network : kNetworks) {
        auto* toggle = dynamic_cast<JButton*>(shareBox_->findChild(network.boxSwitch, true));
        if (toggle == nullptr)
            continue;
        toggle->setDelegate(this);
        // A network the device does not offer is hidden and stays off, even
        // for a player connected to it.
        bool on = deviceSupports(network.name) &&
                  (chosen == network.name || SocialManager::instance().isConnected(network.name));
        toggle->setState(on ? "ON" : "OFF");
    }
}

void LayoutEncyclopedia::dialogWillShow(Dialog*, uint64_t)
{
    using namespace encyclopedia_detail;
    LogicElementInfo* element = selectedElement();
    if (element == nullptr)
        return;
    // The box has a part for an artifact and one for an element; this screen shares elements, so
    // it swaps their visibility.
    if (Widget* artifact = shareBox_->findChild("artifact", true))
        artifact->setVisible(false);
    if (Widget* part = shareBox_->findChild("element", true))
        part->setVisible(true);
    if (Widget* placeholder = shareBox_->findChild("element_placeholder", true)) {
        // Lives until dialogDidClose() empties the placeholder, so pictures do not pile up when
        // the box is opened again.
        auto* picture = new ElementImage(element, "element_template");
        picture->setOwnedByParent(true);
        placeholder->addChild(picture, 0, true);
    }
    if (auto* message = dynamic_cast<Label*>(shareBox_->findChild("message", true)))
        message->setText(true, "MESSAGEBOX_SHARE_ELEMENT");
    for (const Network& network : kNetworks) {
        Widget* toggle = shareBox_->findChild(network.boxSwitch, true);
        if (toggle == nullptr)
            continue;
        // Hiding alone would not stop a post, because shareSelected() looks at the state and not
        // at visibility; openShareBox() keeps unsupported networks "OFF" for that reason.
        toggle->setVisible(deviceSupports(network.name));
        // A row that lines up its shown toggles does so again.
        if (Widget* row = toggle->getParent())
            row->setLayoutDirty();
    }
}

void LayoutEncyclopedia::dialogDidClose(Dialog*, uint64_t)
{
    // The picture goes at every close, whatever is selected now.
    if (Widget* placeholder = shareBox_->findChild("element_placeholder", true))
        placeholder->removeAllChildren();
    // Any result but the left one closes the box without posting.
    if (selectedElement() != nullptr && shareBox_->getResult() == JMessageBox::kResultLeft)
        shareSelected();
}

void LayoutEncyclopedia::shareSelected()
{
    // The toggles are the only record of the choice. Posts go out in table order, one for each
    // "ON": two switched on make two calls of shareElement().
    for (const encyclopedia_detail::Network& network : encyclopedia_detail::kNetworks) {
        auto* toggle = dynamic_cast<JButton*>(shareBox_->findChild(network.boxSwitch, true));
        if (toggle != nullptr && toggle->getState() == "ON")
            shareElement(network.name);
    }
}

void LayoutEncyclopedia::shareElement(const std::string& network)
{
    using encyclopedia_detail::localized;
    LogicElementInfo* element = selectedElement();
    if (element == nullptr)
        return;
    // A network may have its own message key; an empty answer falls back to the common one.
    std::string key = StringStringProperty::getString(network, "MESSAGE_SHARE_ELEMENT");
    if (key.empty())
        key = "MESSAGE_SHARE_ELEMENT";
    std::string name = removeBarCharacters(localized(element->getName()));
    ShareInfo info;
    info.network = network;
    // The translation is a format: formatted safely, with the name as its text.
    info.message = formatText(localized(key), name);
    // The picture is looked up by the untranslated element name, while the message carries the
    // localized one.
    info.picture = SocialManager::elementPictureUrl(element->getName());
    info.link = makeSharePostLink();
    info.action = "share";
    SocialManager::instance().post(info, nullptr);
}
