/*
 * Rebuilds a scrolling list from two sources at each appearance and empties it again at each
 * disappearance. Reactions and notifications are first copied into member vectors; an index over
 * both is then sorted by time, and one row is made per index entry, in that order. Reaction rows
 * come from the subclass through addReactionItem, notification rows are made and filled here. Once
 * the base has appeared, the content is measured and placed so that its lower end is in view.
 */
#include "screens/BaseReactionLogWidget.h"

#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/NotificationLogItem.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <algorithm>
#include <string>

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
    // An absent or empty attribute leaves the path empty; any other value is resolved against the
    // layout file that names it.
    reactionItemXml_ = reaction.empty() ? std::string() : resolvePath(xmlPath, reaction);
    notificationItemXml_ = notification.empty() ? std::string() : resolvePath(xmlPath, notification);
}

void BaseReactionLogWidget::releaseIcons()
{
    clearContent();
}

void BaseReactionLogWidget::willAppear()
{
    // Starting from nothing keeps a second appearance, without a disappearance before it, from
    // doubling the rows.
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
    // Pushed after the reactions, which the stable sort relies on: reactions at 10 and 30 and a
    // notification at 10 come out as reaction 10, notification 10, reaction 30.
    for (size_t i = 0; i < notifications_.size(); ++i)
        entries_.push_back(Entry{notifications_[i].info.getTime(), false, i});
    // Equal stamps keep their order: reactions first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });

    for (const Entry& entry : entries_) {
        if (entry.isReaction) {
            // The pointer leads into reactions_, which no longer grows at this point, so it holds
            // until the vector is cleared.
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
    // With a view 300 high and content of 120, the shift is 180: the rows move down by 180 and the
    // content becomes 300 high, so the position set at the end is 0.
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
    // Content of 500 in a view of 300 goes to -200, which shows its last 300.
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
    // The rows go first, since a reaction row was handed a pointer into reactions_.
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
    // The parent takes over the new row, so clearing the content also deletes it.
    item->setOwnedByParent(true);
    fillNotificationItem(item, notification, text);
    addChild(item, kItemZ, false);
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
    // Without a picture the label takes over the icon's room: an icon at x 0, 40 wide, and a label
    // at x 40, 200 wide, give a label at x 0, 240 wide.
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
    // The row ends where the label ends: a right edge of 240 at scale 0.5 gives a width of 120.
    // Without a label the right edge stays 0, and so does the width.
    frame.width = scale * right;
    frame.height = scale * frame.height;
    item->setFrame(frame);
    if (auto* clicker = item->findChildAs<JButton>("clicker", true))
        clicker->setFrame(frame);
}
