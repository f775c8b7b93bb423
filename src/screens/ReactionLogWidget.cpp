/*
 * Builds the log's rows and opens the share box for a clicked one. addReactionItem() creates a row
 * and loads its layout, configureItem() fills it and makes this widget its delegate, and
 * onItemClicked() passes the row's reaction to one share box that is reused for later clicks.
 */
#include "screens/ReactionLogWidget.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "screens/ReactionLogItem.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "social/MessageBoxShareReaction.h"

#include <algorithm>
#include <cctype>
#include <string>

void ReactionLogWidget::addReactionItem(const LogicReactionInfo* reaction)
{
    if (reaction == nullptr)
        return;
    auto* item = new ReactionLogItem();
    item->setXmlFile(getReactionItemXml());
    // The layout has to be loaded before configureItem(), since setReaction() looks the slots up
    // by name and reads the row's frame.
    item->loadPendingXml();
    item->setOwnedByParent(true);
    item->setEffectsEnabled(false);
    configureItem(item, *reaction);
    addChild(item, kItemZ, false);
    item->willAppear();
}

void ReactionLogWidget::configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction)
{
    item->setReaction(reaction);
    item->setDelegate(this);
}

ReactionLogWidget::ReactionLogWidget() = default;

// Defined here, where MessageBoxShareReaction is complete: the unique_ptr member needs the full
// type to delete it, and the header only declares it.
ReactionLogWidget::~ReactionLogWidget() = default;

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
    // Lower-cased so that "Steam" and "STEAM" match too; the unsigned char keeps std::tolower
    // defined for bytes above 127.
    std::transform(store.begin(), store.end(), store.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (store == "steam")
        return;
    if (!shareBox_) {
        shareBox_ = std::make_unique<MessageBoxShareReaction>();
        shareBox_->willAppear();
    }
    shareBox_->setReaction(static_cast<ReactionLogItem*>(item)->getReaction());
    shareBox_->setPreferredNetwork(std::string());
    shareBox_->show();
}
