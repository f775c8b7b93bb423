/*
 * Rebuilds the rows of free bonuses from the configuration and runs the one that is pressed.
 * refresh() reads the numbered entries, leaves out those the device or their state rules out, and
 * fillSlots() binds the rest to slot widgets and buttons. A press finds its entry through the
 * button map and reaches activate(), which calls a handler, starts a check, or opens the link and
 * grants a pack. If a network must be connected first, waitingForConnection_ carries the request
 * over to onEvent(). The maps point into entries_, so clear() empties them together.
 */
#include "bonus/BonusScrollList.h"

#include "bonus/BonusChecker.h"
#include "bonus/BonusHandler.h"
#include "bonus/BonusHandlerInstalledGame.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "social/SocialManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>

#include <cstdint>

namespace {

constexpr const char* kKindIconFallback = "shop_money/sign_viewads.png";
// Both fallbacks are image names for getImage(), not paths, which decides how they are released.
constexpr const char* kBoxIconFallback = "shop_money/energy_slot_free.png";

bool isNetwork(const std::string& word)
{
    // These words need a connection before their page is opened; activate() treats any other uri
    // as a plain link.
    return word == "facebook" || word == "twitter" || word == "googleplus";
}

// Whether the entry asks for Facebook: a like checked through it, or a
// connection to it. Without Facebook on the device it could never be earned.
bool needsFacebook(Json& entry)
{
    return entry.get("action").asString() == "checked" &&
           (entry.get("type").asString() == "facebook" || entry.get("uri").asString() == "facebook");
}

// Whether now has reached the last use plus the timeout, as signed 64-bit
// seconds held at the ends of the range.
bool notBefore(int64_t now, uint64_t lastUse, int64_t timeout)
{
    int64_t due = 0;
    // A stored value above INT64_MAX would turn negative in the cast and make the bonus look long
    // overdue, so it is held at the maximum.
    const int64_t last = lastUse > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(lastUse);
    // With a last use of 1000 and a timeout of 3600, due is 4600: false at 4599, true at 4600.
    if (__builtin_add_overflow(last, timeout, &due))
        due = timeout > 0 ? INT64_MAX : INT64_MIN;
    return now >= due;
}

std::string networkOfEvent(const Event& event)
{
    // Building a std::string from a null pointer is undefined, so an event without text gives an
    // empty name.
    const char* text = event.data.text();
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

BonusScrollList::BonusScrollList()
{
    // onEvent() handles these three: the two connection results matter only while a request is
    // waiting, the button update at any time.
    subscribe(kEventSocialNetConnectionSuccess);
    subscribe(kEventSocialNetConnectionFail);
    subscribe(kEventShopBonusUpdateButtons);
}

BonusScrollList::~BonusScrollList()
{
    // The icon references are counted by the image cache, not by this object's members, so they
    // must be given back explicitly.
    clear();
}

void BonusScrollList::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // An absent attribute leaves the member as it was; an empty container name later makes this
    // widget its own container.
    if (const char* container = element->Attribute("container"))
        containerName_ = container;
    if (const char* button = element->Attribute("show_btn"))
        showButtonName_ = button;
}

void BonusScrollList::willAppear()
{
    findOfferedGame();
    // A connection asked for during an earlier appearance must not open a link in this one.
    waitingForConnection_ = false;
    Widget::willAppear();
    Widget* parent = getParent();
    // A named container is searched from the parent, so it may be a sibling. If it is not found,
    // container_ stays null and fillSlots() does nothing.
    if (containerName_.empty())
        container_ = this;
    else
        container_ = parent != nullptr ? parent->findChild(containerName_, true) : nullptr;
    if (!showButtonName_.empty() && parent != nullptr) {
        if (JButton* button = parent->findChildAs<JButton>(showButtonName_, true))
            button->setDelegate(this);
    }
    // Comes last because fillSlots() needs container_ to be resolved.
    refresh();
}

void BonusScrollList::didDisappear()
{
    clear();
    // An update event can still call refresh() after this; with a null container it reloads the
    // entries but touches no widget and loads no icon.
    container_ = nullptr;
    Widget::didDisappear();
}

void BonusScrollList::clear()
{
    ImageManager* images = WidgetServices::imageCache();
    for (auto& [key, icon] : icons_) {
        // A null image took no reference, so there is nothing to release for it.
        if (images == nullptr || icon.image == nullptr)
            continue;
        // The release must use the same kind of lookup that loaded the image, with the name that
        // really succeeded, which may be a fallback's.
        if (icon.byPath)
            images->releaseImageByPath(icon.name);
        else
            images->releaseImage(icon.name);
    }
    icons_.clear();
    // The two maps below hold raw pointers to these documents and would dangle if they outlived
    // them.
    entries_.clear();
    entryKeys_.clear();
    entryButtons_.clear();
}

ScalingImage* BonusScrollList::getIcon(const std::string& kind)
{
    // The same key serves as the cache key and as the name of an optional property of this widget
    // that overrides the image name.
    const std::string key = "ICON_" + kind;
    auto found = icons_.find(key);
    if (found != icons_.end())
        return found->second.image;
    ImageManager* images = WidgetServices::imageCache();
    CachedIcon icon;
    icon.name = has(key) ? getString(key) : kind;
    icon.image = images != nullptr ? images->getImage(icon.name) : nullptr;
    if (icon.image == nullptr && images != nullptr) {
        // The record takes the fallback's name, so that clear() releases the image that was loaded
        // and not the one that was missing.
        icon.name = kKindIconFallback;
        icon.image = images->getImage(icon.name);
    }
    // A null result is stored too, so a missing image is not looked up again until the next
    // clear().
    icons_.emplace(key, icon);
    return icon.image;
}

ScalingImage* BonusScrollList::getBoxIcon(const std::string& path)
{
    const std::string key = "ICONBOX_" + path;
    auto found = icons_.find(key);
    if (found != icons_.end())
        return found->second.image;
    ImageManager* images = WidgetServices::imageCache();
    CachedIcon icon;
    icon.name = path;
    icon.byPath = true;
    icon.image = images != nullptr ? images->getImageByPath(path) : nullptr;
    if (icon.image == nullptr && images != nullptr) {
        icon.name = kBoxIconFallback;
        // The fallback is fetched by name, so byPath must be turned off or clear() would release
        // it the wrong way.
        icon.byPath = false;
        icon.image = images->getImage(icon.name);
    }
    icons_.emplace(key, icon);
    return icon.image;
}

void BonusScrollList::refresh()
{
    // Dropping the old records first invalidates every Json reference taken from entries_; a
    // caller that goes on afterwards must work from copies.
    clear();
    Config* config = ScreenServices::config();
    if (config != nullptr) {
        std::vector<std::string> keys;
        config->getNumberedKeys(keys, "shop_bonus_");
        const int64_t now = ScreenServices::currentTime();
        Device* device = Device::instance();
        for (const std::string& key : keys) {
            const std::string state = config->getString(key + "_state");
            // The entry is parsed afresh on each refresh; one that comes out empty gets no row.
            auto entry = std::make_unique<Json>(config->getString(key));
            if (entry->isEmpty())
                continue;
            if (entry->get("class").asString() == "bonus_subscribe" && (device == nullptr || !device->canSendMail()))
                continue;
            if (needsFacebook(*entry) && (device == nullptr || !device->hasFacebookSupport()))
                continue;
            // A completed entry without a timeout stays out of the list for good. One with a
            // timeout returns when it has run out, and its state is then reset to 0 so that it
            // counts as new.
            if (state == "completed") {
                JsonNode timeout = entry->get("timeout");
                if (timeout.isNull())
                    continue;
                if (!notBefore(now, config->getUInt(key + "_last_use"), timeout.asInt()))
                    continue;
                if (BonusChecker* checker = BonusChecker::instance())
                    checker->setBonusState(key, 0, true);
            }
            // The key is recorded under the document's address, which stays the same when the
            // unique_ptr moves into the vector.
            entryKeys_[entry.get()] = key;
            entries_.push_back(std::move(entry));
        }
    }
    fillSlots();
}

void BonusScrollList::fillSlots()
{
    if (container_ == nullptr)
        return;
    // Counts slots, not entries: a custom entry that is skipped leaves its slot to the next one.
    // With a plain entry, an unavailable custom one and another plain one, the plain ones land in
    // free0 and free1.
    int slot = 0;
    for (const std::unique_ptr<Json>& entry : entries_) {
        Widget* widget = container_->findChild(fmt::format("free{}", slot), true);
        if (widget == nullptr) {
            ++slot;
            continue;
        }
        const std::string type = entry->get("type").asString();
        if (toUpper(type) != "CUSTOM") {
            widget->setConditionVisible(true);
            // The upper-case type builds the text and icon keys: "facebook" gives
            // "SHOP_BONUS_BTN_FACEBOOK", "SHOP_BONUS_DESC_FACEBOOK" and the property
            // "ICON_FACEBOOK".
            const std::string kind = toUpper(type);
            if (Widget* box = widget->findChild("box", true)) {
                std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(entry->get("id").asString());
                BonusPackWidget::showBonusPack(box, pack.get(), false);
            }
            if (Label* price = widget->findChildAs<Label>("price", true))
                price->setText(true, "SHOP_BONUS_BTN_" + kind);
            if (Label* desc = widget->findChildAs<Label>("desc", true))
                desc->setText(true, "SHOP_BONUS_DESC_" + kind);
            if (JButton* button = widget->findChildAs<JButton>("btn", true)) {
                button->setDelegate(this);
                // Lets buttonClicked() get from the pressed button back to its entry; buttons not
                // recorded here are ignored.
                entryButtons_[button] = entry.get();
            }
            if (JImage* icon = widget->findChildAs<JImage>("free_icon", true))
                icon->setImage(getIcon(kind));
            ++slot;
            continue;
        }
        // This handler only describes the row and dies at the end of the pass; activate() creates
        // a new one for the press.
        std::unique_ptr<BonusHandler> handler(im::Factory::create<BonusHandler>(entry->get("class").asString()));
        if (handler == nullptr)
            continue;
        handler->load(*entry);
        // Tested after load(), since the handler gets the entry's data there.
        if (!handler->isAvailable())
            continue;
        widget->setConditionVisible(true);
        if (Widget* box = widget->findChild("box", true))
            BonusPackWidget::showBonusPack(box, handler->getBonusPack(false), false);
        if (Label* price = widget->findChildAs<Label>("price", true))
            price->setText(true, handler->getButtonText());
        if (Label* desc = widget->findChildAs<Label>("desc", true))
            desc->setText(true, handler->getDescription());
        if (JButton* button = widget->findChildAs<JButton>("btn", true)) {
            button->setDelegate(this);
            entryButtons_[button] = entry.get();
        }
        if (JImage* icon = widget->findChildAs<JImage>("free_icon", true))
            icon->setImage(getIcon(handler->getAction()));
        const std::string picture = handler->getIcon();
        if (!picture.empty()) {
            // The box has two prepared layouts and either may be the one on show, so the picture
            // is set in both.
            for (const char* size : {"small", "big"}) {
                Widget* holder = widget->findChild(size, true);
                JImage* image = holder != nullptr ? holder->findChildAs<JImage>("img_abox", true) : nullptr;
                if (image != nullptr)
                    image->setImage(getBoxIcon(picture));
            }
        }
        ++slot;
    }
    // Set before the event goes out, so a listener that asks isEmpty() gets the new answer.
    empty_ = slot == 0;
    if (empty_)
        sendNamedEvent(kBonusscrolllistEmpty);
    if (Widget* stub = container_->findChild("stub_image", true))
        stub->setVisible(empty_);
    Widget* parent = getParent();
    if (!showButtonName_.empty() && parent != nullptr) {
        if (Widget* button = parent->findChild(showButtonName_, true))
            button->setVisible(slot != 0);
    }
    // Hides leftover slots up to the first missing number, so the layout must number them without
    // gaps. With three slots used out of free0 to free4, free3 and free4 are hidden and the search
    // ends at free5.
    for (int i = slot;; ++i) {
        Widget* widget = container_->findChild(fmt::format("free{}", i), true);
        if (widget == nullptr)
            break;
        widget->setConditionVisible(false);
    }
    // Runs after the slots are shown or hidden, so that the fit works on the final set.
    container_->fitToChildren(true);
}

void BonusScrollList::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    // The show button belongs to no entry: it only scrolls to the first slot, and does nothing
    // when the container is not a ScrollView.
    if (!showButtonName_.empty() && button->getName() == showButtonName_) {
        if (auto* scroll = dynamic_cast<ScrollView*>(container_)) {
            Widget* content = scroll->getContent();
            if (Widget* first = content != nullptr ? content->findChild("free0", false) : nullptr)
                scroll->scrollToChild(first);
        }
        return;
    }
    auto found = entryButtons_.find(button);
    if (found == entryButtons_.end())
        return;
    Json& entry = *found->second;
    // Copied, because activate() may refresh the list and so destroy the map's string while the
    // key is still needed.
    const std::string key = entryKeys_[&entry];
    const std::string klass = entry.get("class").asString();
    const std::string uri = entry.get("uri").asString();
    // Class "bonus_subscribe" with uri "facebook" is reported as "bonus_subscribe_facebook";
    // without a class the uri stands alone.
    const std::string label = klass.empty() ? uri : klass + "_" + uri;
    sendNamedEvent(kEventInappOfferClick, EventValue(this), EventValue(label));
    activate(entry, key);
}

