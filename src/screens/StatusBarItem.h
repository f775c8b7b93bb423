#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>

// "StatusBarItem": "icon_on" while the good named by "commodity" is held,
// "icon_off" while it is not; hidden for a good that is not registered. Plays
// its "flash" animation on "event_statusbar_item_flash" naming its good.
class StatusBarItem : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();
    void flash();
    const std::string& getCommodityName() const { return commodityName_; }

private:
    std::string commodityName_;
};
