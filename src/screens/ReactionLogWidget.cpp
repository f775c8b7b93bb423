#include "screens/ReactionLogWidget.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "screens/ReactionLogItem.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

#include <algorithm>
#include <cctype>
#include <string>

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
    addChild(item, kItemZ, false);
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