void BonusScrollList::activate(Json& entry, const std::string& key)
{
    Config* config = ScreenServices::config();
    BonusChecker* checker = BonusChecker::instance();
    Device* device = Device::instance();
    const std::string type = entry.get("type").asString();
    // A custom entry is left entirely to its handler, which gets the key; no state is set and no
    // pack granted here.
    if (type == "custom") {
        std::unique_ptr<BonusHandler> handler(im::Factory::create<BonusHandler>(entry.get("class").asString()));
        if (handler != nullptr) {
            handler->load(entry);
            handler->onAction(key);
        }
        return;
    }
    const std::string action = entry.get("action").asString();
    const std::string uri = entry.get("uri").asString();
    // A checked entry grants nothing at the press: it is marked as being checked and the checker
    // starts listening.
    if (action == "checked") {
        if (config != nullptr)
            config->setString(key + "_state", "check");
        if (checker != nullptr)
            checker->setBonusState(key, 1, false);
        if (isNetwork(uri)) {
            if (SocialManager::instance().isConnected(uri)) {
                if (device != nullptr)
                    device->openLink(uri);
                if (checker != nullptr)
                    checker->startListening();
            } else {
                // The link is not opened yet; onEvent() opens it and starts the checker once the
                // connection succeeds.
                SocialManager::instance().connect(uri, nullptr);
                waitingForConnection_ = true;
            }
        } else {
            if (device != nullptr)
                device->openLink(uri);
            if (checker != nullptr)
                checker->startListening();
        }
        return;
    }
    const bool timed = action == "timed";
    // Must precede the refresh() below, which decides from the state whether the entry still has a
    // row.
    if (checker != nullptr)
        checker->setBonusState(key, 2, timed);
    if (device != nullptr)
        device->openLink(uri);
    // Read before refresh() destroys the entry; from there on only the local copies and the
    // caller's key are used.
    const std::string id = entry.get("id").asString();
    WidgetServices* widgets = WidgetServices::instance();
    auto* screen = widgets != nullptr ? dynamic_cast<Layout*>(widgets->getCurrentScreen()) : nullptr;
    if (ScreenServices* services = ScreenServices::instance(); services != nullptr && screen != nullptr)
        services->changeLayout(screen->getLayoutName(), "");
    // The switcher keeps a screen that is already shown as it is: the rows
    // follow the new state here. The entry's document goes with it.
    refresh();
    // For this action the link and the state change are all that happens here; no pack is granted.
    if (action == "server")
        return;
    std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(id);
    if (pack == nullptr) {
        ofLog(OF_LOG_WARNING, "free bonus: %s names no pack \"%s\"; nothing granted", key.c_str(), id.c_str());
        return;
    }
    // A pack that already carries its own stat keeps it.
    if (pack->stat.empty())
        pack->stat = timed ? "shop_bonus_timed" : "shop_bonus_onetime";
    if (checker != nullptr)
        checker->giveBonus(nullptr, pack.get(), "SHOP_BONUS_MESSAGEBOX_" + toUpper(type), nullptr);
}

