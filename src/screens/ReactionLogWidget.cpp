#include "screens/ReactionLogWidget.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kLogItemZ = 100;

ImageManager* logImageCache()
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}

// Each direct child "1" to "5" loses its children.
void clearNumberedSlots(Widget& item)
{
    for (int k = 1; k <= 5; ++k) {
        if (Widget* slot = item.findChild(std::to_string(k), false))
            slot->removeAllChildren();
    }
}

} // namespace

// ---------------------------------------------------------------- BaseReactionLogWidget

BaseReactionLogWidget::BaseReactionLogWidget() = default;

BaseReactionLogWidget::~BaseReactionLogWidget()
{
    // The items go before the copies they were made from.
    clearContent();
}

void BaseReactionLogWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    ScrollView::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    const std::string reaction = xmlAttrString(element, "reaction_item_xml", std::string());
    const std::string notification = xmlAttrString(element, "notification_item_xml", std::string());
    reactionItemXml_ = reaction.empty() ? std::string() : resolvePath(xmlPath, reaction);
    notificationItemXml_ = notification.empty() ? std::string() : resolvePath(xmlPath, notification);
}

void BaseReactionLogWidget::releaseIcons()
{
    clearContent();
}

void BaseReactionLogWidget::willAppear()
{
    releaseIcons();
    entries_.clear();
    reactions_.clear();
    notifications_.clear();

    GameFlow* flow = ScreenServices::gameFlow();
    if (Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr) {
        for (const LogicReactionInfo& reaction : game->getLastReactions())
            reactions_.push_back(reaction);
    }
    ScreenServices* services = ScreenServices::instance();
    if (NotificationMng* log = services != nullptr ? services->getNotificationMng() : nullptr) {
        for (const auto& notification : log->getNotifications()) {
            if (notification != nullptr)
                notifications_.push_back(NotificationCopy{*notification, notification->getText()});
        }
    }
    for (size_t i = 0; i < reactions_.size(); ++i)
        entries_.push_back(Entry{reactions_[i].getTime(), true, i});
    for (size_t i = 0; i < notifications_.size(); ++i)
        entries_.push_back(Entry{notifications_[i].info.getTime(), false, i});
    // Equal stamps keep their order: reactions first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });

    for (const Entry& entry : entries_) {
        if (entry.isReaction) {
            addReactionItem(&reactions_[entry.index]);
        } else {
            const NotificationCopy& copy = notifications_[entry.index];
            addNotificationItem(copy.info, copy.text);
        }
    }
    ScrollView::addChild(nullptr, 0, true);

    ScrollView::willAppear();
    fitToChildren(true);
    Widget* content = getContent();
    const float height = getFrame().height;
    ofRectangle frame = content->getFrame();
    if (frame.height < height) {
        // A short log sits at the bottom edge: its rows move down inside a
        // content as high as the view (the view never scrolls a shorter one).
        const float shift = height - frame.height;
        for (Widget* row : content->getChildren()) {
            if (row != nullptr)
                row->setPosition(row->getFrame().x, row->getFrame().y + shift);
        }
        frame.height = height;
        content->setFrame(frame);
    }
    content->setPosition(0.0f, height - frame.height);
}

void BaseReactionLogWidget::didAppear()
{
    ScrollView::didAppear();
    ScreenServices* services = ScreenServices::instance();
    if (NotificationMng* log = services != nullptr ? services->getNotificationMng() : nullptr)
        log->resetNewInLogCount();
}

void BaseReactionLogWidget::didDisappear()
{
    releaseIcons();
    entries_.clear();
    reactions_.clear();
    notifications_.clear();
    ScrollView::didDisappear();
}

void BaseReactionLogWidget::addNotificationItem(const NotificationInfo& notification, const std::string& text)
{
    auto* item = new NotificationLogItem();
    item->setXmlFile(notificationItemXml_);
    item->loadPendingXml();
    item->setOwnedByParent(true);
    fillNotificationItem(item, notification, text);
    addChild(item, kLogItemZ, false);
    item->willAppear();
}

void BaseReactionLogWidget::fillNotificationItem(NotificationLogItem* item, const NotificationInfo& notification,
                                                 const std::string& text)
{
    if (item == nullptr)
        return;
    item->reset(notification);
    if (auto* clicker = item->findChildAs<JButton>("clicker", true)) {
        if (notification.hasClickCmd())
            clicker->setClickCommand(notification.getClickCmd(), notification.getClickParam(),
                                     notification.getClickHandler());
        else
            clicker->clearClickCommands();
    }
    auto* icon = item->findChildAs<JImage>("1", true);
    const bool iconShown = icon != nullptr && item->setIconFitted(icon, notification.getIcon());
    auto* label = item->findChildAs<Label>("2", true);
    if (icon != nullptr && label != nullptr && !iconShown) {
        ofRectangle frame = label->getFrame();
        const ofRectangle iconFrame = icon->getFrame();
        frame.width += iconFrame.width;
        frame.x = iconFrame.x;
        label->setFrame(frame);
    }
    float right = 0.0f;
    if (label != nullptr) {
        label->setText(false, ScreenServices::text(text));
        label->setVisible(true);
        right = label->getFrame().x + label->getFrame().width;
    }
    item->willAppear();
    const float scale = item->getScaleX();
    ofRectangle frame = item->getFrame();
    frame.width = scale * right;
    frame.height = scale * frame.height;
    item->setFrame(frame);
    if (auto* clicker = item->findChildAs<JButton>("clicker", true))
        clicker->setFrame(frame);
}