bool BonusScrollList::onEvent(const Event& event)
{
    // Handled before the waiting test, since the rows must follow an update whether or not a
    // connection is pending.
    if (event.name == kEventShopBonusUpdateButtons) {
        refresh();
        return false;
    }
    const std::string network = networkOfEvent(event);
    // Connections started elsewhere send the same events; without a pending request they must not
    // open a page from here.
    if (!waitingForConnection_ || event.data.text() == nullptr)
        return false;
    if (event.name == kEventSocialNetConnectionSuccess) {
        if (isNetwork(network)) {
            if (Device* device = Device::instance())
                device->openLink(network);
            if (BonusChecker* checker = BonusChecker::instance())
                checker->startListening();
        }
        // One result ends the wait, even for a network not known here, so later connections are
        // not taken for this request.
        waitingForConnection_ = false;
    } else if (event.name == kEventSocialNetConnectionFail) {
        if (isNetwork(network))
            showConnectionError(network);
        waitingForConnection_ = false;
    }
    return false;
}

void BonusScrollList::showConnectionError(const std::string& network)
{
    // Facebook is the default for any name other than the two below; the tag brings the network
    // back to dialogDidClose().
    uint64_t tag = kTagFacebook;
    std::string message = "MESSAGEBOX_FACEBOOK_CONNECT_ERROR";
    if (network == "twitter") {
        tag = kTagTwitter;
        message = "MESSAGEBOX_TWITTER_CONNECT_ERROR";
    } else if (network == "googleplus") {
        tag = kTagGooglePlus;
        message = "MESSAGEBOX_GOOGLEPLUS_CONNECT_ERROR";
    }
    if (WidgetServices* services = WidgetServices::instance())
        services->showMessageBox(this, tag, ScreenServices::text(message), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void BonusScrollList::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only the left button asks for another try; any other result leaves the request dropped.
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    const char* network = tag == kTagTwitter ? "twitter" : tag == kTagGooglePlus ? "googleplus" : "facebook";
    SocialManager::instance().connect(network, nullptr);
    // Arms onEvent() again, so a second failure brings the box back and a success opens the link.
    waitingForConnection_ = true;
}