// ---------------------------------------------------------------- ReactionLogWidget

void ReactionLogWidget::addReactionItem(const LogicReactionInfo* reaction)
{
    if (reaction == nullptr)
        return;
    auto* item = new ReactionLogItem();
    item->setXmlFile(getReactionItemXml());
    item->loadPendingXml();
    item->setOwnedByParent(true);
    item->setEffectsEnabled(false);
    configureItem(item, *reaction);
    addChild(item, kLogItemZ, false);
    item->willAppear();
}

void ReactionLogWidget::configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction)
{
    item->setReaction(reaction);
    item->setDelegate(this);
}

void ReactionLogWidget::onItemClicked(JButton* item)
{
    if (dynamic_cast<ReactionLogItem*>(item) == nullptr)
        return;
    Config* config = ScreenServices::config();
    if (config == nullptr || config->getBool(cfgkey::social_net_config_hidden))
        return;
    Device* device = Device::instance();
    if (device == nullptr || (!device->hasFacebookSupport() && !device->hasTwitterSupport()))
        return;
    std::string store = device->getStore();
    std::transform(store.begin(), store.end(), store.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (store == "steam")
        return;
    // Sharing a reaction needs the share box of the social services; until
    // they exist a click opens nothing.
}

// ---------------------------------------------------------------- items

void BaseReactionLogItem::describe(std::string& out) const
{
    JButton::describe(out);
    out += " time=" + std::to_string(reaction_.getTime());
}

void ReactionLogItem::clearSlots()
{
    clearNumberedSlots(*this);
    reaction_ = LogicReactionInfo();
}

void ReactionLogItem::setReaction(const LogicReactionInfo& reaction)
{
    clearSlots();
    reaction_ = reaction;
    int k = 1;
    for (const std::string& name : reaction_.getSources().getNames()) {
        if (Widget* slot = findChild(std::to_string(k), true)) {
            slot->setVisible(true);
            setElementImage(slot, name);
        }
        ++k;
    }
    float right = 0.0f;
    for (const std::string& name : reaction_.getResults().getNames()) {
        if (Widget* slot = findChild(std::to_string(k), true)) {
            setElementImage(slot, name);
            slot->setVisible(true);
            right = slot->getFrame().x + slot->getFrame().width;
        }
        ++k;
    }
    willAppear();
    ofRectangle frame = getFrame();
    frame.width = right;
    setFrame(frame);
}

void ReactionLogItem::setElementImage(Widget* slot, const std::string& element)
{
    if (slot == nullptr)
        return;
    auto* picture = new ElementImage(element, std::string());
    picture->setOwnedByParent(true);
    slot->addChild(picture, 0, true);
}

NotificationLogItem::NotificationLogItem()
    : info_(std::string(), std::string(), std::string(), std::string(), std::string())
{
}

NotificationLogItem::~NotificationLogItem()
{
    // The pictures showing the icon go first.
    removeAllChildren();
    releaseIcon();
}

void NotificationLogItem::describe(std::string& out) const
{
    Widget::describe(out);
    out += " time=" + std::to_string(info_.getTime());
}

void NotificationLogItem::releaseIcon()
{
    if (heldIcon_.empty())
        return;
    if (ImageManager* cache = logImageCache())
        cache->releaseImage(heldIcon_);
    heldIcon_.clear();
}

void NotificationLogItem::reset(const NotificationInfo& notification)
{
    clearNumberedSlots(*this);
    if (auto* icon = findChildAs<JImage>("1", true))
        icon->clearImage();
    releaseIcon();
    info_ = notification;
}

bool NotificationLogItem::setIconFitted(JImage* image, const std::string& path)
{
    if (image == nullptr)
        return false;
    image->clearImage();
    releaseIcon();
    ImageManager* cache = logImageCache();
    ScalingImage* picture = cache != nullptr && !path.empty() ? cache->getImage(path) : nullptr;
    if (picture == nullptr)
        return false;
    heldIcon_ = path;
    ofRectangle frame = image->getFrame();
    const ImageRegion whole(picture);
    const float iw = whole.getRect().width;
    const float ih = whole.getRect().height;
    if (ih > iw && ih > 0.0f) {
        const float width = frame.height * iw / ih;
        frame.x += (frame.width - width) / 2.0f;
        frame.width = width;
    } else if (ih < iw && iw > 0.0f) {
        const float height = frame.width * ih / iw;
        frame.y += (frame.height - height) / 2.0f;
        frame.height = height;
    }
    image->setImage(picture);
    image->setFrame(frame);
    image->setVisible(true);
    return true;
}
